/*
 * Turns SDL events into the engine's event names and, separately, into mouse events with
 * positions. A name is put together as modifier prefix, base name and suffix, and an event without
 * a base name yields an empty list. No state is kept here, but names of buttons and wheel turns,
 * and the wheel's position, are completed from SDL's state at the time of the call.
 */
#include "engine/platform/sdl_input.h"

namespace engine {

namespace {

// Each mask covers the left and the right key. The fixed order gives a combination one spelling:
// control and shift together are "shift-control-", whichever went down first.
std::string modifier_prefix(Uint16 mod) {
  std::string prefix;
  if (mod & KMOD_SHIFT) prefix += "shift-";
  if (mod & KMOD_CTRL) prefix += "control-";
  if (mod & KMOD_ALT) prefix += "alt-";
  if (mod & KMOD_GUI) prefix += "meta-";
  return prefix;
}

// Modifier keys are named by themselves and never carry a prefix.
std::string modifier_key_name(SDL_Keycode key) {
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return "control";
    case SDLK_LALT:
    case SDLK_RALT:
      return "alt";
    case SDLK_LGUI:
    case SDLK_RGUI:
      return "meta";
    default:
      // Empty doubles as the test for "not a modifier" in translate_sdl_event.
      return "";
  }
}

}  // namespace

std::string key_name(SDL_Keycode key) {
  // SDL's keycodes for letters and digits are their ASCII characters, lower case even with shift
  // held, so shift and G become "shift-g".
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // Built by appending: GCC 12's optimiser warns falsely about "f" + std::to_string(...).
    std::string name = "f";
    // F1 to F12 have consecutive keycodes: F5 lies 4 after F1, which gives "f5".
    name += std::to_string(key - SDLK_F1 + 1);
    return name;
  }
  switch (key) {
    case SDLK_UP:
      return "arrow_up";
    case SDLK_DOWN:
      return "arrow_down";
    case SDLK_LEFT:
      return "arrow_left";
    case SDLK_RIGHT:
      return "arrow_right";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "enter";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_SPACE:
      return "space";
    case SDLK_BACKSPACE:
      return "backspace";
    case SDLK_TAB:
      return "tab";
    case SDLK_DELETE:
      return "delete";
    case SDLK_HOME:
      return "home";
    case SDLK_END:
      return "end";
    case SDLK_PAGEUP:
      return "page_up";
    case SDLK_PAGEDOWN:
      return "page_down";
    case SDLK_INSERT:
      return "insert";
    default:
      return modifier_key_name(key);
  }
}

std::vector<std::string> translate_sdl_event(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      std::string name = key_name(key);
      if (name.empty()) return {};
      // SDL already counts a modifier in `mod` when its own press arrives, so without this test
      // pressing shift would be named "shift-shift".
      if (modifier_key_name(key).empty()) name = modifier_prefix(event.key.keysym.mod) + name;
      // The prefix tells what is held at the release: after "control-c", letting control go first
      // ends in "c-up", not "control-c-up".
      if (event.type == SDL_KEYUP) return {name + "-up"};
      return {event.key.repeat ? name + "-repeat" : name};
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int number = 0;
      switch (event.button.button) {
        case SDL_BUTTON_LEFT:
          number = 1;
          break;
        case SDL_BUTTON_MIDDLE:
          number = 2;
          break;
        case SDL_BUTTON_RIGHT:
          number = 3;
          break;
        default:
          return {};
      }
      // Button events carry no modifiers of their own, so the current ones are asked for.
      std::string name = modifier_prefix(SDL_GetModState()) + "mouse" + std::to_string(number);
      return {event.type == SDL_MOUSEBUTTONUP ? name + "-up" : name};
    }
    case SDL_MOUSEWHEEL: {
      int y = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      // A purely sideways turn has no name. Otherwise one event gives one name however far it
      // turned; to_mouse_event keeps the amount in `steps`.
      if (y == 0) return {};
      return {modifier_prefix(SDL_GetModState()) + (y > 0 ? "wheel_up" : "wheel_down")};
    }
    case SDL_QUIT:
      return {"window-close"};
    default:
      return {};
  }
}

std::optional<MouseEvent> to_mouse_event(const SDL_Event& event) {
  MouseEvent mouse;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      mouse.kind = MouseEvent::Kind::motion;
      mouse.x = event.motion.x;
      mouse.y = event.motion.y;
      return mouse;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse.kind =
          event.type == SDL_MOUSEBUTTONDOWN ? MouseEvent::Kind::press : MouseEvent::Kind::release;
      mouse.left = event.button.button == SDL_BUTTON_LEFT;
      mouse.x = event.button.x;
      mouse.y = event.button.y;
      return mouse;
    case SDL_MOUSEWHEEL:
      mouse.kind = MouseEvent::Kind::wheel;
      SDL_GetMouseState(&mouse.x, &mouse.y);
      mouse.steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return mouse;
    default:
      return std::nullopt;
  }
}

}  // namespace engine
