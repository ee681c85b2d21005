#include "quillorn/screens/input_name_screen.h"

#include "engine/ui/utf8.h"

namespace quillorn {

namespace {

const osg::Vec4 NOTICE(0, 1, 1, 1);
const osg::Vec4 REFUSED(1, 0.3f, 0, 1);
constexpr const char* LENGTH_NOTICE = "※ 15 文字以内で入力してください";
constexpr double ENTRY_WIDTH = 14;
constexpr double ENTRY_SCALE = 0.1;

}  // namespace

InputNameScreen::InputNameScreen(engine::Application& base)
    : ScreenNodePath(base, base.aspect2d(), osg::Vec4(-3, 3, -1, 1), SCREEN_DARK) {
  _place_image();
  _place_labels();
  _place_entry_box();
  engine::NodePath::stash();
}

void InputNameScreen::_place_image() { add_image("images/party.png", 1.3, 0.9, 0, 0); }

void InputNameScreen::_place_labels() {
  add_label(
      {"３位以内にランクインしました!!", osg::Vec4(1, 0.8f, 0, 1), 0.15, LABEL_SHADOW, 0, 0.05});
  add_label({"名前を入力して [Enter] キーを押してください", osg::Vec4(0.9f, 0.9f, 0.9f, 1), 0.07,
             LABEL_SHADOW, 0, -0.15});
  _info_label = &add_label({LENGTH_NOTICE, NOTICE, 0.08, LABEL_SHADOW, 0, -0.6});
  add_label({"※ 日本語は入力できません", NOTICE, 0.08, LABEL_SHADOW, 0, -0.75});
}

void InputNameScreen::_place_entry_box() {
  _entry_box = &add<engine::TextEntry>(_base, *this, "entry", _base.default_font(), ENTRY_WIDTH,
                                       osg::Vec4(0.9f, 0.9f, 0.9f, 1));
  _entry_box->set_scale(ENTRY_SCALE);
  // Centred: the frame is the text's width plus 0.1 on either side.
  _entry_box->set_pos(-(ENTRY_WIDTH + 0.2) * ENTRY_SCALE / 2, 0, -0.4);
  _entry_box->set_focus(true);
}

void InputNameScreen::unstash(std::function<void(const std::string&)> on_enter_pressed) {
  _callback = std::move(on_enter_pressed);
  _info_label->set_text(LENGTH_NOTICE);
  _info_label->set_text_color(NOTICE);
  _entry_box->enter_text("");
  _entry_box->set_focus(true);
  _entry_box->set_command([this](const std::string& name) { _on_entered(name); });
  engine::NodePath::unstash();
}

void InputNameScreen::_on_entered(const std::string& name) {
  const std::size_t length = engine::count_code_points(name);
  if (length == 0 || length > MAX_NAME_LENGTH) {
    _info_label->set_text(length == 0 ? "※ 何か入力してください" : LENGTH_NOTICE);
    _info_label->set_text_color(REFUSED);
    _entry_box->set_focus(true);
    return;
  }
  _callback(name);
}

}  // namespace quillorn
