#pragma once

#include <chrono>
#include <set>
#include <vector>

namespace osgUtil {
class SceneView;
}

namespace engine {

// Readies a scene a few states at a time while a still picture is shown, so that no frame waits on
// the renderer compiling every program of the scene at once (a fresh install's first frame, where
// a software renderer's shader compiler takes a good half second). A state is the chain of
// state sets a drawable is drawn with: the renderer compiles once per state, whatever number
// of drawables share it.
//
// Each frame admits drawables of states not yet drawn, as many new states as half a frame
// interval holds at the dearest cost per state measured so far (one to begin with); a
// drawable of a state drawn in an earlier frame waits, hidden like the rest, for the end. The
// warm-up ends after the first frame that had to turn no drawable away (or as many in a row as
// its Pace asks): every state of what was drawn has then been drawn once. A scene that keeps
// making states anew still ends it, after MOST_FRAMES.
class WarmUp {
 public:
  using StateKey = std::vector<const void*>;
  // The title needs about fifteen.
  static constexpr unsigned long MOST_FRAMES = 240;

  explicit WarmUp(std::chrono::microseconds frame_interval) : interval_(frame_interval) {}

  // Makes the cull traversals of `view` consult this warm-up (lives as long as the view).
  void install(osgUtil::SceneView& view);

  // How a warm-up goes.
  struct Pace {
    // It ends after this many frames in a row that turned no drawable away: frames that draw
    // the scene in turns, each a part of it, need as many.
    unsigned quiet_frames = 1;
    // A dear state weighs half as much on each frame after it: the many cheap states that
    // follow go many a frame (a scene readied all at once, in sight or not), at the risk of a
    // frame holding several dear ones.
    bool forgetting = false;
  };
  void begin(Pace pace);
  void begin();
  void end();
  bool active() const { return active_; }
  // Frames drawn since the warm-up began.
  unsigned long frames() const { return frames_; }

  // From a frame's cull traversal: whether a drawable of state `key` is drawn this frame.
  bool admit(const StateKey& key);
  // After the frame is drawn, with the time its drawing took. Ends the warm-up when nothing
  // was turned away.
  using Duration = std::chrono::steady_clock::duration;
  void frame_drawn(Duration took);

 private:
  std::chrono::microseconds interval_;
  bool active_ = false;
  unsigned long frames_ = 0;
  std::set<StateKey> ready_;     // drawn in an earlier frame
  std::set<StateKey> admitted_;  // new this frame
  std::size_t quota_ = 1;        // new states a frame
  Duration dearest_{};           // the most a frame's new states cost, each
  bool turned_away_ = false;     // this frame
  Pace pace_;
  unsigned quiet_ = 0;  // frames in a row that turned nothing away
};

}  // namespace engine
