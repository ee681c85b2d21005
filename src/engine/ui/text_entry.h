#pragma once

#include <functional>
#include <osgText/Font>
#include <string>

#include "engine/events/handler_scope.h"
#include "engine/ui/text_label.h"
#include "engine/ui/widget.h"

namespace engine {

// A one-line text entry: typed text (from the keyboard layout, through SDL's text input)
// goes in at the cursor while it has the keyboard focus; a keystroke that would make the
// line wider than `width` is refused, so it never scrolls or wraps. Enter hands the whole
// text, exactly as typed, to the command through the event queue and drops the focus. A
// click on it gives it the focus. Its keys are shared, never taken: Escape still reaches the
// application.
class TextEntry : public Widget {
 public:
  // Units are text units: a line is 1 high; the frame reaches 0.1 beyond the text area.
  TextEntry(const Services& services, const NodePath& parent, const std::string& name,
            osgText::Font* font, double width, const osg::Vec4& frame_color);
  ~TextEntry() override;

  const std::string& get() const { return text_; }
  // Replaces the text and puts the cursor at its end.
  void enter_text(const std::string& utf8);
  void set_focus(bool focus);
  bool has_focus() const { return focused_; }
  // Called with the text on every Enter.
  void set_command(std::function<void(const std::string&)> command) {
    command_ = std::move(command);
  }
  // The cursor's place, in characters from the start.
  std::size_t cursor() const { return cursor_; }

  void press(const osg::Vec2d& at) override;
  // Types `utf8` at the cursor as a keystroke would: refused whole when the line would grow
  // wider than the entry.
  void type(const std::string& utf8);
  // Erases the character before the cursor, as Backspace does.
  void erase_before();
  // Hands the text to the command and drops the focus, as Enter does while it has the focus.
  void accept_entry();

 private:
  void erase_after();
  void move_cursor(long by);
  void show();

  double width_;
  TextLabel label_;
  NodePath cursor_bar_;
  std::string text_;
  std::size_t cursor_ = 0;  // in code points
  bool focused_ = false;
  std::function<void(const std::string&)> command_;
  std::string accept_event_;
  std::string accepted_;  // the text the last Enter handed over
  HandlerScope accept_handler_;
  // The editing keys, held while the entry has the focus.
  HandlerScope edit_keys_;
};

}  // namespace engine
