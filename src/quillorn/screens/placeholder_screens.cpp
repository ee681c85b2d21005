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

std::string settings_text(MapSize size, Location location, Hints hints) {
  const LPoint2i cells = map_size_cells(size);
  return std::to_string(cells.x) + " x " + std::to_string(cells.y) + " / " +
         (location == Location::ABOVE_GROUND ? "地上" : "地下") + " / " +
         (hints == Hints::WITH_HINTS ? "ヒントあり" : "ヒントなし");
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

RankingScreen::RankingScreen(engine::Application& base, Config& config, engine::AudioSound se)
    : PlaceholderScreen(base, "ranking_screen", DARK), _config(config), _se(std::move(se)) {
  _current_map_size = to_int(_config.map_size);
  _label->set_text_scale(0.06);
  _label->set_pos(0, 0, 0.6);
}

void RankingScreen::unstash(bool from_menu, Callback on_enter_pressed) {
  _from_menu = from_menu;
  _current_map_size = from_menu ? 0 : to_int(_config.map_size);
  _show_records();
  accept("arrow_left", [this] { _change_choice(-1); });
  accept("arrow_right", [this] { _change_choice(1); });
  accept("enter", on_enter_pressed);
  accept("mouse1", on_enter_pressed);
  show_screen();
}

void RankingScreen::_change_choice(int shift) {
  _se.play();
  _current_map_size = (_current_map_size + shift + 4) % 4;
  _show_records();
}

void RankingScreen::_show_records() {
  const auto size = static_cast<MapSize>(_current_map_size);
  std::string text = "ランキング  [←] / [→]";
  for (const Location location : {Location::ABOVE_GROUND, Location::UNDERGROUND}) {
    for (const Hints hints : {Hints::WITH_HINTS, Hints::WITHOUT_HINTS}) {
      const std::string key = records_key(size, location, hints);
      const bool played = !_from_menu && key == _config.index_key();
      text += played ? "\n\n▶ " : "\n\n";
      text += settings_text(size, location, hints);
      const auto it = _config.records.find(key);
      if (it == _config.records.end()) continue;
      for (std::size_t rank = 0; rank < it->second.size() && rank < BEST_TIMES_KEPT; ++rank) {
        // Appended piece by piece: GCC 12's optimiser warns falsely about "text" + string.
        text += '\n';
        text += std::to_string(rank + 1);
        text += ".  ";
        text += timespan_to_string(it->second[rank].first, false, 2, 1);
        text += "  ";
        text += it->second[rank].second;
      }
    }
  }
  _label->set_text(text);
}

}  // namespace quillorn
