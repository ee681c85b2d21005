// Text labels laid out as their font asks.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osgText/Text>

#include "engine/assets/loader.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

osg::ref_ptr<osgText::Font> game_font() {
  const Loader loader(Loader::default_search_path());
  return loader.load_font("fonts/VL-PGothic-Regular.ttf");
}

// The height of what `label` lays out, taken from its text drawable.
double laid_out_height(const TextLabel& label) {
  const auto* geode = label.node()->getChild(0)->asGeode();
  const auto* text = dynamic_cast<const osgText::Text*>(geode->getDrawable(0));
  const osg::BoundingBox box = text->getBoundingBox();
  return box.zMax() - box.zMin();
}

// Lines follow each other at the font's own line height (1.27 em for the game's font: its
// ascender, descender and line gap), not one text scale apart, unless a pitch is set.
TEST(TextLabels, LinesAsFarApartAsTheFontAsks) {
  const osg::ref_ptr<osgText::Font> font = game_font();
  ASSERT_TRUE(font);
  NodePath root("aspect2d");
  TextLabel label(root, "label", font.get());
  label.set_text_scale(0.1);
  EXPECT_NEAR(label.line_pitch(), 0.127, 1e-6);
  label.set_text("Ag");
  const double one = laid_out_height(label);
  label.set_text("Ag\nAg\nAg");
  EXPECT_NEAR(laid_out_height(label) - one, 2 * 0.127, 1e-4);

  label.set_line_pitch(0.2);
  EXPECT_NEAR(label.line_pitch(), 0.2, 1e-6);
  // Without a font of its own, OSG's built-in one: one scale apart.
  TextLabel plain(root, "plain", nullptr);
  plain.set_text_scale(0.1);
  EXPECT_NEAR(plain.line_pitch(), 0.1, 1e-6);
}

// The state set (and with it the program) `label`'s text is drawn with.
const osg::StateSet* text_state(const TextLabel& label) {
  const auto* geode = label.node()->getChild(0)->asGeode();
  return geode->getDrawable(0)->getStateSet();
}

// A drop shadow is drawn in its colour at the letters' alpha: shadows apart only in their
// alpha are drawn alike and share one program, any other difference needs its own.
TEST(TextLabels, ShadowsApartOnlyInAlphaShareOneProgram) {
  const osg::ref_ptr<osgText::Font> font = game_font();
  ASSERT_TRUE(font);
  NodePath root("aspect2d");
  TextLabel first(root, "first", font.get());
  first.set_shadow(osg::Vec4(0, 0, 0, 0.8f));
  first.set_text("A");
  struct Case {
    const char* what;
    osg::Vec4 color;
    double offset;
    bool outline;
    bool shared;
  };
  const Case cases[] = {
      {"opaque black", {0, 0, 0, 1}, 0.04, false, true},
      {"faint black", {0, 0, 0, 0.2f}, 0.04, false, true},
      {"dark red", {0.35f, 0, 0, 0.8f}, 0.04, false, false},
      {"farther", {0, 0, 0, 0.8f}, 0.08, false, false},
      {"an outline", {0, 0, 0, 0.8f}, 0.04, true, false},
  };
  for (const Case& c : cases) {
    TextLabel other(root, "other", font.get());
    if (c.outline) {
      other.set_outline(c.color, c.offset);
    } else {
      other.set_shadow(c.color, c.offset);
    }
    other.set_text("A");
    EXPECT_EQ(text_state(other) == text_state(first), c.shared) << c.what;
  }
  // An outline's alpha is drawn: two outlines apart in it are not alike.
  TextLabel solid(root, "solid", font.get());
  solid.set_outline(osg::Vec4(0, 0, 0, 1), 0.05);
  TextLabel faint(root, "faint", font.get());
  faint.set_outline(osg::Vec4(0, 0, 0, 0.5f), 0.05);
  EXPECT_NE(text_state(solid), text_state(faint));
}

}  // namespace
}  // namespace engine
