#include "engine/render/warm_up.h"

#include <algorithm>
#include <osgUtil/CullVisitor>
#include <osgUtil/SceneView>
#include <osgUtil/StateGraph>

namespace engine {

namespace {

// The cull traversal with the warm-up's say over each drawable.
class WarmUpCullVisitor : public osgUtil::CullVisitor {
 public:
  explicit WarmUpCullVisitor(WarmUp& warm_up) : warm_up_(warm_up) {}
  WarmUpCullVisitor(const WarmUpCullVisitor& other) = default;

  osgUtil::CullVisitor* clone() const override { return new WarmUpCullVisitor(*this); }

  void apply(osg::Drawable& drawable) override {
    if (warm_up_.active()) {
      // Out of sight it is not drawn anyway, and its state must not count as drawn.
      if (drawable.isCullingActive() && isCulled(drawable.getBoundingBox())) return;
      key_.clear();
      for (const osgUtil::StateGraph* graph = getCurrentStateGraph(); graph;
           graph = graph->_parent) {
        key_.push_back(graph->getStateSet());
      }
      key_.push_back(drawable.getStateSet());
      // The top camera's own state is not in the chain: the same drawable drawn by another
      // camera (the window's, a render target's) is a state of its own.
      key_.push_back(getCurrentCamera());
      if (!warm_up_.admit(key_)) return;
    }
    osgUtil::CullVisitor::apply(drawable);
  }

 private:
  WarmUp& warm_up_;
  WarmUp::StateKey key_;  // kept to spare an allocation per drawable
};

}  // namespace

void WarmUp::install(osgUtil::SceneView& view) {
  view.setCullVisitor(new WarmUpCullVisitor(*this));
}

void WarmUp::begin() { begin(Pace()); }

void WarmUp::begin(Pace pace) {
  active_ = true;
  frames_ = 0;
  pace_ = pace;
  pace_.quiet_frames = std::max(1u, pace_.quiet_frames);
  quiet_ = 0;
  ready_.clear();
  admitted_.clear();
  quota_ = 1;
  dearest_ = Duration::zero();
  turned_away_ = false;
}

void WarmUp::end() {
  active_ = false;
  ready_.clear();
  admitted_.clear();
}

bool WarmUp::admit(const StateKey& key) {
  if (!active_) return true;
  if (ready_.count(key)) return false;
  if (admitted_.count(key)) return true;
  if (admitted_.size() >= quota_) {
    turned_away_ = true;
    return false;
  }
  admitted_.insert(key);
  return true;
}

void WarmUp::frame_drawn(Duration took) {
  if (!active_) return;
  ++frames_;
  quiet_ = turned_away_ ? 0 : quiet_ + 1;
  if (quiet_ >= pace_.quiet_frames || frames_ >= MOST_FRAMES) {
    end();
    return;
  }
  // One state can cost many others (a cheap one says nothing of the next): as many a frame
  // as half a frame interval holds at the dearest cost per state seen so far.
  const Duration per_state = took / static_cast<long>(std::max<std::size_t>(1, admitted_.size()));
  if (pace_.forgetting) dearest_ /= 2;
  dearest_ = std::max({dearest_, per_state, Duration(1)});
  quota_ = std::max<std::size_t>(1, static_cast<std::size_t>((interval_ / 2) / dearest_));
  ready_.insert(admitted_.begin(), admitted_.end());
  admitted_.clear();
  turned_away_ = false;
}

}  // namespace engine
