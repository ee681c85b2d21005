#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <osg/Geometry>
#include <osg/Scissor>
#include <osgViewer/Renderer>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/events/library_messages.h"
#include "engine/platform/application.h"
#include "engine/platform/display_connection.h"
#include "engine/platform/event_intake.h"
#include "engine/platform/sdl_graphics_window.h"

// The window and its GL context: opening them, and what may be asked of the window.
namespace engine {

namespace {

// How long a display that refuses the game is tried again.
constexpr std::chrono::seconds DISPLAY_PATIENCE{3};

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// What libwayland said when SDL looked for its display, as a reason in brackets; or nothing.
std::string wayland_reason() {
  const std::string said = take_library_message(Library::wayland);
  return said.empty() ? said : " (Wayland: " + said + ")";
}

// Started once per process and stopped at its exit, not with each Application: Mesa's
// software renderer draws a new context on the calling thread alone once the display
// connection it first drew on has been closed, so a second window would draw at half speed.
void start_video() {
  static bool started = false;
  if (started) return;
  take_over_library_messages();
  // Wayland is asked only where a Wayland display is announced: probing for one elsewhere
  // makes its library print a line of its own before the game can say what is wrong. A
  // driver the user chose is left as chosen.
  const bool x11_only = !is_set("SDL_VIDEODRIVER") && !is_set("WAYLAND_DISPLAY");
  if (x11_only) {
    if (!is_set("DISPLAY")) throw NoDisplayError("no graphical display was found");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  // An X server refuses new clients for a moment while it resets after its last client left
  // (as it does unless started with -noreset), and before it is up: such a display is tried
  // again for a while before the game gives up.
  const auto give_up = std::chrono::steady_clock::now() + DISPLAY_PATIENCE;
  while (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string reason = SDL_GetError();
    if (!x11_only) {
      throw std::runtime_error("cannot start the video system: " + reason + wayland_reason());
    }
    if (std::chrono::steady_clock::now() >= give_up) {
      throw NoDisplayError("the display " + std::string(std::getenv("DISPLAY")) +
                           " could not be opened (" + reason + ")");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  started = true;
  std::atexit(SDL_Quit);
}

// The placement asked for where it fits on a display the machine has now; otherwise the
// default size, centred on the first display.
WindowPlacement fitting_placement(const WindowPlacement& wanted) {
  const WindowPlacement fallback{};
  const int displays = SDL_GetNumVideoDisplays();
  if (wanted.display < 0 || wanted.display >= displays) return fallback;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(wanted.display, &usable) != 0) return fallback;
  if (wanted.width < Application::MIN_WIDTH || wanted.height < Application::MIN_HEIGHT ||
      wanted.width > usable.w || wanted.height > usable.h) {
    return fallback;
  }
  WindowPlacement placement = wanted;
  // A corner that would put part of the window off its display: centred instead.
  if (!wanted.x || !wanted.y || *wanted.x < 0 || *wanted.y < 0 ||
      *wanted.x + wanted.width > usable.w || *wanted.y + wanted.height > usable.h) {
    placement.x.reset();
    placement.y.reset();
  }
  return placement;
}

}  // namespace

void Application::open_window(const WindowPlacement& wanted) {
  start_video();
  // Before the controllers: SDL announces those already plugged in as they open.
  intake_ = std::make_unique<EventIntake>();
  gamepads_ = std::make_unique<Gamepads>();
  // Without a display SDL falls back to drivers that draw nowhere; a player would see nothing.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    throw NoDisplayError("no graphical display was found" + wayland_reason());
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const WindowPlacement placement = fitting_placement(wanted);
  SDL_Rect usable{};
  SDL_GetDisplayUsableBounds(placement.display, &usable);
  const int x = placement.x ? usable.x + *placement.x
                            : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(placement.display));
  const int y = placement.y ? usable.y + *placement.y
                            : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(placement.display));
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("", x, y, placement.width, placement.height, flags);
  if (!window_) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  SDL_SetWindowMinimumSize(window_, MIN_WIDTH, MIN_HEIGHT);
  intake_->watch(window_);
  windowed_width_ = placement.width;
  windowed_height_ = placement.height;
  if (placement.x && placement.y) windowed_corner_ = std::pair{*placement.x, *placement.y};
  if (driver == "x11") exit_when_the_display_is_lost(report_);
  gl_context_ = SDL_GL_CreateContext(window_);
  if (!gl_context_) {
    throw std::runtime_error(std::string("cannot create an OpenGL context: ") + SDL_GetError());
  }
  SDL_GL_MakeCurrent(window_, gl_context_);
  SDL_GL_SetSwapInterval(1);

  graphics_window_ = new SdlGraphicsWindow(window_, gl_context_);
  viewer_ = new osgViewer::Viewer;
  viewer_->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
  viewer_->setKeyEventSetsDone(0);
  viewer_->setQuitEventSetsDone(false);
  viewer_->setLightingMode(osg::View::NO_LIGHT);
  osg::Camera* main_camera = viewer_->getCamera();
  main_camera->setGraphicsContext(graphics_window_.get());
  main_camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  main_camera->setCullingMode(main_camera->getCullingMode() &
                              ~osg::CullSettings::SMALL_FEATURE_CULLING);
  viewer_->setSceneData(root_.get());
  scaled_view_ = std::make_unique<ScaledView>(*root_, *render_.node(), *main_camera);
  viewer_->realize();
  if (auto* renderer = dynamic_cast<osgViewer::Renderer*>(main_camera->getRenderer())) {
    for (unsigned i = 0; i < 2; ++i) {
      if (osgUtil::SceneView* view = renderer->getSceneView(i)) warm_up_.install(*view);
    }
  }
  draw_only_what_is_drawn();
  fit_to_window();
}

void Application::show_splash(const std::string& picture, double scale_x, double scale_z, double x,
                              double z) {
  if (!viewer_) return;
  osg::ref_ptr<osg::Texture2D> texture = loader_.load_texture(picture);
  if (!texture) return;
  // aspect2d's own units, whatever the window's shape.
  const LayerExtent extent = layers_.extent();
  // The fixed pipeline's one textured quad: as little as the renderer can compile, and the
  // picture's texture then serves the first frame too.
  osg::ref_ptr<osg::Geometry> card =
      osg::createTexturedQuadGeometry(osg::Vec3(x - scale_x, z - scale_z, 0),
                                      osg::Vec3(2 * scale_x, 0, 0), osg::Vec3(0, 2 * scale_z, 0));
  osg::StateSet& state = *card->getOrCreateStateSet();
  state.setTextureAttributeAndModes(0, texture.get());
  state.setMode(GL_BLEND, osg::StateAttribute::ON);
  state.setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
  state.setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  osg::ref_ptr<osg::Camera> splash = new osg::Camera;
  splash->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  splash->setProjectionMatrixAsOrtho2D(-extent.x, extent.x, -extent.z, extent.z);
  splash->setViewMatrix(osg::Matrixd::identity());
  splash->setClearMask(0);
  splash->addChild(card.get());
  viewer_->getCamera()->setClearColor(background_);
  viewer_->setSceneData(splash.get());
  viewer_->frame(clock_.get_frame_time());
  begin_warm_up(false);
}

void Application::ready_behind_last_frame() {
  if (!viewer_ || frames_drawn_ == 0) return;
  if (warm_up_.active()) end_warm_up();
  begin_warm_up(true);
}

void Application::begin_warm_up(bool every_view) {
  // The picture shown stays on the window while the frames that follow draw the scene unseen
  // (not shown, and into one pixel: what the renderer compiles does not depend on where a
  // drawable lands), a few states a frame, until all of it has been drawn once.
  warming_root_ = new osg::Group;
  warming_root_->getOrCreateStateSet()->setAttributeAndModes(
      new osg::Scissor(0, 0, 1, 1), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
  warming_root_->addChild(root_.get());
  viewer_->setSceneData(warming_root_.get());
  draw_only_what_is_drawn();
  graphics_window_->set_presenting(false);
  // Every view of the scene a later frame may draw: out of sight as well (what comes into
  // view later, the goal's sign over the walls), and the 3D view drawn both at the window's
  // resolution and scaled, in turns, where it may be scaled (the renderer compiles anew for a
  // render target's formats), so that neither waits on the compiler the first time. At
  // start-up, only what the first whole frame shows: it comes soonest so.
  warming_every_view_ = every_view && resolution_.enabled() && resolution_.lowest() < 1.0;
  osg::Camera& camera = *viewer_->getCamera();
  if (every_view) {
    camera.setCullingMode(camera.getCullingMode() & ~osg::CullSettings::VIEW_FRUSTUM_CULLING);
  }
  WarmUp::Pace pace;
  pace.quiet_frames = warming_every_view_ ? 2 : 1;
  pace.forgetting = every_view;
  warm_up_.begin(pace);
}

double Application::warm_up_scale() const {
  const double scale = resolution_.scale();
  if (!warming_every_view_ || warm_up_.frames() % 2 == 0) return scale;
  if (scale < 1.0) return 1.0;
  // Scaled down to a few rows: what the renderer compiles does not depend on the render
  // target's size, and a small one costs next to no memory.
  const osg::Viewport* viewport = viewer_->getCamera()->getViewport();
  return std::min(resolution_.lowest(), 16.0 / std::max(16.0, viewport->height()));
}

void Application::end_warm_up() {
  warm_up_.end();
  warming_every_view_ = false;
  if (!warming_root_) return;
  warming_root_ = nullptr;
  graphics_window_->set_presenting(true);
  osg::Camera& camera = *viewer_->getCamera();
  camera.setCullingMode(camera.getCullingMode() | osg::CullSettings::VIEW_FRUSTUM_CULLING);
  after_warm_up_ = true;
  viewer_->setSceneData(root_.get());
  draw_only_what_is_drawn();
  redraw_requested_ = true;
}

void Application::draw_only_what_is_drawn() {
  // A frame readies only what it draws, so the window shows its first picture sooner; the
  // rest of a scene is readied on request (prepare_scene). The viewer asks for the whole
  // scene to be readied again whenever its scene is set.
  if (auto* renderer = dynamic_cast<osgViewer::Renderer*>(viewer_->getCamera()->getRenderer())) {
    renderer->setCompileOnNextDraw(false);
  }
}

void Application::fit_to_window() {
  if (!window_) return;
  int width = 0;
  int height = 0;
  // Pixels, not the desktop's units: a high-DPI display is drawn at its real resolution.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  if (width <= 0 || height <= 0) return;
  const osg::Viewport* was = viewer_->getCamera()->getViewport();
  if (!was || was->width() != width || was->height() != height) {
    // A new size costs what it costs: measured again from the window's own resolution.
    resolution_.reset();
    // The renderer takes a window's new size when a frame is shown: the scene is shown whole
    // from now on, readied or not.
    end_warm_up();
    resolution_.set_rows(height);
  }
  graphics_window_->resized(0, 0, width, height);
  viewer_->getCamera()->setViewport(0, 0, width, height);
  layers_.set_window_size(width, height);
  lens_.set_aspect(static_cast<double>(width) / height);
  // Glyphs as large as the text is drawn: the 800 x 600 window's 48 at 300 pixels a unit.
  const double pixels_per_unit = height / (2.0 * layers_.extent().z);
  text_resolution_ =
      std::clamp(static_cast<int>(std::lround(48.0 * pixels_per_unit / 300.0)), 48, 256);
  if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN)) {
    SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
  }
  note_windowed_corner();
  redraw_requested_ = true;
}

void Application::note_windowed_corner() {
  if (const auto corner = frame_corner()) windowed_corner_ = corner;
}

void Application::set_fullscreen(bool fullscreen) {
  if (!window_ || get_window_state().fullscreen == fullscreen) return;
  // The display's own mode: nothing else on the desktop is disturbed.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    report_(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  if (!fullscreen) SDL_SetWindowSize(window_, windowed_width_, windowed_height_);
  placement_changed_ = true;
  fit_to_window();
}

WindowPlacement Application::get_window_placement() const {
  WindowPlacement placement;
  if (!window_) return placement;
  placement.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  placement.width = windowed_width_;
  placement.height = windowed_height_;
  placement.display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  // Fullscreen, the corner the window goes back to.
  const std::optional<std::pair<int, int>> corner =
      placement.fullscreen ? windowed_corner_ : frame_corner();
  if (corner) {
    placement.x = corner->first;
    placement.y = corner->second;
  }
  return placement;
}

std::optional<std::pair<int, int>> Application::frame_corner() const {
  SDL_Rect usable{};
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) ||
      SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    return std::nullopt;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  // The corner of the window's frame, where the window manager puts a new window asked for
  // that place: the next start opens it there, not a title bar lower.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) top = left = 0;
  return std::pair{x - left - usable.x, y - top - usable.y};
}

void Application::request_properties(const WindowProperties& properties) {
  if (!window_) return;
  if (properties.title) SDL_SetWindowTitle(window_, properties.title->c_str());
  if (properties.width || properties.height) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    width = properties.width.value_or(width);
    height = properties.height.value_or(height);
    SDL_SetWindowSize(window_, width, height);
    fit_to_window();
  }
  if (properties.cursor_hidden)
    SDL_ShowCursor(*properties.cursor_hidden ? SDL_DISABLE : SDL_ENABLE);
  if (properties.cursor_filename) cursors_.set(*properties.cursor_filename);
  if (properties.icon_filename) {
    if (const auto path = loader_.find(*properties.icon_filename)) {
      if (SDL_Surface* icon = IMG_Load(path->c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      } else {
        loader_.report_failure(*properties.icon_filename,
                               std::string("cannot be read: ") + IMG_GetError());
      }
    }
  }
}

WindowState Application::get_window_state() const {
  WindowState state;
  if (!window_) return state;
  state.title = SDL_GetWindowTitle(window_);
  SDL_GetWindowSize(window_, &state.width, &state.height);
  state.resizable = (SDL_GetWindowFlags(window_) & SDL_WINDOW_RESIZABLE) != 0;
  state.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  state.cursor_visible = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  return state;
}

}  // namespace engine
