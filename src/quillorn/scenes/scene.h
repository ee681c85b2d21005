#pragma once

// One scene of the game's flow, as the frame task drives it: entered once when it becomes
// current, updated on every later frame while it stays current, and resumed when a scene laid
// over it (the pause) hands the game back. A scene never enters another itself: its callbacks
// ask for the next one, which the frame task enters on its next run.

#include <functional>
#include <optional>
#include <utility>

#include "quillorn/game_scene.h"

namespace quillorn {

class Scene {
 public:
  Scene() = default;
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene's entry operation.
  virtual void enter() = 0;
  // Every frame after the entry while the scene stays current.
  virtual void update() {}
  // Current again after a scene laid over it, which left all it showed standing; by default
  // the scene is entered anew.
  virtual void resume() { enter(); }
  // The scene this one lies over and hands back to, if it is such a scene.
  virtual std::optional<GameScene> laid_over() const { return std::nullopt; }
};

// A scene whose operations are the game object's own (its `_display_...` entry operations).
class EntryScene : public Scene {
 public:
  struct Operations {
    std::function<void()> enter;
    std::function<void()> update = {};  // none: nothing to do
    std::function<void()> resume = {};  // none: entered anew
  };
  explicit EntryScene(Operations operations) : _operations(std::move(operations)) {}

  void enter() override { _operations.enter(); }
  void update() override {
    if (_operations.update) _operations.update();
  }
  void resume() override {
    if (_operations.resume) {
      _operations.resume();
    } else {
      enter();
    }
  }

 private:
  Operations _operations;
};

}  // namespace quillorn
