#include "quillorn/screens/placeholder_screens.h"

#include "engine/card_maker.h"
#include "quillorn/constants.h"
#include "quillorn/helper.h"

namespace quillorn {

namespace {

const osg::Vec4 DARK(0, 0, 0, 0.7f);
const osg::Vec4 WHITE(1, 1, 1, 1);
constexpr const char* PRESS_ENTER = "[Enter] キーを押してください";

// Characters, not bytes: each UTF-8 lead byte starts one.
std::size_t code_points(const std::string& text) {
  std::size_t count = 0;
  for (const char ch : text) count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return count;
}

}  // namespace

PlaceholderScreen::PlaceholderScreen(engine::Application& base, const std::string& name,
                                     const osg::Vec4& bg_color)
    : engine::NodePath(base.aspect2d().attach_new_node(name)), _base(base) {
  engine::make_flat_card(*this, "card", -3, 3, -1, 1, bg_color);
  _label = std::make_unique<engine::TextLabel>(*this, "label", base.default_font());
  _label->set_align(engine::TextAlign::center);
  _label->set_text_scale(0.09);
  _label->set_text_color(WHITE);
  _label->set_shadow(osg::Vec4(0, 0, 0, 0.8f));
  _label->set_pos(0, 0, 0.2);
  engine::NodePath::stash();
}

void PlaceholderScreen::accept(const std::string& event, Callback handler, const void* owner) {
  if (!owner) owner = &_base;
  _base.messenger().accept(owner, event, std::move(handler));
  _accepted.emplace_back(owner, event);
}

void PlaceholderScreen::stash() {
  for (const auto& [owner, event] : _accepted) _base.messenger().ignore(owner, event);
  _accepted.clear();
  engine::NodePath::stash();
}

VersionScreen::VersionScreen(engine::Application& base)
    : PlaceholderScreen(base, "version_screen", DARK) {
  _label->set_text(std::string(PRODUCT_NAME) + "\nVersion " + std::string(VERSION) + "\n" +
                   std::string(COPYRIGHT));
}

void VersionScreen::unstash(Callback on_clicked) {
  // The licence text's scroll keys belong to its scrolling frame, not to the application.
  for (const char* event : {"wheel_up", "wheel_down", "arrow_up", "arrow_down", "arrow_up-repeat",
                            "arrow_down-repeat"}) {
    accept(
        event, [] {}, this);
  }
  accept("mouse1", on_clicked);
  accept("enter", on_clicked);
  show_screen();
}

InputNameScreen::InputNameScreen(engine::Application& base)
    : PlaceholderScreen(base, "input_name_screen", DARK) {
  _label->set_text_color(osg::Vec4(1, 0.8f, 0, 1));
}

void InputNameScreen::unstash(std::function<void(const std::string&)> on_enter_pressed) {
  _callback = std::move(on_enter_pressed);
  _name.clear();
  _info = "※ 15 文字以内で入力してください";
  // The text entry owns the keyboard focus: its keys are not the application's handlers.
  _base.set_text_listener([this](const std::string& typed) {
    _name += typed;
    _show();
  });
  accept(
      "backspace",
      [this] {
        while (!_name.empty()) {
          const bool lead = (static_cast<unsigned char>(_name.back()) & 0xC0) != 0x80;
          _name.pop_back();
          if (lead) break;
        }
        _show();
      },
      this);
  accept(
      "enter", [this] { _on_entered(_name); }, this);
  _show();
  show_screen();
}

void InputNameScreen::stash() {
  _base.set_text_listener(nullptr);
  PlaceholderScreen::stash();
}

void InputNameScreen::_show() {
  _label->set_text(
      "３位以内にランクインしました!!\n名前を入力して [Enter] キーを押してください\n\n" + _name +
      "_\n\n" + _info);
}

void InputNameScreen::_on_entered(const std::string& name) {
  const std::size_t length = code_points(name);
  if (length == 0) {
    _info = "※ 何か入力してください";
  } else if (length > 15) {
    _info = "※ 15 文字以内で入力してください";
  } else {
    _callback(name);
    return;
  }
  _show();
}

}  // namespace quillorn
