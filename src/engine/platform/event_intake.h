#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/platform/x11_event_guard.h"

namespace engine {

// SDL's event queue as the frame loop takes it, whatever floods in: a frame takes a bounded
// batch, the ways out (Escape, the window's close) ahead of everything waiting; pointer motion
// is folded into its latest position, a held key's repeats that come while its last press
// still waits are dropped, and controllers coming and going are one note for the frame. So
// input faster than the game can take it neither piles up nor keeps a frame from ending.
class EventIntake {
 public:
  // At most this many queued events per frame: far more than hands make in a sixtieth.
  static constexpr int BATCH = 128;
  // Ways out kept for one frame; a flood of them is as good as one.
  static constexpr std::size_t MAX_WAYS_OUT = 8;

  struct Batch {
    std::vector<SDL_Event> events;  // the ways out first, then the others, oldest first
    bool devices_changed = false;   // a controller came or went since the last batch
  };

  // Installs itself as SDL's event filter, for as long as it lives.
  EventIntake();
  ~EventIntake();
  EventIntake(const EventIntake&) = delete;
  EventIntake& operator=(const EventIntake&) = delete;

  // From now on Xlib's queue for `window` is kept short too (see X11EventGuard).
  void watch(SDL_Window* window);
  // Has SDL read its devices once, then takes this frame's events.
  Batch take();
  // Waits at most `milliseconds` for an event, true when one came.
  bool wait(int milliseconds);

 private:
  static int SDLCALL filter(void* self, SDL_Event* event);
  // False when the event stays out of SDL's queue (kept aside, folded or dropped).
  bool admit(const SDL_Event& event);
  // The queued event taken: what was folded into it joins it. False to leave it out.
  bool note_taken(SDL_Event& event, Batch& batch);

  // SDL may push events from its own threads.
  std::mutex mutex_;
  std::vector<SDL_Event> ways_out_;
  // Key presses and repeats queued and not yet taken, by scancode.
  std::array<std::uint16_t, SDL_NUM_SCANCODES> keys_waiting_{};
  bool motion_waiting_ = false;
  // Motion that came while a motion waited: its latest position and the sum of its moves.
  std::optional<SDL_MouseMotionEvent> folded_motion_;
  bool devices_changed_ = false;
  std::unique_ptr<X11EventGuard> x11_guard_;
};

}  // namespace engine
