#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/render/warm_up.h"

namespace engine {
namespace {

using std::chrono::milliseconds;
constexpr std::chrono::microseconds INTERVAL{16'667};

// A state of its own for each name: the address of a string stands for a state set.
struct States {
  std::vector<std::string> names;
  explicit States(int count) : names(count) {}
  WarmUp::StateKey key(int i) const { return {&names[i]}; }
};

// One frame: every state of `drawn` offered in turn (drawables), the ones admitted returned;
// the frame's drawing then costs `cost_each` per state admitted.
std::vector<int> frame(WarmUp& warm_up, const States& states, const std::vector<int>& drawn,
                       milliseconds cost_each) {
  std::vector<int> admitted;
  for (const int i : drawn) {
    if (warm_up.admit(states.key(i))) admitted.push_back(i);
  }
  std::vector<int> distinct = admitted;
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  warm_up.frame_drawn(cost_each * static_cast<int>(std::max<std::size_t>(1, distinct.size())));
  return admitted;
}

TEST(WarmUp, DearStatesAreDrawnOneAFrameAndTheSceneWholeOnceNoneIsLeft) {
  const States states(4);
  WarmUp warm_up(INTERVAL);
  warm_up.begin();
  // Two drawables share state 0: both are drawn with it, for the price of one.
  const std::vector<int> scene{0, 0, 1, 2, 3};
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(40)), (std::vector<int>{0, 0}));
  EXPECT_TRUE(warm_up.active());
  // A state drawn before waits hidden; one new state a frame, each costing a frame or more.
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(40)), (std::vector<int>{1}));
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(5)), (std::vector<int>{2}));
  EXPECT_TRUE(warm_up.active());
  // The last new state fits: nothing was turned away, so the next frame is the whole scene.
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(40)), (std::vector<int>{3}));
  EXPECT_FALSE(warm_up.active());
  EXPECT_EQ(warm_up.frames(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(warm_up.admit(states.key(i))) << "not warming: all";
}

TEST(WarmUp, CheapStatesAreDrawnManyAFrame) {
  // A warm shader cache: each state costs a millisecond, so half a frame holds eight.
  const States states(20);
  std::vector<int> scene;
  for (int i = 0; i < 20; ++i) scene.push_back(i);
  WarmUp warm_up(INTERVAL);
  warm_up.begin();
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(1)).size(), 1u);
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(1)).size(), 8u);
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(1)).size(), 8u);
  EXPECT_TRUE(warm_up.active());
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(1)).size(), 3u);
  EXPECT_FALSE(warm_up.active());
}

TEST(WarmUp, OneDearStateKeepsTheRestOneAFrame) {
  // Cheap states first say nothing of the next: once one costs a frame, one a frame it is.
  const States states(8);
  const std::vector<int> scene{0, 1, 2, 3, 4, 5, 6, 7};
  WarmUp warm_up(INTERVAL);
  warm_up.begin();
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(2)).size(), 1u);
  EXPECT_EQ(frame(warm_up, states, scene, milliseconds(30)).size(), 4u);
  for (int left = 3; left > 0; --left) {
    EXPECT_TRUE(warm_up.active());
    EXPECT_EQ(frame(warm_up, states, scene, milliseconds(1)).size(), 1u) << left;
  }
  EXPECT_FALSE(warm_up.active());
}

TEST(WarmUp, ForgettingADearStateTheCheapOnesAfterItGoManyAFrame) {
  const States states(40);
  std::vector<int> scene;
  for (int i = 0; i < 40; ++i) scene.push_back(i);
  for (const bool forgetting : {false, true}) {
    SCOPED_TRACE(forgetting ? "forgetting" : "remembering");
    WarmUp::Pace pace;
    pace.forgetting = forgetting;
    WarmUp warm_up(INTERVAL);
    warm_up.begin(pace);
    EXPECT_EQ(frame(warm_up, states, scene, milliseconds(40)).size(), 1u);
    // A millisecond each from now on: 40, 20, 10, 5 ms remembered, then room for more.
    std::vector<std::size_t> admitted;
    while (warm_up.active())
      admitted.push_back(frame(warm_up, states, scene, milliseconds(1)).size());
    if (forgetting) {
      EXPECT_EQ(admitted.front(), 1u);
      EXPECT_GT(admitted.back(), 1u);
      EXPECT_LT(admitted.size(), 12u);
    } else {
      EXPECT_EQ(admitted.size(), 39u) << "one a frame after a dear one";
    }
  }
}

TEST(WarmUp, ASceneThatKeepsMakingNewStatesIsShownAllTheSame) {
  // A state set made anew each frame (two a frame, one admitted): never a frame with nothing
  // turned away.
  std::vector<std::string> made(2 * WarmUp::MOST_FRAMES);
  WarmUp warm_up(INTERVAL);
  warm_up.begin();
  for (unsigned long frame = 0; frame < WarmUp::MOST_FRAMES; ++frame) {
    ASSERT_TRUE(warm_up.active()) << frame;
    EXPECT_TRUE(warm_up.admit({&made[2 * frame]}));
    EXPECT_FALSE(warm_up.admit({&made[2 * frame + 1]}));
    warm_up.frame_drawn(milliseconds(20));
  }
  EXPECT_FALSE(warm_up.active());
}

TEST(WarmUp, ASceneDrawnInTurnsEndsOnlyOnceEveryTurnIsReady) {
  // Frames alternate between two views of a scene (states 0-1 and states 2-3, the same
  // drawables drawn at another resolution): a frame of one view that turns nothing away
  // says nothing of the other.
  const States states(4);
  const std::vector<int> first{0, 1};
  const std::vector<int> second{2, 3};
  WarmUp warm_up(INTERVAL);
  WarmUp::Pace in_turns;
  in_turns.quiet_frames = 2;
  warm_up.begin(in_turns);
  EXPECT_EQ(frame(warm_up, states, first, milliseconds(40)), (std::vector<int>{0}));
  EXPECT_EQ(frame(warm_up, states, second, milliseconds(40)), (std::vector<int>{2}));
  // The first view is whole, having turned nothing away; the second is not yet.
  EXPECT_EQ(frame(warm_up, states, first, milliseconds(40)), (std::vector<int>{1}));
  EXPECT_TRUE(warm_up.active()) << "the second view still has a state to draw";
  EXPECT_EQ(frame(warm_up, states, second, milliseconds(40)), (std::vector<int>{3}));
  EXPECT_FALSE(warm_up.active()) << "both views turned nothing away, one after the other";
}

TEST(WarmUp, EndedOrNeverBegunItAdmitsEverything) {
  const States states(3);
  WarmUp warm_up(INTERVAL);
  EXPECT_FALSE(warm_up.active());
  EXPECT_EQ(frame(warm_up, states, {0, 1, 2}, milliseconds(40)).size(), 3u);
  warm_up.begin();
  EXPECT_EQ(frame(warm_up, states, {0, 1, 2}, milliseconds(40)).size(), 1u);
  warm_up.end();
  EXPECT_EQ(frame(warm_up, states, {0, 1, 2}, milliseconds(40)).size(), 3u);
}

}  // namespace
}  // namespace engine
