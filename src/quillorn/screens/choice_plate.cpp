/*
 * Lays out and colours the words on the choice plates and menu buttons. Sizes are given in pixels
 * of the source picture and scaled to the button's real size, so words and picture keep their
 * proportions. The layouts start a plate dim and with the large caption size; light() and
 * fit_caption() then adjust the finished labels to the selection and to the text.
 */
#include "quillorn/screens/choice_plate.h"

#include <iterator>
#include <string>
#include <utility>

#include "engine/ui/utf8.h"
#include "quillorn/constants.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

// The plate picture's height at its source, in pixels.
constexpr double PLATE_SOURCE_HEIGHT = 400;
// The caption's sizes: a short one large.
constexpr double CAPTION_SIZE = 160;
constexpr double LONG_CAPTION_SIZE = 116;
constexpr std::size_t SHORT_CAPTION = 2;  // characters

osg::Vec4 rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

struct WordColours {
  osg::Vec4 caption, detail, outline;
};
const WordColours LIT{rgb(60, 25, 0), rgb(90, 45, 0), rgb(255, 235, 170)};
const WordColours DIM{rgb(200, 200, 210), rgb(150, 150, 165), rgb(20, 20, 28)};

// The layout of words `size` source pixels high, about `above_middle` pixels above the
// plate's middle, at most `fit` pixels across, on a plate of half height `scale_z`.
LabelLayout plate_words(LabelText text, double scale_z, double size, double above_middle,
                        double fit, double outline) {
  // The button is 2 * scale_z high and its picture 400 pixels, so this is the size of one pixel.
  // With scale_z 0.2 it is 0.001, and a caption of 160 pixels comes out 0.16 high.
  const double unit = 2 * scale_z / PLATE_SOURCE_HEIGHT;
  LabelLayout layout{std::move(text), DIM.caption, size * unit,
                     std::nullopt,    0,           above_middle * unit};
  layout.fit_width = fit * unit;
  layout.middle = true;
  layout.outline = DIM.outline;
  // The outline is given as a share of the font size: 4 pixels on a caption of 160 make 0.025.
  layout.outline_width = outline / size;
  return layout;
}

}  // namespace

// The words are looked up by a choice's index, so a list shorter than its choices would be read
// past its end.
static_assert(std::size(MAP_SIZE_CAPTIONS) == MAP_SIZES.size() &&
                  std::size(LOCATION_WORDS) == LOCATIONS.size() &&
                  std::size(HINTS_WORDS) == HINTS.size(),
              "words for every choice");

std::vector<ChoiceText> map_size_texts() {
  std::vector<ChoiceText> texts;
  for (const MapSizeRow& size : MAP_SIZES) {
    const int index = to_int(size.value);
    // The detail is handed over as a function, which can be asked again after a change of
    // language; it holds its own copy of the cells.
    texts.push_back({MAP_SIZE_CAPTIONS[index], LabelText([cells = size.cells] {
                       return tr(MAZE_CELLS, {{"columns", std::to_string(cells.x)},
                                              {"rows", std::to_string(cells.y)}});
                     })});
  }
  return texts;
}

PlateFaces::PlateFaces(const engine::Loader& loader)
    : normal(loader.load_texture("images/choice.png")),
      selected(loader.load_texture("images/selected_choice.png")) {}

LabelLayout plate_caption_layout(LabelText text, double scale_z) {
  return plate_words(std::move(text), scale_z, CAPTION_SIZE, 64, 700, 4);
}

LabelLayout plate_detail_layout(LabelText text, double scale_z) {
  return plate_words(std::move(text), scale_z, 88, -100, 700, 2);
}

void ChoicePlate::fit_caption() const {
  // Counts characters rather than bytes: a Japanese character takes three bytes in UTF-8, so a
  // byte count would call a caption of one character long.
  const bool is_short = engine::count_code_points(caption->get_text()) <= SHORT_CAPTION;
  caption->set_text_scale((is_short ? CAPTION_SIZE : LONG_CAPTION_SIZE) * 2 * scale_z /
                          PLATE_SOURCE_HEIGHT);
}

void ChoicePlate::light(bool lit, const PlateFaces& faces) const {
  const WordColours& colours = lit ? LIT : DIM;
  button->set_face((lit ? faces.selected : faces.normal).get());
  caption->set_text_color(colours.caption);
  // These outline shares repeat those of the two layout functions and have to change with them, or
  // the outline's width would jump when a plate is first lit or dimmed.
  caption->set_outline(colours.outline, 4.0 / CAPTION_SIZE);
  detail->set_text_color(colours.detail);
  detail->set_outline(colours.outline, 2.0 / 88);
}

LabelLayout button_caption_layout(LabelText text, double scale_x, double source_width,
                                  double font_size, double fit, const osg::Vec4& rim) {
  // Scaled by the width here, not by the height as for the plates: a half width of 0.5 and a
  // picture 1000 pixels across make a pixel 0.001.
  const double unit = 2 * scale_x / source_width;
  LabelLayout layout{std::move(text), osg::Vec4(1, 1, 1, 1), font_size * unit, std::nullopt, 0, 0};
  layout.fit_width = fit * unit;
  layout.middle = true;
  layout.outline = rim;
  layout.outline_width = 6 / font_size;
  return layout;
}

}  // namespace quillorn
