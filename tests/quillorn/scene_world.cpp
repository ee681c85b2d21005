/*
 * Checks the solid parts of a maze as nodes and meshes, and then the marks that a game lays on
 * them. World tests build floors, ceilings and walls on a bare engine application and measure the
 * merged geometry below the nodes. Tiles tests use a whole game on default settings, call single
 * steps through MainProbe and read the coloured tiles back from the render root. Both rely on one
 * scale: a cell is 2 units wide, and cell (x, y) is centred at (2x, 2y).
 */
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>

#include "quillorn/ceiling.h"
#include "quillorn/floor.h"
#include "quillorn/wall.h"
#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;

// The single merged mesh below a flattened model node.
const osg::Geometry* only_mesh(const engine::NodePath& model) {
  // Exactly one child and one drawable are required. If flattening left several, null comes back
  // and the caller's assertion stops the test, instead of a part being measured as if it were the
  // whole.
  if (model.node()->getNumChildren() != 1) return nullptr;
  const auto* geode = dynamic_cast<const osg::Geode*>(model.node()->getChild(0));
  if (!geode || geode->getNumDrawables() != 1) return nullptr;
  return geode->getDrawable(0)->asGeometry();
}

// Goes through the vertices themselves, so the box is in the mesh's own coordinates and leaves out
// the position of the nodes above. The cast is unchecked: the vertex array must hold Vec3 values.
osg::BoundingBox bounds_of(const osg::Geometry& geometry) {
  osg::BoundingBox box;
  for (const auto& v : *static_cast<const osg::Vec3Array*>(geometry.getVertexArray()))
    box.expandBy(v);
  return box;
}

// The tolerance of 1e-5 allows for float rounding in the flattened vertices.
void expect_box(const osg::BoundingBox& box, const osg::Vec3& min, const osg::Vec3& max) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(box._min[i], min[i], 1e-5) << "min " << i;
    EXPECT_NEAR(box._max[i], max[i], 1e-5) << "max " << i;
  }
}

class World : public ::testing::Test {
 protected:
  engine::Application app{engine::WindowMode::headless, PROGRAM_NAME};
};

TEST_F(World, FloorIsOneMergedTexturedMesh) {
  Floor floor(&app, {13, 13});
  EXPECT_EQ(app.render().find("floor"), floor);
  EXPECT_EQ(floor.get_pos(), osg::Vec3d(0, 0, 0));
  ASSERT_EQ(floor.children().size(), 1u);
  const engine::NodePath model = floor.children()[0];
  EXPECT_EQ(model.get_name(), "model_floor");
  ASSERT_NE(model.get_texture(), nullptr);
  const osg::Geometry* mesh = only_mesh(model);
  ASSERT_NE(mesh, nullptr);
  // 13 x 13 cards with four corners each: 676 vertices. Merging joins the cards into one mesh but
  // shares no corners between them.
  EXPECT_EQ(mesh->getVertexArray()->getNumElements(), 169u * 4);
  // Cards centred from (0, 0) to (24, 24), each 2 x 2, lying on the floor facing up.
  expect_box(bounds_of(*mesh), {-1, -1, 0}, {25, 25, 0});
  const auto& normals = *static_cast<const osg::Vec3Array*>(mesh->getNormalArray());
  EXPECT_NEAR(normals[0].z(), 1.0, 1e-6);
}

TEST_F(World, CeilingHangsAtHeightTwoFacingDown) {
  Ceiling ceiling(&app, {13, 13});
  EXPECT_EQ(ceiling.get_name(), "ceiling");
  EXPECT_EQ(ceiling.get_pos(), osg::Vec3d(0, 0, 1));
  const engine::NodePath model = ceiling.find("model_ceiling");
  ASSERT_FALSE(model.is_empty());
  const osg::Geometry* mesh = only_mesh(model);
  ASSERT_NE(mesh, nullptr);
  expect_box(bounds_of(*mesh), {-1, -1, 1}, {25, 25, 1});  // + 1 of the node: world height 2
  const auto& normals = *static_cast<const osg::Vec3Array*>(mesh->getNormalArray());
  // A normal of -1 in z points down into the maze, where the player sees the ceiling from below.
  EXPECT_NEAR(normals[0].z(), -1.0, 1e-6);
}

TEST_F(World, WallHoldsItsNamedModelFillingOneCell) {
  Wall wall(&app, "brick_wall_2", "brick_wall_2.glb");
  EXPECT_EQ(wall.get_name(), "wall");
  EXPECT_EQ(wall.get_parent(), app.render());
  EXPECT_EQ(wall.get_pos(), osg::Vec3d(0, 0, 0));
  ASSERT_EQ(wall.children().size(), 1u);
  EXPECT_EQ(wall.children()[0].get_name(), "brick_wall_2");
  // glTF's y-up block becomes a z-up block 2 x 2 in plan, from 0 to 2.
  const osg::BoundingSphere sphere = wall.node()->getBound();
  // A block 2 units along every side, standing on the floor, has its centre at height 1. Its
  // bounding sphere reaches the corners: sqrt(1 + 1 + 1), about 1.732.
  EXPECT_NEAR(sphere.center().z(), 1.0, 1e-5);
  EXPECT_NEAR(sphere.center().x(), 0.0, 1e-5);
  EXPECT_NEAR(sphere.radius(), std::sqrt(3.0), 1e-4);

  // Every wall is its own node, the model read from disk once.
  Wall other(&app, "brick_wall_2", "brick_wall_2.glb");
  EXPECT_NE(other.children()[0].node()->getChild(0), wall.children()[0].node()->getChild(0));
}

// With a null application there is no loader and no render root, so construction has to succeed
// without a model and without a parent.
TEST_F(World, WithoutAnApplicationNodesStayEmptyAndDetached) {
  Wall wall(nullptr, "brick_wall_1", "brick_wall_1.glb");
  Floor floor(nullptr, {13, 13});
  EXPECT_TRUE(wall.children().empty());
  EXPECT_TRUE(wall.get_parent().is_empty());
  EXPECT_TRUE(floor.get_parent().is_empty());
}

// Each asset is asked for twice but reported once, while every call still returns an empty result.
// The whole of stderr is compared, so any further output fails the test too.
TEST_F(World, MissingAssetsAreNamedOnceOnStderr) {
  testing::internal::CaptureStderr();
  const engine::NodePath first = app.loader().load_model("models/no_such_wall.glb");
  const engine::NodePath second = app.loader().load_model("models/no_such_wall.glb");
  EXPECT_FALSE(app.loader().load_texture("textures/no_such_floor.jpg"));
  EXPECT_FALSE(app.loader().load_texture("textures/no_such_floor.jpg"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(first.is_empty());
  EXPECT_TRUE(second.is_empty());
  EXPECT_EQ(
      err,
      "quillorn: asset \"models/no_such_wall.glb\" not found along the asset search path\n"
      "quillorn: asset \"textures/no_such_floor.jpg\" not found along the asset search path\n");
}

// No frame is stepped here, so the maze exists but the title scene has not yet laid its start and
// goal tiles. The tests begin with no coloured floor.
class Tiles : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app{engine::WindowMode::headless};

  // Follows the order of render's children, which is the order in which the tiles were laid; the
  // trail test relies on that.
  std::vector<engine::NodePath> tiles() const {
    std::vector<engine::NodePath> result;
    for (const auto& child : app.render().children()) {
      if (child.get_name() == "colored_floor") result.push_back(child);
    }
    return result;
  }
  // A tile's place is stored on the card inside its model, so the position is read there and not
  // from the tile node.
  static osg::Vec3d centre(const engine::NodePath& tile) {
    return tile.find("model_colored_floor").find("card").get_pos();
  }
};

TEST_F(Tiles, TrailTilesAreLaidOnceAndNeverOnStartOrGoal) {
  MazeMap& map = MainProbe::map(app);
  const LPoint2i goal = map_size_cells(MainProbe::config(app).map_size);
  // The outermost row and column are wall, so the goal is two short of the size: (11, 11) in a 13
  // x 13 maze.
  const LPoint2i goal_cell{goal.x - 2, goal.y - 2};
  // Six marks give two tiles: start and goal are refused, and (3, 1) is laid the first time only.
  for (const LPoint2i cell : {LPoint2i{1, 1}, LPoint2i{3, 1}, LPoint2i{3, 1}, goal_cell,
                              LPoint2i{3, 3}, LPoint2i{3, 1}}) {
    MainProbe::mark_on_floor(app, cell);
  }
  const auto laid = tiles();
  ASSERT_EQ(laid.size(), 2u);
  // Cell (3, 1) is centred at (6, 2). The height of 0.01 lifts the tile off the floor, as two
  // surfaces at the same height would flicker.
  EXPECT_EQ(centre(laid[0]), osg::Vec3d(6, 2, 0.01));
  EXPECT_EQ(centre(laid[1]), osg::Vec3d(6, 6, 0.01));
  const engine::NodePath card = map.at(LPoint2i{3, 1}).colored_floor->card();
  EXPECT_EQ(card.get_color(), osg::Vec4(0, 1, 0, 0.2f));
  EXPECT_TRUE(card.has_transparency());
  EXPECT_EQ(card.get_hpr(), osg::Vec3d(0, -90, 0));
  EXPECT_FALSE(map.at(LPoint2i{1, 1}).colored_floor);

  // The location is looked up whenever a tile is laid, so changing the setting is enough: the same
  // green is more opaque underground, 0.4 against 0.2.
  MainProbe::mutable_config(app).location = Location::UNDERGROUND;
  MainProbe::mark_on_floor(app, {5, 1});
  EXPECT_EQ(map.at(LPoint2i{5, 1}).colored_floor->card().get_color(), osg::Vec4(0, 1, 0, 0.4f));
}

TEST_F(Tiles, OverviewReplacesEveryTileWithItsOwn) {
  MazeMap& map = MainProbe::map(app);
  // An ordinary trail tile with opacity 0.2. The overview has to put its own in its place, which
  // shows as 0.4 at (6, 2).
  MainProbe::mark_on_floor(app, {3, 1});
  map.at(LPoint2i{1, 1}).has_been_here = true;
  map.at(LPoint2i{3, 1}).has_been_here = true;
  map.at(LPoint2i{5, 1}).has_been_here = true;
  MainProbe::mark_floors_for_overview(app);

  std::map<std::pair<double, double>, osg::Vec4> colours;
  for (const auto& tile : tiles()) {
    const osg::Vec3d at = centre(tile);
    colours[{at.x(), at.y()}] = tile.find("model_colored_floor").find("card").get_color();
  }
  const LPoint2i size = map_size_cells(MainProbe::config(app).map_size);
  const double goal = 2.0 * (size.x - 2);
  // Visited cells get the trail's green, the start a darker green, and the goal red although it
  // was not visited.
  const std::map<std::pair<double, double>, osg::Vec4> expected{
      {{2, 2}, osg::Vec4(0, 0.4f, 0, 0.8f)},
      {{6, 2}, osg::Vec4(0, 1, 0, 0.4f)},
      {{10, 2}, osg::Vec4(0, 1, 0, 0.4f)},
      {{goal, goal}, osg::Vec4(1, 0, 0, 0.8f)},
  };
  EXPECT_EQ(colours, expected);
}

TEST_F(Tiles, GoalSignTurnsToThePlayersCell) {
  FloatingLogo& logo = MainProbe::goal_logo(app);
  const engine::NodePath image = logo.image();
  EXPECT_EQ(image.get_hpr(), osg::Vec3d(180, 0, 0));
  EXPECT_EQ(image.get_scale(), osg::Vec3d(0.8, 1.0, 0.3));
  ASSERT_NE(image.get_texture(), nullptr);

  logo.set_pos(22, 22, 1);
  // The player's cell is set, not the node's position: the sign turns by the cell, and (3, 1)
  // means the point (6, 2).
  MainProbe::player(app).position = {3, 1};
  MainProbe::turn_logo_towards_player(app);
  // The sign's +y (the image's front) points at (6, 2, 1).
  const osg::Vec3d target = logo.get_relative_point(app.render(), {6, 2, 1});
  EXPECT_NEAR(target.x(), 0, 1e-9);
  EXPECT_NEAR(target.z(), 0, 1e-9);
  EXPECT_GT(target.y(), 0);

  // Standing on the goal itself leaves the heading as it was.
  const double heading = logo.get_h();
  // From the goal cell the direction to the player has no length and so no angle; the old heading
  // is kept.
  MainProbe::player(app).position = {11, 11};
  MainProbe::turn_logo_towards_player(app);
  EXPECT_EQ(logo.get_h(), heading);
}

}  // namespace
}  // namespace quillorn

namespace quillorn {
namespace {

// Batching merges the walls into a few meshes for drawing while the single nodes remain in the
// scene. They can still be listed and removed, and the batches must go with them, or removed walls
// would stay visible.
TEST_F(World, BatchedWallsStayNodesAndLeaveWithTheirBatch) {
  std::vector<Wall> walls;
  for (int i = 0; i < 40; ++i) {
    walls.emplace_back(&app, "brick_wall_1", "brick_wall_1.glb");
    walls.back().set_pos(2.0 * i, 0, 0);
  }
  // Counts on the underlying OSG node by the name given to batches.
  const auto batches = [&] {
    int count = 0;
    for (unsigned i = 0; i < app.render().node()->getNumChildren(); ++i) {
      count += app.render().node()->getChild(i)->getName() == "batch:wall";
    }
    return count;
  };
  app.render().batch_children_named("wall");
  EXPECT_GT(batches(), 1);  // merged by region: 80 units of walls span several
  int listed = 0;
  for (const auto& child : app.render().children()) listed += child.get_name() == "wall";
  EXPECT_EQ(listed, 40);
  EXPECT_TRUE(walls[0].is_batched());
  EXPECT_FALSE(walls[0].is_hidden());
  // A node mask of 0 makes OSG's traversals pass the wall by, so it is not drawn a second time.
  // is_hidden() stays false, which keeps batched and hidden apart.
  EXPECT_EQ(walls[0].node()->getNodeMask(), 0u);  // drawn by the batch only

  app.render().batch_children_named("wall");  // rebuilding replaces the batches
  const int rebuilt = batches();
  EXPECT_GT(rebuilt, 1);
  // The result counts walls, not the batches removed along with them.
  EXPECT_EQ(app.render().remove_children_named("wall"), 40);
  EXPECT_EQ(batches(), 0);
}

}  // namespace
}  // namespace quillorn
