#pragma once

// The menu: the next game's maze size, location and hints, the music volume, and the way to
// a game, the ranking and the version screen. It edits the shared settings record in place,
// so the record always holds what the menu shows.

#include <array>
#include <functional>
#include <osg/Texture2D>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/scene/node_path.h"
#include "engine/ui/image.h"
#include "engine/ui/image_button.h"
#include "engine/ui/link_button.h"
#include "engine/ui/slider.h"
#include "quillorn/config.h"
#include "quillorn/screens/choice_plate.h"
#include "quillorn/screens/screen_node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

class MenuScreen : public ScreenNodePath {
 public:
  // The focusable items, in the order the up and down keys go through them: the selectors of
  // the menu's table of settings (menu_screen.cpp), then the volume slider.
  static constexpr int MAP_SIZE_ITEM = 0;
  static constexpr int LOCATION_ITEM = 1;
  static constexpr int HINTS_ITEM = 2;
  static constexpr int SLIDER_ITEM = 3;
  static constexpr int ITEM_COUNT = 4;

  // Built hidden; 0.1 s later (task "reset_current_item") the focus goes to the map-size row
  // and every row shows its stored choice as selected.
  MenuScreen(engine::Application& base, Config& config, engine::AudioSound se);

  // The buttons and the actions confirm, show ranking and show version call the first three
  // callbacks; every change of the volume slider calls `on_volume_changed` with a whole
  // number 0 to 100.
  void unstash(Callback on_start_button_clicked, Callback on_ranking_button_clicked,
               Callback on_version_button_clicked, Callback on_controls_button_clicked,
               std::function<void(int)> on_volume_changed);

  // The shared settings record.
  Config& config() const { return _config; }

  int focused_item() const { return _focused_item; }
  // The choice shown on each selector row: map size, location, hints.
  const std::vector<int>& values() const { return _values; }
  const engine::Image& focus_frame() const { return *_focus_frame; }
  engine::ImageButton& choice_button(int selector, int choice) const {
    return *_selectors[selector][choice].button;
  }
  const ChoicePlate& choice_plate(int selector, int choice) const {
    return _selectors[selector][choice];
  }
  const PlateFaces& plates() const { return _plates; }
  engine::Slider& slider() const { return *_slider; }
  engine::ImageButton& start_button() const { return *_start_button; }
  engine::ImageButton& ranking_button() const { return *_ranking_button; }
  engine::ImageButton& version_button() const { return *_version_button; }
  engine::LinkButton& controls_button() const { return *_controls_button; }

 private:
  struct FrameState {
    double x, z, scale_x, scale_z;
  };
  void _show_own_texts(const Prompts& prompts) override;
  void _set_variables();
  void _create_focus_frame();
  // One button per choice of the selector, `spacing` apart in a row about the centre.
  void _place_selector(int selector, double z, double scale_x, double scale_z, double spacing);
  void _place_selector_for_map_size(double z);
  void _place_selector_for_location(double z);
  void _place_selector_for_with_or_without_hints(double z);
  void _place_slider(double z, double scale);
  void _place_start_button(double z, double scale);
  void _place_ranking_button(double z, double scale);
  void _place_version_button(double z, double scale);
  void _place_controls_button();
  void _place_hint_panel();
  void _accept_key_events();

  // The selectors, then the slider.
  int _slider_item() const { return static_cast<int>(_values.size()); }
  int _item_count() const { return _slider_item() + 1; }
  void _reset_focused_item();
  void _place_focus_frame();
  void _move_focus(int shift);
  void _change_choice(int shift);
  void _set_config(int selector_index, int choice_index);
  void _change_images(int selector_index);
  void _on_slider_changed(const std::function<void(int)>& on_volume_changed);
  // A button of the picture `file` with `caption` on it.
  engine::ImageButton& _add_button(const std::string& file, double scale_x, double scale_z,
                                   double x, double z, const LabelLayout& caption);

  Config& _config;
  engine::AudioSound _se;
  PlateFaces _plates;
  bool _on_key_pressed = false;
  // One entry per selector, in the table's order.
  std::vector<int> _values;
  // One per item: the selectors', then the slider's.
  std::vector<FrameState> _frame_states;
  engine::Image* _focus_frame = nullptr;
  std::vector<std::vector<ChoicePlate>> _selectors;
  engine::Slider* _slider = nullptr;
  engine::ImageButton* _start_button = nullptr;
  engine::ImageButton* _ranking_button = nullptr;
  engine::ImageButton* _version_button = nullptr;
  engine::LinkButton* _controls_button = nullptr;
  int _focused_item = MAP_SIZE_ITEM;
};

// The volume a slider value stands for: the nearest whole number, halves to even.
int volume_of(double slider_value);

}  // namespace quillorn
