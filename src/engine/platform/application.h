#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <osg/Group>
#include <osg/Image>
#include <osg/Program>
#include <osg/Vec4>
#include <osgText/Font>
#include <osgViewer/Viewer>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/loader.h"
#include "engine/audio/audio.h"
#include "engine/events/action_bindings.h"
#include "engine/events/clock_object.h"
#include "engine/events/input_queue.h"
#include "engine/events/messenger.h"
#include "engine/events/reporter.h"
#include "engine/events/task_manager.h"
#include "engine/platform/cursors.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/mouse_watcher.h"
#include "engine/platform/services.h"
#include "engine/render/layer_cache.h"
#include "engine/render/lighting_programs.h"
#include "engine/render/mip_levels.h"
#include "engine/render/resolution_scale.h"
#include "engine/render/scaled_view.h"
#include "engine/render/warm_up.h"
#include "engine/scene/layers_2d.h"
#include "engine/scene/lens.h"
#include "engine/scene/node_path.h"

struct SDL_Window;

namespace engine {

class EventIntake;
class SdlGraphicsWindow;

enum class WindowMode { windowed, headless };

// Thrown by a windowed Application where there is no graphical display to open a window on.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a window may be asked to change; unset members stay as they are.
struct WindowProperties {
  std::optional<std::string> title;
  std::optional<int> width;
  std::optional<int> height;
  std::optional<bool> cursor_hidden;
  std::optional<std::string> icon_filename;  // relative asset path
  // A picture for the pointer over the window (relative asset path); empty: the default
  // pointer. Its hot spot is the picture's topmost opaque point, the tip of a pointer.
  std::optional<std::string> cursor_filename;
};

// The window as it is.
struct WindowState {
  std::string title;
  // In the desktop's units (the pixels drawn may be more, on a high-DPI display).
  int width = 0;
  int height = 0;
  bool resizable = false;
  bool fullscreen = false;
  bool cursor_visible = true;
};

// Where the window stands and how large it is when not fullscreen: what a player expects to
// find again at the next start.
struct WindowPlacement {
  int width = 800;
  int height = 600;
  bool fullscreen = false;
  // Which display, and the window's top-left corner within that display's bounds (none:
  // centred on it).
  int display = 0;
  std::optional<int> x;
  std::optional<int> y;
  bool operator==(const WindowPlacement&) const = default;
};

// The application base: window (or none, headless), scene roots, camera, loader, tasks and
// events. One frame: translate input into events, dispatch them, run the tasks, draw. Besides
// the input's events, the window sends "window-close", "window-focus-lost" (another window
// took the keyboard) and "window-minimized".
class Application {
 public:
  // The smallest window the player can make: every screen's design area still reads.
  static constexpr int MIN_WIDTH = 640;
  static constexpr int MIN_HEIGHT = 480;

  // Windowed mode opens a resizable window with a GL context as `placement` asks, or, where
  // it no longer fits any display, the default placement centred on the first display; it
  // throws std::runtime_error when no window can be opened. Headless mode builds the same
  // scene graph without drawing it. Every line the engine prints starts with `program_name`
  // (none: bare lines).
  explicit Application(WindowMode mode, std::string_view program_name = {},
                       const WindowPlacement& placement = {});
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  bool has_window() const { return window_ != nullptr; }
  // Frames start at most 60 times a second, except to answer a press at once.
  static constexpr std::chrono::microseconds FRAME_INTERVAL{16'667};

  // Runs frames until an exit is requested; returns its status.
  int run();
  // Between two frames: waits until `due`, the next frame's time, or less long when a key or
  // a button is pressed. Where the display does not pace buffer swaps (no vsync, a virtual
  // display) the loop would otherwise spin a core for frames nobody sees. Returns when the
  // next frame starts.
  std::chrono::steady_clock::time_point wait_for_frame(std::chrono::steady_clock::time_point due);
  // Runs one frame: input, tasks, and drawing when anything can have changed the picture
  // (a node, a text, the camera's lens, the background, an input or window event). A still
  // screen is not drawn again: a software renderer pays for every frame.
  void step_frame();
  // Shows `picture` at once on the background colour, where an Image of these measures on
  // aspect2d would stand, and keeps it up while the frames that follow ready the scene's
  // programs a few at a time behind it (see WarmUp): on a fresh install the renderer compiles
  // for a good half second, and a window would otherwise stay black, then freeze, meanwhile.
  // Input is handled all along. No frame is counted; without a window it does nothing.
  void show_splash(const std::string& picture, double scale_x, double scale_z, double x, double z);
  // Whether the frames are still readying the scene behind the splash or the last frame.
  bool warming_up() const { return warm_up_.active(); }
  // Keeps the frame last shown on the window while the frames that follow ready the scene as
  // it now stands behind it, as behind the splash: for a scene that brings programs the
  // renderer has not compiled yet, which would otherwise hold up its first frames one after
  // another. Input is handled all along. While readying already, begins again with the scene
  // as it now stands. Does nothing without a window or before the first frame.
  void ready_behind_last_frame();
  // Makes the next step_frame draw even if nothing changed (benchmarks timing a frame).
  void request_redraw() { redraw_requested_ = true; }
  // Before the next frame is drawn, everything shown in the scene, in sight or not, hands
  // the renderer its textures, programs and buffers: what comes into view later (a wall
  // of another kind mid-turn) then costs that frame nothing.
  void prepare_scene() { prepare_requested_ = true; }
  // How many frames step_frame has drawn (or, headless, would have drawn).
  unsigned long frames_drawn() const { return frames_drawn_; }
  // Ends the program: the current frame stops at once and run() returns `status`.
  void request_exit(int status);
  std::optional<int> exit_status() const { return exit_status_; }
  // Queues an event by name, dispatched in the next frame like real input (tests, headless).
  void post_event(const std::string& name) { input_.post_event(name); }
  // Typed text (UTF-8, as the keyboard layout makes it) goes to this listener, after the key
  // events of the same keystroke; an empty function stops it.
  void set_text_listener(InputQueue::TextListener listener) {
    input_.set_text_listener(std::move(listener));
  }
  // Queues typed text, delivered in the next frame like real typing (tests, headless).
  void post_text(const std::string& utf8) { input_.post_text(utf8); }
  // The services a widget is built with; they live as long as the application.
  const Services& services() const { return services_; }

  // No-op without a window.
  void request_properties(const WindowProperties& properties);
  // The pointer picture last requested ("" for the default).
  const std::string& cursor_filename() const { return cursors_.current(); }

  // Opens a web address in the user's browser without waiting for it. Tests replace the
  // opener, so that no browser starts.
  void open_url(const std::string& url) const { url_opener_(url); }
  void set_url_opener(std::function<void(const std::string&)> opener) {
    url_opener_ = std::move(opener);
  }
  // The window's real state; default-valued without a window.
  WindowState get_window_state() const;
  // Fullscreen at the display's own resolution (no change of mode), or back to the window as
  // it was. No-op without a window.
  void set_fullscreen(bool fullscreen);
  void toggle_fullscreen() { set_fullscreen(!get_window_state().fullscreen); }
  // Where the window stands now; the default placement without a window. "window-placement"
  // is sent in the frame after any change of size, place, display or fullscreen.
  WindowPlacement get_window_placement() const;
  // Scales `node` so that its square from -1 to 1 in x and z covers the window, at every
  // window shape: full-window backdrops.
  void fill_window(const NodePath& node) { layers_.fill_window(node); }
  void set_background_color(const osg::Vec4& color);
  osg::Vec4 get_background_color() const;

  // The 3D root (z up).
  const NodePath& render() const { return render_; }
  // Everything the viewer draws: the 3D scene and every 2D layer's camera.
  osg::Group& scene_root() const { return *root_; }
  // The full-window 2D layer: the design area x from -4/3 to 4/3, z from -1 to 1, and beyond
  // it as far as the window reaches (layer_extent); y is depth.
  const NodePath& aspect2d() const { return layers_.aspect2d(); }
  // The 2D layer drawn above aspect2d, with anchors at the corners and the bottom centre.
  const NodePath& upper2d() const { return layers_.upper2d(); }
  const NodePath& a2d_top_left() const { return layers_.a2d_top_left(); }
  const NodePath& a2d_top_right() const { return layers_.a2d_top_right(); }
  const NodePath& a2d_bottom_left() const { return layers_.a2d_bottom_left(); }
  const NodePath& a2d_bottom_right() const { return layers_.a2d_bottom_right(); }
  const NodePath& a2d_bottom_center() const { return layers_.a2d_bottom_center(); }
  // While upper2d stays unchanged it is drawn from pictures of it (see LayerCache): what
  // changes nearly every frame, such as a running clock, belongs in live2d instead, the
  // 2D layer drawn last, with an anchor at the bottom left.
  LayerCache& upper2d_cache() { return layers_.upper2d_cache(); }
  const NodePath& live2d() const { return layers_.live2d(); }
  const NodePath& live2d_bottom_left() const { return layers_.live2d_bottom_left(); }
  // The camera: +y forward, +z up; place it like any node.
  const NodePath& camera() const { return camera_; }
  Lens& lens() { return lens_; }
  Loader& loader() { return loader_; }
  // Tells the user of a problem in a line that starts with the program's name.
  const Reporter& report() const { return report_; }
  TaskManager& task_mgr() { return task_mgr_; }
  Messenger& messenger() { return messenger_; }
  // Gives the mouse to the active 2D widget under the pointer.
  MouseWatcher& mouse_watcher() { return mouse_watcher_; }
  // The actions keys and controller controls stand for (none until this is called). Each
  // input's own event is sent first, then its actions' (see ActionBindings::actions_for); a
  // window's controllers are taken from the moment they are plugged in.
  void set_action_bindings(ActionBindings bindings) { action_bindings_ = std::move(bindings); }
  const ActionBindings& action_bindings() const { return action_bindings_; }
  // The next key press (its event name with any modifiers: "w", "alt-enter") or controller
  // control ("pad-a") goes to `taker` alone, and to no handler or action: a new binding is
  // being chosen. Escape still quits, and a bare modifier key waits for the key it modifies.
  // An empty function stops the waiting.
  void take_next_input(std::function<void(const std::string&)> taker) {
    input_taker_ = std::move(taker);
  }
  // Whether the player's last press came from a game controller rather than the keyboard or
  // the mouse. When that changes, "gamepad-in-use" or "keyboard-in-use" is sent, before the
  // press itself is translated, so a handler may change what listens for that very press.
  bool gamepad_in_use() const { return gamepad_in_use_; }
  ClockObject& clock() { return clock_; }
  // Music plays one sound at a time; effects any number. Windowed runs use the real audio
  // device when one opens, headless runs the silent driver.
  AudioManager& music_manager() { return music_manager_; }
  AudioManager& sfx_manager() { return sfx_manager_; }

  // The font every new text uses; may be null (OSG's built-in font).
  osgText::Font* default_font() const { return default_font_.get(); }
  void set_default_font(osg::ref_ptr<osgText::Font> font) { default_font_ = std::move(font); }

  // Draws the scene as it stands and returns the pixels (RGB, bottom row first); null
  // without a window.
  osg::ref_ptr<osg::Image> screenshot();

  // When frames run late the 3D view is drawn at fewer pixels and scaled up, the 2D layers
  // staying at the window's resolution (see ResolutionScale); on unless turned off here, or
  // for the whole process by QUILLORN_FIXED_RESOLUTION=1 (the pixel checks of the tests,
  // which must not depend on how busy the machine is).
  void set_adaptive_resolution(bool on);
  ResolutionScale& resolution_scale() { return resolution_; }
  // The scale the last frame's 3D view was drawn at, 1 for the window's own resolution.
  double drawn_scale() const { return drawn_scale_; }

 protected:
  // Called every frame after the tasks and before drawing, when the camera has reached its
  // place for the frame: the hook for sight tests made from the camera.
  virtual void prepare_frame() {}
  // Whether anything drawn this frame may lie within `reach` of `position` (render's frame).
  // A point light that cannot reach what is drawn is left out of the frame's lighting, which
  // a software renderer pays for at every pixel. Asked after prepare_frame.
  virtual bool drawn_within(const osg::Vec3d& position, double reach) const {
    (void)position, (void)reach;
    return true;
  }

 private:
  static osg::ref_ptr<osg::Group> make_root();
  // The 3D root under `root`, z up, drawn by the scene's program, nearest first.
  static NodePath attach_render(osg::Group& root);
  void open_window(const WindowPlacement& placement);
  // Keeps the viewer from readying the whole scene at its next frame.
  void draw_only_what_is_drawn();
  // The frames from the next on draw the scene unseen and show nothing new, until the warm-up
  // has drawn all of it once.
  // With `every_view`, out of sight too and at both resolutions of the 3D view.
  void begin_warm_up(bool every_view);
  // The resolution of the 3D view in the next frame of the warm-up.
  double warm_up_scale() const;
  // The scene drawn whole from the next frame on, the splash gone.
  void end_warm_up();
  // Lays the viewport, the 2D layers, the lens and the text out for the window's size.
  void fit_to_window();
  // Gives every text in the 2D layers the window's glyph resolution, where a layer changed.
  void apply_text_resolution();
  void dispatch_input();
  void dispatch(const std::string& name);
  void dispatch_text(const std::string& utf8);
  void note_input_source(bool from_gamepad);
  // A window event's kind (SDL's): a new size is laid out at once, a new place told later.
  void note_window_event(int kind);
  // Where the window's frame stands on its display, or nothing while fullscreen.
  std::optional<std::pair<int, int>> frame_corner() const;
  // Keeps the frame's corner while the window is not fullscreen, to go back to.
  void note_windowed_corner();
  // Draws the frame, its 3D view at `scale` of the window's resolution.
  void draw(double scale);
  // A frame drawn by the step that began at `step_start`, measured for the resolution.
  void note_frame_drawn(std::chrono::steady_clock::time_point step_start);
  void ready_gl_objects();
  void update_light_uniforms(const osg::Matrixd& view);
  // Changes to the glyph textures of the fonts in use: a new glyph rewrites a texture that
  // text already in upper2d's pictures was drawn from, so they are taken again.
  unsigned long glyph_revision() const;
  // The application's default font and OSG's built-in one, where there are.
  std::vector<osgText::Font*> fonts_in_use() const;
  // Changes to anything drawn, summed over the scene roots, the lens and the background.
  unsigned long picture_revision() const;

  SDL_Window* window_ = nullptr;
  void* gl_context_ = nullptr;
  osg::ref_ptr<SdlGraphicsWindow> graphics_window_;
  osg::ref_ptr<osgViewer::Viewer> viewer_;

  // Everything drawn: the 3D root, then the 2D layers' cameras.
  osg::ref_ptr<osg::Group> root_ = make_root();
  NodePath render_ = attach_render(*root_);
  NodePath camera_ = render_.attach_new_node("camera");
  Layers2d layers_{*root_};
  Lens lens_;
  osg::Vec4 background_{0.0f, 0.0f, 0.0f, 1.0f};

  Reporter report_;
  Loader loader_;
  AudioDevice audio_device_;
  AudioManager music_manager_;
  AudioManager sfx_manager_;
  ClockObject clock_;
  TaskManager task_mgr_;
  Messenger messenger_;
  MouseWatcher mouse_watcher_{{layers_.upper2d(), layers_.aspect2d()}};
  ActionBindings action_bindings_;
  std::function<void(const std::string&)> input_taker_;
  // Null without a window.
  std::unique_ptr<EventIntake> intake_;
  std::unique_ptr<Gamepads> gamepads_;
  osg::ref_ptr<osgText::Font> default_font_;
  // Levels made here unless the loader leaves them to the renderer.
  GlyphPageLevels glyph_levels_;
  InputQueue input_;
  Services services_{clock_, messenger_, task_mgr_, input_, mouse_watcher_};
  std::function<void(const std::string&)> url_opener_;
  Cursors cursors_{loader_};
  LightingPrograms lighting_programs_;
  ResolutionScale resolution_{FRAME_INTERVAL};
  const bool fixed_resolution_;
  // Null without a window.
  std::unique_ptr<ScaledView> scaled_view_;
  WarmUp warm_up_{FRAME_INTERVAL};
  bool warming_every_view_ = false;  // the frames of the warm-up alternate resolutions
  // The root drawn unseen into one pixel while the warm-up lasts.
  osg::ref_ptr<osg::Group> warming_root_;
  bool after_warm_up_ = false;  // the next frame drawn is the first whole one
  double drawn_scale_ = 1.0;
  // The start of the last step that drew, and whether the step just before drew.
  std::chrono::steady_clock::time_point drawing_step_start_;
  bool previous_step_drew_ = false;
  std::chrono::steady_clock::time_point drawn_at_;
  std::optional<int> exit_status_;
  unsigned long background_revision_ = 0;
  unsigned long drawn_revision_ = 0;
  unsigned long frames_drawn_ = 0;
  bool stepped_ = false;  // a frame has begun
  // An input or window event since the last frame drawn.
  bool redraw_requested_ = true;
  bool prepare_requested_ = false;
  bool gamepad_in_use_ = false;
  // The glyph resolution text is drawn at: the window's own pixels, never fewer than the
  // 800 x 600 window's.
  int text_resolution_ = 48;
  // Each 2D layer's revision and the resolution its texts were last given.
  std::array<std::pair<unsigned long, int>, 3> text_resolution_applied_{};
  // The size to go back to from fullscreen, and whether a change is still to be told.
  int windowed_width_ = 0;
  int windowed_height_ = 0;
  std::optional<std::pair<int, int>> windowed_corner_;
  bool placement_changed_ = false;
};

}  // namespace engine
