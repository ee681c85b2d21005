#pragma once

// The screens that show a message and wait for Enter or a click: the title, the notice while
// a maze is made, the goal reached and the give-up.

#include "engine/scene/node_path.h"
#include "engine/ui/text_label.h"
#include "quillorn/screens/screen_node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

class TitleScreen : public ScreenNodePath {
 public:
  explicit TitleScreen(engine::Application& base);
  // Enter or a left click call `on_enter_press`.
  void unstash(Callback on_enter_press);
};

class CreatingMapScreen : public ScreenNodePath {
 public:
  explicit CreatingMapScreen(engine::Application& base);
  void unstash();
};

class FinishedScreen : public ScreenNodePath {
 public:
  explicit FinishedScreen(engine::Application& base);
  // Shows the time taken in the game's form; Enter or a left click call `on_enter_pressed`.
  void unstash(double time_taken, Callback on_enter_pressed);
  // The time sentence; it keeps the last one while hidden.
  const engine::TextLabel& label() const { return *_label; }

 private:
  void _show_own_texts(const Prompts& prompts) override;
  engine::TextLabel* _label;
  std::string _time;  // as the sentence shows it; empty before the first game
};

class GiveUpScreen : public ScreenNodePath {
 public:
  explicit GiveUpScreen(engine::Application& base);
  // Enter or a left click call `on_enter_pressed`.
  void unstash(Callback on_enter_pressed);
};

}  // namespace quillorn
