#pragma once
// Presses keys as a keyboard does: through the X server (XTest), on a thread of its own, at
// moments unrelated to the program's frames. The program under test finds each press in its
// event queue as it would a player's; the time of each press is kept for the latency figure.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <random>
#include <thread>

namespace bench_support {

// Presses timed per latency benchmark, the game's and the floor's alike.
inline constexpr std::size_t KEY_PRESSES = 100;

class KeyPresser {
 public:
  using Clock = std::chrono::steady_clock;

  // The pointer is moved to the middle of the screen, over the program's centred window:
  // without a window manager, keys go to the window under the pointer.
  KeyPresser() : display_(XOpenDisplay(nullptr)), thread_([this] { run(); }) {
    if (!display_) return;
    const Screen* screen = DefaultScreenOfDisplay(display_);
    XTestFakeMotionEvent(display_, -1, screen->width / 2, screen->height / 2, CurrentTime);
    XSync(display_, False);
  }
  ~KeyPresser() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    if (display_) XCloseDisplay(display_);
  }
  KeyPresser(const KeyPresser&) = delete;
  KeyPresser& operator=(const KeyPresser&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Presses `keysym` once, between 0 and 40 ms from now (a random phase against the frames),
  // and lets it go 50 ms later.
  void press_soon(KeySym keysym) {
    if (!ok()) return;
    {
      const std::lock_guard lock(mutex_);
      pressed_ = false;
      keysym_ = keysym;
    }
    wake_.notify_all();
  }
  // Whether the last press has reached the X server.
  bool pressed() const { return pressed_; }
  // Milliseconds from the last press to now.
  double ms_since_press() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - pressed_at_).count();
  }
  // A press that nothing answered within half a second (the window did not have the keyboard
  // yet): pressed again, and not counted.
  void press_again_if_lost(KeySym keysym) {
    if (!pressed() || ms_since_press() < 500) return;
    ++lost_;
    press_soon(keysym);
  }
  int lost_presses() const { return lost_; }

 private:
  void run() {
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> phase_us(0, 40'000);
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || keysym_ != 0; });
      if (stopping_) return;
      const KeySym keysym = keysym_;
      keysym_ = 0;
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::microseconds(phase_us(random)));
      const KeyCode code = XKeysymToKeycode(display_, keysym);
      pressed_at_ = Clock::now();
      XTestFakeKeyEvent(display_, code, True, CurrentTime);
      XFlush(display_);
      pressed_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      XTestFakeKeyEvent(display_, code, False, CurrentTime);
      XFlush(display_);
      lock.lock();
    }
  }

  Display* display_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  KeySym keysym_ = 0;
  std::atomic<bool> pressed_{false};
  int lost_ = 0;
  Clock::time_point pressed_at_{};
  std::thread thread_;
};

}  // namespace bench_support
