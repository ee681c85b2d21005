#include "engine/platform/application.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <osg/StateSet>
#include <osgUtil/GLObjectsVisitor>
#include <osgViewer/Renderer>
#include <stdexcept>
#include <thread>

#include "engine/platform/browser.h"
#include "engine/platform/cursors.h"
#include "engine/platform/display_connection.h"
#include "engine/platform/sdl_graphics_window.h"
#include "engine/platform/sdl_input.h"
#include "engine/render/render_state.h"

namespace engine {

namespace {

constexpr double ASPECT_X = 4.0 / 3.0;

// Our frames look along +y with +z up; OSG's eye looks along -z with +y up.
const osg::Matrixd& game_to_eye() {
  static const osg::Matrixd m(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  return m;
}

osg::ref_ptr<osg::Camera> make_2d_camera(int order, bool clear_depth) {
  osg::ref_ptr<osg::Camera> cam = new osg::Camera;
  cam->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  cam->setRenderOrder(osg::Camera::POST_RENDER, order);
  cam->setClearMask(clear_depth ? GL_DEPTH_BUFFER_BIT : 0);
  cam->setAllowEventFocus(false);
  cam->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  cam->setProjectionMatrix(osg::Matrixd::ortho(-ASPECT_X, ASPECT_X, -1.0, 1.0, -1000.0, 1000.0));
  cam->setViewMatrix(game_to_eye());
  osg::StateSet* state = cam->getOrCreateStateSet();
  state->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF);
  return cam;
}

// 2D elements are drawn in scene-graph order, later ones on top. Set on the layer's root, not
// on its camera: a camera's own state is applied before its render stage is made, so its bin
// would land in the enclosing stage and the layer would be sorted by state instead.
void draw_in_scene_graph_order(const NodePath& layer) {
  layer.node()->getOrCreateStateSet()->setRenderBinDetails(
      0, "TraversalOrderBin", osg::StateSet::OVERRIDE_RENDERBIN_DETAILS);
}

}  // namespace

Application::Application(WindowMode mode, std::string_view program_name)
    : report_(program_name),
      loader_(Loader::default_search_path(), report_),
      audio_device_(report_),
      music_manager_(AudioManager::Kind::music, audio_device_),
      sfx_manager_(AudioManager::Kind::effects, audio_device_),
      task_mgr_(clock_),
      url_opener_([this](const std::string& url) { open_in_browser(url, report_); }) {
  build_scene_graph();
  if (mode == WindowMode::windowed) open_window();
  // After the window: without a display the program stops before touching audio.
  audio_device_.open(mode == WindowMode::windowed);
}

Application::~Application() {
  viewer_ = nullptr;
  graphics_window_ = nullptr;
  if (gl_context_) SDL_GL_DeleteContext(gl_context_);
  if (window_) SDL_DestroyWindow(window_);
  // Audio closes with its own members, after this. Video stays up until the process ends:
  // see start_video.
}

void Application::build_scene_graph() {
  root_ = new osg::Group;
  root_->setName("root");
  render_ = NodePath("render");
  root_->addChild(render_.node());
  render_.node()->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  install_scene_state(*render_.node()->getOrCreateStateSet());
  // Near geometry first: what it hides is then never shaded.
  render_.node()->getOrCreateStateSet()->setRenderBinDetails(0, "SORT_FRONT_TO_BACK");
  camera_ = render_.attach_new_node("camera");

  camera2d_ = make_2d_camera(0, true);
  aspect2d_ = NodePath("aspect2d");
  camera2d_->addChild(aspect2d_.node());
  draw_in_scene_graph_order(aspect2d_);
  root_->addChild(camera2d_.get());

  camera_upper_ = make_2d_camera(1, false);
  upper2d_ = NodePath("upper2d");
  camera_upper_->addChild(upper2d_.node());
  draw_in_scene_graph_order(upper2d_);
  root_->addChild(camera_upper_.get());
  upper2d_cache_ = std::make_unique<LayerCache>(*root_, *camera_upper_, *upper2d_.node());

  camera_live_ = make_2d_camera(2, false);
  live2d_ = NodePath("live2d");
  camera_live_->addChild(live2d_.node());
  draw_in_scene_graph_order(live2d_);
  root_->addChild(camera_live_.get());
  live2d_bottom_left_ = live2d_.attach_new_node("live2d_bottom_left");
  live2d_bottom_left_.set_pos(-ASPECT_X, 0.0, -1.0);

  mouse_watcher_ =
      std::make_unique<MouseWatcher>(std::vector<NodePath>{upper2d_, aspect2d_}, ASPECT_X);

  a2d_top_left_ = upper2d_.attach_new_node("a2d_top_left");
  a2d_top_left_.set_pos(-ASPECT_X, 0.0, 1.0);
  a2d_top_right_ = upper2d_.attach_new_node("a2d_top_right");
  a2d_top_right_.set_pos(ASPECT_X, 0.0, 1.0);
  a2d_bottom_left_ = upper2d_.attach_new_node("a2d_bottom_left");
  a2d_bottom_left_.set_pos(-ASPECT_X, 0.0, -1.0);
  a2d_bottom_right_ = upper2d_.attach_new_node("a2d_bottom_right");
  a2d_bottom_right_.set_pos(ASPECT_X, 0.0, -1.0);
  a2d_bottom_center_ = upper2d_.attach_new_node("a2d_bottom_center");
  a2d_bottom_center_.set_pos(0.0, 0.0, -1.0);
}

namespace {

bool is_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Started once per process and stopped at its exit, not with each Application: Mesa's
// software renderer draws a new context on the calling thread alone once the display
// connection it first drew on has been closed, so a second window would draw at half speed.
void start_video() {
  static bool started = false;
  if (started) return;
  // Wayland is asked only where a Wayland display is announced: probing for one elsewhere
  // makes its library print a line of its own before the game can say what is wrong. A
  // driver the user chose is left as chosen.
  const bool x11_only = !is_set("SDL_VIDEODRIVER") && !is_set("WAYLAND_DISPLAY");
  if (x11_only) {
    if (!is_set("DISPLAY")) throw NoDisplayError("no graphical display was found");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (x11_only) throw NoDisplayError("no graphical display was found");
    throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
  }
  started = true;
  std::atexit(SDL_Quit);
}

}  // namespace

void Application::open_window() {
  start_video();
  gamepads_ = std::make_unique<Gamepads>();
  gamepads_->set_bindings(gamepad_bindings_);
  // Without a display SDL falls back to drivers that draw nowhere; a player would see nothing.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    throw NoDisplayError("no graphical display was found");
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH,
                             DEFAULT_HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window_) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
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
  main_camera->setViewport(0, 0, graphics_window_->getTraits()->width,
                           graphics_window_->getTraits()->height);
  main_camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  main_camera->setCullingMode(main_camera->getCullingMode() &
                              ~osg::CullSettings::SMALL_FEATURE_CULLING);
  viewer_->setSceneData(root_.get());
  viewer_->realize();
  // A frame readies only what it draws, so the window shows its first picture sooner; the
  // rest of a scene is readied on request (prepare_scene).
  if (auto* renderer = dynamic_cast<osgViewer::Renderer*>(main_camera->getRenderer())) {
    renderer->setCompileOnNextDraw(false);
  }
}

void Application::ready_gl_objects() {
  prepare_requested_ = false;
  if (!viewer_) return;
  // What the viewer would have done before its first frame: the textures, programs and
  // buffers of everything shown, in sight or not, hand the renderer their data now.
  osgUtil::GLObjectsVisitor compile;
  compile.setState(graphics_window_->getState());
  root_->accept(compile);
}

int Application::run() {
  auto started = std::chrono::steady_clock::now();
  while (!exit_status_) {
    step_frame();
    started = wait_for_frame(started + FRAME_INTERVAL);
  }
  return *exit_status_;
}

namespace {

// A key, mouse button or controller button pressed and not yet handled.
bool press_waiting() {
  std::array<SDL_Event, 32> waiting{};
  const int count = SDL_PeepEvents(waiting.data(), static_cast<int>(waiting.size()), SDL_PEEKEVENT,
                                   SDL_FIRSTEVENT, SDL_LASTEVENT);
  return std::any_of(waiting.begin(), waiting.begin() + std::max(count, 0),
                     [](const SDL_Event& event) {
                       return event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                              Gamepads::is_press(event);
                     });
}

}  // namespace

std::chrono::steady_clock::time_point Application::wait_for_frame(
    std::chrono::steady_clock::time_point due) {
  const auto now = std::chrono::steady_clock::now();
  // A slow frame: the next starts at once, and never a burst to catch up.
  if (due <= now) return now;
  if (window_) {
    if (press_waiting()) return now;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now);
    // Woken by a press, the frame that answers it starts now rather than at the next
    // sixtieth; other events (the pointer moving, the window) wait for their frame.
    if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1 && press_waiting()) {
      return std::chrono::steady_clock::now();
    }
  }
  std::this_thread::sleep_until(due);
  return due;
}

void Application::request_exit(int status) {
  if (!exit_status_) exit_status_ = status;
}

void Application::step_frame() {
  if (exit_status_) return;
  clock_.tick();
  dispatch_input();
  if (exit_status_) return;
  task_mgr_.step();
  if (exit_status_) return;
  const unsigned long revision = picture_revision();
  if (redraw_requested_ || revision != drawn_revision_) {
    redraw_requested_ = false;
    drawn_revision_ = revision;
    ++frames_drawn_;
    prepare_frame();
    if (prepare_requested_) ready_gl_objects();
    draw();
  }
  // Sound that went away comes back when a device can be opened again.
  if (audio_device_.is_lost() &&
      audio_device_.reopen(static_cast<double>(SDL_GetTicks64()) / 1000.0)) {
    music_manager_.reload();
    sfx_manager_.reload();
  }
  music_manager_.update();
  sfx_manager_.update();
}

unsigned long Application::glyph_revision() const {
  unsigned long revision = 0;
  for (osgText::Font* font : {default_font_.get(), osgText::Font::getDefaultFont().get()}) {
    if (!font) continue;
    for (const auto& texture : font->getGlyphTextureList()) {
      revision += 1 + (texture->getImage() ? texture->getImage()->getModifiedCount() : 0);
    }
  }
  return revision;
}

unsigned long Application::picture_revision() const {
  return render_.node()->revision + aspect2d_.node()->revision + upper2d_.node()->revision +
         live2d_.node()->revision + lens_.revision() + background_revision_;
}

void Application::dispatch(const std::string& name) {
  if (exit_status_) return;
  redraw_requested_ = true;
  // Closing the window ends the program just as the game's own quit does.
  if (name == "window-close") {
    request_exit(0);
    return;
  }
  messenger_.send(name);
}

void Application::set_gamepad_bindings(GamepadBindings bindings) {
  gamepad_bindings_ = std::move(bindings);
  if (gamepads_) gamepads_->set_bindings(gamepad_bindings_);
}

void Application::dispatch_input() {
  if (window_) {
    SDL_Event event;
    // Controllers repeat a held direction in real time, as the keyboard does.
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    std::vector<std::string> pad_names;
    while (SDL_PollEvent(&event)) {
      // Uncovered, moved or refocused: the window's content may need drawing again.
      if (event.type == SDL_WINDOWEVENT) redraw_requested_ = true;
      if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture) audio_device_.lost();
      if (Gamepads::is_press(event)) {
        note_input_source(true);
      } else if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
                 event.type == SDL_MOUSEBUTTONDOWN) {
        note_input_source(false);
      }
      if (const auto mouse = to_mouse_event(event)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (mouse_watcher_->take(*mouse, width, height)) continue;
      }
      if (gamepads_->take(event, now, pad_names)) {
        for (const auto& name : pad_names) dispatch(name);
        pad_names.clear();
        continue;
      }
      if (event.type == SDL_TEXTINPUT) {
        dispatch_text(event.text.text);
        continue;
      }
      for (const auto& name : translate_sdl_event(event)) dispatch(name);
    }
    gamepads_->repeat(now, pad_names);
    for (const auto& name : pad_names) dispatch(name);
    // Widgets move and hide without the pointer moving.
    mouse_watcher_->update_within();
  }
  while (!posted_events_.empty()) {
    const PostedInput input = posted_events_.front();
    posted_events_.pop_front();
    if (input.is_text) {
      dispatch_text(input.value);
    } else {
      dispatch(input.value);
    }
  }
}

void Application::note_input_source(bool from_gamepad) {
  if (from_gamepad == gamepad_in_use_) return;
  gamepad_in_use_ = from_gamepad;
  redraw_requested_ = true;
  messenger_.send(from_gamepad ? "gamepad-in-use" : "keyboard-in-use");
}

void Application::dispatch_text(const std::string& utf8) {
  if (exit_status_ || !text_listener_) return;
  redraw_requested_ = true;
  // A copy: the listener may replace itself.
  const auto listener = text_listener_;
  listener(utf8);
}

void Application::draw() {
  if (!viewer_) return;
  osg::Camera* cam = viewer_->getCamera();
  const osg::Viewport* viewport = cam->getViewport();
  const double aspect = viewport->width() / viewport->height();
  cam->setProjectionMatrix(lens_.projection(aspect));
  const osg::Matrixd view = osg::Matrixd::inverse(camera_.get_net_transform()) * game_to_eye();
  cam->setViewMatrix(view);
  cam->setClearColor(background_);
  update_light_uniforms(view);
  upper2d_cache_->prepare(upper2d_.node()->revision + glyph_revision(),
                          static_cast<int>(viewport->width()),
                          static_cast<int>(viewport->height()));
  viewer_->frame(clock_.get_frame_time());
  upper2d_cache_->finish();
}

void Application::update_light_uniforms(const osg::Matrixd& view) {
  // Lights work in eye space: the program gets them already transformed.
  LightUniforms lights;
  for (const NodePath& light : render_.get_lights_on()) {
    const LightData* data = light.node()->light.get();
    if (!data) continue;
    lights.any = true;
    const osg::Vec3 color(data->color.r(), data->color.g(), data->color.b());
    const osg::Matrixd to_eye = light.get_net_transform() * view;
    switch (data->kind) {
      case LightData::Kind::ambient:
        lights.ambient += color;
        break;
      case LightData::Kind::directional: {
        osg::Vec3 direction = osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), to_eye);
        direction.normalize();
        lights.directional.emplace_back(direction, color);
        break;
      }
      case LightData::Kind::point:
        if (drawn_within(light.get_pos(render_), data->reach())) {
          lights.points.push_back({osg::Vec3(osg::Vec3d() * to_eye), color, data->attenuation});
        }
        break;
    }
  }
  osg::StateSet& state = *render_.node()->getOrCreateStateSet();
  set_light_uniforms(state, lights);
  if (render_.has_shader_auto()) state.setAttributeAndModes(lighting_programs_.choose(lights));
}

osg::ref_ptr<osg::Image> Application::screenshot() {
  if (!viewer_) return nullptr;
  graphics_window_->request_capture();
  prepare_frame();
  draw();
  return graphics_window_->take_capture();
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
    graphics_window_->resized(0, 0, width, height);
    viewer_->getCamera()->setViewport(0, 0, width, height);
  }
  if (properties.fixed_size)
    SDL_SetWindowResizable(window_, *properties.fixed_size ? SDL_FALSE : SDL_TRUE);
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
  state.cursor_visible = SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
  return state;
}

void Application::set_background_color(const osg::Vec4& color) {
  if (color != background_) ++background_revision_;
  background_ = color;
}

osg::Vec4 Application::get_background_color() const { return background_; }

}  // namespace engine
