#include "quillorn/floating_logo.h"

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"
#include "quillorn/texts.h"

namespace quillorn {

FloatingLogo::FloatingLogo(engine::Application& base) : engine::NodePath("floating_logo") {
  reparent_to(base.render());
  const engine::NodePath image = engine::make_unit_card(*this, "image");
  image.set_texture(base.loader().load_texture("images/goal.png").get());
  image.set_scale(GoalSignLayout::HALF_WIDTH, 1.0, GoalSignLayout::HALF_HEIGHT);
  image.set_color(1.0, 1.0, 1.0, 1.0);
  // The card's front faces -y; turned about, it faces along the sign's own +y.
  image.set_h(180);
  image.set_transparency();
  // Turned as the card is, a little in front of it so that the two never fight for depth.
  const engine::NodePath caption = attach_new_node("caption");
  caption.set_h(180);
  _words = std::make_unique<engine::TextLabel>(caption, "words", base.default_font());
  _words->set_pos(GoalSignLayout::WORDS_X, -0.01, 0);
  _words->set_text_scale(GoalSignLayout::WORDS_SIZE);
  _words->set_fit_width(GoalSignLayout::WORDS_WIDTH);
  _words->set_align(engine::TextAlign::center, true);
  _words->set_text_color(osg::Vec4(1, 1, 1, 1));
  _words->set_shadow(osg::Vec4(90 / 255.0f, 0, 0, 200 / 255.0f), GoalSignLayout::SHADOW);
  show_texts();
}

void FloatingLogo::show_texts() const { _words->set_text(tr(GOAL_SIGN)); }

}  // namespace quillorn
