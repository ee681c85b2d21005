/*
 * Turns SDL's controller events into named pad events. reconcile() keeps the set of open
 * controllers in step with what is plugged in, and SDL reports input only from open ones. take()
 * passes buttons to press() and release(), and the left stick through stick(), which makes it act
 * as the direction pad. Directions stay in held_ until released or unplugged, and repeat() names
 * them again when their time comes.
 */
#include "engine/platform/gamepads.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace engine {

namespace {

// Past half the stick's travel it counts as pushed, and again as let go only under a quarter,
// so a stick held near the edge does not flicker.
constexpr int PUSHED = 16'000;
constexpr int LET_GO = 8'000;

bool is_direction(GamepadControl control) {
  return control == GamepadControl::dpad_up || control == GamepadControl::dpad_down ||
         control == GamepadControl::dpad_left || control == GamepadControl::dpad_right;
}

// Buttons without a control here give nothing, yet take() still counts their events as handled.
std::optional<GamepadControl> control_of(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadControl::dpad_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadControl::dpad_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadControl::dpad_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadControl::dpad_right;
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadControl::a;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadControl::b;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadControl::x;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadControl::y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadControl::back;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadControl::start;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The controllers open now, by joystick instance id.
struct Gamepads::Opened {
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
};

Gamepads::Gamepads() : opened_(std::make_unique<Opened>()) {
  // Without the subsystem there are no controllers to take, and the game plays on keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) opened_.reset();
}

Gamepads::~Gamepads() {
  if (!opened_) return;
  for (const auto& [id, controller] : opened_->controllers) SDL_GameControllerClose(controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Looks at the one event alone, without the stick's earlier state, so a stick moving about beyond
// the threshold counts as a press at each motion.
bool Gamepads::is_press(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERBUTTONDOWN) return true;
  return event.type == SDL_CONTROLLERAXISMOTION &&
         (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ||
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) &&
         std::abs(event.caxis.value) >= PUSHED;
}

// Safe to call again at any time: controllers still attached stay open, and those already open are
// skipped in the second pass.
void Gamepads::reconcile() {
  if (!opened_) return;
  auto& controllers = opened_->controllers;
  for (auto it = controllers.begin(); it != controllers.end();) {
    if (SDL_GameControllerGetAttached(it->second)) {
      ++it;
      continue;
    }
    // Whatever it held is let go.
    const SDL_JoystickID id = it->first;
    // No release will come from a controller that is gone; left here, its directions would repeat
    // without end.
    std::erase_if(held_, [&](const Held& held) { return held.joystick == id; });
    std::erase_if(stick_, [&](const auto& entry) { return entry.first.first == id; });
    SDL_GameControllerClose(it->second);
    it = controllers.erase(it);
  }
  // Plugged in before the start too: SDL lists every controller it finds.
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    // The index shifts as devices come and go, while the instance id stays with the device and is
    // what its events carry.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || controllers.contains(id)) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(index)) {
      controllers.emplace(id, controller);
    }
  }
}

bool Gamepads::take(const SDL_Event& event, double now, std::vector<std::string>& names) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto control = control_of(event.cbutton.button)) {
        // The second value tells a button from the stick, so that letting go of one does not end
        // the same direction held on the other.
        press({event.cbutton.which, false, *control, 0.0}, now, names);
      }
      return true;
    case SDL_CONTROLLERBUTTONUP:
      if (const auto control = control_of(event.cbutton.button)) {
        release({event.cbutton.which, false, *control, 0.0});
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick(event.caxis.which, false, event.caxis.value, now, names);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick(event.caxis.which, true, event.caxis.value, now, names);
      }
      return true;
    default:
      return false;
  }
}

void Gamepads::repeat(double now, std::vector<std::string>& names) {
  for (Held& held : held_) {
    // A direction is due once its time is reached, first after REPEAT_DELAY and then after each
    // REPEAT_INTERVAL, counted from the current call.
    if (now < held.next) continue;
    names.push_back(pad_event_name(held.control) + "-repeat");
    held.next = now + REPEAT_INTERVAL;  // after a slow frame, one repeat and not a burst
  }
}

void Gamepads::press(Held held, double now, std::vector<std::string>& names) {
  names.push_back(pad_event_name(held.control));
  if (is_direction(held.control)) {
    // A second press with no release between replaces the first entry, so one direction never
    // repeats twice over, and its delay starts afresh.
    release(held);
    held.next = now + REPEAT_DELAY;
    held_.push_back(held);
  }
}

void Gamepads::release(const Held& held) {
  // Callers pass 0.0 as the time, so the match relies on Held's equality leaving the repeat time
  // out.
  std::erase_if(held_, [&](const Held& other) { return other == held; });
}

void Gamepads::stick(int joystick, bool vertical, int value, double now,
                     std::vector<std::string>& names) {
  // Each axis has its own entry, starting at 0 for centred, so a diagonal holds two directions at
  // once.
  int& direction = stick_[{joystick, vertical}];
  const int magnitude = std::abs(value);
  // Between the thresholds the old direction stands: a stick at 17000 points, at 9000 still does,
  // and at 7999 is let go; coming back to 9000 does not press again.
  int now_pointing = direction;
  if (magnitude >= PUSHED) {
    now_pointing = value > 0 ? 1 : -1;
  } else if (magnitude < LET_GO) {
    now_pointing = 0;
  }
  if (now_pointing == direction) return;
  // SDL's y axis grows downward.
  const auto control_for = [vertical](int sign) {
    if (vertical) return sign < 0 ? GamepadControl::dpad_up : GamepadControl::dpad_down;
    return sign < 0 ? GamepadControl::dpad_left : GamepadControl::dpad_right;
  };
  // Released before direction is overwritten, as the old sign names the control to let go. A stick
  // thrown from one side to the other in a single event gets both a release and a press.
  if (direction != 0) release({joystick, true, control_for(direction), 0.0});
  direction = now_pointing;
  if (direction != 0) press({joystick, true, control_for(direction), 0.0}, now, names);
}

}  // namespace engine
