#pragma once

// The product's name, version and copyright beside a picture, and below them the licence
// texts in a scrolling frame. Enter or a click anywhere outside the scroll bar leave it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/handler_scope.h"
#include "engine/scene/node_path.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_frame.h"
#include "engine/ui/text_label.h"
#include "quillorn/screens/screen_node_path.h"
#include "quillorn/texts.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

struct VersionScreenLayout {
  double product_name_scale = 0.14;
  osg::Vec4 bg_color = SCREEN_DARK;
  double image_scale = 0.32;
  double license_text_scale = 0.04;
  double line_height = 0.062;
  osg::Vec4 scrolled_frame_size = osg::Vec4(-1.2, 1.2, -0.8, 0.0);
  Message caption = CLICK_THE_SCREEN;
  // The prompt the caption is, written anew by show_texts; none: the caption's message.
  std::optional<Prompt> caption_prompt;
  double caption_z_pos = -0.85;
  osgText::Font* font = nullptr;  // none: the application's default font
};

// The game's own sizes and caption.
VersionScreenLayout game_version_layout();

class VersionScreen : public engine::NodePath {
 public:
  VersionScreen(engine::Application& base, const std::string& product_name,
                const std::string& version, const std::string& copyright,
                const std::string& image_path, const VersionScreenLayout& layout = {});

  // Enter or a left click outside the scroll bar call `on_clicked`; the wheel and the up and
  // down keys scroll a line at a time.
  void unstash(Callback on_clicked);
  // Stashing the screen, through any handle on its node, also removes its handlers.
  ~VersionScreen() override;
  // The node's clean-up refers to this object, which therefore stays where it was made.
  VersionScreen(const VersionScreen&) = delete;
  VersionScreen& operator=(const VersionScreen&) = delete;

  // The caption anew, in the language in use.
  void show_texts(const Prompts& prompts);

  const std::string& license_text() const { return _license_label->get_text(); }
  const engine::TextLabel& caption() const { return *_caption; }
  double canvas_end() const { return _canvas_end; }
  engine::ScrollFrame& scrolled_frame() const { return *_scrolled_frame; }

  // The licence text: the first file, then, if the second can be read, a line of 100
  // hyphens between them. Read as UTF-8 with any line end; unreadable gives nothing.
  // `first_missing`, when given, says whether the first, the licence the game ships, gave
  // nothing (missing, unreadable, not UTF-8 or empty); the second is optional.
  static std::string read_license_text(const std::filesystem::path& first,
                                       const std::filesystem::path& second,
                                       bool* first_missing = nullptr);

 private:
  static constexpr const char* _LICENSE_PATH = "./LICENSE.TXT";
  static constexpr const char* _APACHE_PATH = "./APACHE_LICENSE.TXT";
  // The game's data directory for `relative`: the working directory when the file is there,
  // otherwise the installed assets beside the program.
  std::filesystem::path _get_resource_path(const std::string& relative) const;
  void _set_card_frame();
  void _place_image(const std::string& image_path);
  void _place_labels(const std::string& product_name, const std::string& version,
                     const std::string& copyright);
  // One line's share of the scroll range, negative: added, it scrolls up.
  double _step() const;
  void _scroll(double amount);

  engine::Application& _base;
  // The scroll keys under the screen's own key; Enter and the click under the application's,
  // as every screen's.
  engine::HandlerScope _scroll_handlers;
  engine::HandlerScope _click_handlers;
  VersionScreenLayout _layout;
  double _canvas_end = 0.0;
  std::unique_ptr<engine::Image> _image;
  std::unique_ptr<engine::ScrollFrame> _scrolled_frame;
  std::vector<std::unique_ptr<engine::TextLabel>> _labels;
  engine::TextLabel* _license_label = nullptr;
  engine::TextLabel* _caption = nullptr;
};

}  // namespace quillorn
