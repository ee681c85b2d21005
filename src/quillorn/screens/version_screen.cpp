#include "quillorn/screens/version_screen.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"
#include "engine/ui/utf8.h"
#include "quillorn/actions.h"
#include "quillorn/constants.h"
#include "quillorn/texts.h"

namespace quillorn {

namespace {

// How far one step of the wheel or the keys scrolls, in layer units of text.
constexpr double SCROLL_STEP_HEIGHT = 0.068;
// The events that scroll a line, and which way: +1 toward earlier lines.
const struct {
  const char* event;
  int direction;
} SCROLL_EVENTS[] = {{"wheel_up", 1},         {"wheel_down", -1},    {action::MENU_UP, 1},
                     {action::MENU_DOWN, -1}, {"menu_up-repeat", 1}, {"menu_down-repeat", -1}};

// The file's text with every CR LF and lone CR read as LF; nothing when it cannot be read.
std::optional<std::string> read_text(const std::filesystem::path& path) {
  // Opened as binary so that line ends arrive unchanged on every platform and are all treated by
  // the loop below.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  const std::string raw = bytes.str();
  if (!engine::is_valid_utf8(raw)) return std::nullopt;
  std::string text;
  text.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      text += raw[i];
    } else {
      text += '\n';
      // The LF of a CR LF pair is skipped, as the CR has already given the line break. So
      // "a\r\n\rb" becomes "a\n\nb": one break for the pair, one for the lone CR.
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    }
  }
  return text;
}

}  // namespace

VersionScreenLayout game_version_layout() {
  VersionScreenLayout layout;
  layout.product_name_scale = 0.22;
  layout.image_scale = 0.26;
  layout.license_text_scale = 0.05;
  layout.line_height = 0.068;
  // Left, right, bottom, top. The height of 0.71 holds about ten lines of 0.068.
  layout.scrolled_frame_size = osg::Vec4(-1.24, 1.24, -0.71, 0.0);
  layout.caption_prompt = Prompt::PRESS_CONFIRM;
  layout.caption_z_pos = -0.7;
  return layout;
}

std::string VersionScreen::read_license_text(const std::filesystem::path& first,
                                             const std::filesystem::path& second,
                                             bool* first_missing) {
  // A file that cannot be read and an empty one both end as empty text, and both are reported
  // through `first_missing`, which may be null. The second file is optional: if it cannot be read,
  // the rule of dashes is left out with it and nothing is reported.
  std::string text = read_text(first).value_or("");
  if (first_missing) *first_missing = text.empty();
  if (const auto more = read_text(second)) text += "\n" + std::string(100, '-') + "\n" + *more;
  return text;
}

VersionScreen::VersionScreen(engine::Application& base, const std::string& product_name,
                             const std::string& version, const std::string& copyright,
                             const std::string& image_path, const VersionScreenLayout& layout)
    : engine::NodePath("copyright_screen"),
      _base(base),
      _scroll_handlers(base.messenger(), base.task_mgr()),
      _click_handlers(base.messenger(), base.task_mgr(), &base),
      _layout(layout) {
  bool license_missing = false;
  const std::filesystem::path license = _get_resource_path(_LICENSE_PATH);
  const std::string text =
      read_license_text(license, _get_resource_path(_APACHE_PATH), &license_missing);
  if (license_missing) {
    base.report()("the licence text " + license.string() +
                  " is missing, empty or not UTF-8 text; the version screen shows none");
  }
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  // Negative because the canvas runs down from 0. Two line breaks make three lines, at 0.068 each
  // -0.204. Even an empty text counts as one line, so with a line height above zero _step never
  // divides by zero.
  _canvas_end = -static_cast<double>(lines) * _layout.line_height;
  reparent_to(base.aspect2d());
  // The card comes first, to lie behind the picture and the labels.
  _set_card_frame();
  _place_image(image_path);
  _place_labels(product_name, version, copyright);
  // Only possible after _place_labels, which makes _license_label.
  _license_label->set_text(text);
  node()->on_stash = [this] {
    // The scroll scope is emptied as a whole, while the click scope gives up its two events by
    // name.
    _scroll_handlers.clear();
    _click_handlers.ignore("mouse1");
    _click_handlers.ignore(action::CONFIRM);
  };
  stash();
}

std::filesystem::path VersionScreen::_get_resource_path(const std::string& relative) const {
  std::error_code error;
  // The working directory is tried before the loader's directories. The error code keeps a failing
  // file system call from throwing.
  const std::filesystem::path here = std::filesystem::absolute(relative, error).lexically_normal();
  if (!error && std::filesystem::exists(here, error)) return here;
  // Quietly: a licence file that is not there is simply left out.
  for (const auto& dir : _base.loader().search_path()) {
    const std::filesystem::path installed = (dir / relative).lexically_normal();
    if (std::filesystem::exists(installed, error)) return installed;
  }
  // Found nowhere: the path is returned all the same, so that the constructor can name it in its
  // report.
  return here;
}

void VersionScreen::_set_card_frame() {
  _base.fill_window(engine::make_flat_card(*this, "card", -1, 1, -1, 1, _layout.bg_color));
}

void VersionScreen::_place_image(const std::string& image_path) {
  _image =
      std::make_unique<engine::Image>(*this, "image", _base.loader().load_texture(image_path).get(),
                                      _layout.image_scale, _layout.image_scale, -0.6, 0.5);
}

void VersionScreen::_place_labels(const std::string& product_name, const std::string& version,
                                  const std::string& copyright) {
  // A font in the layout takes the place of the application's default for all labels, the licence
  // text included.
  osgText::Font* font = _layout.font ? _layout.font : _base.default_font();
  const auto label = [&](const engine::NodePath& parent, const std::string& text, double scale,
                         double x, double z, engine::TextAlign align) -> engine::TextLabel& {
    auto made = std::make_unique<engine::TextLabel>(parent, "label", font);
    made->set_text(text);
    made->set_text_scale(scale);
    made->set_text_color(WHITE);
    made->set_align(align);
    made->set_pos(x, 0, z);
    // Held by pointer, so the references handed out, and _license_label and _caption taken from
    // them, outlast the growth of the list.
    _labels.push_back(std::move(made));
    return *_labels.back();
  };
  const auto centre = engine::TextAlign::center;
  label(*this, product_name, _layout.product_name_scale, 0.3, 0.61, centre);
  label(*this, "Version " + version, 0.08, 0.3, 0.45, centre);
  label(*this, copyright, 0.06, 0.3, 0.3, centre);
  // The canvas reaches from _canvas_end up to 0, so the lines must have been counted before this
  // is built.
  _scrolled_frame = std::make_unique<engine::ScrollFrame>(
      _base.services(), *this, "scrolled_frame", _layout.scrolled_frame_size,
      osg::Vec4(0, 0, static_cast<float>(_canvas_end), 0), 0.05, osg::Vec4(0.1f, 0.1f, 0.1f, 1));
  _scrolled_frame->set_pos(0, 0, 0.13);
  // Built on the canvas rather than on the screen, so that it moves with the scrolling. It starts
  // empty and is filled by the constructor.
  _license_label = &label(_scrolled_frame->canvas(), "", _layout.license_text_scale, 0.05, -0.1,
                          engine::TextAlign::left);
  // Lines as far apart as the canvas counts them, so its end is the text's end.
  _license_label->set_line_pitch(_layout.line_height);
  _caption = &label(*this, tr(_layout.caption), 0.06, 0, _layout.caption_z_pos, centre);
  _caption->set_text_color(osg::Vec4(0, 1, 1, 1));
}

void VersionScreen::show_texts(const Prompts& prompts) {
  // Without a prompt in the layout the caption is a plain message, translated anew here. With one,
  // the message from the constructor stands only until the first call.
  _caption->set_text(_layout.caption_prompt ? prompts.text(*_layout.caption_prompt)
                                            : tr(_layout.caption));
}

void VersionScreen::unstash(Callback on_clicked) {
  // Up brings earlier lines into view: the step is negative, the value falls toward 0.
  const double step = _step();
  for (const auto& [event, direction] : SCROLL_EVENTS) {
    // The amount is worked out when the screen is shown and kept in the handler; a positive
    // direction gives a negative amount.
    _scroll_handlers.accept(event, [this, amount = direction * step] { _scroll(amount); });
  }
  _click_handlers.accept("mouse1", on_clicked);
  _click_handlers.accept(action::CONFIRM, on_clicked);
  engine::NodePath::unstash();
}

// Cleared before the members go, since the hook uses both handler scopes and the node can outlast
// this object.
VersionScreen::~VersionScreen() { node()->on_stash = nullptr; }

// The step as a share of the whole text's height, negative as _canvas_end is. A hundred lines of
// 0.068 end at -6.8, which gives -0.01: up adds -0.01 to the bar's value and down adds 0.01.
double VersionScreen::_step() const { return SCROLL_STEP_HEIGHT / _canvas_end; }

void VersionScreen::_scroll(double amount) {
  engine::ScrollBar& bar = _scrolled_frame->vertical_scroll_bar();
  // The position is kept only in the bar, so a step starts from wherever the bar was last left.
  bar.set_value(bar.get_value() + amount);
}

}  // namespace quillorn
