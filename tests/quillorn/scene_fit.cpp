// Every text of every screen inside its box in every language shipped: within the design area,
// clear of the screen's other texts, a choice's and a button's words on their plate, a key's
// on its key, a panel's inside its frame. Measured as drawn, in the screen's own units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/design_area.h"
#include "quillorn/config.h"
#include "quillorn/constants.h"
#include "quillorn/language.h"
#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

// Rounding and the glyphs' own margins.
constexpr double TOLERANCE = 0.005;

// A rectangle in a screen's plane: left and right are x, bottom and top are z. Both tests below
// lean towards passing by TOLERANCE, so rounding alone fails no text.
struct Box {
  double left, right, bottom, top;
  // The outer box is widened by the tolerance on each side: against a right edge of 1.0, a text
  // ending at 1.004 fits and one ending at 1.006 does not.
  bool holds(const Box& other) const {
    return other.left >= left - TOLERANCE && other.right <= right + TOLERANCE &&
           other.bottom >= bottom - TOLERANCE && other.top <= top + TOLERANCE;
  }
  // Counts only when the boxes intrude on each other by more than the tolerance in both
  // directions. With a right edge at 0.300, a neighbour starting at 0.296 is still clear, one
  // starting at 0.290 is not.
  bool overlaps(const Box& other) const {
    return other.left < right - TOLERANCE && left < other.right - TOLERANCE &&
           other.bottom < top - TOLERANCE && bottom < other.top - TOLERANCE;
  }
};
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "[" << box.left << ", " << box.right << "] x [" << box.bottom << ", " << box.top
             << "]";
}

// The drawn text of `label` in the units of `within`, an ancestor of it.
Box drawn(const engine::TextLabel& label, const engine::NodePath& within) {
  const osg::BoundingBox box = label.text_bounds();
  const engine::NodePath parent = label.get_parent();
  // The bounds are taken in the units of the label's parent, so the conversion starts there and
  // not at the label. Two opposite corners are enough while nothing between the nodes is rotated;
  // sorting them afterwards keeps the box valid if an axis is mirrored.
  const osg::Vec3d low = within.get_relative_point(parent, {box.xMin(), 0, box.zMin()});
  const osg::Vec3d high = within.get_relative_point(parent, {box.xMax(), 0, box.zMax()});
  return {std::min(low.x(), high.x()), std::max(low.x(), high.x()), std::min(low.z(), high.z()),
          std::max(low.z(), high.z())};
}

// A button's face in the units of `within`.
Box face_of(const engine::ImageButton& button, const engine::NodePath& within) {
  const engine::NodePath& face = button.face_card();
  // The face card spans -1 to 1 in its own units, so converting its corners brings in every scale
  // and offset up to `within`.
  const osg::Vec3d low = within.get_relative_point(face, {-1, 0, -1});
  const osg::Vec3d high = within.get_relative_point(face, {1, 0, 1});
  return {low.x(), high.x(), low.z(), high.z()};
}

// The parameter is a language code; each test below runs once for every code listed at the end.
class Fit : public ::testing::TestWithParam<const char*> {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  // Left empty here because the files must exist before the game starts. Declared last, it is
  // destroyed first, while the temporary folder is still there.
  std::unique_ptr<Main> app;

  void SetUp() override {
    write_file(std::string(PREFERENCES_FILE_PATH),
               std::string(R"({"language": ")") + GetParam() + "\"}");
    write_file(std::string(CONF_FILE_PATH), settings_with_long_names());
    app = std::make_unique<Main>(engine::WindowMode::headless);
    app->step_frame();
    // A code that language_for would replace by another stops the test here, before texts are
    // measured under the wrong name.
    ASSERT_EQ(language_for(GetParam()), GetParam());
  }

  // Three best times under the widest names the entry takes, for every setting.
  static std::string settings_with_long_names() {
    Config config = Config::fallback();
    // Every ranking gets the same three entries, so no combination of settings is left with an
    // empty table.
    for (const std::string& key : canonical_records_keys()) {
      config.records[key] = {{5999.99, "WWWWWWWWWWWWWWW"},
                             {6000.5, "ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"},
                             {7000.0, "MMMMMMMMMMMMMMM"}};
    }
    return serialize_config(config);
  }

  // Inside the design area and clear of each other.
  static void expect_laid_out(const ScreenNodePath& screen, const char* name) {
    SCOPED_TRACE(name);
    // The design area is 2 units high and centred on the origin, its half width being the aspect
    // ratio.
    const Box area{-engine::DESIGN_ASPECT, engine::DESIGN_ASPECT, -1, 1};
    std::vector<std::pair<Box, std::string>> placed;
    for (const engine::TextLabel* label : screen.labels()) {
      if (label->get_text().empty()) continue;
      const Box box = drawn(*label, screen);
      EXPECT_TRUE(area.holds(box)) << "\"" << label->get_text() << "\" at " << box;
      // Only labels placed earlier are looked at, so each pair is compared once and no label with
      // itself.
      for (const auto& [other, text] : placed) {
        // The same words again are their shadow, drawn as a copy.
        if (text == label->get_text()) continue;
        EXPECT_FALSE(box.overlaps(other)) << "\"" << label->get_text() << "\" at " << box
                                          << " over \"" << text << "\" at " << other;
      }
      placed.emplace_back(box, label->get_text());
    }
  }
  static void expect_on(const engine::TextLabel& label, const Box& box,
                        const engine::NodePath& within) {
    EXPECT_TRUE(box.holds(drawn(label, within)))
        << "\"" << label.get_text() << "\" at " << drawn(label, within) << " off " << box;
  }
};

TEST_P(Fit, TheMenusWordsStayOnTheirPlatesAndClearOfEachOther) {
  const MenuScreen& menu = MainProbe::menu_screen(*app);
  expect_laid_out(menu, "menu");
  // Indexed by selector: the order must match the selector numbers choice_plate takes.
  const int choices[] = {enum_size<MapSize>, enum_size<Location>, enum_size<Hints>};
  for (int selector = 0; selector < 3; ++selector) {
    for (int choice = 0; choice < choices[selector]; ++choice) {
      const ChoicePlate& plate = menu.choice_plate(selector, choice);
      const Box face = face_of(*plate.button, menu);
      expect_on(*plate.caption, face, menu);
      expect_on(*plate.detail, face, menu);
    }
  }
  for (const engine::ImageButton* button :
       {&menu.start_button(), &menu.ranking_button(), &menu.version_button()}) {
    // A button's words are recognised by their parent: only labels directly under its caption
    // layer are held against its face.
    const engine::NodePath layer = button->caption_layer();
    for (const engine::TextLabel* label : menu.labels()) {
      if (label->get_parent().node() == layer.node())
        expect_on(*label, face_of(*button, menu), menu);
    }
  }
}

TEST_P(Fit, TheRankingsTextsStayInTheirColumnsAndOnTheirPlates) {
  const RankingScreen& ranking = MainProbe::ranking_screen(*app);
  expect_laid_out(ranking, "ranking");
  for (int size = 0; size < enum_size<MapSize>; ++size) {
    const ChoicePlate& plate = ranking.size_plate(size);
    expect_on(*plate.caption, face_of(*plate.button, ranking), ranking);
    expect_on(*plate.detail, face_of(*plate.button, ranking), ranking);
  }
}

TEST_P(Fit, EveryOtherScreenKeepsItsTextsInsideAndApart) {
  // Set before the screens are measured, so that a text showing the time has many digits to fit.
  MainProbe::write_time_taken(*app, 5999.99);
  expect_laid_out(MainProbe::title_screen(*app), "title");
  expect_laid_out(MainProbe::creating_map_screen(*app), "creating the maze");
  expect_laid_out(MainProbe::finished_screen(*app), "goal");
  expect_laid_out(MainProbe::input_name_screen(*app), "name entry");
  expect_laid_out(MainProbe::give_up_screen(*app), "given up");
  expect_laid_out(MainProbe::pause_screen(*app), "pause");
  expect_laid_out(MainProbe::controls_screen(*app), "controls");
}

TEST_P(Fit, KeysPanelsAndCreditsStayInsideTheirFrames) {
  const engine::OnScreenKeyboard& keyboard = MainProbe::input_name_screen(*app).pad_keyboard();
  const osg::Vec2d half = keyboard.key_half_extent();
  // Rows may differ in length, so the key count is asked for each row. A key with its middle at
  // 0.2 and a half width of 0.05 must hold its label between 0.15 and 0.25.
  for (std::size_t row = 0; row < keyboard.row_count(); ++row) {
    for (std::size_t key = 0; key < keyboard.key_count(row); ++key) {
      const osg::Vec2d middle = keyboard.key_middle(row, key);
      expect_on(keyboard.key_label(row, key),
                {middle.x() - half.x(), middle.x() + half.x(), middle.y() - half.y(),
                 middle.y() + half.y()},
                keyboard);
    }
  }
  // The panels' frames, as they are placed from their corners (main.cpp).
  const engine::TextLabel& keys = MainProbe::hint_panel(*app);
  // Measured in the label's own units, so the frame is given from the label's origin: 0.8 to the
  // right and 0.4 down. These numbers repeat the placement and must change with it.
  expect_on(keys, {0.0, 0.8, -0.4, 0.0}, keys);
  const engine::TextLabel& compass = MainProbe::compass_text(*app);
  expect_on(compass, {-0.26, 0.26, 0.0, 0.14}, compass);
  CreditPanel& credit = MainProbe::mutable_credit_panel(*app);
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    if (!is_bgm(scene)) continue;
    // The one title label is rewritten for each piece of music, so it has to be measured inside
    // the loop, after this call.
    credit.set_info(scene);
    expect_on(credit.title_label(), {0, CreditPanel::WIDTH, 0, CreditPanel::HEIGHT}, credit);
  }
}

// The code also becomes the end of the test's name, where GoogleTest takes only letters, digits
// and underscores; a code with a hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, Fit, ::testing::Values("ja", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace quillorn
