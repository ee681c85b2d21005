#pragma once

#include "engine/platform/application.h"

namespace testing_support {

// A bare application drawing text in the game's own font: what fits into a text entry, and
// how screens look, depend on it. It speaks as the game does.
struct GameFontApp : engine::Application {
  explicit GameFontApp(engine::WindowMode mode) : engine::Application(mode, "quillorn") {
    set_default_font(loader().load_font("fonts/VL-PGothic-Regular.ttf"));
  }
};

}  // namespace testing_support
