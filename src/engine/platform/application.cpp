#include "engine/platform/application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <osg/NodeVisitor>
#include <osg/StateSet>
#include <osgText/Text>
#include <osgUtil/GLObjectsVisitor>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/platform/browser.h"
#include "engine/platform/cursors.h"
#include "engine/platform/event_intake.h"
#include "engine/platform/sdl_graphics_window.h"
#include "engine/render/render_state.h"
#include "engine/scene/lights.h"

namespace engine {

namespace {

// SDL's own log lines (it writes few: failures it works around), in the program's voice.
void tell_sdl_log(void* report, int, SDL_LogPriority, const char* message) {
  (*static_cast<const Reporter*>(report))(std::string("SDL: ") + message);
}

struct SdlLogOutput {
  SDL_LogOutputFunction function = nullptr;
  void* data = nullptr;
};

// SDL's own output, as it was before any Application took it over.
const SdlLogOutput& sdl_default_log_output() {
  static const SdlLogOutput output = [] {
    SdlLogOutput o;
    SDL_LogGetOutputFunction(&o.function, &o.data);
    return o;
  }();
  return output;
}

bool fixed_resolution_asked() {
  const char* value = std::getenv("QUILLORN_FIXED_RESOLUTION");
  return value && *value && std::string_view(value) != "0";
}

// A picture that has kept still this long is drawn again at the window's resolution, if it
// was drawn at less: a still screen is looked at closely, and one frame costs nothing then.
constexpr std::chrono::milliseconds STILL_PICTURE{250};

}  // namespace

Application::Application(WindowMode mode, std::string_view program_name,
                         const WindowPlacement& placement)
    : report_(program_name),
      loader_(Loader::default_search_path(), report_),
      audio_device_(report_),
      music_manager_(AudioManager::Kind::music, audio_device_),
      sfx_manager_(AudioManager::Kind::effects, audio_device_),
      task_mgr_(clock_),
      url_opener_([this](const std::string& url) { open_in_browser(url, report_); }),
      fixed_resolution_(fixed_resolution_asked()) {
  Loader::keep_library_notices_quiet();
  sdl_default_log_output();  // remembered before the first Application replaces it
  SDL_LogSetOutputFunction(tell_sdl_log, &report_);
  resolution_.set_enabled(!fixed_resolution_);
  if (mode == WindowMode::windowed) open_window(placement);
  // After the window: without a display the program stops before touching audio.
  audio_device_.open(mode == WindowMode::windowed);
}

Application::~Application() {
  SDL_LogOutputFunction function = nullptr;
  void* data = nullptr;
  SDL_LogGetOutputFunction(&function, &data);
  if (data == &report_) {
    SDL_LogSetOutputFunction(sdl_default_log_output().function, sdl_default_log_output().data);
  }
  viewer_ = nullptr;
  graphics_window_ = nullptr;
  if (gl_context_) SDL_GL_DeleteContext(gl_context_);
  if (window_) SDL_DestroyWindow(window_);
  // Audio closes with its own members, after this. Video stays up until the process ends:
  // see start_video.
}

osg::ref_ptr<osg::Group> Application::make_root() {
  osg::ref_ptr<osg::Group> root = new osg::Group;
  root->setName("root");
  return root;
}

NodePath Application::attach_render(osg::Group& root) {
  NodePath render("render");
  root.addChild(render.node());
  osg::StateSet& state = *render.node()->getOrCreateStateSet();
  state.setMode(GL_LIGHTING, osg::StateAttribute::OFF);
  install_scene_state(state);
  // Near geometry first: what it hides is then never shaded.
  state.setRenderBinDetails(0, "SORT_FRONT_TO_BACK");
  return render;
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
    // Frames behind a still picture show nothing new: the next one starts at once.
    started =
        warming_up() ? std::chrono::steady_clock::now() : wait_for_frame(started + FRAME_INTERVAL);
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
    if (intake_->wait(static_cast<int>(left.count())) && press_waiting()) {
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
  const auto step_start = std::chrono::steady_clock::now();
  clock_.tick();
  // The first frame's tasks set up what the player is shown before it hands out input: a key
  // pressed while the program was starting then reaches the first scene, not a program with
  // no scene yet.
  const bool first = !std::exchange(stepped_, true);
  if (first) task_mgr_.step();
  if (exit_status_) return;
  dispatch_input();
  if (exit_status_) return;
  if (!first) task_mgr_.step();
  if (exit_status_) return;
  const unsigned long revision = picture_revision();
  if (redraw_requested_ || revision != drawn_revision_ || warm_up_.active()) {
    redraw_requested_ = false;
    drawn_revision_ = revision;
    ++frames_drawn_;
    prepare_frame();
    if (prepare_requested_) ready_gl_objects();
    if (warm_up_.active()) {
      // Frames behind a still picture are slow on purpose: they neither count for the
      // resolution nor ready the whole scene at once.
      const auto drawing = std::chrono::steady_clock::now();
      draw(warm_up_scale());
      warm_up_.frame_drawn(std::chrono::steady_clock::now() - drawing);
      if (!warm_up_.active()) end_warm_up();
    } else {
      draw(resolution_.scale());
      note_frame_drawn(step_start);
    }
  } else {
    previous_step_drew_ = false;
    if (drawn_scale_ < 1.0 && std::chrono::steady_clock::now() - drawn_at_ >= STILL_PICTURE) {
      prepare_frame();
      draw(1.0);
    }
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

std::vector<osgText::Font*> Application::fonts_in_use() const {
  std::vector<osgText::Font*> fonts;
  for (osgText::Font* font : {default_font_.get(), osgText::Font::getDefaultFont().get()}) {
    if (font) fonts.push_back(font);
  }
  return fonts;
}

unsigned long Application::glyph_revision() const {
  unsigned long revision = 0;
  for (osgText::Font* font : fonts_in_use()) {
    for (const auto& texture : font->getGlyphTextureList()) {
      revision += 1 + (texture->getImage() ? texture->getImage()->getModifiedCount() : 0);
    }
  }
  return revision;
}

namespace {

// Sets the glyph resolution of every text below the nodes it visits, shown or not.
class TextResolutionSetter : public osg::NodeVisitor {
 public:
  explicit TextResolutionSetter(int resolution)
      : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), resolution_(resolution) {
    setNodeMaskOverride(~0u);
  }
  void apply(osg::Drawable& drawable) override {
    auto* text = dynamic_cast<osgText::Text*>(&drawable);
    if (text && (text->getFontWidth() != static_cast<unsigned>(resolution_) ||
                 text->getFontHeight() != static_cast<unsigned>(resolution_))) {
      text->setFontResolution(resolution_, resolution_);
    }
  }

 private:
  int resolution_;
};

}  // namespace

void Application::apply_text_resolution() {
  // Labels are made at the 800 x 600 window's resolution; only a larger window asks more.
  // A layer is looked through again only when it changed: the running time changes one
  // layer every frame.
  const std::array<const NodePath*, 3> layers{&layers_.aspect2d(), &layers_.upper2d(),
                                              &layers_.live2d()};
  TextResolutionSetter setter(text_resolution_);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::pair at{layers[i]->node()->revision, text_resolution_};
    if (at == text_resolution_applied_[i]) continue;
    text_resolution_applied_[i] = at;
    layers[i]->node()->accept(setter);
  }
}

unsigned long Application::picture_revision() const {
  return render_.node()->revision + layers_.revision() + lens_.revision() + background_revision_;
}

void Application::set_adaptive_resolution(bool on) {
  resolution_.set_enabled(on && !fixed_resolution_);
}

void Application::note_frame_drawn(std::chrono::steady_clock::time_point step_start) {
  if (!viewer_) return;
  drawn_at_ = std::chrono::steady_clock::now();
  if (std::exchange(after_warm_up_, false)) {
    // The first whole frame still readies what the warm-up did not reach: it tells nothing
    // of the frames to come, nor does the late start it gives the next.
    previous_step_drew_ = false;
    return;
  }
  std::optional<ResolutionScale::Seconds> since_previous;
  if (previous_step_drew_) since_previous = step_start - drawing_step_start_;
  resolution_.add_frame(drawn_at_ - step_start, since_previous);
  drawing_step_start_ = step_start;
  previous_step_drew_ = true;
}

void Application::draw(double scale) {
  if (!viewer_) return;
  osg::Camera* cam = viewer_->getCamera();
  const osg::Viewport* viewport = cam->getViewport();
  const int width = static_cast<int>(viewport->width());
  const int height = static_cast<int>(viewport->height());
  scaled_view_->set_size(std::max(1, static_cast<int>(std::lround(width * scale))),
                         std::max(1, static_cast<int>(std::lround(height * scale))), width, height,
                         background_);
  drawn_scale_ = scaled_view_->scaled() ? scale : 1.0;
  cam->setProjectionMatrix(lens_.projection());
  const osg::Matrixd view = osg::Matrixd::inverse(camera_.get_net_transform()) * game_to_eye();
  cam->setViewMatrix(view);
  cam->setClearColor(background_);
  for (osgText::Font* font : fonts_in_use()) {
    glyph_levels_.keep(*font, !loader_.renderer_makes_levels());
  }
  update_light_uniforms(view);
  apply_text_resolution();
  // Behind a still picture the layer is drawn in parts: no picture of it is taken until it is
  // whole, but what takes one is readied too.
  layers_.upper2d_cache().set_rehearsing(warm_up_.active());
  layers_.upper2d_cache().prepare(
      layers_.upper2d().node()->revision + glyph_revision() + warm_up_.frames(), width, height);
  viewer_->frame(clock_.get_frame_time());
  layers_.upper2d_cache().finish();
}

void Application::update_light_uniforms(const osg::Matrixd& view) {
  // Lights work in eye space: the program gets them already transformed.
  const LightUniforms lights = lights_in_eye_space(
      render_, view,
      [this](const osg::Vec3d& at, double reach) { return drawn_within(at, reach); });
  lighting_programs_.apply(*render_.node()->getOrCreateStateSet(), lights,
                           render_.has_shader_auto());
}

osg::ref_ptr<osg::Image> Application::screenshot() {
  if (!viewer_) return nullptr;
  // A picture of the whole scene, not of a still picture kept up.
  end_warm_up();
  graphics_window_->request_capture();
  prepare_frame();
  draw(resolution_.scale());
  return graphics_window_->take_capture();
}

void Application::set_background_color(const osg::Vec4& color) {
  if (color != background_) ++background_revision_;
  background_ = color;
}

osg::Vec4 Application::get_background_color() const { return background_; }

}  // namespace engine
