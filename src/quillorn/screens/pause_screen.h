#pragma once

// The pause: an opaque cover over the maze, so that a paused game shows nothing to plan with,
// and the way back to it. It is its own scene, laid over the game it paused.

#include "quillorn/scenes/scene.h"
#include "quillorn/screens/screen_node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

class PauseScreen : public ScreenNodePath, public Scene {
 public:
  // Confirm, the pause action again or a left click call `on_resume`.
  PauseScreen(engine::Application& base, Callback on_resume);

  void enter() override;
  std::optional<GameScene> laid_over() const override { return GameScene::PLAYING; }

 private:
  Callback _on_resume;
};

}  // namespace quillorn
