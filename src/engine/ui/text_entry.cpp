/*
 * Edits one line of UTF-8 text at a cursor counted in code points, which byte_offset() turns into
 * byte positions for each change. Gaining the focus registers the editing keys and the text
 * listener, and losing it removes both. The editing methods update text and cursor together and
 * finish in show(), which brings the label and cursor bar up to date.
 */
#include "engine/ui/text_entry.h"

#include <algorithm>

#include "engine/scene/card_maker.h"
#include "engine/ui/utf8.h"

namespace engine {

namespace {

const osg::Vec4 INK(0, 0, 0, 1);
constexpr double MARGIN = 0.1;
constexpr double DESCENT = 0.3;  // of a line, below the baseline

}  // namespace

TextEntry::TextEntry(const Services& services, const NodePath& parent, const std::string& name,
                     osgText::Font* font, double width, const osg::Vec4& frame_color)
    : Widget(services, parent, name,
             osg::Vec4(-MARGIN, width + MARGIN, -DESCENT - MARGIN, 1 + MARGIN)),
      width_(width),
      label_(*this, "text", font),
      accept_event_(unique_name("entry", "accept")),
      accept_handler_(services.messenger, services.tasks),
      edit_keys_(services.messenger, services.tasks) {
  // The same extent as the rectangle given to Widget above; the two have to change together.
  label_.set_frame(frame_color, -MARGIN, width + MARGIN, -DESCENT - MARGIN, 1 + MARGIN);
  // At scale 1 line_width() gives text units, so type() can compare it with width_ directly.
  label_.set_text_scale(1.0);
  label_.set_text_color(INK);
  label_.set_align(TextAlign::left);
  // A thin bar over the line's height, shown while the entry has the focus.
  cursor_bar_ = make_flat_card(*this, "cursor", -0.04, 0.04, -0.2, 0.85, INK);
  cursor_bar_.hide();
  // Delivered through the queue, after the key that accepted.
  accept_handler_.accept(accept_event_, [this] {
    // Passes the copy made at Enter, so a change to text_ before delivery does not alter what the
    // command gets.
    if (command_) command_(accepted_);
  });
}

// Removes the key handlers and the listener, which hold this; without the focus it does nothing.
TextEntry::~TextEntry() { set_focus(false); }

// Takes text of any width, since only type() measures it, and does not run the command.
void TextEntry::enter_text(const std::string& utf8) {
  text_ = utf8;
  cursor_ = count_code_points(text_);
  show();
}

void TextEntry::set_focus(bool focus) {
  // Keeps the keys from being registered twice, and an entry without the focus from clearing the
  // text listener.
  if (focus == focused_) return;
  focused_ = focus;
  if (!focus) {
    edit_keys_.clear();
    services_.input.set_text_listener(nullptr);
    show();
    return;
  }
  const auto edit = [this](void (TextEntry::*action)()) {
    return [this, action] {
      // A hidden entry takes nothing, even if it kept the focus.
      if (is_shown_in_tree()) (this->*action)();
    };
  };
  edit_keys_.accept("backspace", edit(&TextEntry::erase_before));
  edit_keys_.accept("backspace-repeat", edit(&TextEntry::erase_before));
  edit_keys_.accept("delete", edit(&TextEntry::erase_after));
  edit_keys_.accept("delete-repeat", edit(&TextEntry::erase_after));
  for (const char* key : {"arrow_left", "arrow_left-repeat"}) {
    // No edit() wrapper is needed, because move_cursor() checks for a hidden entry itself.
    edit_keys_.accept(key, [this] { move_cursor(-1); });
  }
  for (const char* key : {"arrow_right", "arrow_right-repeat"}) {
    edit_keys_.accept(key, [this] { move_cursor(1); });
  }
  edit_keys_.accept("home", [this] { move_cursor(-static_cast<long>(cursor_)); });
  // Moves by the whole count and relies on the clamp: from 2 in a text of 5, 2 + 5 = 7 becomes 5.
  edit_keys_.accept("end", [this] { move_cursor(static_cast<long>(count_code_points(text_))); });
  edit_keys_.accept("enter", edit(&TextEntry::accept_entry));
  services_.input.set_text_listener([this](const std::string& typed) {
    if (is_shown_in_tree()) type(typed);
  });
  show();
}

void TextEntry::press(const osg::Vec2d& /*at*/) { set_focus(true); }

void TextEntry::type(const std::string& utf8) {
  std::string longer = text_;
  // Inserted into a copy, so a refusal leaves text and cursor as they were.
  longer.insert(byte_offset(text_, cursor_), utf8);
  // Refused whole when the line would grow wider than the entry.
  if (label_.line_width(longer) > width_) return;
  text_ = std::move(longer);
  cursor_ += count_code_points(utf8);
  show();
}

void TextEntry::erase_before() {
  if (cursor_ == 0) return;
  // With "aéb" and the cursor at 2, the offsets are 1 and 3, so both bytes of "é" go and the
  // cursor becomes 1.
  const std::size_t from = byte_offset(text_, cursor_ - 1);
  text_.erase(from, byte_offset(text_, cursor_) - from);
  --cursor_;
  show();
}

void TextEntry::erase_after() {
  if (cursor_ >= count_code_points(text_)) return;
  const std::size_t from = byte_offset(text_, cursor_);
  text_.erase(from, byte_offset(text_, cursor_ + 1) - from);
  show();
}

void TextEntry::move_cursor(long by) {
  if (!is_shown_in_tree()) return;
  const long count = static_cast<long>(count_code_points(text_));
  // Signed arithmetic lets a step left from 0 reach -1 and be clamped back to 0.
  cursor_ = static_cast<std::size_t>(std::clamp(static_cast<long>(cursor_) + by, 0L, count));
  show();
}

void TextEntry::accept_entry() {
  // The text stays in the entry. The focus is dropped before the event is posted, so a command
  // that sets it again keeps it.
  accepted_ = text_;
  set_focus(false);
  services_.input.post_event(accept_event_);
}

void TextEntry::show() {
  label_.set_text(text_);
  // The label is left-aligned at its origin, so the width of the text before the cursor is the
  // bar's x.
  cursor_bar_.set_x(label_.line_width(text_.substr(0, byte_offset(text_, cursor_))));
  if (focused_) {
    cursor_bar_.show();
  } else {
    cursor_bar_.hide();
  }
}

}  // namespace engine
