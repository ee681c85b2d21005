// The name entry in a real window: typed text through SDL, a refused character, the error
// line, and the text drawn inside the entry's frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quillorn/screens/input_name_screen.h"
#include "support/game_font_app.h"
#include "support/screenshots.h"
#include "support/sdl_keys.h"

namespace quillorn {
namespace {

using testing_support::push_key;
using testing_support::push_text;

TEST(WindowInputName, TypedWithRealEventsRefusedThenAccepted) {
  testing_support::GameFontApp app(engine::WindowMode::windowed);
  InputNameScreen screen(app);
  std::vector<std::string> names;
  int escapes = 0;
  app.messenger().accept(&app, "escape", [&] { ++escapes; });
  screen.unstash([&](const std::string& name) { names.push_back(name); });
  app.step_frame();

  for (int i = 0; i < 20; ++i) push_text("W");  // wide: not all fit
  app.step_frame();
  const std::string fitted = screen.entry_box().get();
  EXPECT_LT(fitted.size(), 20u);
  for (int i = 0; i < 20; ++i) push_key(SDLK_BACKSPACE);
  app.step_frame();
  EXPECT_EQ(screen.entry_box().get(), "");

  for (int i = 0; i < 16; ++i) push_text("m");
  push_key(SDLK_RETURN);
  app.step_frame();
  app.step_frame();
  EXPECT_TRUE(names.empty());
  EXPECT_EQ(screen.info_label().get_text(), "※ 15 文字以内で入力してください");
  const auto picture = app.screenshot();
  ASSERT_TRUE(picture);
  testing_support::save_screenshot(*picture, "input_name_error");
  // The dark text lies inside the light frame (x -0.72 to 0.70), clear of its ends.
  const auto column = [](double x) { return testing_support::layer_pixel(x, 0).first; };
  const int baseline_row = testing_support::layer_image_pixel(0, -0.4).second;
  int first_ink = -1;
  int last_ink = -1;
  for (int x = column(-0.72) + 2; x < column(0.70) - 2; ++x) {
    for (int row = baseline_row; row < baseline_row + 12; ++row) {
      if (picture->getColor(x, row).r() < 0.3f) {
        if (first_ink < 0) first_ink = x;
        last_ink = x;
      }
    }
  }
  EXPECT_GT(first_ink, column(-0.72) + 2);
  EXPECT_LT(last_ink, column(0.70) - 3);
  EXPECT_GT(last_ink - first_ink, 200) << "sixteen m's drawn across most of the entry";

  push_key(SDLK_ESCAPE);
  push_key(SDLK_BACKSPACE);
  push_key(SDLK_RETURN);
  app.step_frame();
  app.step_frame();
  EXPECT_EQ(escapes, 1) << "the entry never keeps Escape from the application";
  EXPECT_EQ(names, std::vector<std::string>{std::string(15, 'm')});
}

}  // namespace
}  // namespace quillorn
