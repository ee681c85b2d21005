// The best times in a real window: names of any script, as wide as they come, stay inside
// their columns.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/utf8.h"
#include "quillorn/screens/ranking_screen.h"
#include "quillorn/sound_scene.h"
#include "support/game_font_app.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"

namespace quillorn {
namespace {

TEST(WindowRanking, NamesOfAnyScriptStayInsideTheirColumns) {
  testing_support::GameFontApp app(engine::WindowMode::windowed);
  Config config = Config::fallback();
  const std::string wide = "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ";  // fifteen full-width letters
  config.records["0_0_0"] = {{1.5, wide}, {2.5, "\u202Eevil\u202C"}, {3.5, "c1\u0085\u009B"}};
  config.records["0_1_0"] = {
      {1.5, wide}, {2.5, "迷子迷子迷子迷子迷子迷子迷子迷子"}, {599999.99, "WWWWWWWWWWWWWWW"}};
  config.records["0_0_1"] = {{1.5, "z\u200Dw\u200Bj ไทย"}, {2.5, std::string(15, 'W')}};
  config.records["0_1_1"] = {{1.5, wide}};
  RankingScreen screen(
      app, config,
      app.sfx_manager().get_sound(app.loader(),
                                  "sounds/" + std::string(filename(SoundScene::SE_SELECTION))));
  screen.unstash(true, [] {});
  app.step_frame();

  const std::string& first = screen.record_label(0).get_text();
  EXPECT_NE(first.find("ＡＢＣ"), std::string::npos);
  EXPECT_NE(first.find(engine::TextLabel::ELLIPSIS), std::string::npos) << "cut by width";
  EXPECT_NE(first.find("evil\n"), std::string::npos) << "the override left out";
  EXPECT_NE(first.find("c1<85><9b>\n"), std::string::npos) << "C1 controls as their codes";
  EXPECT_NE(screen.record_label(2).get_text().find("zwj \u2426\u2426\u2426\n"), std::string::npos)
      << "no joiners; one sign for each character the font lacks";

  const auto picture = app.screenshot();
  ASSERT_TRUE(picture);
  testing_support::save_screenshot(*picture, "ranking_names_of_any_script");
  // No ink between the left column's end (x 0.05) and the right column's start (x 0.1), nor
  // past the right column's end (x 4/3 - 0.05), in the rows of the records.
  const auto column = [](double x) { return testing_support::layer_pixel(x, 0).first; };
  const auto row = [](double z) { return testing_support::layer_image_pixel(0, z).second; };
  const auto ink_between = [&](int from, int to) {
    int ink = 0;
    for (int x = from; x < to; ++x) {
      for (int y = row(-0.78); y < row(0.0); ++y) ink += picture->getColor(x, y).g() > 0.4f;
    }
    return ink;
  };
  EXPECT_EQ(ink_between(column(0.05) + 2, column(0.1) - 1), 0) << "between the columns";
  EXPECT_EQ(ink_between(column(4.0 / 3.0 - 0.05) + 2, 800), 0) << "at the window's edge";
  EXPECT_GT(ink_between(column(-1.2), column(0.05)), 2000) << "the left column is drawn";
  EXPECT_GT(ink_between(column(0.1), column(4.0 / 3.0 - 0.05)), 2000) << "and the right";
}

}  // namespace
}  // namespace quillorn
