// The game's own pictures where a screen's text lies over them.
#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>

#include "engine/assets/loader.h"
#include "engine/scene/design_area.h"
#include "quillorn/screens/credit_panel.h"

namespace quillorn {
namespace {

// The goal screen's confetti card spans x -1.3 to 1.3 and z -0.9 to 0.9; its "[Enter]" line,
// drawn without a shadow at z -0.7, would be lost among the pieces.
TEST(Pictures, TheConfettiLeaveTheEnterLineClear) {
  const engine::Loader loader(engine::Loader::default_search_path());
  const auto path = loader.find("images/party.png");
  ASSERT_TRUE(path);
  const osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(path->string());
  ASSERT_TRUE(image);
  int covered = 0;
  int seen = 0;
  for (double x = -0.6; x <= 0.6; x += 0.01) {
    for (double z = -0.76; z <= -0.62; z += 0.01) {
      const osg::Vec2 st((x + 1.3) / 2.6, (z + 0.9) / 1.8);  // t grows upward, as z does
      covered += image->getColor(st).a() > 0.02f;
      ++seen;
    }
  }
  EXPECT_EQ(covered, 0) << "of " << seen;
  // Elsewhere the party goes on.
  int elsewhere = 0;
  for (double x = -1.25; x <= 1.25; x += 0.01) {
    elsewhere += image->getColor(osg::Vec2((x + 1.3) / 2.6, (0.7 + 0.9) / 1.8)).a() > 0.02f;
  }
  EXPECT_GT(elsewhere, 20);
}

// The credit strip sits in the top-right corner over the goal and name-entry screens; its plate
// is translucent, so no confetti may lie under it (in the 4:3 window, where it comes nearest).
TEST(Pictures, TheConfettiLeaveTheCreditStripClear) {
  const engine::Loader loader(engine::Loader::default_search_path());
  const auto path = loader.find("images/party.png");
  ASSERT_TRUE(path);
  const osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(path->string());
  ASSERT_TRUE(image);
  const double left = engine::DESIGN_ASPECT - 0.02 - CreditPanel::WIDTH;
  const double bottom = 1.0 - 0.02 - CreditPanel::HEIGHT;
  int covered = 0;
  for (double x = left; x <= 1.3; x += 0.01) {
    for (double z = bottom; z <= 0.9; z += 0.01) {
      covered += image->getColor(osg::Vec2((x + 1.3) / 2.6, (z + 0.9) / 1.8)).a() > 0.02f;
    }
  }
  EXPECT_EQ(covered, 0);
}

}  // namespace
}  // namespace quillorn
