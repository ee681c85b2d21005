#include <gtest/gtest.h>

#include "engine/lens.h"
#include "engine/node_path.h"

namespace engine {
namespace {

void expect_near(const osg::Vec3d& actual, const osg::Vec3d& expected) {
  EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
  EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
  EXPECT_NEAR(actual.z(), expected.z(), 1e-9);
}

TEST(NodePath, HeadingTurnsLeftAndPositionsCompose) {
  NodePath root("render");
  NodePath player = root.attach_new_node("player");
  player.set_pos(4, 6, 0);
  player.set_h(90);  // facing west
  NodePath ahead = player.attach_new_node("ahead");
  ahead.set_pos(0, 2, 1);  // two units in front, one up
  expect_near(ahead.get_pos(root), {2, 6, 1});
  expect_near(root.get_pos(ahead), {-6, 2, -1});
  EXPECT_EQ(player.get_hpr(), osg::Vec3d(90, 0, 0));
  // Headings read back as set, never wrapped.
  player.set_h(-360);
  EXPECT_EQ(player.get_h(), -360);
}

TEST(NodePath, LookAtFacesThePoint) {
  NodePath root("render");
  NodePath camera = root.attach_new_node("camera");
  camera.set_pos(0, -10, 10);
  camera.look_at(osg::Vec3d(0, 0, 0));
  EXPECT_NEAR(camera.get_h(), 0, 1e-9);
  EXPECT_NEAR(camera.get_hpr().y(), -45, 1e-9);
  // The target lies straight ahead along the camera's +y.
  const osg::Vec3d seen = camera.get_relative_point(root, {0, 0, 0});
  EXPECT_NEAR(seen.x(), 0, 1e-9);
  EXPECT_NEAR(seen.z(), 0, 1e-9);
  EXPECT_GT(seen.y(), 0);
}

TEST(NodePath, ChildrenStashingAndRemovalByName) {
  NodePath root("render");
  NodePath a = root.attach_new_node("wall");
  NodePath b = root.attach_new_node("floor");
  NodePath c = root.attach_new_node("wall");
  EXPECT_EQ(root.children().size(), 3u);
  b.stash();
  EXPECT_EQ(root.children().size(), 2u);
  EXPECT_EQ(b.node()->getNodeMask(), 0u);
  EXPECT_EQ(root.find("floor"), b);  // found even while stashed
  b.unstash();
  b.hide();
  EXPECT_EQ(root.children().size(), 3u);  // hidden is still a child
  EXPECT_EQ(root.remove_children_named("wall"), 2);
  EXPECT_EQ(root.children(), std::vector<NodePath>{b});
  EXPECT_TRUE(a.get_parent().is_empty());
  c.reparent_to(b);
  EXPECT_EQ(c.get_parent(), b);
}

TEST(Lens, HorizontalFieldOfViewSetsTheProjection) {
  Lens lens;
  lens.set_fov(90);
  lens.set_near_far(0.5, 200);
  double fovy = 0, aspect = 0, near_distance = 0, far_distance = 0;
  lens.projection(4.0 / 3.0).getPerspective(fovy, aspect, near_distance, far_distance);
  // tan(vertical / 2) = tan(45°) / (4/3).
  EXPECT_NEAR(std::tan(osg::DegreesToRadians(fovy) / 2), 0.75, 1e-9);
  EXPECT_NEAR(near_distance, 0.5, 1e-9);
  EXPECT_NEAR(far_distance, 200, 1e-6);
}

}  // namespace
}  // namespace engine
