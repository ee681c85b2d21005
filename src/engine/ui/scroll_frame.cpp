/*
 * Draws a scroll bar and a clipped canvas that follows it. Presses, drags and a repeating task on
 * the bar ask the ScrollModel for a new value and pass it to set_value, which moves the thumb and
 * calls the change handler; ScrollFrame sets that handler to place_canvas, which shifts the
 * canvas. Clipping is separate: a cull callback recomputes the scissor rectangle from the current
 * matrices, so it follows the frame when that moves or the window changes size.
 */
#include "engine/ui/scroll_frame.h"

#include <algorithm>
#include <cmath>
#include <osg/Scissor>
#include <osgUtil/CullVisitor>

#include "engine/scene/card_maker.h"

namespace engine {

namespace {

const osg::Vec4 TROUGH(0.6f, 0.6f, 0.6f, 1);
const osg::Vec4 RAISED(0.8f, 0.8f, 0.8f, 1);
const osg::Vec4 MARK(0.25f, 0.25f, 0.25f, 1);
constexpr double BAR_BEVEL = 0.12;  // of the bar's width
constexpr double MIN_THUMB = 0.3;   // of the bar's width, so a long text keeps a thumb to grab

// Each frame, fits a scissor rectangle to a local-space area as it lies in the window.
class ClipToArea : public osg::NodeCallback {
 public:
  ClipToArea(osg::Scissor* scissor, const osg::Vec4& area) : scissor_(scissor), area_(area) {}
  void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
    if (auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor)) {
      // Row vectors again: a local point goes through model-view, projection and window matrix in
      // this order and comes out in window pixels.
      const osg::Matrixd to_window = *cull->getModelViewMatrix() * *cull->getProjectionMatrix() *
                                     cull->getViewport()->computeWindowMatrix();
      const osg::Vec3d low = osg::Vec3d(area_[0], 0, area_[2]) * to_window;
      const osg::Vec3d high = osg::Vec3d(area_[1], 0, area_[3]) * to_window;
      const int x = static_cast<int>(std::lround(std::min(low.x(), high.x())));
      const int y = static_cast<int>(std::lround(std::min(low.y(), high.y())));
      const int right = static_cast<int>(std::lround(std::max(low.x(), high.x())));
      const int top = static_cast<int>(std::lround(std::max(low.y(), high.y())));
      // The corners were sorted above, so a mirrored transform still gives a proper rectangle.
      // Edges are rounded before subtracting: 10.4 to 50.6 becomes x 10 and width 41.
      scissor_->setScissor(x, y, std::max(right - x, 0), std::max(top - y, 0));
    }
    // A cull callback has to continue the traversal itself; without this the nodes below would not
    // be drawn.
    traverse(node, visitor);
  }

 private:
  osg::ref_ptr<osg::Scissor> scissor_;
  osg::Vec4 area_;
};

}  // namespace

// The end buttons take one bar width from each end of the model's range: a frame 0.1 wide from z
// -1 to 1 leaves a trough from -0.9 to 0.9 and a least thumb length of 0.03.
ScrollBar::ScrollBar(const Services& services, const NodePath& parent, const std::string& name,
                     const osg::Vec4& frame)
    : Widget(services, parent, name, frame),
      // The trough lies between the square end buttons.
      model_(frame[2] + (frame[1] - frame[0]), frame[3] - (frame[1] - frame[0]),
             (frame[1] - frame[0]) * MIN_THUMB),
      repeat_task_(unique_name("scroll-bar", "repeat")) {
  const double left = frame[0];
  const double right = frame[1];
  make_flat_card(*this, "trough", left, right, frame[2], frame[3], TROUGH);
  // The end buttons: square, raised, each with a small dark mark in its middle.
  const double middle = (left + right) / 2;
  const double mark = width() * 0.22;
  const auto end_button = [&](const char* name, double bottom) {
    const NodePath button = make_raised_card(*this, name, left, right, bottom, bottom + width(),
                                             RAISED, width() * BAR_BEVEL);
    const double centre = bottom + width() / 2;
    make_flat_card(button, "mark", middle - mark, middle + mark, centre - mark / 2,
                   centre + mark / 2, MARK);
  };
  end_button("up", frame[3] - width());
  end_button("down", frame[2]);
  // A placeholder, because place_thumb begins by removing the current thumb node.
  thumb_ = attach_new_node("thumb");
  place_thumb();
}

// The repeat task captures this, so it must not outlive the bar, even if the bar goes while held.
ScrollBar::~ScrollBar() { services_.tasks.remove(repeat_task_); }

void ScrollBar::place_thumb() {
  // Remade rather than scaled, so that its bevels keep their width.
  thumb_.remove_node();
  // The card is built around z 0, so its z position is the thumb's centre and set_value can move
  // it without rebuilding.
  const double half = model_.thumb_length() / 2;
  thumb_ = make_raised_card(*this, "thumb", frame()[0], frame()[1], -half, half, RAISED,
                            width() * BAR_BEVEL);
  thumb_.set_z(model_.thumb_centre());
}

// Changes the thumb's length but not the value, so the change handler is not called.
void ScrollBar::set_thumb_ratio(double ratio) {
  model_.set_thumb_ratio(ratio);
  place_thumb();
}

void ScrollBar::set_value(double value) {
  // Stops here when the clamped value is the same, so holding a button at the end of the range
  // moves nothing and does not call the handler.
  if (!model_.set_value(value)) return;
  thumb_.set_z(model_.thumb_centre());
  if (on_change_) on_change_();
}

void ScrollBar::press(const osg::Vec2d& at) {
  pointer_z_ = at.y();
  held_ = model_.part_at(at.y());
  if (held_ == ScrollModel::Part::thumb) {
    // Keeps the thumb from jumping to the pointer: grabbed at 0.35 with its centre at 0.3, the
    // offset is 0.05, and a drag to 0.25 puts the centre at 0.2.
    grab_offset_ = at.y() - model_.thumb_centre();
    return;
  }
  // The first step happens at once; the task then waits for the delay and steps each time it runs
  // until release removes it.
  step_held();
  const double repeat_from = services_.clock.get_frame_time() + HOLD_REPEAT_DELAY;
  services_.tasks.add(repeat_task_, [this, repeat_from] {
    if (services_.clock.get_frame_time() >= repeat_from) step_held();
    return TaskStatus::cont;
  });
}

void ScrollBar::step_held() {
  if (held_) set_value(model_.held_value(*held_, pointer_z_));
}

void ScrollBar::drag(const osg::Vec2d& at) {
  // Stored for the trough as well, so that paging follows a pointer that moves while the button is
  // held.
  pointer_z_ = at.y();
  if (held_ != ScrollModel::Part::thumb) return;
  set_value(model_.value_for_thumb_centre(at.y() - grab_offset_));
}

void ScrollBar::release(const osg::Vec2d& /*at*/, bool /*over*/) {
  held_.reset();
  services_.tasks.remove(repeat_task_);
}

// The comma expression for clip_ makes the background card before the clip node, so the background
// lies behind the canvas and outside the clipping. The members are built in the order clip_,
// canvas_, bar_, and the canvas needs the clip node to exist.
ScrollFrame::ScrollFrame(const Services& services, const NodePath& parent, const std::string& name,
                         const osg::Vec4& frame_size, const osg::Vec4& canvas_size,
                         double scroll_bar_width, const osg::Vec4& frame_color)
    : NodePath(parent.attach_new_node(name)),
      frame_size_(frame_size),
      canvas_size_(canvas_size),
      clip_((make_flat_card(*this, "frame", frame_size[0], frame_size[1], frame_size[2],
                            frame_size[3], frame_color),
             attach_new_node("clip"))),
      canvas_(clip_.attach_new_node("canvas")),
      bar_(services, *this, "vertical_scroll_bar",
           osg::Vec4(frame_size[1] - scroll_bar_width, frame_size[1], frame_size[2],
                     frame_size[3])) {
  const double view_height = frame_size[3] - frame_size[2];
  const double canvas_height = canvas_size[3] - canvas_size[2];
  const bool scrolls = canvas_height > view_height;
  // The bar's strip belongs to the view when there is no scrolling: with a right edge of 1 and a
  // bar 0.1 wide, the view ends at 0.9 or at 1.
  const double view_right = frame_size[1] - (scrolls ? scroll_bar_width : 0.0);
  // Clipped to the visible area, wherever the frame lies in the window.
  osg::ref_ptr<osg::Scissor> scissor = new osg::Scissor;
  osg::StateSet* state = clip_.node()->getOrCreateStateSet();
  state->setAttributeAndModes(scissor.get());
  clip_.node()->setCullCallback(new ClipToArea(
      scissor.get(), osg::Vec4(frame_size[0], view_right, frame_size[2], frame_size[3])));
  if (scrolls) {
    bar_.set_thumb_ratio(view_height / canvas_height);
  } else {
    bar_.hide();
  }
  // The handler runs on later changes of the value; the first placement needs the direct call
  // below.
  bar_.set_change_handler([this] { place_canvas(); });
  place_canvas();
}

// For a view from z -1 to 1 and a canvas from -5 to 0 the travel is 3. Value 0 sets the canvas at
// z 1, top to top; value 1 sets it at 4, which brings its bottom to -1, the view's bottom.
void ScrollFrame::place_canvas() {
  const double view_height = frame_size_[3] - frame_size_[2];
  const double canvas_height = canvas_size_[3] - canvas_size_[2];
  // A canvas shorter than the view stays with its top at the view's top.
  const double travel = std::max(canvas_height - view_height, 0.0);
  // The canvas's left edge at the view's left edge; its top at the view's top at 0.
  canvas_.set_pos(frame_size_[0] - canvas_size_[0], 0,
                  frame_size_[3] - canvas_size_[3] + bar_.get_value() * travel);
}

}  // namespace engine
