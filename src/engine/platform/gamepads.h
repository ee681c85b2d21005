#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/input_names.h"

union SDL_Event;

namespace engine {

// Game controllers plugged in before or during play, as the engine's event names: a control
// pressed gives its own ("pad-a", see pad_event_name), and a held direction repeats it with
// "-repeat" as a held key does. The stick counts once per push past its dead zone and again after
// coming back.
class Gamepads {
 public:
  // A held direction repeats after REPEAT_DELAY seconds, then every REPEAT_INTERVAL.
  static constexpr double REPEAT_DELAY = 0.4;
  static constexpr double REPEAT_INTERVAL = 0.08;

  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Whether `event` is a controller's button pressed or its left stick pushed past the dead
  // zone: what says the player is holding a controller.
  static bool is_press(const SDL_Event& event);
  // Opens the controllers plugged in and not yet open, and closes those unplugged, letting
  // go of what they held: once per frame however often they came and went.
  void reconcile();
  // Takes a controller's button or axis event at `now` seconds and appends the names it
  // gives; false for any other event.
  bool take(const SDL_Event& event, double now, std::vector<std::string>& names);
  // Appends the repeats that a held direction is due at `now`.
  void repeat(double now, std::vector<std::string>& names);

 private:
  // A direction held on one controller's D-pad or stick: each repeats, and is let go, on its
  // own.
  struct Held {
    int joystick;
    bool stick;
    GamepadControl control;
    double next;  // when it repeats next
    bool operator==(const Held& other) const {
      return joystick == other.joystick && stick == other.stick && control == other.control;
    }
  };
  void press(Held held, double now, std::vector<std::string>& names);
  void release(const Held& held);
  void stick(int joystick, bool vertical, int value, double now, std::vector<std::string>& names);

  struct Opened;
  std::unique_ptr<Opened> opened_;
  std::vector<Held> held_;
  // The stick's direction on each axis per controller: -1, 0 or +1.
  std::map<std::pair<int, bool>, int> stick_;
};

}  // namespace engine
