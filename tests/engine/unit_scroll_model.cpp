#include <gtest/gtest.h>

#include "engine/ui/scroll_model.h"

namespace engine {
namespace {

using Part = ScrollModel::Part;

// A trough from -0.5 to 0.5 and a thumb at least 0.03 long, as the version screen's bar has
// about.
ScrollModel model(double ratio, double value) {
  ScrollModel m(-0.5, 0.5, 0.03);
  m.set_thumb_ratio(ratio);
  m.set_value(value);
  return m;
}

TEST(ScrollModel, ThumbLengthAndPlace) {
  const struct {
    double ratio, value, length, centre;
  } cases[] = {
      {0.25, 0.0, 0.25, 0.375},   // at the top
      {0.25, 1.0, 0.25, -0.375},  // at the bottom
      {0.25, 0.5, 0.25, 0.0},     // half way
      {1.0, 0.7, 1.0, 0.0},       // fills the trough: nothing to travel
      {0.001, 0.0, 0.03, 0.485},  // never shorter than the least length
      {2.0, 0.0, 1.0, 0.0},       // a ratio past 1 counts as 1
  };
  for (const auto& c : cases) {
    const ScrollModel m = model(c.ratio, c.value);
    EXPECT_DOUBLE_EQ(m.thumb_length(), c.length) << c.ratio << " " << c.value;
    EXPECT_NEAR(m.thumb_centre(), c.centre, 1e-12) << c.ratio << " " << c.value;
  }
}

TEST(ScrollModel, PressesStepsPagesAndDrags) {
  ScrollModel m = model(0.25, 0.5);  // thumb from -0.125 to 0.125
  const struct {
    double z;
    Part part;
    double value;  // after one press there
  } presses[] = {
      {0.6, Part::up, 0.49},   {0.5, Part::up, 0.49},    {-0.5, Part::down, 0.51},
      {0.1, Part::thumb, 0.5}, {0.3, Part::trough, 0.4}, {-0.3, Part::trough, 0.6},
  };
  for (const auto& p : presses) {
    EXPECT_EQ(m.part_at(p.z), p.part) << p.z;
    EXPECT_NEAR(m.held_value(p.part, p.z), p.value, 1e-12) << p.z;
  }
  // Paging stops under the pointer: with the thumb already there, a held trough stays.
  m.set_value(0.0);  // thumb from 0.25 to 0.5
  EXPECT_DOUBLE_EQ(m.held_value(Part::trough, 0.3), 0.0);
  // The value clamps, and says whether it moved.
  EXPECT_FALSE(m.set_value(-0.2));
  EXPECT_TRUE(m.set_value(1.7));
  EXPECT_DOUBLE_EQ(m.value(), 1.0);
  // A drag puts the thumb's centre under the pointer.
  EXPECT_NEAR(m.value_for_thumb_centre(0.0), 0.5, 1e-12);
  EXPECT_NEAR(m.value_for_thumb_centre(0.375), 0.0, 1e-12);
  // A thumb that fills the trough cannot be dragged.
  const ScrollModel full = model(1.0, 0.3);
  EXPECT_DOUBLE_EQ(full.value_for_thumb_centre(-0.4), full.value());
}

}  // namespace
}  // namespace engine
