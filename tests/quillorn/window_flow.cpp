#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "quillorn/constants.h"
#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/scene_steps.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/shown_pixels.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_click;
using testing_support::push_key;
using testing_support::push_text;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

class WindowFlow : public ::testing::Test {
 protected:
  // Order matters: members are built top to bottom, so app starts inside the temporary directory
  // and the relative config.json lands there. Destruction runs in reverse, app first.
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app;

  GameScene scene() const { return MainProbe::current_scene(app); }
  void shot(const std::string& name) {
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    testing_support::save_screenshot(*image, "flow_" + name);
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }
};

// On a fresh install the renderer compiles each of the maze's programs when it first draws
// it. The creating-map screen stays on the window while the new maze is readied behind it, so
// that the game's first frames do not wait on the compiler one after another; a key pressed
// meanwhile is played.
TEST_F(WindowFlow, TheMazeIsReadiedBehindTheCreatingMapScreen) {
  for (int n = 0; n == 0 || app.warming_up(); ++n) {
    ASSERT_LT(n, 1000) << "the title was never readied";
    app.step_frame();
  }
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CREATING_MAP));
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  ASSERT_TRUE(app.warming_up()) << "the maze was not readied behind the last frame";
  // The title's maze moves behind the creating-map screen: the last frame shown is the one
  // that stays.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  const testing_support::ShownPixels creating = testing_support::pixels_shown(window);
  ASSERT_GT(creating.rgb.size(), 0u) << "the screen could not be read";
  // It is the creating-map screen's: its words in their orange.
  int orange = 0;
  for (std::size_t i = 0; i + 2 < creating.rgb.size(); i += 3) {
    orange += creating.rgb[i] > 235 && std::abs(creating.rgb[i + 1] - 178) < 20 &&
              std::abs(creating.rgb[i + 2] - 127) < 20;
  }
  EXPECT_GT(orange, 100) << "the last frame shown is not the creating-map screen";
  const Direction facing = MainProbe::player(app).direction;
  push_key(SDLK_LEFT);
  for (int n = 0; app.warming_up(); ++n) {
    ASSERT_LT(n, 1000) << "the maze was never readied";
    EXPECT_EQ(testing_support::pixels_shown(window).rgb, creating.rgb)
        << "frame " << n << " of the readying showed something new";
    app.step_frame();
  }
  app.step_frame();
  EXPECT_NE(testing_support::pixels_shown(window).rgb, creating.rgb) << "the maze is not shown";
  // The turn asked for meanwhile is made.
  for (int n = 0; MainProbe::player(app).direction == facing; ++n) {
    ASSERT_LT(n, 500) << "the key pressed while the maze was readied was lost";
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Pixels of the title's name (gold letters on the picture) in a screenshot: the picture
// is translucent elsewhere, over a maze drawn anew for every title.
int gold_of_the_name(const osg::Image& shot) {
  const double unit = shot.t() / 2.0;  // aspect2d is two units high
  const PicturePlace& title = TITLE_PICTURE;
  const int left = static_cast<int>(shot.s() / 2.0 + (title.x - title.scale_x) * unit);
  const int right = static_cast<int>(shot.s() / 2.0 + (title.x + title.scale_x) * unit);
  const int bottom = static_cast<int>(unit + (title.z - title.scale_z) * unit);
  const int top = static_cast<int>(unit + (title.z + title.scale_z) * unit);
  int gold = 0;
  for (int y = bottom; y < top; ++y) {
    for (int x = left; x < right; ++x) {
      const osg::Vec4 p = shot.getColor(x, y);
      gold += p.r() > 0.9f && p.g() > 0.6f && p.g() < 0.9f && p.b() < 0.3f;
    }
  }
  return gold;
}

TEST_F(WindowFlow, OneWholeGameWithRealKeysAndClicks) {
  app.step_frame();
  ASSERT_EQ(scene(), GameScene::TITLE);
  shot("title");
  const osg::ref_ptr<osg::Image> first_title = app.screenshot();
  ASSERT_TRUE(first_title);
  const osg::ref_ptr<osg::Texture2D> title_picture =
      app.loader().load_texture(std::string(TITLE_PICTURE.file));
  const unsigned context = 0;  // the window's one GL context

  push_click(400, 300);  // anywhere on the title
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  shot("menu");
  push_key(SDLK_r);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING_FROM_MENU));
  shot("ranking_from_menu");
  push_click(400, 500);  // outside the size buttons
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_v);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::VERSION));
  shot("version");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));

  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CREATING_MAP));
  shot("creating_map");
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  EXPECT_EQ(title_picture->getTextureObject(context), nullptr) << "given up for the game";
  EXPECT_TRUE(std::filesystem::exists("config.json"));
  // A few steps in, so the timer runs.
  ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app));
  EXPECT_TRUE(MainProbe::is_arrived(app));
  app.step_frame();  // the frame task sees the arrival
  app.step_frame();  // and enters FINISHED
  ASSERT_EQ(scene(), GameScene::FINISHED);
  EXPECT_GT(MainProbe::time_taken(app), 0.0);
  shot("finished");

  push_click(700, 500);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  shot("overview");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  // Typed text goes into the name.
  push_text("Tester");
  app.step_frame();
  shot("input_name");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  shot("ranking");
  const Config stored = read_config_file("config.json");
  ASSERT_EQ(stored.records.at("0_0_0").size(), 1u);
  EXPECT_EQ(stored.records.at("0_0_0")[0], (BestTime{MainProbe::time_taken(app), "Tester"}));

  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
  {
    // Drawn again from its file as it was before the game.
    const osg::ref_ptr<osg::Image> again = app.screenshot();
    ASSERT_TRUE(again);
    testing_support::save_screenshot(*again, "flow_title_again");
    EXPECT_NE(title_picture->getTextureObject(context), nullptr);
    const int gold = gold_of_the_name(*first_title);
    EXPECT_GT(gold, 5000);
    EXPECT_NEAR(gold_of_the_name(*again), gold, gold / 50);
  }

  // A second game, given up at once.
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  for (int i = 0; i < 3; ++i) app.step_frame();
  shot("playing");
  {
    // The elapsed time is drawn over its translucent frame: white text shows at full
    // brightness, what lies behind the frame at most at 40 %.
    const auto image = app.screenshot();
    ASSERT_TRUE(image);
    float brightest = 0.0f;
    float darkest = 1.0f;
    for (int y = 14; y < 64; ++y) {  // bottom row first: the panel's 0.04 to 0.22 above it
      for (int x = 22; x < 188; ++x) {
        const osg::Vec4 p = image->getColor(x, y);
        brightest = std::max(brightest, std::min({p.r(), p.g(), p.b()}));
        darkest = std::min(darkest, std::max({p.r(), p.g(), p.b()}));
      }
    }
    EXPECT_GT(brightest, 0.9f);
    EXPECT_LT(darkest, 0.45f);
  }
  push_key(SDLK_g);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
  shot("give_up");
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  push_key(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  EXPECT_EQ(read_config_file("config.json").records.at("0_0_0"), stored.records.at("0_0_0"));
}

// Black pixels in the columns past 900 of a picture 1000 wide: where a frame drawn at an
// older, smaller size would leave the window unpainted.
int black_past_900(const osg::Image& shown) {
  int black = 0;
  for (int y = 0; y < shown.t(); y += 4) {
    for (int x = 900; x < shown.s(); x += 4) {
      const osg::Vec4 p = shown.getColor(x, y);
      black += p.r() + p.g() + p.b() < 0.05f;
    }
  }
  return black;
}

// A window opened at a size of the player's, or that takes a new size while the title is
// readied (a window manager placing it): the title is shown whole, over the whole window.
TEST(WindowStart, TheTitleIsShownWholeOverAWindowOfAnySize) {
  for (const bool resized : {false, true}) {
    SCOPED_TRACE(resized ? "resized while readied" : "opened at its size");
    const TempDir dir;
    const WorkingDirectory cwd(dir.path());
    if (!resized) {
      testing_support::write_file("preferences.json",
                                  R"({"display": {"width": 1000, "height": 500}})");
    }
    Main app;
    app.step_frame();
    ASSERT_TRUE(app.warming_up());
    if (resized) {
      engine::WindowProperties size;
      size.width = 1000;
      size.height = 500;
      app.request_properties(size);
      for (int n = 0; app.get_window_state().width != 1000; ++n) {
        ASSERT_LT(n, 500) << "the window never took its size";
        app.step_frame();
      }
      EXPECT_FALSE(app.warming_up()) << "a new size ends the readying";
    }
    for (int n = 0; app.warming_up(); ++n) {
      ASSERT_LT(n, 1000);
      app.step_frame();
    }
    app.step_frame();
    const osg::ref_ptr<osg::Image> shown = app.screenshot();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->s(), 1000);
    EXPECT_EQ(black_past_900(*shown), 0);
  }
}

// A player who presses a key or clicks while the window is still black, or while the title's
// picture waits for the rest: the press reaches the title, which it leads on from, as it
// would a moment later.
TEST(WindowStart, APressMadeWhileStartingIsNotLost) {
  for (const bool readying : {false, true}) {
    for (const bool click : {false, true}) {
      SCOPED_TRACE(std::string(click ? "a click" : "Enter") +
                   (readying ? " behind the picture" : " before the first frame"));
      const TempDir dir;
      const WorkingDirectory cwd(dir.path());
      Main app;
      if (readying) {
        app.step_frame();
        ASSERT_TRUE(app.warming_up());
      }
      if (click) {
        push_click(400, 300);
      } else {
        push_key(SDLK_RETURN);
      }
      app.step_frame();
      // The first frame shows the title before the press is handed out.
      if (!readying) {
        EXPECT_EQ(MainProbe::current_scene(app), GameScene::TITLE);
      }
      ASSERT_NO_FATAL_FAILURE(testing_support::frames_until(app, GameScene::MENU));
    }
  }
}

// Before the first frame the window already shows the title's picture where the title has it,
// on the title's sky, and it stays up, frame after frame, while the rest of the title is
// readied behind it (on a fresh install the renderer compiles for a good half second); then
// the whole title replaces it.
TEST(WindowStart, TheTitlesPictureShowsAtOnceAndStaysUntilTheTitleIsReady) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  Main app;
  ASSERT_EQ(app.frames_drawn(), 0u);
  const osg::Vec4 sky = app.get_background_color();
  struct Seen {
    int outside = 0;  // pixels around the picture that are not sky
    int inside = 0;
    int inside_sky = 0;
  };
  const auto look = [&]() -> Seen {
    const testing_support::ShownPixels shown =
        testing_support::pixels_shown(SDL_GL_GetCurrentWindow());
    const int width = shown.width;
    const int height = shown.height;
    EXPECT_GT(shown.rgb.size(), 0u) << "the screen could not be read";
    const auto is_sky = [&](int x, int y) {
      const unsigned char* p = shown.at(x, y);
      for (int c = 0; c < 3; ++c) {
        if (std::abs(p[c] - sky[c] * 255.0f) > 2.0f) return false;
      }
      return true;
    };
    // Where the picture's measures put it, in pixels from the bottom left (aspect2d is two
    // units high).
    const double unit = height / 2.0;
    const PicturePlace& title = TITLE_PICTURE;
    const int left = static_cast<int>(width / 2.0 + (title.x - title.scale_x) * unit);
    const int right = static_cast<int>(width / 2.0 + (title.x + title.scale_x) * unit);
    const int bottom = static_cast<int>(unit + (title.z - title.scale_z) * unit);
    const int top = static_cast<int>(unit + (title.z + title.scale_z) * unit);
    // The name on its strip of maze fills the picture's middle half; above and below it the
    // picture stays clear, for the lines the title writes there.
    const int strip_bottom = bottom + (top - bottom) / 4;
    const int strip_top = top - (top - bottom) / 4;
    Seen seen;
    for (int y = 0; y < height; y += 2) {
      for (int x = 0; x < width; x += 2) {
        const bool in = x > left + 1 && x < right - 1 && y > bottom + 1 && y < top - 1;
        const bool near_edge = x >= left - 1 && x <= right + 1 && y >= bottom - 1 && y <= top + 1;
        if (in) {
          if (y < strip_bottom || y > strip_top) continue;
          ++seen.inside;
          seen.inside_sky += is_sky(x, y);
        } else if (!near_edge && !is_sky(x, y)) {
          ++seen.outside;
        }
      }
    }
    return seen;
  };
  const auto expect_picture_alone = [&](const std::string& when) {
    const Seen seen = look();
    EXPECT_EQ(seen.outside, 0) << when << ": nothing but the sky around the picture";
    EXPECT_LT(seen.inside_sky, seen.inside / 2) << when << ": the picture where the title has it";
  };
  expect_picture_alone("at once");
  // The first frame readies one state of the title's: more are left.
  app.step_frame();
  EXPECT_EQ(app.frames_drawn(), 1u);
  ASSERT_TRUE(app.warming_up());
  for (int frame = 1; app.warming_up(); ++frame) {
    expect_picture_alone("after frame " + std::to_string(frame));
    ASSERT_LT(frame, 1000) << "the title was never readied";
    app.step_frame();
  }
  app.step_frame();
  // The whole title: its walls and floor all round.
  EXPECT_GT(look().outside, 10'000);
}

}  // namespace
}  // namespace quillorn
