#pragma once

// A game controller as SDL's virtual joystick makes one, plugged in while it lives: its
// buttons and stick go through SDL's own event queue, as a real controller's do.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/application.h"

namespace testing_support {

class VirtualPad {
 public:
  VirtualPad() {
    // Without a window manager the window may not hold the focus, which SDL otherwise wants.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Call with ASSERT_NO_FATAL_FAILURE.
  void plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test controller";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    device_ = -1;
  }
  bool is_plugged_in() const { return device_ >= 0; }
  // The id its events carry.
  SDL_JoystickID instance_id() const { return SDL_JoystickInstanceID(joystick_); }
  void set_button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  // Pressed for a frame, then let go for a frame, a hundredth of a second apart: SDL sees
  // each state once.
  void tap(engine::Application& app, SDL_GameControllerButton button) {
    for (const bool down : {true, false}) {
      set_button(button, down);
      app.step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void set_axis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }

 private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace testing_support
