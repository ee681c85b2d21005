#include "quillorn/screens/placeholder_screens.h"

#include "engine/card_maker.h"
#include "quillorn/constants.h"
#include "quillorn/helper.h"

namespace quillorn {

namespace {

const osg::Vec4 DARK(0, 0, 0, 0.7f);
const osg::Vec4 WHITE(1, 1, 1, 1);
constexpr const char* PRESS_ENTER = "[Enter] キーを押してください";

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
  // A null owner means the application object. The resolved owner is what gets recorded, as stash
  // needs the same pair to remove the handler.
  if (!owner) owner = &_base;
  _base.messenger().accept(owner, event, std::move(handler));
  _accepted.emplace_back(owner, event);
}

void PlaceholderScreen::stash() {
  for (const auto& [owner, event] : _accepted) _base.messenger().ignore(owner, event);
  // Without this the next stash would try to remove these handlers again.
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
    // The handlers do nothing; passing `this` as owner keeps them apart from handlers registered
    // for the same events under the application.
    accept(
        event, [] {}, this);
  }
  accept("mouse1", on_clicked);
  accept("enter", on_clicked);
  show_screen();
}

}  // namespace quillorn
