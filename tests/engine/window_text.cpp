// Texts in the 3D scene write depth as the scene does: what lies behind a text and is drawn
// after it stays hidden behind its letters (in the 2D layers, where depth is not tested,
// texts write none).
#include <gtest/gtest.h>

#include <osg/Image>

#include "engine/scene/card_maker.h"
#include "engine/ui/text_label.h"
#include "support/game_font_app.h"
#include "support/screenshots.h"

namespace engine {
namespace {

// Pixels of `image` close to pure white.
int white_pixels(const osg::Image& image) {
  int count = 0;
  for (int y = 0; y < image.t(); ++y) {
    for (int x = 0; x < image.s(); ++x) {
      const osg::Vec4 colour = image.getColor(x, y);
      if (colour.r() > 0.9f && colour.g() > 0.9f && colour.b() > 0.9f) ++count;
    }
  }
  return count;
}

TEST(TextsInTheScene, HideWhatLiesBehindThemDrawnAfterThem) {
  testing_support::GameFontApp app{WindowMode::windowed};
  app.set_background_color(osg::Vec4(0, 0, 0, 1));
  app.camera().set_pos(0, 0, 0);
  app.camera().set_hpr(0, 0, 0);
  // Opaque, behind the text and drawn after everything else, the text included.
  const NodePath wall = make_unit_card(app.render(), "wall");
  wall.set_pos(0, 8, 0);
  wall.set_scale(20, 1, 20);
  wall.set_color(1, 0, 0, 1);
  wall.set_bin(20);
  TextLabel words(app.render(), "words", app.default_font());
  words.set_pos(0, 5, 0);
  words.set_text_scale(1.0);
  words.set_align(TextAlign::center, true);
  words.set_text_color(osg::Vec4(1, 1, 1, 1));
  words.set_text("WWW");
  // A 2D label drawn first: the text in the scene must not take its way of drawing from it.
  TextLabel above(app.upper2d(), "above", app.default_font());
  above.set_pos(-0.9, 0, -0.9);
  above.set_text("2D");
  above.set_text_color(osg::Vec4(0, 1, 0, 1));
  for (int i = 0; i < 3; ++i) app.step_frame();
  const osg::ref_ptr<osg::Image> shot = app.screenshot();
  ASSERT_TRUE(shot);
  testing_support::save_screenshot(*shot, "text_in_the_scene");
  // Three wide letters a fifth of the view high: thousands of pixels at any window size.
  EXPECT_GT(white_pixels(*shot), 2000);
}

}  // namespace
}  // namespace engine
