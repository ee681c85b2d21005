#pragma once

#include <memory>
#include <optional>

#include "engine/scene/node_path.h"
#include "engine/ui/link_button.h"
#include "engine/ui/text_label.h"
#include "quillorn/sound_scene.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// The strip that names the music playing and the site it comes from, on the upper 2D layer,
// moved between the bottom-left and the top-right corner by the scene flow. A click on the
// site's address opens it in the browser and goes to the link alone.
class CreditPanel : public engine::NodePath {
 public:
  // Built at the bottom-left corner, shown, with empty texts.
  explicit CreditPanel(engine::Application& base);

  // Shows the credit of `scene`.
  void set_info(SoundScene scene);
  // The two lines anew, in the language in use.
  void show_texts();
  // Top-right corner: 0.02 in from the right edge and below the top edge.
  void set_top_right();
  // Bottom-left corner: 0.02 in from the left edge and above the bottom edge.
  void set_bottom_left();

  const engine::TextLabel& title_label() const { return *_title_label; }
  engine::LinkButton& web_site_url_button() const { return *_web_site_url_button; }

  // The panel's extent in the layer's units.
  static constexpr double WIDTH = 1.1;
  static constexpr double HEIGHT = 0.21;

 private:
  void _set_card_frame();
  void _place_labels_and_button();
  // The pointer over the link turns into the link cursor, and back when it leaves.
  void _on_button_mouse_enter();
  void _on_button_mouse_leave();

  engine::Application& _base;
  std::unique_ptr<engine::TextLabel> _title_label;
  std::optional<SoundScene> _scene;  // the music the lines name; none before the first
  std::unique_ptr<engine::LinkButton> _web_site_url_button;
};

}  // namespace quillorn
