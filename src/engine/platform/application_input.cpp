#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/event_intake.h"
#include "engine/platform/sdl_input.h"

// Input routing: SDL's events, the controllers' and what the program queued itself become
// the engine's events, the mouse going first to the widget under the pointer.
namespace engine {

namespace {

// What a player can choose as a new binding: a key press or a control, not a release or a
// repeat; Escape always quits, and a modifier alone comes before the key it modifies.
bool is_takeable(const std::string& name) {
  if (name.starts_with("pad-")) return !name.ends_with("-repeat");
  if (!is_key_event_name(name)) return false;
  const std::string_view key = unmodified_key(name);
  return key != "escape" && !is_modifier_key(key);
}

}  // namespace

void Application::dispatch(const std::string& name) {
  if (exit_status_) return;
  redraw_requested_ = true;
  // Closing the window ends the program just as the game's own quit does.
  if (name == "window-close") {
    request_exit(0);
    return;
  }
  if (input_taker_ && is_takeable(name)) {
    // A copy: the taker may wait for another.
    const auto taker = std::exchange(input_taker_, {});
    taker(name);
    return;
  }
  messenger_.send(name);
  // The input's actions after the input itself: a text entry hears its own keys first.
  for (const std::string& action : action_bindings_.actions_for(name)) {
    if (exit_status_) return;
    messenger_.send(action);
  }
}

void Application::dispatch_input() {
  if (window_) {
    // Controllers repeat a held direction in real time, as the keyboard does.
    const double now = static_cast<double>(SDL_GetTicks64()) / 1000.0;
    std::vector<std::string> pad_names;
    EventIntake::Batch batch = intake_->take();
    if (batch.devices_changed) gamepads_->reconcile();
    for (const SDL_Event& event : batch.events) {
      if (exit_status_) return;
      // Uncovered, moved or refocused: the window's content may need drawing again. Another
      // window of the process (a test's, a dialog's) is none of the game's window's business.
      if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) {
        redraw_requested_ = true;
        note_window_event(event.window.event);
      }
      if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture) audio_device_.lost();
      if (Gamepads::is_press(event)) {
        note_input_source(true);
      } else if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT ||
                 event.type == SDL_MOUSEBUTTONDOWN) {
        note_input_source(false);
      }
      if (const auto mouse = to_mouse_event(event)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        if (mouse_watcher_.take(*mouse, width, height)) continue;
      }
      if (gamepads_->take(event, now, pad_names)) {
        for (const auto& name : pad_names) dispatch(name);
        pad_names.clear();
        continue;
      }
      if (event.type == SDL_TEXTINPUT) {
        dispatch_text(event.text.text);
        continue;
      }
      for (const auto& name : translate_sdl_event(event)) dispatch(name);
    }
    if (std::exchange(placement_changed_, false)) dispatch("window-placement");
    gamepads_->repeat(now, pad_names);
    for (const auto& name : pad_names) dispatch(name);
    // Widgets move and hide without the pointer moving.
    mouse_watcher_.update_within();
  }
  while (const auto input = input_.take()) {
    if (input->is_text) {
      dispatch_text(input->value);
    } else {
      dispatch(input->value);
    }
  }
}

void Application::note_window_event(int kind) {
  switch (kind) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      fit_to_window();
      placement_changed_ = true;
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      note_windowed_corner();
      placement_changed_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      dispatch("window-focus-lost");
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      dispatch("window-minimized");
      break;
    default:
      break;
  }
}

void Application::note_input_source(bool from_gamepad) {
  if (from_gamepad == gamepad_in_use_) return;
  gamepad_in_use_ = from_gamepad;
  redraw_requested_ = true;
  messenger_.send(from_gamepad ? "gamepad-in-use" : "keyboard-in-use");
}

void Application::dispatch_text(const std::string& utf8) {
  if (exit_status_ || !input_.text_listener()) return;
  redraw_requested_ = true;
  // A copy: the listener may replace itself.
  const auto listener = input_.text_listener();
  listener(utf8);
}

}  // namespace engine
