#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

// How finely the 3D view's resolution is chosen, from measured frame times: when frames run
// late, the view is drawn at fewer pixels and scaled up to the window; as soon as the frames
// show room for more, it goes back up, to the window's own resolution at most. While the
// machine keeps up, nothing changes: the view stays at the window's resolution.
//
// A frame is late when it began more than a frame interval after the one drawn before it;
// room is judged from its work (the start of its step to the end of its buffer swap), which
// is taken to grow with the pixels drawn.
class ResolutionScale {
 public:
  using Seconds = std::chrono::duration<double>;

  // Scales are multiples of this, in each direction.
  static constexpr double STEP = 0.05;
  // Frames looked at together: one slow frame (a maze being made) changes nothing.
  static constexpr std::size_t WINDOW = 8;
  // The view is never drawn at less than half the window's resolution each way, nor at fewer
  // rows than this: a 640 x 480 picture, which still reads as sharp scaled up.
  static constexpr int FEWEST_ROWS = 480;

  explicit ResolutionScale(Seconds frame_interval) : interval_(frame_interval) {}

  // Off, the view is drawn at the window's resolution whatever the frames take.
  void set_enabled(bool enabled);
  bool enabled() const { return enabled_; }
  // The window's rows: the lowest scale allowed follows from them.
  void set_rows(int rows);
  // The lowest scale for a window of `rows` rows.
  static double lowest_for(int rows);
  // The lowest for the window's rows.
  double lowest() const { return lowest_; }

  // A frame drawn at the scale in force: its work, and the time since the start of the frame
  // drawn before it, when that one was the step right before (frames in a row).
  void add_frame(Seconds work, std::optional<Seconds> since_previous);
  // The scale to draw the next frame at, 1 for the window's own resolution.
  double scale() const { return enabled_ ? scale_ : 1.0; }
  // Back to the window's resolution, nothing remembered: a new window size.
  void reset();

 private:
  void change_to(double scale);

  Seconds interval_;
  bool enabled_ = true;
  double lowest_ = 0.5;
  double scale_ = 1.0;
  // The last window of frames at the scale in force: their work, and the time from the start
  // of the frame before to theirs.
  std::vector<Seconds> work_;
  std::vector<Seconds> spans_;
  // Frames measured since the scale in force was chosen.
  std::size_t frames_ = 0;
  // After a step up that had to be taken back, the next waits this many frames more.
  std::size_t patience_ = WINDOW;
  bool last_was_up_ = false;
};

}  // namespace engine
