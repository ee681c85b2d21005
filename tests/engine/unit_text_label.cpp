// Text labels laid out as their font asks.
#include <gtest/gtest.h>

#include <osg/Geode>
#include <osgText/Text>

#include "engine/assets/loader.h"
#include "engine/ui/text_label.h"

namespace engine {
namespace {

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
  const Loader loader(Loader::default_search_path());
  const osg::ref_ptr<osgText::Font> font = loader.load_font("fonts/VL-PGothic-Regular.ttf");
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

}  // namespace
}  // namespace engine
