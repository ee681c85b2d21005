#pragma once

#include "engine/platform/application.h"
#include "quillorn/actions.h"

namespace testing_support {

// A bare application drawing text in the game's own font: what fits into a text entry, and
// how screens look, depend on it. It speaks as the game does, and its keys and controls stand
// for the game's actions as they do by default.
struct GameFontApp : engine::Application {
  explicit GameFontApp(engine::WindowMode mode) : engine::Application(mode, "quillorn") {
    set_default_font(loader().load_font("fonts/VL-PGothic-Regular.ttf"));
    set_action_bindings(quillorn::bindings_with({}));
  }
};

}  // namespace testing_support
