#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>

#include "engine/scene/card_maker.h"
#include "engine/scene/layers_2d.h"
#include "engine/scene/lens.h"
#include "engine/scene/node_path.h"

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

// The merged mesh below `node` (a batch or a flattened node): how many triangle indices it
// draws after its per-frame check, or -1 when it is left out altogether.
int drawn_indices(osg::Node* node) {
  osg::Geometry* geometry = node->asGeode()->getDrawable(0)->asGeometry();
  auto* callback = dynamic_cast<osg::Drawable::CullCallback*>(geometry->getCullCallback());
  osg::NodeVisitor* no_visitor = nullptr;
  osg::RenderInfo* no_info = nullptr;
  if (callback && callback->cull(no_visitor, geometry, no_info)) return -1;
  return static_cast<int>(geometry->getPrimitiveSet(0)->getNumIndices());
}

// Three cards (two triangles each) below `parent`, named `name`, side by side.
std::vector<NodePath> three_cards(const NodePath& parent, const std::string& name) {
  CardMaker maker("card");
  std::vector<NodePath> cards;
  for (int i = 0; i < 3; ++i) {
    NodePath card = maker.generate();
    card.set_name(name);
    card.reparent_to(parent);
    card.set_pos(2.0 * i, 0, 0);
    cards.push_back(card);
  }
  return cards;
}

TEST(NodePath, BatchDrawsOnlyMembersThatAreDrawn) {
  NodePath root("render");
  const std::vector<NodePath> walls = three_cards(root, "wall");
  walls[2].hide();  // hidden before batching: merged all the same, left out of drawing
  root.batch_children_named("wall");
  osg::Node* batch = root.node()->getChild(root.node()->getNumChildren() - 1);
  ASSERT_EQ(batch->getName(), "batch:wall");
  EXPECT_EQ(drawn_indices(batch), 12);
  walls[2].show();
  EXPECT_EQ(drawn_indices(batch), 18);
  walls[0].set_occluded(true);
  EXPECT_EQ(drawn_indices(batch), 12);
  walls[1].stash();
  EXPECT_EQ(drawn_indices(batch), 6);
  walls[2].set_occluded(true);
  EXPECT_EQ(drawn_indices(batch), -1);
  for (const NodePath& wall : walls) {
    wall.set_occluded(false);
    wall.unstash();
  }
  EXPECT_EQ(drawn_indices(batch), 18);
}

TEST(NodePath, OccludedNodeIsNotDrawnOnItsOwn) {
  NodePath root("render");
  NodePath lone = root.attach_new_node("lone");
  lone.set_occluded(true);
  EXPECT_EQ(lone.node()->getNodeMask(), 0u);
  EXPECT_FALSE(lone.is_hidden());
  lone.set_occluded(false);
  EXPECT_NE(lone.node()->getNodeMask(), 0u);
}

TEST(NodePath, FlattenedNodeDrawsTheChosenParts) {
  NodePath floor("floor");
  three_cards(floor, "card");
  floor.flatten_strong();
  osg::Node* mesh = floor.node()->getChild(0);
  EXPECT_EQ(drawn_indices(mesh), 18);
  floor.set_parts_drawn({false, true});  // the third card is past the list: drawn
  EXPECT_EQ(drawn_indices(mesh), 12);
  floor.set_parts_drawn({false, false, false});
  EXPECT_EQ(drawn_indices(mesh), -1);
  floor.set_parts_drawn({});
  EXPECT_EQ(drawn_indices(mesh), 18);
}

TEST(Lens, TheDesignAreaKeepsItsViewAtEveryWindowShape) {
  // The horizontal field of view spans the 4:3 design area: a wider window keeps the vertical
  // one (tan 45° / (4/3)) and sees more at the sides, a taller one keeps the horizontal one.
  struct Case {
    double aspect;
    double half_width_tan;
    double half_height_tan;
  };
  for (const Case& c : {Case{4.0 / 3.0, 1.0, 0.75}, Case{16.0 / 9.0, 0.75 * 16.0 / 9.0, 0.75},
                        Case{0.8, 1.0, 1.25}}) {
    SCOPED_TRACE(c.aspect);
    Lens lens;
    lens.set_fov(90);
    lens.set_near_far(0.5, 200);
    lens.set_aspect(c.aspect);
    double fovy = 0, aspect = 0, near_distance = 0, far_distance = 0;
    lens.projection().getPerspective(fovy, aspect, near_distance, far_distance);
    EXPECT_NEAR(std::tan(osg::DegreesToRadians(fovy) / 2), c.half_height_tan, 1e-9);
    EXPECT_NEAR(aspect, c.aspect, 1e-9);
    EXPECT_NEAR(std::tan(osg::DegreesToRadians(lens.horizontal_fov()) / 2), c.half_width_tan, 1e-9);
    EXPECT_NEAR(lens.vertical_fov(), fovy, 1e-9);
    EXPECT_NEAR(near_distance, 0.5, 1e-9);
    EXPECT_NEAR(far_distance, 200, 1e-6);
  }
}

TEST(Layers2d, TheDesignAreaIsTheLargestCentred4By3Rectangle) {
  struct Case {
    int width;
    int height;
    LayerExtent extent;
  };
  for (const Case& c : {Case{800, 600, {4.0 / 3.0, 1.0}}, Case{1920, 1080, {16.0 / 9.0, 1.0}},
                        Case{1024, 1280, {4.0 / 3.0, 5.0 / 3.0}}, Case{0, 0, {4.0 / 3.0, 1.0}}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const LayerExtent extent = Layers2d::extent_for(c.width, c.height);
    EXPECT_NEAR(extent.x, c.extent.x, 1e-12);
    EXPECT_NEAR(extent.z, c.extent.z, 1e-12);
  }
  // The anchors and the nodes that fill the window follow its shape.
  osg::ref_ptr<osg::Group> root = new osg::Group;
  Layers2d layers(*root);
  NodePath backdrop = layers.aspect2d().attach_new_node("backdrop");
  layers.fill_window(backdrop);
  layers.set_window_size(1920, 1080);
  EXPECT_NEAR(layers.a2d_top_right().get_pos().x(), 16.0 / 9.0, 1e-12);
  EXPECT_NEAR(layers.a2d_bottom_center().get_pos().z(), -1.0, 1e-12);
  EXPECT_NEAR(backdrop.get_scale().x(), 16.0 / 9.0, 1e-12);
  layers.set_window_size(1024, 1280);
  EXPECT_NEAR(layers.a2d_top_left().get_pos().x(), -4.0 / 3.0, 1e-12);
  EXPECT_NEAR(layers.a2d_top_left().get_pos().z(), 5.0 / 3.0, 1e-12);
  EXPECT_NEAR(layers.live2d_bottom_left().get_pos().z(), -5.0 / 3.0, 1e-12);
  EXPECT_NEAR(backdrop.get_scale().z(), 5.0 / 3.0, 1e-12);
}

}  // namespace
}  // namespace engine
