#pragma once

// The best times of one maze size at a time: four blocks, one per location and hints, the
// size chosen with its buttons or the left and right keys. After a game the block of the
// settings just played is yellow. It only reads the shared record.

#include <array>
#include <functional>
#include <osg/Texture2D>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/node_path.h"
#include "engine/ui/image_button.h"
#include "engine/ui/text_label.h"
#include "quillorn/config.h"
#include "quillorn/constants.h"
#include "quillorn/screens/choice_plate.h"
#include "quillorn/screens/screen_node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

class RankingScreen : public ScreenNodePath {
 public:
  // One block of records per place and hints.
  static constexpr int BLOCK_COUNT = enum_size<Location> * enum_size<Hints>;

  RankingScreen(engine::Application& base, Config& config, engine::AudioSound se);

  // From the menu the smallest size is shown first; after a game, the size just played.
  // Enter or a click outside the size buttons call `on_enter_pressed`.
  void unstash(bool from_menu, Callback on_enter_pressed);

  int current_map_size() const { return _current_map_size; }
  const engine::TextLabel& record_label(int block) const { return *_record_labels[block]; }
  engine::ImageButton& size_button(int size) const { return *_selector_for_map_size[size].button; }
  const ChoicePlate& size_plate(int size) const { return _selector_for_map_size[size]; }
  const PlateFaces& plates() const { return _plates; }

  // What a block's label can draw: the characters its font has, and a line cut to the
  // column's width (by default everything, whole lines).
  struct Column {
    std::function<bool(char32_t)> drawable = [](char32_t) { return true; };
    std::function<std::string(const std::string&)> fit = [](const std::string& line) {
      return line;
    };
  };
  // The text of one block: its title, then one line per best time, or a note that there is
  // none. At most the first three entries are shown, each line fitted to the column.
  static std::string block_text(const std::string& title, const BestTimeList* records,
                                const Column& column);
  static std::string block_text(const std::string& title, const BestTimeList* records);
  // A stored name as the ranking shows it: at most as many characters as the name entry takes
  // (a longer one cut, its last shown character an ellipsis), control characters as signs,
  // nothing that could reorder or hide text, and what the font cannot draw as the substitute
  // sign, so that no name spills over the other lines or shows as boxes. The stored name is
  // left as it is.
  static std::string shown_name(const std::string& name,
                                const std::function<bool(char32_t)>& drawable);

 private:
  void _show_own_texts(const Prompts& prompts) override;
  void _place_selector_for_map_size();
  void _place_labels();
  void _change_choice(int shift);
  void _on_button_clicked(int index);
  void _change_images();
  void _set_ranking_text();

  Config& _config;
  engine::AudioSound _se;
  PlateFaces _plates;
  int _current_map_size = 0;
  bool _from_menu = false;
  std::array<ChoicePlate, enum_size<MapSize>> _selector_for_map_size{};
  std::array<engine::TextLabel*, BLOCK_COUNT> _record_labels{};
};

}  // namespace quillorn
