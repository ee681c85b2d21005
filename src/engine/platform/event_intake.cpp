/*
 * Filters SDL's events as they are queued and hands them to the frame loop in bounded batches.
 * admit() decides what enters SDL's queue and keeps the rest in members; take() pumps SDL,
 * collects what was kept aside, then lets note_taken() settle the counts for each event removed
 * from the queue. Both sides share that state under one mutex, since the filter can run on another
 * thread.
 */
#include "engine/platform/event_intake.h"

#include <utility>

namespace engine {

namespace {

bool is_way_out(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return true;
  // A repeat of a held Escape is no way out; it goes through admit() as an ordinary key.
  return event.type == SDL_KEYDOWN && !event.key.repeat && event.key.keysym.sym == SDLK_ESCAPE;
}

bool is_device_change(const SDL_Event& event) {
  // Only the controllers' own: SDL's controller layer makes them from the joystick events,
  // which it must still see.
  return event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED;
}

}  // namespace

EventIntake::EventIntake() { SDL_SetEventFilter(&EventIntake::filter, this); }

EventIntake::~EventIntake() {
  SDL_EventFilter installed = nullptr;
  void* owner = nullptr;
  // A filter that someone else installed since is left in place.
  if (SDL_GetEventFilter(&installed, &owner) == SDL_TRUE && owner == this) {
    SDL_SetEventFilter(nullptr, nullptr);
  }
}

int SDLCALL EventIntake::filter(void* self, SDL_Event* event) {
  return static_cast<EventIntake*>(self)->admit(*event) ? 1 : 0;
}

bool EventIntake::admit(const SDL_Event& event) {
  const std::lock_guard lock(mutex_);
  if (is_way_out(event)) {
    if (ways_out_.size() < MAX_WAYS_OUT) ways_out_.push_back(event);
    return false;
  }
  if (is_device_change(event)) {
    devices_changed_ = true;
    return false;
  }
  if (event.type == SDL_KEYDOWN) {
    std::uint16_t& waiting = keys_waiting_[event.key.keysym.scancode];
    // The game is behind this key: one more repeat would only pile up.
    if (event.key.repeat && waiting > 0) return false;
    if (waiting < UINT16_MAX) ++waiting;
    return true;
  }
  if (event.type == SDL_MOUSEMOTION) {
    if (!motion_waiting_) {
      motion_waiting_ = true;
      return true;
    }
    // The newest motion supplies position and buttons, the sums keep the distance: with a move of
    // 3 queued, moves of 2 and 4 fold into 6, and note_taken() delivers 9.
    SDL_MouseMotionEvent folded = event.motion;
    if (folded_motion_) {
      folded.xrel += folded_motion_->xrel;
      folded.yrel += folded_motion_->yrel;
    }
    folded_motion_ = folded;
    return false;
  }
  return true;
}

bool EventIntake::note_taken(SDL_Event& event, Batch& batch) {
  if (event.type == SDL_KEYDOWN) {
    std::uint16_t& waiting = keys_waiting_[event.key.keysym.scancode];
    // take() may have cleared the count already; going below zero would wrap to 65535 and hold
    // back this key's repeats.
    if (waiting > 0) --waiting;
  } else if (event.type == SDL_MOUSEMOTION) {
    motion_waiting_ = false;
    if (const auto folded = std::exchange(folded_motion_, std::nullopt)) {
      event.motion.x = folded->x;
      event.motion.y = folded->y;
      event.motion.state = folded->state;
      event.motion.xrel += folded->xrel;
      event.motion.yrel += folded->yrel;
    }
  } else if (is_device_change(event)) {
    // Queued before the filter was in place.
    batch.devices_changed = true;
    return false;
  }
  return true;
}

void EventIntake::watch(SDL_Window* window) {
  x11_guard_ = std::make_unique<X11EventGuard>(window);
}

bool EventIntake::wait(int milliseconds) {
  if (x11_guard_) x11_guard_->compact();
  // With no event to fill in, SDL leaves what it found in the queue for take().
  return SDL_WaitEventTimeout(nullptr, milliseconds) == 1;
}

EventIntake::Batch EventIntake::take() {
  if (x11_guard_) x11_guard_->compact();
  // Pumped before the mutex is taken: SDL calls the filter from here, and admit() locks the same
  // non-recursive mutex.
  SDL_PumpEvents();
  Batch batch;
  {
    const std::lock_guard lock(mutex_);
    batch.events = std::exchange(ways_out_, {});
    batch.devices_changed = std::exchange(devices_changed_, false);
  }
  std::array<SDL_Event, BATCH> taken{};
  const int count =
      SDL_PeepEvents(taken.data(), BATCH, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  const std::lock_guard lock(mutex_);
  for (int i = 0; i < count; ++i) {
    if (note_taken(taken[i], batch)) batch.events.push_back(taken[i]);
  }
  // A full batch of 128 may leave events queued, so the counts must stand until a shorter one.
  if (count < BATCH) {
    // The queue ran dry: whatever SDL could not queue (a full queue refuses events) waits no
    // more, and motion kept aside while its first was lost comes now.
    keys_waiting_.fill(0);
    motion_waiting_ = false;
    if (const auto folded = std::exchange(folded_motion_, std::nullopt)) {
      SDL_Event motion{};
      motion.motion = *folded;
      batch.events.push_back(motion);
    }
  }
  return batch;
}

}  // namespace engine
