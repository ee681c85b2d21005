// The on-screen keyboard's selection: moved by whole keys, round at the edges, onto the last
// key of a shorter row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/on_screen_keyboard.h"

namespace engine {
namespace {

TEST(OnScreenKeyboard, TheSelectionMovesRoundAndOntoShorterRows) {
  const NodePath root("root");
  OnScreenKeyboard keyboard(root, "keys", nullptr, {{"a", "b", "c", "d"}, {}, {"e", "f"}},
                            {0.1, 0.1, 0.05});
  struct Step {
    int columns;
    int rows;
    const char* selected;
  };
  // The empty row is left out; from the top row's last key, down goes to the shorter row's last.
  const std::vector<Step> steps{
      {0, 0, "a"}, {-1, 0, "d"}, {1, 0, "a"}, {3, 0, "d"},  {0, 1, "f"},  {0, 1, "b"},
      {1, 0, "c"}, {0, -1, "f"}, {1, 0, "e"}, {0, -1, "a"}, {-1, 0, "d"},
  };
  for (const Step& step : steps) {
    keyboard.move(step.columns, step.rows);
    EXPECT_EQ(keyboard.selected(), step.selected) << step.columns << ", " << step.rows;
  }
  keyboard.reset();
  EXPECT_EQ(keyboard.selected(), "a");
  EXPECT_DOUBLE_EQ(keyboard.half_width(), (4 + 0.6) * 0.1 / 2);
}

}  // namespace
}  // namespace engine
