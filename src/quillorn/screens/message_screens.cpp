/*
 * Builds four message screens hidden and shows each one on demand. The constructors add labels and
 * pictures in drawing order and end by stashing the node. unstash registers the confirm and click
 * handlers, where the screen has a way on, and only then shows the node; because stashing removes
 * those handlers, they are registered again at each showing. Prompt labels are built empty and get
 * their words from show_texts, so that has to run before a prompt can be read.
 */
#include "quillorn/screens/message_screens.h"

#include <string>

#include "engine/platform/application.h"
#include "quillorn/constants.h"
#include "quillorn/floating_logo.h"
#include "quillorn/helper.h"
#include "quillorn/texts.h"

namespace quillorn {

TitleScreen::TitleScreen(engine::Application& base)
    // Only a little dark: the maze behind the title stays in view.
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, osg::Vec4(0, 0, 0, 0.2f)) {
  add_label({"vovudov", osg::Vec4(1, 0.8f, 0, 1), 0.11, LABEL_SHADOW, -0.5, 0.75});
  const PicturePlace& title = TITLE_PICTURE;
  add_image(std::string(title.file), title.scale_x, title.scale_z, title.x, title.z);
  // Under the game's name, on the picture's clear bottom fifth: white, outlined in blue.
  LabelLayout tagline{TAGLINE, WHITE, 0.11, std::nullopt, title.x, title.z - 0.32};
  tagline.middle = true;
  // A translation wider than 1.9 is drawn smaller until it fits, so its length needs no other care
  // here.
  tagline.fit_width = 1.9;
  tagline.outline = osg::Vec4(20 / 255.0f, 60 / 255.0f, 120 / 255.0f, 1);
  tagline.outline_width = 0.09;
  add_label(tagline);
  add_prompt(Prompt::PRESS_CONFIRM, {"", WHITE, 0.08, LABEL_SHADOW, 0, -0.68});
  add_label({std::string(COPYRIGHT), osg::Vec4(0.3f, 1, 0.3f, 1), 0.075, osg::Vec4(0, 0, 0, 1), 1.0,
             0.01, engine::TextAlign::right});
  engine::NodePath::stash();
}

void TitleScreen::unstash(Callback on_enter_press) {
  accept_confirm_and_click(on_enter_press);
  engine::NodePath::unstash();
}

CreatingMapScreen::CreatingMapScreen(engine::Application& base)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK) {
  add_label({CREATING_MAP, osg::Vec4(1, 0.7f, 0.5f, 1), 0.1, LABEL_SHADOW, 0, 0});
  engine::NodePath::stash();
}

void CreatingMapScreen::unstash() { engine::NodePath::unstash(); }

FinishedScreen::FinishedScreen(engine::Application& base)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK) {
  // Added before the sign and the words, because later elements are drawn over earlier ones.
  add_image("images/party.png", 1.3, 0.9, 0, 0);
  constexpr double SIGN_Z = 0.1;
  add_image("images/goal.png", GoalSignLayout::HALF_WIDTH, GoalSignLayout::HALF_HEIGHT, 0, SIGN_Z);
  // The word's shadow is a copy of it drawn first, a little right and down: it scales with the
  // window as the board's picture does.
  const double shadow = GoalSignLayout::SHADOW * GoalSignLayout::WORDS_SIZE;
  LabelLayout words{
      GOAL_SIGN,    osg::Vec4(90 / 255.0f, 0, 0, 200 / 255.0f), GoalSignLayout::WORDS_SIZE,
      std::nullopt, GoalSignLayout::WORDS_X + shadow,           SIGN_Z - shadow};
  words.fit_width = GoalSignLayout::WORDS_WIDTH;
  words.middle = true;
  add_label(words);
  // The layout is reused for the second, white copy. Each add_label call records the message for
  // its own label, so shadow and word change language together.
  words.color = WHITE;
  words.x = GoalSignLayout::WORDS_X;
  words.z = SIGN_Z;
  add_label(words);
  // Kept as a pointer because the sentence needs a time that is known only in unstash. The screen
  // owns the label, so the pointer holds as long as the screen does.
  _label = &add_label(
      {"", osg::Vec4(0, 1, 1, 1), 0.11, LABEL_SHADOW, 0, -0.4, engine::TextAlign::center, 1.9});
  add_prompt(Prompt::PRESS_CONFIRM, {"", WHITE, 0.08, std::nullopt, 0, -0.7});
  engine::NodePath::stash();
}

void FinishedScreen::unstash(double time_taken, Callback on_enter_pressed) {
  // The formatted time is stored, not just shown, so that _show_own_texts can build the sentence
  // again in another language while the screen is up or hidden.
  _time = timespan_to_string(time_taken, false, 2, 1);
  _label->set_text(tr(TIME_TAKEN, {{"time", _time}}));
  accept_confirm_and_click(on_enter_pressed);
  engine::NodePath::unstash();
}

GiveUpScreen::GiveUpScreen(engine::Application& base)
    : ScreenNodePath(base, base.aspect2d(), WHOLE_WINDOW, SCREEN_DARK) {
  add_label({GAVE_UP, osg::Vec4(0.7f, 0.7f, 1, 1), 0.15, LABEL_SHADOW, 0, 0});
  add_prompt(Prompt::PRESS_CONFIRM, {"", WHITE, 0.08, LABEL_SHADOW, 0, -0.7});
  engine::NodePath::stash();
}

void FinishedScreen::_show_own_texts(const Prompts&) {
  // With no time yet the label stays empty, rather than showing a sentence with a gap in it.
  if (!_time.empty()) _label->set_text(tr(TIME_TAKEN, {{"time", _time}}));
}

void GiveUpScreen::unstash(Callback on_enter_pressed) {
  accept_confirm_and_click(on_enter_pressed);
  engine::NodePath::unstash();
}

}  // namespace quillorn
