/*
 * Builds a hidden opaque cover once; enter gives confirm, click and the pause action the same
 * resume handler, then shows it.
 */
#include "quillorn/screens/pause_screen.h"

#include <utility>

#include "engine/platform/application.h"
#include "quillorn/actions.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

const osg::Vec4 COVER(0.02f, 0.02f, 0.06f, 1);

}  // namespace

PauseScreen::PauseScreen(engine::Application& base, Callback on_resume)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, COVER), _on_resume(std::move(on_resume)) {
  add_label({PAUSED, osg::Vec4(1, 0.8f, 0, 1), 0.15, LABEL_SHADOW, 0, 0.1});
  add_prompt(Prompt::PRESS_CONFIRM, {"", WHITE, 0.08, LABEL_SHADOW, 0, -0.3});
  engine::NodePath::stash();
}

void PauseScreen::enter() {
  const Callback resume = [this] {
    // Stashing removes the application's handlers for these events, so after the callback it would
    // also remove any the callback had just registered.
    engine::NodePath::stash();
    _on_resume();
  };
  accept_confirm_and_click(resume);
  accept(action::PAUSE, resume);
  engine::NodePath::unstash();
}

}  // namespace quillorn
