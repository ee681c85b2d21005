/*
 * Checks the path from input to game code: SDL events become names, a Messenger sends a name to
 * its handlers, and a TaskManager runs work per frame or after a delay. A HandlerScope ties
 * registrations in both to an object's lifetime. Time comes from a ClockObject with a fixed step,
 * so a delayed task comes due only after enough ticks followed by a step, and no test waits in
 * real time.
 */
#include <gtest/gtest.h>

#include "engine/events/clock_object.h"
#include "engine/events/handler_scope.h"
#include "engine/events/messenger.h"
#include "engine/events/task_manager.h"
#include "engine/platform/sdl_input.h"

namespace engine {
namespace {

TEST(Messenger, OneHandlerPerOwnerAndEvent) {
  Messenger messenger;
  int a = 0;
  int b = 0;
  int owner_a = 0;
  int owner_b = 0;
  messenger.accept(&owner_a, "enter", [&] { a += 1; });
  messenger.accept(&owner_a, "enter", [&] { a += 10; });  // replaces
  messenger.accept(&owner_b, "enter", [&] { b += 1; });
  messenger.accept(&owner_a, "g", [] {});
  // One send adds 10 to a, not 11, because the second accept took the first one's place; owner_b's
  // handler for the same event is untouched.
  messenger.send("enter");
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(messenger.events_of(&owner_a), (std::vector<std::string>{"enter", "g"}));

  messenger.ignore(&owner_a, "enter");  // only owner_a's
  messenger.send("enter");
  EXPECT_EQ(a, 10);
  EXPECT_EQ(b, 2);
  // A repeat is an event of its own name, so handlers of "enter" do not hear it and b stays at 2.
  messenger.send("enter-repeat");
  EXPECT_EQ(b, 2);
}

TEST(Messenger, HandlersMayChangeRegistrationsWhileSending) {
  Messenger messenger;
  int owner_a = 0;
  int owner_b = 0;
  int calls_b = 0;
  // A handler that removes itself and a later one, then registers anew: the removed ones
  // are not called in this send, and the new one waits for the next.
  messenger.accept(&owner_a, "mouse1", [&] {
    // The handler goes on using its captures after removing itself here, so the messenger has to
    // keep a running handler alive until it returns.
    messenger.ignore(&owner_a, "mouse1");
    messenger.ignore(&owner_b, "mouse1");
    messenger.accept(&owner_a, "mouse1", [&] { ++calls_b; });
  });
  messenger.accept(&owner_b, "mouse1", [&] { calls_b += 100; });
  messenger.send("mouse1");
  // A total of 100 would mean the removed handler of owner_b still ran, and 1 that the new handler
  // ran within the same send.
  EXPECT_EQ(calls_b, 0);
  messenger.send("mouse1");
  EXPECT_EQ(calls_b, 1);
}

// An object's handlers and tasks go with it, and only its own: what another registered since
// under the same owner and event stays.
TEST(HandlerScope, WhatAnObjectRegisteredGoesWithIt) {
  // The scopes live in the inner block, so their destructors have run before the clock ticks and
  // the events are sent. Whatever is heard afterwards outlived them.
  ClockObject clock;
  clock.set_fixed_dt(0.2);
  Messenger messenger;
  TaskManager tasks(clock);
  int app = 0;  // the owner that screens and the application share
  std::vector<std::string> heard;
  messenger.accept(&app, "escape", [&] { heard.push_back("app escape"); });
  {
    HandlerScope screen(messenger, tasks, &app);
    screen.accept("enter", [&] { heard.push_back("screen enter"); });
    screen.accept("mouse1", [&] { heard.push_back("screen mouse1"); });
    screen.do_method_later(0.5, "later", [&] { heard.push_back("screen later"); });
    screen.add_task("every", [&] { return TaskStatus::cont; });
    // The application takes mouse1 back for itself.
    messenger.accept(&app, "mouse1", [&] { heard.push_back("app mouse1"); });
    // Given no owner, the scope registers under one of its own, which owner() returns; its events
    // therefore stay apart from those of app.
    HandlerScope own(messenger, tasks);
    own.accept("g", [&] { heard.push_back("own g"); });
    EXPECT_EQ(messenger.events_of(own.owner()), std::vector<std::string>{"g"});
    EXPECT_EQ(tasks.task_names(), (std::vector<std::string>{"later", "every"}));
  }
  // Three ticks of 0.2 pass the 0.5 delay, so "later" would fire in this step if the scope had
  // left it behind.
  clock.tick(), clock.tick(), clock.tick();
  tasks.step();
  for (const char* event : {"enter", "mouse1", "g", "escape"}) messenger.send(event);
  // The scope must not clear mouse1 by owner and event alone: the application's later accept
  // replaced the screen's handler under that same pair.
  EXPECT_EQ(heard, (std::vector<std::string>{"app mouse1", "app escape"}));
  EXPECT_TRUE(tasks.task_names().empty());
}

TEST(TaskManager, PerFrameAndDelayedTasks) {
  ClockObject clock;
  clock.set_fixed_dt(0.2);
  TaskManager tasks(clock);
  int frames = 0;
  int fired = 0;
  // The counter gives cont at 1 and 2 and done at 3, so the task leaves after its third run.
  tasks.add("count", [&] { return ++frames < 3 ? TaskStatus::cont : TaskStatus::done; });
  tasks.do_method_later(0.5, "later", [&] { ++fired; });
  EXPECT_TRUE(tasks.has_task("later"));
  EXPECT_EQ(tasks.task_names(), (std::vector<std::string>{"count", "later"}));
  for (int i = 0; i < 5; ++i) {
    clock.tick();
    tasks.step();
    // 0.2 and 0.4 are before the wake time, 0.6 is after it.
    EXPECT_EQ(fired, i >= 2 ? 1 : 0) << "frame " << i;
  }
  // Five steps ran, but the count stays at 3 because a task that returned done is not called
  // again.
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(tasks.has_task("count"));
  EXPECT_FALSE(tasks.has_task("later"));
}

// "first" changes the task list while it is being stepped: a removed task that has not had its
// turn is skipped, and an added one waits for the next step. The clock never ticks here, as
// per-frame tasks need only step().
TEST(TaskManager, RemoveFromInsideATaskAndAddForTheNextStep) {
  ClockObject clock;
  TaskManager tasks(clock);
  std::vector<std::string> ran;
  tasks.add("first", [&] {
    ran.push_back("first");
    tasks.remove("second");
    tasks.add("third", [&] {
      ran.push_back("third");
      return TaskStatus::done;
    });
    return TaskStatus::done;
  });
  tasks.add("second", [&] {
    ran.push_back("second");
    return TaskStatus::cont;
  });
  tasks.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_EQ(tasks.task_names(), (std::vector<std::string>{"third"}));
  tasks.step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

// Builds a zeroed keyboard event with just the type, key, modifiers and repeat flag set.
SDL_Event key_event(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

TEST(SdlInput, KeyNames) {
  struct Case {
    SDL_Event event;
    const char* name;
  };
  // Modifier prefixes come in the fixed order shift, control, alt, meta, and left and right keys
  // count alike. A modifier pressed by itself is not prefixed with its own name: Shift gives
  // "shift", although its modifier bit is set.
  const Case cases[] = {
      {key_event(SDL_KEYDOWN, SDLK_UP), "arrow_up"},
      {key_event(SDL_KEYDOWN, SDLK_RIGHT), "arrow_right"},
      {key_event(SDL_KEYDOWN, SDLK_RETURN), "enter"},
      {key_event(SDL_KEYDOWN, SDLK_KP_ENTER), "enter"},
      {key_event(SDL_KEYDOWN, SDLK_ESCAPE), "escape"},
      {key_event(SDL_KEYDOWN, SDLK_g), "g"},
      {key_event(SDL_KEYUP, SDLK_g), "g-up"},
      {key_event(SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE, true), "arrow_down-repeat"},
      {key_event(SDL_KEYDOWN, SDLK_g, KMOD_LSHIFT), "shift-g"},
      {key_event(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_RCTRL | KMOD_LALT), "control-alt-escape"},
      {key_event(SDL_KEYDOWN, SDLK_r, KMOD_LGUI | KMOD_SHIFT), "shift-meta-r"},
      {key_event(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT), "shift"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(translate_sdl_event(c.event), std::vector<std::string>{c.name}) << c.name;
  }
  // A key without a name gives an empty list rather than an empty string.
  EXPECT_TRUE(translate_sdl_event(key_event(SDL_KEYDOWN, SDLK_CAPSLOCK)).empty());
}

TEST(SdlInput, MouseAndWindowNames) {
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  EXPECT_EQ(translate_sdl_event(click), std::vector<std::string>{"mouse1"});
  click.type = SDL_MOUSEBUTTONUP;
  click.button.button = SDL_BUTTON_RIGHT;
  EXPECT_EQ(translate_sdl_event(click), std::vector<std::string>{"mouse3-up"});

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Two notches in one event still give a single name; only the sign is used.
  wheel.wheel.y = -2;
  EXPECT_EQ(translate_sdl_event(wheel), std::vector<std::string>{"wheel_down"});
  // The flipped flag reverses the meaning of the sign, so the same y of -2 now reads as up.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(translate_sdl_event(wheel), std::vector<std::string>{"wheel_up"});

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translate_sdl_event(quit), std::vector<std::string>{"window-close"});
}

}  // namespace
}  // namespace engine
