#pragma once

#include <memory>

#include "engine/scene/node_path.h"
#include "engine/ui/text_label.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The goal sign's measures, on the maze and on the goal screen alike: a board 1.6 by 0.6 with
// a flag at its left and its words to the right of the flag, white with a dark red shadow.
// The board's picture is 1024 by 384 pixels at its source; the words stood between x 300 and
// 984 of it, 210 pixels high.
struct GoalSignLayout {
  static constexpr double HALF_WIDTH = 0.8;
  static constexpr double HALF_HEIGHT = 0.3;
  static constexpr double WORDS_X = (642.0 / 1024 * 2 - 1) * HALF_WIDTH;
  static constexpr double WORDS_WIDTH = 684.0 / 1024 * 2 * HALF_WIDTH;
  static constexpr double WORDS_SIZE = 210.0 / 384 * 2 * HALF_HEIGHT;
  static constexpr double SHADOW = 8.0 / 210;
};

// The goal sign: a board floating over the goal cell, turned toward the player, with its
// word in the language in use.
class FloatingLogo : public engine::NodePath {
 public:
  explicit FloatingLogo(engine::Application& base);

  engine::NodePath image() const { return find("image"); }
  const engine::TextLabel& words() const { return *_words; }
  // The word anew, in the language in use.
  void show_texts() const;

 private:
  std::unique_ptr<engine::TextLabel> _words;
};

}  // namespace quillorn
