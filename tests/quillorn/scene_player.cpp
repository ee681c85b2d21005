/*
 * Builds the player and its skinned character in a headless application and checks exact joint
 * angles, headings, stride counters and moved vertices, with no maze and no frame loop. Poses are
 * written through the player and read back from the joint nodes below its actor. Where a pose must
 * leave a joint alone, a marker angle is written first and looked for afterwards. The stride state
 * stays in the player between calls, so the walking pose, which resets it, comes before any
 * counting of steps.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/application.h"
#include "quillorn/player.h"

namespace quillorn {
namespace {

const char* const JOINTS[] = {"Head",       "UpperArm_L", "LowerArm_L", "UpperArm_R", "LowerArm_R",
                              "UpperLeg_L", "Foot_L",     "UpperLeg_R", "Foot_R",     "Tail"};
const osg::Vec3d UNTOUCHED(1, 2, 3);

class PlayerTest : public ::testing::Test {
 protected:
  engine::Application app{engine::WindowMode::headless};
  // Declared after app because the player is built from it and has to be destroyed first; members
  // go in reverse order.
  Player player{app};

  engine::NodePath joint(const char* name) const { return player.actor().find(name); }
  // Marks every joint, so that a pose's untouched joints can be told apart.
  void mark_all() {
    for (const char* name : JOINTS) joint(name).set_hpr(UNTOUCHED);
  }
  // Look the result up only by names from JOINTS: the map's [] would add a misspelt one as a zero
  // vector, which looks like a real pose.
  std::map<std::string, osg::Vec3d> pose() const {
    std::map<std::string, osg::Vec3d> result;
    for (const char* name : JOINTS) result[name] = joint(name).get_hpr();
    return result;
  }
};

TEST_F(PlayerTest, BuildsTheNodeTreeAndBindsTheTenJoints) {
  EXPECT_EQ(player.get_name(), "player");
  EXPECT_EQ(player.get_parent(), app.render());
  EXPECT_EQ(player.actor().get_name(), "player");
  EXPECT_EQ(player.actor().get_scale(), osg::Vec3d(0.2, 0.2, 0.2));
  ASSERT_TRUE(player.character());
  for (const char* name : JOINTS) {
    EXPECT_FALSE(joint(name).is_empty()) << name;
    EXPECT_TRUE(player.character()->has_joint(name)) << name;
  }
  EXPECT_EQ(player.direction, Direction::NORTH);
  EXPECT_EQ(player.position, (LPoint2i{1, 1}));
  // The model stands on the floor and is about one cell-half tall once scaled.
  osg::BoundingBox box;
  for (const osg::Vec3& v : player.character()->vertices()) box.expandBy(v * 0.2f);
  EXPECT_NEAR(box.zMin(), 0.0, 0.05);
  EXPECT_GT(box.zMax(), 0.8);
  EXPECT_LT(box.zMax(), 1.2);
}

TEST_F(PlayerTest, StartPositionSetsTheHeadingAbsolutely) {
  struct Case {
    Direction direction;
    double heading;
  };
  // -450 faces the same way as -90, the first case, so a heading left alone as already equivalent
  // would stay at -450 and fail the exact comparison.
  player.set_h(-450);
  for (const Case& c : {Case{Direction::EAST, -90}, Case{Direction::WEST, 90},
                        Case{Direction::SOUTH, 180}, Case{Direction::NORTH, 0}}) {
    player.set_start_position({3, 5}, c.direction);
    EXPECT_EQ(player.get_h(), c.heading);
    EXPECT_EQ(player.direction, c.direction);
  }
  EXPECT_EQ(player.get_pos(), osg::Vec3d(6, 10, 0));
  EXPECT_EQ(player.position, (LPoint2i{3, 5}));
}

// The order of the calls matters: a pose writes only some joints and the others keep what the pose
// before left there, so changing one pose can show up in the next.
TEST_F(PlayerTest, PosesWriteTheirJointsOnly) {
  mark_all();
  player.pose_at_title_back();
  auto title = pose();
  EXPECT_EQ(player.actor().get_h(), 30);
  EXPECT_EQ(title["LowerArm_R"], UNTOUCHED);
  EXPECT_EQ(title["UpperLeg_L"], osg::Vec3d(200, 0, -50));
  EXPECT_EQ(title["UpperLeg_R"], osg::Vec3d(-200, 0, 50));
  EXPECT_EQ(title["Tail"], osg::Vec3d(0, -80, 0));

  // After a walking pose the title pose leaves the lower right arm at zero.
  player.pose_for_walking(false);
  player.pose_at_title_back();
  EXPECT_EQ(joint("LowerArm_R").get_hpr(), osg::Vec3d(0, 0, 0));

  mark_all();
  player.pose_for_walking(true);
  auto walking = pose();
  EXPECT_EQ(player.actor().get_h(), 180);
  for (const char* name : JOINTS) EXPECT_NE(walking[name], UNTOUCHED) << name;
  EXPECT_EQ(walking["UpperArm_R"], osg::Vec3d(0, 70, -10));
  player.pose_for_walking(false);
  EXPECT_EQ(joint("UpperArm_R").get_hpr(), osg::Vec3d(40, 0, 0));

  // A stride pose leaves the lower arms and the feet as the walking pose left them.
  for (const char* name : {"LowerArm_L", "LowerArm_R", "Foot_L", "Foot_R"}) {
    joint(name).set_hpr(UNTOUCHED);
  }
  // The counter is 0 after the walking pose and 0.01 s is too short to advance it, so this is the
  // even half of the stride. The 20 comes back as the head's heading.
  player.update_walking_pose(0.01, false, 20);
  auto even = pose();
  EXPECT_EQ(even["Head"], osg::Vec3d(20, 0, 0));
  EXPECT_EQ(even["UpperArm_R"], osg::Vec3d(40, -30, 0));
  EXPECT_EQ(even["UpperArm_L"], osg::Vec3d(-40, 30, 0));
  EXPECT_EQ(even["UpperLeg_R"], osg::Vec3d(180, 30, 0));
  EXPECT_EQ(even["UpperLeg_L"], osg::Vec3d(180, -30, 0));
  EXPECT_EQ(even["Tail"], osg::Vec3d(20, -60, 0));
  for (const char* name : {"LowerArm_L", "LowerArm_R", "Foot_L", "Foot_R"}) {
    EXPECT_EQ(even[name], UNTOUCHED) << name;
  }
}

TEST_F(PlayerTest, StrideAdvancesAtMostOncePerCall) {
  player.pose_for_walking(false);
  // One long frame: one step of the counter, the excess dropped.
  player.update_walking_pose(0.2, false, 0);
  EXPECT_EQ(player.step_pattern(), 1);
  EXPECT_EQ(player.posing_time(), 0.0);
  EXPECT_EQ(joint("UpperLeg_R").get_hpr(), osg::Vec3d(180, 30, 0));  // chosen before the advance

  std::vector<int> counter;
  std::vector<osg::Vec3d> legs;
  for (int i = 0; i < 8; ++i) {
    player.update_walking_pose(0.03, true, 0);
    counter.push_back(player.step_pattern());
    legs.push_back(joint("UpperLeg_R").get_hpr());
    // Underground only the left arm swings.
    EXPECT_EQ(joint("UpperArm_R").get_hpr(), osg::Vec3d(0, 70, -10));
  }
  // Traced from counter 1 and time 0: 0.03 s is too short to advance, 0.06 s is enough and sets
  // the time back to 0, so the counter moves on every second call and wraps from 3 to 0. The leg
  // follows the value before the advance: the second call leaves the counter at 2 but still poses
  // for 1.
  EXPECT_EQ(counter, (std::vector<int>{1, 2, 2, 3, 3, 0, 0, 1}));
  EXPECT_EQ(legs[0], osg::Vec3d(180, -30, 0));  // odd
  EXPECT_EQ(legs[2], osg::Vec3d(180, 30, 0));   // even again
  EXPECT_EQ(legs[4], legs[0]);

  player.pose_for_walking(false);
  EXPECT_EQ(player.step_pattern(), 0);
  EXPECT_EQ(player.posing_time(), 0.0);
}

TEST_F(PlayerTest, SkinningMovesOnlyTheVerticesOfATurnedJoint) {
  const engine::Character& character = *player.character();
  character.update();
  const auto rest = character.vertices();
  // Turns one joint, skins again and returns the indices of the vertices more than 1e-4 away from
  // rest, a margin for float rounding. It then turns the joint back and updates once more, so that
  // the next call starts from the rest pose too.
  const auto moved_by = [&](const char* name, const osg::Vec3d& hpr) {
    const osg::Vec3d before = joint(name).get_hpr();
    joint(name).set_hpr(hpr);
    character.update();
    std::set<std::size_t> moved;
    const auto now = character.vertices();
    for (std::size_t i = 0; i < now.size(); ++i) {
      if ((now[i] - rest[i]).length() > 1e-4) moved.insert(i);
    }
    joint(name).set_hpr(before);
    character.update();
    return moved;
  };
  // The rest transforms reproduce the bind pose exactly.
  EXPECT_TRUE(moved_by("Tail", joint("Tail").get_hpr()).empty());
  const auto tail = moved_by("Tail", {20, -60, 0});
  const auto head = moved_by("Head", {-20, 0, 0});
  EXPECT_FALSE(tail.empty());
  EXPECT_FALSE(head.empty());
  EXPECT_LT(tail.size() + head.size(), rest.size());
  for (std::size_t i : tail) EXPECT_EQ(head.count(i), 0u);
  // The tail swings out sideways: all its moved points lie behind the body.
  for (std::size_t i : tail) ASSERT_GT(rest[i].y(), 0.5f);
}

TEST(Character, MissingJointIsNamedInAWarning) {
  engine::Application app(engine::WindowMode::headless, PROGRAM_NAME);
  auto character = app.loader().load_character("models/player.glb");
  ASSERT_TRUE(character);
  // Capturing starts after the load, so the exact comparison sees only what control_joint writes.
  // The call still returns a node with the name asked for.
  testing::internal::CaptureStderr();
  const engine::NodePath control = character->control_joint(app.render(), "Whiskers");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quillorn: warning: the character has no joint \"Whiskers\"\n");
  EXPECT_EQ(control.get_name(), "Whiskers");
}

}  // namespace
}  // namespace quillorn
