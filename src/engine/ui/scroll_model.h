#pragma once

namespace engine {

// The arithmetic of a vertical scroll bar, apart from its drawing: a value from 0 (top) to
// 1 (bottom), the trough between the end buttons in which the thumb moves, the thumb's
// length (its share of the trough, never below a least length) and its place, and what a
// press, a held button or a drag makes of the value. All lengths are in the bar's z units.
class ScrollModel {
 public:
  static constexpr double STEP = 0.01;  // an end button's step
  static constexpr double PAGE = 0.1;   // the trough's page

  // Where the pointer's press landed, and so what holding it does.
  enum class Part { up, down, thumb, trough };

  // A trough from `bottom` to `top` and a thumb at least `min_thumb` long.
  ScrollModel(double bottom, double top, double min_thumb)
      : bottom_(bottom), top_(top), min_thumb_(min_thumb) {}

  double value() const { return value_; }
  // Clamped to 0..1; true when the value moved.
  bool set_value(double value);
  // The thumb's share of the trough (the visible part of what is scrolled), clamped to 0..1.
  void set_thumb_ratio(double ratio);

  double trough_top() const { return top_; }
  double trough_bottom() const { return bottom_; }
  double thumb_length() const;
  // How far the thumb's centre moves as the value goes from 0 to 1.
  double thumb_travel() const;
  double thumb_centre() const;

  // The part of the bar at `z`: above the trough the up button, below it the down button.
  Part part_at(double z) const;
  // The value one press or repeat of `part` leads to, with the pointer at `z`: a step for an
  // end button, a page toward the pointer on the trough until the thumb lies under it, and
  // no change for the thumb.
  double held_value(Part part, double z) const;
  // The value that puts the thumb's centre at `centre` (a drag); unchanged when the thumb
  // fills the trough.
  double value_for_thumb_centre(double centre) const;

 private:
  double bottom_;
  double top_;
  double min_thumb_;
  double value_ = 0.0;
  double thumb_ratio_ = 1.0;
};

}  // namespace engine
