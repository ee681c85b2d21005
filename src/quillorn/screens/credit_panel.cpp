/*
 * Draws a dark translucent card with two lines on it, the title of a piece of music and a link to
 * its site. The constructor picks a corner, then builds the card and the lines, which stay empty
 * until set_info stores a scene. show_texts writes both lines from that stored scene, so it can
 * run again without being told the music.
 */
#include "quillorn/screens/credit_panel.h"

#include <string>

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"
#include "quillorn/texts.h"

namespace quillorn {

CreditPanel::CreditPanel(engine::Application& base)
    : engine::NodePath("credit_panel"), _base(base) {
  set_bottom_left();
  _set_card_frame();
  _place_labels_and_button();
}

void CreditPanel::set_info(SoundScene scene) {
  _scene = scene;
  show_texts();
  // The command holds its own copy of the address and is set with each scene, so a click opens the
  // site the line names.
  _web_site_url_button->set_command(
      [this, url = std::string(web_site_url(scene))] { _base.open_url(url); });
}

void CreditPanel::show_texts() {
  if (!_scene) return;
  const SoundScene scene = *_scene;
  _title_label->set_text(tr(MUSIC_TITLE_LINE, {{"title", title(scene)}}));
  _web_site_url_button->set_text(
      tr(MUSIC_SITE_LINE, {{"site", web_site_name(scene)}, {"url", web_site_url(scene)}}));
}

// The panel's origin is its bottom-left corner, so its extent comes off too: x is -0.02 - 1.1 =
// -1.12 and z is -0.02 - 0.21 = -0.23.
void CreditPanel::set_top_right() {
  reparent_to(_base.a2d_top_right());
  set_pos(-0.02 - WIDTH, 0, -0.02 - HEIGHT);
}

void CreditPanel::set_bottom_left() {
  reparent_to(_base.a2d_bottom_left());
  set_pos(0.02, 0, 0.02);
}

void CreditPanel::_set_card_frame() {
  engine::make_flat_card(*this, "card", 0, WIDTH, 0, HEIGHT, osg::Vec4(0, 0, 0, 0.6f));
}

void CreditPanel::_place_labels_and_button() {
  _title_label = std::make_unique<engine::TextLabel>(*this, "title_label", _base.default_font());
  _title_label->set_pos(0.05, 0, 0.12);
  _title_label->set_text_scale(0.06);
  _title_label->set_text_color(osg::Vec4(1, 1, 1, 1));

  // In its own units, ten times the panel's: the clickable frame spans 10 by 0.5 whatever
  // the text's length, and the text's baseline lies 0.1 above the frame's bottom.
  _web_site_url_button = std::make_unique<engine::LinkButton>(
      _base.services(), *this, "web_site_url_button", _base.default_font(),
      osg::Vec4(0, 10, 0, 0.5), 0, 0.1, 0.5, osg::Vec4(0.7f, 0.8f, 1.0f, 1.0f));
  _web_site_url_button->set_pos(0.05, 0, 0.03);
  // Scaled by 0.1, the frame is 1 by 0.05 and runs from x 0.05 to 1.05 on a card 1.1 wide.
  _web_site_url_button->set_scale(0.1);
  _web_site_url_button->set_within_handler([this] { _on_button_mouse_enter(); });
  _web_site_url_button->set_without_handler([this] { _on_button_mouse_leave(); });
}

void CreditPanel::_on_button_mouse_enter() {
  if (!_base.has_window()) return;
  engine::WindowProperties properties;
  properties.cursor_filename = "images/mouse_cursor.ico";
  _base.request_properties(properties);
}

void CreditPanel::_on_button_mouse_leave() {
  if (!_base.has_window()) return;
  engine::WindowProperties properties;
  properties.cursor_filename = "";
  _base.request_properties(properties);
}

}  // namespace quillorn
