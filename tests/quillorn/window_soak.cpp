// A long evening in one process: fifty games of every size, above ground and underground,
// with and without hints, finished and given up, each started from the menu with real keys.
// Back on the title after each game, what the game holds must not grow from game to game:
// the scene graph's nodes, its textures, the tasks, and resident memory beyond the noise of
// the allocator. The figures are printed for the record.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <osg/NodeVisitor>
#include <osg/Texture>
#include <set>
#include <sstream>

#include "support/main_probe.h"
#include "support/maze_walk.h"
#include "support/resident_memory.h"
#include "support/scene_steps.h"
#include "support/sdl_keys.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::push_key;
using testing_support::push_text;
using testing_support::resident_kb;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

// Every node below a root, stashed ones included, and the distinct textures their states use.
class SceneCount : public osg::NodeVisitor {
 public:
  SceneCount() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setNodeMaskOverride(~0u); }
  void apply(osg::Node& node) override {
    ++nodes;
    add_textures(node.getStateSet());
    traverse(node);
  }
  void apply(osg::Drawable& drawable) override {
    ++nodes;
    add_textures(drawable.getStateSet());
  }
  std::size_t nodes = 0;
  std::set<const osg::Texture*> textures;

 private:
  void add_textures(const osg::StateSet* state) {
    if (!state) return;
    for (const auto& unit : state->getTextureAttributeList()) {
      for (const auto& [type, attribute] : unit) {
        if (const auto* texture = dynamic_cast<const osg::Texture*>(attribute.first.get())) {
          textures.insert(texture);
        }
      }
    }
  }
};

struct Holdings {
  std::size_t nodes, textures, tasks;
  long resident_kb;
};

class WindowSoak : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app;

  void press(SDL_Keycode key) {
    push_key(key);
    app.step_frame();
  }
  void until(GameScene want) { testing_support::frames_until(app, want); }

  Holdings holdings() {
    SceneCount count;
    app.scene_root().accept(count);
    return {count.nodes, count.textures.size(), app.task_mgr().task_names().size(), resident_kb()};
  }

  // One game with the settings the menu's keys give: the size one further round each game,
  // the location every fourth game, the hints every eighth.
  void play(int game) {
    press(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
    press(SDLK_RIGHT);  // the focus stays on the size row between games
    if (game % 4 == 0) {
      press(SDLK_DOWN);
      press(SDLK_RIGHT);
      if (game % 8 == 0) {
        press(SDLK_DOWN);
        press(SDLK_RIGHT);
        press(SDLK_UP);
      }
      press(SDLK_UP);
    }
    press(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
    const int size = to_int(MainProbe::config(app).map_size);
    // The two small sizes to the goal, the large ones part of the way and given up.
    const bool to_goal = size < 2;
    ASSERT_NO_FATAL_FAILURE(testing_support::walk_to_goal(app, to_goal ? SIZE_MAX : 8));
    if (to_goal) {
      ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
    } else {
      press(SDLK_g);
      ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
    }
    press(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
    press(SDLK_RETURN);
    for (int frames = 0; frames < 5 && MainProbe::current_scene(app) != GameScene::RANKING;
         ++frames) {
      if (MainProbe::current_scene(app) == GameScene::INPUT_NAME) {
        push_text("Soak");
        press(SDLK_RETURN);
      }
      app.step_frame();
    }
    ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
    press(SDLK_RETURN);
    ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
    for (int i = 0; i < 3; ++i) app.step_frame();
  }
};

TEST_F(WindowSoak, FiftyGamesInOneProcessGrowNothing) {
  app.step_frame();
  // A tenth of a second of play each frame, so the evening passes quickly.
  app.clock().set_fixed_dt(0.1);
  MainProbe::set_random_seed(app, 2026);
  for (int i = 0; i < 3; ++i) app.step_frame();
  const Holdings at_start = holdings();
  std::vector<Holdings> after;
  std::ostringstream table;
  table << "game  nodes  textures  tasks  resident MB\n";
  for (int game = 1; game <= 50; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    ASSERT_NO_FATAL_FAILURE(play(game));
    after.push_back(holdings());
    const Holdings& h = after.back();
    table << game << "  " << h.nodes << "  " << h.textures << "  " << h.tasks << "  "
          << h.resident_kb / 1024.0 << "\n";
  }
  std::cout << "start: " << at_start.nodes << " nodes, " << at_start.textures << " textures, "
            << at_start.tasks << " tasks, " << at_start.resident_kb / 1024.0 << " MB\n"
            << table.str()
            // Read by `make bench`: where resident memory settles, every size played.
            << "plateau: " << after.back().resident_kb / 1024.0 << " MB\n";

  // Each title shows a new maze, whose walls make a few nodes more or less; a node left
  // behind by every game would add forty between the first ten games and the last ten.
  const auto mean_nodes = [&](std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t game = from; game < to; ++game) sum += static_cast<double>(after[game].nodes);
    return sum / static_cast<double>(to - from);
  };
  EXPECT_LT(mean_nodes(40, 50) - mean_nodes(0, 10), 4.0) << "scene-graph nodes grew";
  for (std::size_t game = 0; game < after.size(); ++game) {
    EXPECT_EQ(after[game].textures, after[0].textures) << "game " << game + 1;
    EXPECT_EQ(after[game].tasks, at_start.tasks) << "game " << game + 1;
  }
  // Resident memory settles once every size has been played; the allocator may keep some
  // pages, but 40 more games must not add what a steady leak would. The address sanitizer
  // holds freed memory back on purpose, so there the figure says nothing.
#ifndef __SANITIZE_ADDRESS__
  EXPECT_LT(after.back().resident_kb - after[9].resident_kb, 16 * 1024)
      << "resident memory grew from game 10 to game 50";
#endif
}

}  // namespace
}  // namespace quillorn
