#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <osgViewer/Renderer>
#include <stdexcept>

#include "engine/platform/application.h"
#include "engine/platform/display_connection.h"
#include "engine/platform/sdl_graphics_window.h"

// The window and its GL context: opening them, and what may be asked of the window.
namespace engine {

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

}  // namespace engine
