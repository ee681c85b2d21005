// SDL's real event queue under floods, as the frame loop takes it: bounded batches, the ways
// out first, motion folded, repeats that would pile up dropped, controllers' comings and goings
// as one note.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/event_intake.h"
#include "support/sdl_key_events.h"

namespace engine {
namespace {

// Pushes events into SDL's own queue and checks what EventIntake::take() hands out as one frame's
// batch. The queue belongs to the whole process, so the fixture empties it before and after each
// test, lest leftovers reach the next one. The small static helpers build and push the input, and
// a single intake serves all the takes of a test, so the order of pushes and takes matters.
class EventIntakeUnderFloods : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void TearDown() override {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
  }

  // Takes a copy because SDL_PushEvent wants a pointer to a non-const event. Its result is not
  // looked at, so a refused event shows only in what a later batch lacks.
  static void push(SDL_Event event) { SDL_PushEvent(&event); }
  static SDL_Event key(SDL_Keycode sym, bool down, bool repeat = false) {
    return testing_support::key_event(sym, down, repeat);
  }
  static SDL_Event motion(int x, int y, int xrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    return event;
  }
  static long count_of(const EventIntake::Batch& batch, Uint32 type) {
    return std::count_if(batch.events.begin(), batch.events.end(),
                         [&](const SDL_Event& event) { return event.type == type; });
  }

  EventIntake intake;
};

TEST_F(EventIntakeUnderFloods, BatchesAreBoundedAndKeepEveryPressInOrder) {
  constexpr int PRESSES = 1000;
  // Right on even i, left on odd: one press lost or two neighbours swapped breaks the pattern that
  // is checked below.
  for (int i = 0; i < PRESSES; ++i) push(key(i % 2 ? SDLK_LEFT : SDLK_RIGHT, true));
  std::vector<SDL_Keycode> seen;
  // The frame limit ends the loop should take() stop yielding. A thousand presses in a hundred
  // frames need ten a batch on average.
  for (int frame = 0; frame < 100 && seen.size() < PRESSES; ++frame) {
    const EventIntake::Batch batch = intake.take();
    ASSERT_LE(batch.events.size(), static_cast<std::size_t>(EventIntake::BATCH));
    for (const SDL_Event& event : batch.events) seen.push_back(event.key.keysym.sym);
  }
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(PRESSES)) << "a press was lost";
  for (int i = 0; i < PRESSES; ++i) {
    ASSERT_EQ(seen[i], i % 2 ? SDLK_LEFT : SDLK_RIGHT) << "out of order at " << i;
  }
  EXPECT_TRUE(intake.take().events.empty());
}

TEST_F(EventIntakeUnderFloods, TheWaysOutComeFirstWhateverWaits) {
  for (const Uint32 way_out : {Uint32{SDL_KEYDOWN}, Uint32{SDL_QUIT}}) {
    SCOPED_TRACE(way_out == SDL_QUIT ? "the window's close" : "Escape");
    for (int i = 0; i < 5000; ++i) push(key(SDLK_a + i % 26, i % 2 == 0));
    SDL_Event out = key(SDLK_ESCAPE, true);
    // For SDL_QUIT only the type is overwritten and the key's fields are left behind in the union,
    // which is why the key itself is checked just for SDL_KEYDOWN.
    out.type = way_out;
    push(out);
    const EventIntake::Batch batch = intake.take();
    ASSERT_FALSE(batch.events.empty());
    EXPECT_EQ(batch.events.front().type, way_out);
    if (way_out == SDL_KEYDOWN) {
      EXPECT_EQ(batch.events.front().key.keysym.sym, SDLK_ESCAPE);
    }
    // The flush empties SDL's queue and the loop below takes whatever the intake may still hand
    // out, so the second way out starts with nothing waiting from the first.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    while (!intake.take().events.empty()) {
    }
  }
}

TEST_F(EventIntakeUnderFloods, MotionIsFoldedIntoItsLatestPosition) {
  // The last move, i = 10'000, lands on (400, 400), since 10'000 % 800 and 10'000 % 600 are both
  // 400. Each move adds 1 to xrel, so a folded event that kept only the last xrel would show 1.
  for (int i = 1; i <= 10'000; ++i) push(motion(i % 800, i % 600, 1));
  const EventIntake::Batch batch = intake.take();
  ASSERT_EQ(count_of(batch, SDL_MOUSEMOTION), 1);
  const SDL_MouseMotionEvent& folded = batch.events.front().motion;
  EXPECT_EQ(folded.x, 10'000 % 800);
  EXPECT_EQ(folded.y, 10'000 % 600);
  EXPECT_EQ(folded.xrel, 10'000) << "every move counted once";

  // Motion between presses keeps its place before them; a lost first motion (a full queue
  // refuses events) holds back none of the later ones.
  push(motion(1, 1, 1));
  // Takes the motion to (1, 1) back out, in place of one the queue refused. Of the two pushed
  // next, one event at (3, 4) must remain.
  SDL_FlushEvent(SDL_MOUSEMOTION);
  push(motion(2, 2, 1));
  push(motion(3, 4, 1));
  const EventIntake::Batch after_loss = intake.take();
  ASSERT_EQ(count_of(after_loss, SDL_MOUSEMOTION), 1);
  EXPECT_EQ(after_loss.events.back().motion.x, 3);
  EXPECT_EQ(after_loss.events.back().motion.y, 4);
  push(motion(5, 5, 1));
  EXPECT_EQ(count_of(intake.take(), SDL_MOUSEMOTION), 1) << "motion flows again";
}

TEST_F(EventIntakeUnderFloods, RepeatsWaitingBehindTheirKeyAreDropped) {
  push(key(SDLK_RIGHT, true));
  // These repeats arrive while their own press is still waiting, so of the 52 events pushed only
  // the two presses come out.
  for (int i = 0; i < 50; ++i) push(key(SDLK_RIGHT, true, true));
  push(key(SDLK_LEFT, true));
  const EventIntake::Batch behind = intake.take();
  ASSERT_EQ(behind.events.size(), 2u) << "the two presses, none of the repeats";
  EXPECT_EQ(behind.events[0].key.keysym.sym, SDLK_RIGHT);
  EXPECT_EQ(behind.events[1].key.keysym.sym, SDLK_LEFT);

  // Taken in time, a held key repeats as it should.
  for (int frame = 0; frame < 3; ++frame) {
    // The press was handed out in an earlier batch, so nothing of this key waits ahead of the
    // repeat and it passes.
    push(key(SDLK_RIGHT, true, true));
    const EventIntake::Batch batch = intake.take();
    ASSERT_EQ(batch.events.size(), 1u);
    EXPECT_EQ(batch.events[0].key.repeat, 1);
  }
}

TEST_F(EventIntakeUnderFloods, ControllersComingAndGoingAreOneNotePerFrame) {
  for (int i = 0; i < 2000; ++i) {
    SDL_Event event{};
    event.type = i % 2 ? SDL_CONTROLLERDEVICEREMOVED : SDL_CONTROLLERDEVICEADDED;
    // Events come in pairs with the same number: i = 6 adds 3 and i = 7 removes 3. None of the
    // 2000 may appear among the batch's events, where they would crowd out the key press.
    event.cdevice.which = i / 2;
    push(event);
  }
  push(key(SDLK_RETURN, true));
  const EventIntake::Batch batch = intake.take();
  EXPECT_TRUE(batch.devices_changed);
  ASSERT_EQ(batch.events.size(), 1u);
  EXPECT_EQ(batch.events[0].type, SDL_KEYDOWN);
  // The note belongs to one batch; a flag that stayed set would report a change on every later
  // frame.
  EXPECT_FALSE(intake.take().devices_changed);
}

}  // namespace
}  // namespace engine
