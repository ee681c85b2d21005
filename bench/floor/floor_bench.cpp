// The floor: the least a program of the game's stack does to show its title. SDL2 opens the
// same 800 x 600 OpenGL window with the same attributes, OpenSceneGraph reads title.png
// through its image plugin and draws it over the whole window through a viewer embedded in
// that window, and SDL swaps. Nothing else: no sound, no fonts, no models. Every game figure
// of `make bench` is read against this program's, measured the same way in the same run.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgViewer/Viewer>
#include <stdexcept>
#include <string>
#include <vector>

#include "../callgrind.h"
#include "../measures.h"
#include "../startup_harness.h"
// Last: Xlib's macros (None, Bool, Status) must not reach the other headers.
#include "../key_presser.h"

namespace {

// The window's size: 800 x 600, or as QUILLORN_BENCH_WINDOW says ("1920x1080"), the same as
// the game's in the same run.
const bench_support::WindowSize WINDOW = bench_support::bench_window_size();
const int WIDTH = WINDOW.width;
const int HEIGHT = WINDOW.height;
constexpr std::chrono::microseconds FRAME_INTERVAL{16'667};

class Floor {
 public:
  Floor() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, HEIGHT,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN |
                             (WINDOW.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) throw std::runtime_error(SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) throw std::runtime_error(SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);

    osg::ref_ptr<osg::Image> picture = osgDB::readRefImageFile(QUILLORN_FLOOR_PICTURE);
    if (!picture) throw std::runtime_error("cannot read " QUILLORN_FLOOR_PICTURE);
    osg::ref_ptr<osg::Geode> card = new osg::Geode;
    card->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0),
                                                      osg::Vec3(0, 1, 0)));
    osg::StateSet* state = card->getOrCreateStateSet();
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(picture.get());
    texture->setResizeNonPowerOfTwoHint(false);  // GL 2 draws any size as it is
    state->setTextureAttributeAndModes(0, texture);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    shift_ = new osg::MatrixTransform;
    shift_->addChild(card);

    viewer_ = new osgViewer::Viewer;
    viewer_->setUpViewerAsEmbeddedInWindow(0, 0, WIDTH, HEIGHT);
    viewer_->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    viewer_->setLightingMode(osg::View::NO_LIGHT);
    viewer_->getCamera()->setProjectionMatrixAsOrtho2D(0, 1, 0, 1);
    viewer_->getCamera()->setViewMatrix(osg::Matrixd::identity());
    viewer_->setSceneData(shift_.get());
    viewer_->realize();
  }
  ~Floor() {
    viewer_ = nullptr;
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  Floor(const Floor&) = delete;
  Floor& operator=(const Floor&) = delete;

  void draw() {
    viewer_->frame();
    SDL_GL_SwapWindow(window_);
  }
  // Handles the waiting events: a key press moves the picture by a pixel (the least change a
  // key can make that a player sees). Returns whether anything is to be drawn.
  bool handle_events() {
    bool changed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type != SDL_KEYDOWN || event.key.repeat) continue;
      shifted_ = !shifted_;
      shift_->setMatrix(osg::Matrix::translate(shifted_ ? 1.0 / WIDTH : 0.0, 0, 0));
      changed = true;
    }
    return changed;
  }
  bool shifted() const { return shifted_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  osg::ref_ptr<osgViewer::Viewer> viewer_;
  osg::ref_ptr<osg::MatrixTransform> shift_;
  bool shifted_ = false;
};

// Frames of the still picture, each drawn: the fixed cost of a frame of this stack.
// With QUILLORN_PROFILE_FRAMES=N only N frames run, and under callgrind only those count.
void BM_FloorFrame(benchmark::State& state) {
  Floor floor;
  for (int i = 0; i < 30; ++i) floor.draw();
  const char* profiled = std::getenv("QUILLORN_PROFILE_FRAMES");
  const long frame_limit = profiled ? std::strtol(profiled, nullptr, 10) : 0;
  if (frame_limit > 0) {
    CALLGRIND_START_INSTRUMENTATION;
    for (long i = 0; i < frame_limit; ++i) floor.draw();
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS;
  }
  std::vector<double> frame_ms;
  for (auto _ : state) {
    if (frame_limit > 0) continue;  // counted above; timing under callgrind says nothing
    const auto start = std::chrono::steady_clock::now();
    floor.draw();
    frame_ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  state.counters["median_ms"] = bench_support::percentile(frame_ms, 0.5);
  state.counters["p90_ms"] = bench_support::percentile(frame_ms, 0.9);
}
BENCHMARK(BM_FloorFrame)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a key reaching the X server to the end of the swap that shows its effect, the program
// waiting for events between frames at 60 a second.
void BM_FloorKeyToPicture(benchmark::State& state) {
  Floor floor;
  for (int i = 0; i < 30; ++i) floor.draw();
  bench_support::KeyPresser presser;
  if (!presser.ok()) state.SkipWithError("no X display to press keys on");
  std::vector<double> latency_ms;
  for (auto _ : state) {
    bool before = floor.shifted();
    presser.press_soon(XK_Right);
    auto due = std::chrono::steady_clock::now();
    while (latency_ms.size() < bench_support::KEY_PRESSES && presser.ok()) {
      if (floor.handle_events()) floor.draw();
      if (presser.pressed() && floor.shifted() != before) {
        latency_ms.push_back(presser.ms_since_press());
        before = floor.shifted();
        presser.press_soon(XK_Right);
      }
      presser.press_again_if_lost(XK_Right);
      due += FRAME_INTERVAL;
      const auto now = std::chrono::steady_clock::now();
      if (due <= now) {
        due = now;
      } else {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - now);
        if (SDL_WaitEventTimeout(nullptr, static_cast<int>(left.count())) == 1) {
          due = std::chrono::steady_clock::now();
        }
      }
    }
  }
  state.counters["median_ms"] = bench_support::percentile(latency_ms, 0.5);
  state.counters["p99_ms"] = bench_support::percentile(latency_ms, 0.99);
  state.counters["lost"] = presser.lost_presses();
}
BENCHMARK(BM_FloorKeyToPicture)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorStartupToFirstFrame(benchmark::State& state) { bench_support::time_startups(state); }
BENCHMARK(BM_FloorStartupToFirstFrame)->Apply(bench_support::startup_runs);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::startup_main(argc, argv, [](int report_fd) {
    std::unique_ptr<Floor> floor;
    return bench_support::run_startup_child(
        report_fd,
        [&] {
          floor = std::make_unique<Floor>();
          floor->draw();
        },
        nullptr,  // its first picture is its whole frame
        [&] {
          if (floor->handle_events()) floor->draw();
        });
  });
}
