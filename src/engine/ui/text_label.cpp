#include "engine/ui/text_label.h"

#include <ft2build.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <osg/Geode>
#include <vector>
#include FT_FREETYPE_H

#include "engine/scene/card_maker.h"

namespace engine {

namespace {

// The distance between baselines that a TrueType font asks for, in ems: its horizontal header's
// ascender, descender and line gap over its units per em. 1 where the file says nothing.
double read_line_height(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const auto read = [&in](std::streamoff at, int bytes) -> long {
    unsigned char buffer[4] = {};
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(buffer), bytes)) return -1;
    long value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | buffer[i];
    return value;
  };
  const long tables = read(4, 2);
  long hhea = -1;
  long head = -1;
  for (long i = 0; i < tables && i < 64; ++i) {
    const long tag = read(12 + 16 * i, 4);
    if (tag == 0x68686561) hhea = read(12 + 16 * i + 8, 4);  // "hhea"
    if (tag == 0x68656164) head = read(12 + 16 * i + 8, 4);  // "head"
  }
  if (hhea < 0 || head < 0) return 1.0;
  const auto signed16 = [](long value) { return static_cast<double>(static_cast<int16_t>(value)); };
  const double ascender = signed16(read(hhea + 4, 2));
  const double descender = signed16(read(hhea + 6, 2));
  const double line_gap = signed16(read(hhea + 8, 2));
  const long units_per_em = read(head + 18, 2);
  if (units_per_em <= 0 || ascender - descender <= 0) return 1.0;
  return (ascender - descender + line_gap) / static_cast<double>(units_per_em);
}

// Read once per font and kept with it.
double line_height(osgText::Font* font) {
  if (!font) return 1.0;
  double height = 0.0;
  if (!font->getUserValue("line_height", height)) {
    height = read_line_height(font->getFileName());
    font->setUserValue("line_height", height);
  }
  return height;
}

// The characters a font file maps to a glyph of its own, read once per font and kept with it.
class GlyphCoverage : public osg::Referenced {
 public:
  explicit GlyphCoverage(const std::string& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
      FT_UInt glyph = 0;
      for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0;
           code = FT_Get_Next_Char(face, code, &glyph)) {
        codes_.push_back(static_cast<char32_t>(code));
      }
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    std::sort(codes_.begin(), codes_.end());
  }
  bool has(char32_t code) const { return std::binary_search(codes_.begin(), codes_.end(), code); }

 private:
  std::vector<char32_t> codes_;
};

const GlyphCoverage& coverage(osgText::Font& font) {
  auto* known = dynamic_cast<GlyphCoverage*>(font.getUserData());
  if (!known) {
    known = new GlyphCoverage(font.getFileName());
    font.setUserData(known);
  }
  return *known;
}

// osgText's text, sparing the renderer work that changes no pixel.
class SparingText : public osgText::Text {
 protected:
  // A program per set of defines, and osgText writes the backdrop's colour into them. A drop
  // shadow takes the backdrop's colour but the letters' own alpha: shadows that differ only
  // in the backdrop's alpha share one program.
  osg::StateSet* createStateSet() override {
    const osg::Vec4 asked = _backdropColor;
    if (_backdropType != NONE && _backdropType != OUTLINE) _backdropColor.a() = 1.0f;
    osg::StateSet* state = osgText::Text::createStateSet();
    _backdropColor = asked;
    return state;
  }

  // After drawing its letters, osgText draws them again into the depth buffer alone. Where
  // depth is not tested (the 2D layers) GL writes none: that pass, and the second program
  // variant a software renderer compiles for it, is spared.
  void drawImplementation(osg::RenderInfo& info) const override {
    const bool tested = info.getState()->getLastAppliedMode(GL_DEPTH_TEST);
    if (getEnableDepthWrites() != tested) {
      // A setting of how it is drawn, not of what: drawn on the one thread that draws.
      const_cast<SparingText*>(this)->setEnableDepthWrites(tested);
    }
    osgText::Text::drawImplementation(info);
  }
};

}  // namespace

TextLabel::TextLabel(const NodePath& parent, const std::string& name, osgText::Font* font)
    : NodePath(parent.attach_new_node(name)), text_node_(new SparingText) {
  if (font) text_node_->setFont(font);
  // Lines as far apart as the font's own line height, not one text scale.
  text_node_->setLineSpacing(float(line_height(font) - 1.0));
  text_node_->setAxisAlignment(osgText::TextBase::XZ_PLANE);
  text_node_->setFontResolution(48, 48);
  text_node_->setCharacterSize(float(scale_));
  text_node_->setColor(osg::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  text_node_->setAlignment(osgText::TextBase::LEFT_BASE_LINE);
  text_node_->setDataVariance(osg::Object::DYNAMIC);
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  geode->addDrawable(text_node_.get());
  node_->addChild(geode.get());
}

void TextLabel::set_text(const std::string& utf8) {
  // The running time is set every frame; only a new text is a new picture.
  if (utf8 == text_) return;
  node_->touch();
  text_ = utf8;
  text_node_->setText(utf8, osgText::String::ENCODING_UTF8);
  if (fit_width_ > 0) apply_scale();
}

double TextLabel::line_width(const std::string& utf8) const {
  // Without a font of its own the text is laid out in OSG's built-in one.
  const osg::ref_ptr<osgText::Font> font =
      text_node_->getFont() ? text_node_->getFont() : osgText::Font::getDefaultFont().get();
  const osgText::FontResolution resolution(text_node_->getFontWidth(), text_node_->getFontHeight());
  const osgText::String characters(utf8, osgText::String::ENCODING_UTF8);
  // Glyph advances are in units of the character height, as the text lays them out.
  double width = 0.0;
  unsigned int previous = 0;
  for (const unsigned int code : characters) {
    if (previous) {
      width += font->getKerning(resolution, previous, code, text_node_->getKerningType()).x();
    }
    if (osgText::Glyph* glyph = font->getGlyph(resolution, code)) {
      width += glyph->getHorizontalAdvance();
    }
    previous = code;
  }
  return width * text_node_->getCharacterHeight();
}

void TextLabel::apply_scale() {
  double scale = scale_;
  if (fit_width_ > 0) {
    text_node_->setCharacterSize(float(scale_));
    double widest = 0.0;
    std::size_t start = 0;
    while (start <= text_.size()) {
      const std::size_t end = std::min(text_.find('\n', start), text_.size());
      widest = std::max(widest, line_width(text_.substr(start, end - start)));
      start = end + 1;
    }
    if (widest > fit_width_) scale = scale_ * fit_width_ / widest;
  }
  text_node_->setCharacterSize(float(scale));
}

void TextLabel::set_fit_width(double max_width) {
  node_->touch();
  fit_width_ = max_width;
  apply_scale();
}

bool TextLabel::has_glyph(char32_t code) const {
  // OSG's built-in font draws ASCII.
  if (!text_node_->getFont()) return code >= 0x20 && code < 0x7F;
  return coverage(*text_node_->getFont()).has(code);
}

std::string TextLabel::fitted(const std::string& utf8, double max_width) const {
  if (line_width(utf8) <= max_width) return utf8;
  // Whole characters off the end until what is left and the ellipsis fit.
  std::string kept = utf8;
  while (!kept.empty()) {
    std::size_t last = kept.size() - 1;
    while (last > 0 && !is_utf8_lead_byte(kept[last])) --last;
    kept.resize(last);
    if (line_width(kept + ELLIPSIS) <= max_width) break;
  }
  return kept + ELLIPSIS;
}

osg::BoundingBox TextLabel::text_bounds() const {
  osg::BoundingBox box = text_node_->getBoundingBox();
  if (!box.valid()) return box;
  // The drop shadow reaches right and down by its offset of a line height, an outline every
  // way.
  if (text_node_->getBackdropType() != osgText::Text::NONE) {
    const float offset =
        text_node_->getBackdropHorizontalOffset() * text_node_->getCharacterHeight();
    box.xMax() += offset;
    box.zMin() -= offset;
    if (text_node_->getBackdropType() == osgText::Text::OUTLINE) {
      box.xMin() -= offset;
      box.zMax() += offset;
    }
  }
  const osg::Vec3d at = get_pos();
  const osg::Vec3d scale = get_scale();
  return {float(at.x() + box.xMin() * scale.x()), 0.0f, float(at.z() + box.zMin() * scale.z()),
          float(at.x() + box.xMax() * scale.x()), 0.0f, float(at.z() + box.zMax() * scale.z())};
}

void TextLabel::set_text_scale(double scale) {
  node_->touch();
  scale_ = scale;
  apply_scale();
}

double TextLabel::line_pitch() const {
  return (1.0 + text_node_->getLineSpacing()) * text_node_->getCharacterHeight();
}

void TextLabel::set_line_pitch(double pitch) {
  node_->touch();
  text_node_->setLineSpacing(float(pitch / text_node_->getCharacterHeight() - 1.0));
}

void TextLabel::set_text_color(const osg::Vec4& color) {
  node_->touch();
  text_node_->setColor(color);
}

void TextLabel::set_align(TextAlign align, bool middle) {
  node_->touch();
  using Base = osgText::TextBase;
  switch (align) {
    case TextAlign::left:
      text_node_->setAlignment(middle ? Base::LEFT_CENTER : Base::LEFT_BASE_LINE);
      break;
    case TextAlign::center:
      text_node_->setAlignment(middle ? Base::CENTER_CENTER : Base::CENTER_BASE_LINE);
      break;
    case TextAlign::right:
      text_node_->setAlignment(middle ? Base::RIGHT_CENTER : Base::RIGHT_BASE_LINE);
      break;
  }
}

void TextLabel::set_text_pos(double x, double z) {
  node_->touch();
  text_node_->setPosition(osg::Vec3(float(x), 0.0f, float(z)));
}

void TextLabel::set_frame(const osg::Vec4& color, double left, double right, double bottom,
                          double top) {
  if (!frame_.is_empty()) frame_.remove_node();
  frame_ = make_flat_card(*this, "frame", left, right, bottom, top, color);
  // Behind the text: the 2D layers draw children in order.
  node_->removeChild(frame_.node());
  node_->insertChild(0, frame_.node());
}

void TextLabel::set_shadow(const osg::Vec4& color, double offset) {
  node_->touch();
  text_node_->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
  text_node_->setBackdropColor(color);
  text_node_->setBackdropOffset(float(offset));
}

void TextLabel::set_outline(const osg::Vec4& color, double width) {
  node_->touch();
  text_node_->setBackdropType(osgText::Text::OUTLINE);
  text_node_->setBackdropColor(color);
  text_node_->setBackdropOffset(float(width));
}

void TextLabel::set_frame_color(const osg::Vec4& color) {
  node_->touch();
  if (color.a() <= 0.0f) {
    text_node_->setDrawMode(osgText::TextBase::TEXT);
    return;
  }
  text_node_->setDrawMode(osgText::TextBase::TEXT | osgText::TextBase::FILLEDBOUNDINGBOX);
  text_node_->setBoundingBoxColor(color);
  text_node_->setBoundingBoxMargin(0.02f);
}

}  // namespace engine
