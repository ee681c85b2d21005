// Every picture and glyph page brings its smaller levels, made by the game (a picture when it
// is first drawn, a glyph page whenever it gains glyphs) instead of having the renderer make
// them (which a software renderer does by compiling a drawing program for every picture
// format and shape). What the player sees must look the same as with the renderer's own
// levels: the title, the menu, the version screen, every other frame of turns and steps, and
// the overview of the whole maze from above, where the floor is drawn smallest.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/mip_levels.h"
#include "engine/render/render_state.h"
#include "engine/ui/text_label.h"
#include "support/looks_the_same.h"
#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::looks_the_same;
using testing_support::MazeCase;

struct Shot {
  std::string what;
  osg::ref_ptr<osg::Image> picture;
};

class DrawnTwoWays : public ::testing::TestWithParam<MazeCase> {
 protected:
  // The same play, frame for frame, with the levels made by the renderer or by the game, and
  // lit at each pixel everywhere or, where that is the same, at each vertex.
  static std::vector<Shot> play(bool renderer_makes_levels, bool lit_at_every_pixel = false) {
    testing_support::TempDir dir;
    testing_support::WorkingDirectory cwd{dir.path()};
    testing_support::write_file("config.json", GetParam().settings);
    Main app;
    app.loader().set_renderer_makes_levels(renderer_makes_levels);
    if (lit_at_every_pixel) engine::set_smooth_normals(*app.render().node()->getOrCreateStateSet());
    app.clock().set_fixed_dt(1.0 / 60.0);
    std::vector<Shot> shots;
    const auto shoot = [&](const std::string& what) { shots.push_back({what, app.screenshot()}); };
    const auto after = [&](const char* event, int frames) {
      app.post_event(event);
      for (int i = 0; i < frames; ++i) app.step_frame();
    };
    // The title's maze is drawn at random before a test can seed it: the 2D screens are
    // compared over an empty scene.
    engine::NodePath scene = app.render();
    scene.hide();
    app.step_frame();
    shoot("title");
    after("enter", 2);
    shoot("menu");
    after("v", 2);
    shoot("version");
    after("enter", 2);
    scene.show();
    MainProbe::set_random_seed(app, GetParam().seed);
    MainProbe::start_game_from_menu(app);
    EXPECT_EQ(MainProbe::current_scene(app), GameScene::PLAYING);
    app.clock().set_fixed_dt(1.0 / 60.0);
    // The running clock reads the wall's time, which differs between the two plays.
    engine::NodePath clock_panel = MainProbe::elapsed_time_panel(app);
    clock_panel.hide();

    int frame = 0;
    const auto shoot_every_other = [&] {
      if (++frame % 2 == 0) shoot("walk frame " + std::to_string(frame));
    };
    // A turn round on the spot and back, then eight cells of the way.
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT, SDLK_RIGHT}) {
      testing_support::press_and_play(app, key, shoot_every_other);
    }
    testing_support::walk_to_goal(app, 8, shoot_every_other);
    MainProbe::mark_floors_for_overview(app);
    MainProbe::set_overhead_camera(app);
    app.step_frame();
    shoot("overview");
    return shots;
  }
};

// Two ways of drawing the same play, frame for frame: they must look the same throughout.
void expect_alike(const std::vector<Shot>& reference, const std::vector<Shot>& drawn,
                  const std::string& name) {
  ASSERT_EQ(drawn.size(), reference.size());
  ASSERT_GE(drawn.size(), 40u);
  bool saved = false;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(drawn[i].what);
    ASSERT_EQ(drawn[i].what, reference[i].what);
    ASSERT_TRUE(drawn[i].picture && reference[i].picture);
    const auto same = looks_the_same(*reference[i].picture, *drawn[i].picture);
    EXPECT_TRUE(same);
    if (!same && !saved) {
      saved = true;
      testing_support::save_screenshot(*drawn[i].picture, name);
      testing_support::save_screenshot(*reference[i].picture, name + "_reference");
    }
  }
}

TEST_P(DrawnTwoWays, WhatIsDrawnLooksAsWithTheRenderersOwnLevels) {
  expect_alike(play(true), play(false), std::string("levels_") + GetParam().name);
}

// On a face whose normal does not vary, directional light and how squarely a point light
// faces it are the same worked out at its corners as at each pixel, in motion too.
TEST_P(DrawnTwoWays, WhatIsLitAtTheCornersLooksAsLitAtEveryPixel) {
  expect_alike(play(false, true), play(false), std::string("lit_") + GetParam().name);
}

// A glyph page gains glyphs as texts are laid out; its smaller levels, which text drawn
// smaller than its glyphs shows, must gain them too: a text of glyphs no screen had shows
// once laid out, drawn small, and every page's levels are what its first level makes.
TEST(GlyphLevels, APageKeepsItsLevelsAsItGainsGlyphs) {
  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  Main app;
  engine::NodePath scene = app.render();
  scene.hide();
  app.step_frame();
  const osg::ref_ptr<osg::Image> before = app.screenshot();
  engine::TextLabel label(app.aspect2d(), "new glyphs", app.default_font());
  label.set_text_scale(0.03);
  label.set_text_color(osg::Vec4(1, 1, 1, 1));
  label.set_text("\u9b31\u84bc\u9e92\u9e9f");  // in no text of the game
  app.step_frame();
  const osg::ref_ptr<osg::Image> after = app.screenshot();
  ASSERT_TRUE(before && after);
  EXPECT_GT(testing_support::picture_difference(*before, *after).largest, 100)
      << "the new glyphs are not drawn";
  const auto& pages = app.default_font()->getGlyphTextureList();
  ASSERT_FALSE(pages.empty());
  for (const auto& texture : pages) {
    const osg::Image& page = *texture->getImage();
    ASSERT_TRUE(page.isMipmap());
    osg::ref_ptr<osg::Image> first = new osg::Image;
    first->allocateImage(page.s(), page.t(), 1, page.getPixelFormat(), page.getDataType(), 1);
    std::memcpy(first->data(), page.data(), first->getTotalSizeInBytes());
    const osg::ref_ptr<osg::Image> levels = engine::with_mip_levels(*first);
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->getTotalSizeInBytesIncludingMipmaps(),
              page.getTotalSizeInBytesIncludingMipmaps());
    EXPECT_EQ(std::memcmp(levels->data(), page.data(), page.getTotalSizeInBytesIncludingMipmaps()),
              0)
        << "a page's levels are out of date";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mazes, DrawnTwoWays,
    ::testing::Values(MazeCase{"above_13", R"({"map_size": 0, "location": 0})", 21},
                      MazeCase{"under_23_hints", R"({"map_size": 1, "location": 1})", 22}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillorn
