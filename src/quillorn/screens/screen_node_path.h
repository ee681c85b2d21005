#pragma once

// What every full-window screen shares: a node on a 2D layer with a translucent card over
// the whole window, the labels and pictures built on it in order, and the event handlers it
// registers for the application while it is shown.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/handler_scope.h"
#include "engine/scene/node_path.h"
#include "engine/text/catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "quillorn/prompts.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

using Callback = std::function<void()>;

// The screens' shared looks: their white text, the darkening behind every screen but the
// title, and the drop shadow of their labels.
inline const osg::Vec4 WHITE(1, 1, 1, 1);
inline const osg::Vec4 SCREEN_DARK(0, 0, 0, 0.7f);
inline const osg::Vec4 LABEL_SHADOW(0, 0, 0, 0.8f);

// A screen's card that covers the whole window at every shape.
inline constexpr std::nullopt_t WHOLE_WINDOW = std::nullopt;

// The x of choice `index` of `count` in a row about the screen's centre, `spacing` apart: a
// row of maze sizes grows with the table of sizes.
constexpr double row_x(std::size_t index, std::size_t count, double spacing) {
  return (static_cast<double>(index) - static_cast<double>(count - 1) / 2.0) * spacing;
}

// What a label of a screen's layout reads: a message (or what `write` makes of messages), in
// the language in use whenever the texts are shown anew, or a text as given (a name, a
// number, one the screen writes itself).
struct LabelText {
  LabelText(std::string text) : text(std::move(text)) {}
  LabelText(const char* text) : text(text) {}
  LabelText(const engine::Message& message) : write([message] { return engine::tr(message); }) {}
  explicit LabelText(std::function<std::string()> write) : write(std::move(write)) {}
  std::string text;
  std::function<std::string()> write;
};

// One text label of a screen's layout.
struct LabelLayout {
  LabelText text;
  osg::Vec4 color;
  double scale;
  std::optional<osg::Vec4> shadow;  // none: no drop shadow
  double x;
  double z;
  engine::TextAlign align = engine::TextAlign::center;
  // Wider than this (0: no limit), the text is drawn smaller until it fits.
  double fit_width = 0;
  // The origin at the middle of the text's height rather than on its baseline.
  bool middle = false;
  // An outline round the letters instead of the drop shadow, as a share of the text scale.
  std::optional<osg::Vec4> outline = std::nullopt;
  double outline_width = 0.05;
};

// Stashing a screen, through any handle on its node, also removes the application's handlers
// for the screen's events: a hidden screen never answers a key.
class ScreenNodePath : public engine::NodePath {
 public:
  // The node "screen_node_path" under `parent`, its first child the card "card" spanning
  // `frame_size` (left, right, bottom, top; none: the whole window, whatever its shape) in
  // `bg_color`, blended with what lies behind.
  ScreenNodePath(engine::Application& base, const engine::NodePath& parent,
                 const std::optional<osg::Vec4>& frame_size = WHOLE_WINDOW,
                 const osg::Vec4& bg_color = osg::Vec4(0, 0, 0, 0.5f));
  ~ScreenNodePath() override;
  // The node's clean-up refers to this object, which therefore stays where it was made.
  ScreenNodePath(const ScreenNodePath&) = delete;
  ScreenNodePath& operator=(const ScreenNodePath&) = delete;

  // The screen's text labels, in the order they were built.
  std::vector<const engine::TextLabel*> labels() const;
  // Writes every text of the screen anew: the language changed, the keys were bound
  // otherwise, or other hands took over.
  void show_texts(const Prompts& prompts);

 protected:
  // A label built on the screen, drawn over everything built before it.
  engine::TextLabel& add_label(const LabelLayout& layout);
  // The same, below `parent` (a node of the screen's, such as a button's caption layer).
  engine::TextLabel& add_label_on(const engine::NodePath& parent, const LabelLayout& layout);
  // A label that names keys or buttons: built as `layout` says, written by show_texts.
  engine::TextLabel& add_prompt(Prompt prompt, const LabelLayout& layout);
  // A picture from the installation's images, scaled about its centre at (x, z).
  engine::Image& add_image(const std::string& file, double scale_x, double scale_z, double x,
                           double z);
  // Any other element built on the screen, kept as long as the screen.
  template <class Element, class... Args>
  Element& add(Args&&... args) {
    auto element = std::make_unique<Element>(std::forward<Args>(args)...);
    Element& added = *element;
    _elements.push_back(std::move(element));
    return added;
  }
  // Registers `handler` for `event` under the application object, as its own keys are.
  // Stashing the screen removes the application's handler for every event it accepted,
  // whoever registered it since (an owner holds one handler per event).
  void accept(const std::string& event, Callback handler);
  // Confirm (Enter) and a left click both call `on_enter` (the one way on from a message).
  void accept_confirm_and_click(const Callback& on_enter);
  // A screen's own clean-up when it is stashed, after its events' handlers are removed.
  virtual void _on_stashed() {}
  // The texts the screen writes itself, anew for show_texts, after its labels' messages and
  // prompts.
  virtual void _show_own_texts(const Prompts&) {}

  engine::Application& _base;
  // The screen's handlers and tasks, keyed by the application; what is left of them goes with
  // the screen.
  engine::HandlerScope _handlers;

 private:
  std::vector<std::unique_ptr<engine::NodePath>> _elements;
  std::vector<std::string> _events;
  std::vector<std::pair<engine::TextLabel*, Prompt>> _prompts;
  std::vector<std::pair<engine::TextLabel*, std::function<std::string()>>> _messages;
};

}  // namespace quillorn
