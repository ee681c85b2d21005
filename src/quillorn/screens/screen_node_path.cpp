/*
 * Gives a full-window screen its node, background card, elements and event handlers. Elements are
 * owned in the order they were built; labels whose words can change are also listed in _messages
 * or _prompts, which show_texts walks through. accept notes the name of each event, and the node's
 * stash hook removes the handlers by those names, so a screen has to register them anew each time
 * it is shown.
 */
#include "quillorn/screens/screen_node_path.h"

#include <algorithm>

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"
#include "quillorn/actions.h"

namespace quillorn {

ScreenNodePath::ScreenNodePath(engine::Application& base, const engine::NodePath& parent,
                               const std::optional<osg::Vec4>& frame_size,
                               const osg::Vec4& bg_color)
    : engine::NodePath(parent.attach_new_node("screen_node_path")),
      _base(base),
      _handlers(base.messenger(), base.task_mgr(), &base) {
  if (frame_size) {
    const osg::Vec4& frame = *frame_size;
    engine::make_flat_card(*this, "card", frame[0], frame[1], frame[2], frame[3], bg_color);
  } else {
    base.fill_window(engine::make_flat_card(*this, "card", -1, 1, -1, 1, bg_color));
  }
  // The hook sits on the node, so it runs whichever handle does the stashing. The names stay in
  // _events afterwards; ignoring them again at a later stash covers handlers registered in
  // between.
  node()->on_stash = [this] {
    for (const std::string& event : _events) _handlers.ignore(event);
    _on_stashed();
  };
}

// The hook holds `this`, and the node may live on through another handle; stashing it then must
// not call into a destroyed screen.
ScreenNodePath::~ScreenNodePath() { node()->on_stash = nullptr; }

std::vector<const engine::TextLabel*> ScreenNodePath::labels() const {
  std::vector<const engine::TextLabel*> found;
  for (const auto& element : _elements) {
    // Pictures and buttons share the list with the labels and are passed over here.
    if (const auto* label = dynamic_cast<const engine::TextLabel*>(element.get())) {
      found.push_back(label);
    }
  }
  return found;
}

engine::TextLabel& ScreenNodePath::add_prompt(Prompt prompt, const LabelLayout& layout) {
  engine::TextLabel& label = add_label(layout);
  // The label is owned through a unique_ptr, so its address stays the same however the element
  // list grows.
  _prompts.emplace_back(&label, prompt);
  return label;
}

void ScreenNodePath::show_texts(const Prompts& prompts) {
  for (const auto& [label, write] : _messages) label->set_text(write());
  for (const auto& [label, prompt] : _prompts) label->set_text(prompts.text(prompt));
  _show_own_texts(prompts);
}

engine::TextLabel& ScreenNodePath::add_label(const LabelLayout& layout) {
  return add_label_on(*this, layout);
}

engine::TextLabel& ScreenNodePath::add_label_on(const engine::NodePath& parent,
                                                const LabelLayout& layout) {
  auto& label = add<engine::TextLabel>(parent, "label", _base.default_font());
  label.set_text_color(layout.color);
  label.set_text_scale(layout.scale);
  label.set_fit_width(layout.fit_width);
  // A text with a writer is written now and noted for later rewriting. A plain text is set once,
  // and show_texts leaves it alone unless the label is also a prompt or the screen's own.
  if (layout.text.write) {
    label.set_text(layout.text.write());
    _messages.emplace_back(&label, layout.text.write);
  } else {
    label.set_text(layout.text.text);
  }
  if (layout.shadow) label.set_shadow(*layout.shadow);
  if (layout.outline) label.set_outline(*layout.outline, layout.outline_width);
  label.set_align(layout.align, layout.middle);
  label.set_pos(layout.x, 0, layout.z);
  return label;
}

engine::Image& ScreenNodePath::add_image(const std::string& file, double scale_x, double scale_z,
                                         double x, double z) {
  return add<engine::Image>(*this, "image", _base.loader().load_texture(file).get(), scale_x,
                            scale_z, x, z);
}

void ScreenNodePath::accept(const std::string& event, Callback handler) {
  // Listed once however often the screen is shown, or the list would grow with each unstash.
  if (std::find(_events.begin(), _events.end(), event) == _events.end()) _events.push_back(event);
  _handlers.accept(event, std::move(handler));
}

void ScreenNodePath::accept_confirm_and_click(const Callback& on_enter) {
  accept(action::CONFIRM, on_enter);
  accept("mouse1", on_enter);
}

}  // namespace quillorn
