// Input faster than the game can take it, through SDL's own queue in a real window: another
// thread pushes key presses, held keys' repeats and pointer motion as fast as SDL takes them,
// and controllers come and go every frame, while the game goes on. Frames still end, and
// Escape or the window's close ends the game in the next frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "support/main_probe.h"
#include "support/sdl_key_events.h"
#include "support/temp_dir.h"
#include "support/virtual_pad.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::VirtualPad;
using testing_support::WorkingDirectory;

// Pushes input until stopped or until its deadline, whichever comes first.
class Flood {
 public:
  explicit Flood(Uint32 window_id) : window_id_(window_id), thread_([this] { run(); }) {}
  ~Flood() { stop(); }
  void stop() {
    stopped_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // Ran into its deadline: the game never took its frames while it flooded.
  bool timed_out() const { return timed_out_; }
  long pushed() const { return pushed_; }

  // Long enough for any machine to take a few hundred frames, however busy.
  static constexpr std::chrono::seconds DEADLINE{60};

 private:
  void push_until_stopped() {
    using testing_support::push_key_event;
    const SDL_Keycode keys[] = {SDLK_RIGHT, SDLK_LEFT, SDLK_UP,     SDLK_DOWN,
                                SDLK_a,     SDLK_w,    SDLK_RETURN, SDLK_SPACE};
    const auto deadline = std::chrono::steady_clock::now() + DEADLINE;
    for (long i = 0; !stopped_; ++i) {
      if (i % 1024 == 0 && std::chrono::steady_clock::now() > deadline) {
        timed_out_ = true;
        return;
      }
      const SDL_Keycode key = keys[i % 8];
      // A press, a held key's repeats, and its release.
      push_key_event(key, true);
      push_key_event(key, true, true);
      push_key_event(key, true, true);
      push_key_event(key, false);
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.windowID = window_id_;
      motion.motion.x = static_cast<int>(i * 7 % 800);
      motion.motion.y = static_cast<int>(i * 13 % 600);
      motion.motion.xrel = 1;
      SDL_PushEvent(&motion);
      pushed_ += 5;
    }
  }
  // SDL keeps an error message per thread ("the queue is full"); a thread it did not make
  // frees its own.
  void run() {
    push_until_stopped();
    SDL_TLSCleanup();
  }

  Uint32 window_id_;
  std::atomic<bool> stopped_{false};
  std::atomic<bool> timed_out_{false};
  std::atomic<long> pushed_{0};
  std::thread thread_;
};

class WindowInputFlood : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  std::unique_ptr<Main> app;
  VirtualPad pads[2];
};

TEST_F(WindowInputFlood, FramesGoOnAndTheWaysOutEndTheGameInTheNextFrame) {
  for (const bool by_escape : {true, false}) {
    SCOPED_TRACE(by_escape ? "Escape" : "the window's close");
    app = std::make_unique<Main>();
    app->step_frame();
    Flood flood(SDL_GetWindowID(SDL_GL_GetCurrentWindow()));
    constexpr int FRAMES = 150;
    for (int frame = 0; frame < FRAMES && !flood.timed_out(); ++frame) {
      // Controllers plugged in and out every frame, several times over.
      for (VirtualPad& pad : pads) {
        if (pad.is_plugged_in()) {
          pad.unplug();
        } else {
          ASSERT_NO_FATAL_FAILURE(pad.plug_in());
        }
      }
      app->step_frame();
      ASSERT_FALSE(app->exit_status()) << "the flood holds no way out";
    }
    ASSERT_FALSE(flood.timed_out()) << "frames stopped ending under the flood";
    ASSERT_GT(flood.pushed(), 10'000) << "no flood to speak of";
    if (by_escape) {
      ASSERT_TRUE(testing_support::push_key_event(SDLK_ESCAPE, true)) << SDL_GetError();
    } else {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      ASSERT_GE(SDL_PushEvent(&quit), 0) << SDL_GetError();
    }
    app->step_frame();
    EXPECT_EQ(app->exit_status(), 0) << "not ended in the next frame";
    flood.stop();
    app.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

}  // namespace
}  // namespace quillorn
