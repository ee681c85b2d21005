// Controller events as the engine's event names, with the held-direction repeat in time
// given by the test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/gamepads.h"
#include "support/virtual_pad.h"

namespace engine {
namespace {

// Feeds hand-made SDL controller events to a Gamepads object and compares the names it gives, with
// the time passed in as a number so that no test has to wait. The event builders use pad 0 unless
// told otherwise; the fixture's take() turns one event into names, and its repeat() asks what a
// held direction owes at a given moment. Held directions stay in pads between calls, so each step
// of a test builds on the ones before it.
SDL_Event button(Uint8 which, bool down, SDL_JoystickID pad = 0) {
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.which = pad;
  event.cbutton.button = which;
  event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event axis(Uint8 which, Sint16 value, SDL_JoystickID pad = 0) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = which;
  event.caxis.value = value;
  return event;
}

class GamepadNames : public ::testing::Test {
 protected:
  Gamepads pads;
  std::vector<std::string> take(const SDL_Event& event, double now) {
    std::vector<std::string> names;
    // True means the event was a controller's, not that it had a name to give: a release also
    // returns true, with an empty list.
    EXPECT_TRUE(pads.take(event, now, names));
    return names;
  }
  std::vector<std::string> repeat(double now) {
    std::vector<std::string> names;
    pads.repeat(now, names);
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(GamepadNames, ButtonsGiveTheirOwnNamesAndOthersNothing) {
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_A, true), 0), Names{"pad-a"});
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_A, false), 0.1), Names{});
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_START, true), 0.2), Names{"pad-start"});
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_GUIDE, true), 0.3), Names{})
      << "not a control the game offers";
  EXPECT_EQ(repeat(5.0), Names{}) << "buttons do not repeat";
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  std::vector<std::string> names;
  EXPECT_FALSE(pads.take(other, 0, names));
}

TEST_F(GamepadNames, AHeldDirectionRepeatsAsAKeyDoes) {
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true), 10.0), Names{"pad-dpad_up"});
  EXPECT_EQ(repeat(10.0 + Gamepads::REPEAT_DELAY - 0.01), Names{});
  EXPECT_EQ(repeat(10.0 + Gamepads::REPEAT_DELAY), Names{"pad-dpad_up-repeat"});
  // The first repeat has just been given and the next is due REPEAT_INTERVAL after it, so a moment
  // later nothing is owed.
  EXPECT_EQ(repeat(10.0 + Gamepads::REPEAT_DELAY + 0.01), Names{});
  EXPECT_EQ(repeat(10.0 + Gamepads::REPEAT_DELAY + Gamepads::REPEAT_INTERVAL),
            Names{"pad-dpad_up-repeat"});
  // A slow frame gives one repeat, not a burst.
  EXPECT_EQ(repeat(20.0), Names{"pad-dpad_up-repeat"});
  // The late call at 20.0 must not leave the missed repeats owing, or another would come out here.
  EXPECT_EQ(repeat(20.01), Names{});
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_DPAD_UP, false), 20.02), Names{});
  EXPECT_EQ(repeat(30.0), Names{});
}

TEST_F(GamepadNames, TheStickCountsOncePerPushPastItsDeadZone) {
  const Uint8 x = SDL_CONTROLLER_AXIS_LEFTX;
  const Uint8 y = SDL_CONTROLLER_AXIS_LEFTY;
  EXPECT_EQ(take(axis(x, 12'000), 0), Names{}) << "inside the dead zone";
  EXPECT_EQ(take(axis(x, 20'000), 0.1), Names{"pad-dpad_right"});
  EXPECT_EQ(take(axis(x, 32'767), 0.2), Names{}) << "further out: the same push";
  // The same 12'000 that was too little to start a push is enough to keep one going; it takes
  // 3'000 to let go. With one threshold for both, a stick trembling around it would count as many
  // pushes.
  EXPECT_EQ(take(axis(x, 12'000), 0.3), Names{}) << "coming back, not yet let go";
  // The delay runs from the push at 0.1; the further moves at 0.2 and 0.3 do not restart it.
  EXPECT_EQ(repeat(0.1 + Gamepads::REPEAT_DELAY), Names{"pad-dpad_right-repeat"});
  EXPECT_EQ(take(axis(x, 3'000), 0.6), Names{}) << "let go";
  EXPECT_EQ(repeat(5.0), Names{});
  EXPECT_EQ(take(axis(x, -20'000), 5.1), Names{"pad-dpad_left"});
  // No event with the stick at rest comes between, so this one must both let go of left and begin
  // right.
  EXPECT_EQ(take(axis(x, 20'000), 5.2), Names{"pad-dpad_right"}) << "straight across";
  EXPECT_EQ(take(axis(x, 0), 5.3), Names{});
  // Up is toward the negative end of SDL's y axis.
  EXPECT_EQ(take(axis(y, -30'000), 6.0), Names{"pad-dpad_up"});
  EXPECT_EQ(take(axis(y, 30'000), 6.1), Names{"pad-dpad_down"});
  EXPECT_EQ(take(axis(SDL_CONTROLLER_AXIS_RIGHTX, 30'000), 6.2), Names{}) << "the right stick";
}

TEST_F(GamepadNames, EachControllerAndEachSourceHoldsItsOwnDirections) {
  testing_support::VirtualPad first_pad;
  testing_support::VirtualPad second_pad;
  // A fatal failure inside plug_in() leaves only that function; the wrapper makes it end this test
  // too, before an id is asked of a pad that is not there.
  ASSERT_NO_FATAL_FAILURE(first_pad.plug_in());
  ASSERT_NO_FATAL_FAILURE(second_pad.plug_in());
  const SDL_JoystickID first = first_pad.instance_id();
  const SDL_JoystickID second = second_pad.instance_id();
  // Called after each change in what is plugged in, here and after the unplugging, since this test
  // feeds no device events.
  pads.reconcile();
  const Uint8 x = SDL_CONTROLLER_AXIS_LEFTX;
  const double due = Gamepads::REPEAT_DELAY;
  const auto right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  EXPECT_EQ(take(axis(x, 30'000, first), 0.0), Names{"pad-dpad_right"});
  // A tap on the second pad's D-pad, and on the first pad's own D-pad, in the same direction.
  EXPECT_EQ(take(button(right, true, second), 0.1), Names{"pad-dpad_right"});
  EXPECT_EQ(take(button(right, false, second), 0.15), Names{});
  // The first pad's stick already holds right, yet its D-pad gives the name again, because the two
  // are held separately. Letting go of the D-pad must then leave the stick's hold alone.
  EXPECT_EQ(take(button(right, true, first), 0.2), Names{"pad-dpad_right"});
  EXPECT_EQ(take(button(right, false, first), 0.25), Names{});
  // Due counts from the stick's push at 0.0. Had either tap ended that hold or restarted it,
  // nothing would be owed at this moment.
  EXPECT_EQ(repeat(due), Names{"pad-dpad_right-repeat"}) << "the first pad's stick still repeats";
  // The second pad unplugged lets go of its own directions only.
  EXPECT_EQ(take(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, second), 1.0), Names{"pad-dpad_up"});
  second_pad.unplug();
  pads.reconcile();
  // The second pad's up was pressed at 1.0 and never released, so it would be overdue here as
  // well; its absence shows that reconcile() let go of it.
  EXPECT_EQ(repeat(5.0), Names{"pad-dpad_right-repeat"});
  EXPECT_EQ(take(axis(x, 0, first), 5.1), Names{});
  EXPECT_EQ(repeat(10.0), Names{});
}

}  // namespace
}  // namespace engine
