#include "engine/ui/scroll_frame.h"

#include <algorithm>
#include <cmath>
#include <osg/Scissor>
#include <osgUtil/CullVisitor>

#include "engine/platform/application.h"
#include "engine/scene/card_maker.h"

namespace engine {

namespace {

const osg::Vec4 TROUGH(0.6f, 0.6f, 0.6f, 1);
const osg::Vec4 RAISED(0.8f, 0.8f, 0.8f, 1);
const osg::Vec4 MARK(0.25f, 0.25f, 0.25f, 1);
constexpr double STEP = 0.01;       // an end button's step
constexpr double PAGE = 0.1;        // the trough's page
constexpr double BAR_BEVEL = 0.12;  // of the bar's width
constexpr double MIN_THUMB = 0.3;   // of the bar's width, so a long text keeps a thumb to grab

// Each frame, fits a scissor rectangle to a local-space area as it lies in the window.
class ClipToArea : public osg::NodeCallback {
 public:
  ClipToArea(osg::Scissor* scissor, const osg::Vec4& area) : scissor_(scissor), area_(area) {}
  void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
    if (auto* cull = dynamic_cast<osgUtil::CullVisitor*>(visitor)) {
      const osg::Matrixd to_window = *cull->getModelViewMatrix() * *cull->getProjectionMatrix() *
                                     cull->getViewport()->computeWindowMatrix();
      const osg::Vec3d low = osg::Vec3d(area_[0], 0, area_[2]) * to_window;
      const osg::Vec3d high = osg::Vec3d(area_[1], 0, area_[3]) * to_window;
      const int x = static_cast<int>(std::lround(std::min(low.x(), high.x())));
      const int y = static_cast<int>(std::lround(std::min(low.y(), high.y())));
      const int right = static_cast<int>(std::lround(std::max(low.x(), high.x())));
      const int top = static_cast<int>(std::lround(std::max(low.y(), high.y())));
      scissor_->setScissor(x, y, std::max(right - x, 0), std::max(top - y, 0));
    }
    traverse(node, visitor);
  }

 private:
  osg::ref_ptr<osg::Scissor> scissor_;
  osg::Vec4 area_;
};

}  // namespace

ScrollBar::ScrollBar(Application& app, const NodePath& parent, const std::string& name,
                     const osg::Vec4& frame)
    : Widget(app, parent, name, frame), repeat_task_(unique_name("scroll-bar", "repeat")) {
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
  thumb_ = attach_new_node("thumb");
  place_thumb();
}

ScrollBar::~ScrollBar() { app_.task_mgr().remove(repeat_task_); }

double ScrollBar::trough_top() const { return frame()[3] - width(); }
double ScrollBar::trough_bottom() const { return frame()[2] + width(); }

double ScrollBar::thumb_length() const {
  const double trough = std::max(trough_top() - trough_bottom(), 0.0);
  return std::min(trough, std::max(trough * thumb_ratio_, width() * MIN_THUMB));
}

double ScrollBar::thumb_travel() const { return trough_top() - trough_bottom() - thumb_length(); }

double ScrollBar::thumb_centre() const {
  return trough_top() - thumb_length() / 2 - value_ * thumb_travel();
}

void ScrollBar::place_thumb() {
  // Remade rather than scaled, so that its bevels keep their width.
  thumb_.remove_node();
  const double half = thumb_length() / 2;
  thumb_ = make_raised_card(*this, "thumb", frame()[0], frame()[1], -half, half, RAISED,
                            width() * BAR_BEVEL);
  thumb_.set_z(thumb_centre());
}

void ScrollBar::set_thumb_ratio(double ratio) {
  thumb_ratio_ = std::clamp(ratio, 0.0, 1.0);
  place_thumb();
}

void ScrollBar::set_value(double value) {
  const double clamped = std::clamp(value, 0.0, 1.0);
  if (clamped == value_) return;
  value_ = clamped;
  thumb_.set_z(thumb_centre());
  if (on_change_) on_change_();
}

void ScrollBar::press(const osg::Vec2d& at) {
  pointer_z_ = at.y();
  if (at.y() >= trough_top()) {
    held_ = Held::up;
  } else if (at.y() <= trough_bottom()) {
    held_ = Held::down;
  } else if (std::abs(at.y() - thumb_centre()) <= thumb_length() / 2) {
    held_ = Held::thumb;
    grab_offset_ = at.y() - thumb_centre();
    return;
  } else {
    held_ = Held::trough;
  }
  step_held();
  const double repeat_from = app_.clock().get_frame_time() + HOLD_REPEAT_DELAY;
  app_.task_mgr().add(repeat_task_, [this, repeat_from] {
    if (app_.clock().get_frame_time() >= repeat_from) step_held();
    return TaskStatus::cont;
  });
}

void ScrollBar::step_held() {
  switch (held_) {
    case Held::up:
      set_value(value_ - STEP);
      break;
    case Held::down:
      set_value(value_ + STEP);
      break;
    case Held::trough:
      // Paging stops once the thumb lies under the pointer.
      if (std::abs(pointer_z_ - thumb_centre()) > thumb_length() / 2) {
        set_value(value_ + (pointer_z_ < thumb_centre() ? PAGE : -PAGE));
      }
      break;
    default:
      break;
  }
}

void ScrollBar::drag(const osg::Vec2d& at) {
  pointer_z_ = at.y();
  if (held_ != Held::thumb) return;
  const double travel = thumb_travel();
  if (travel <= 0) return;
  const double centre = at.y() - grab_offset_;
  set_value((trough_top() - thumb_length() / 2 - centre) / travel);
}

void ScrollBar::release(const osg::Vec2d& /*at*/, bool /*over*/) {
  held_ = Held::nothing;
  app_.task_mgr().remove(repeat_task_);
}

ScrollFrame::ScrollFrame(Application& app, const NodePath& parent, const std::string& name,
                         const osg::Vec4& frame_size, const osg::Vec4& canvas_size,
                         double scroll_bar_width, const osg::Vec4& frame_color)
    : NodePath(parent.attach_new_node(name)),
      frame_size_(frame_size),
      canvas_size_(canvas_size),
      clip_((make_flat_card(*this, "frame", frame_size[0], frame_size[1], frame_size[2],
                            frame_size[3], frame_color),
             attach_new_node("clip"))),
      canvas_(clip_.attach_new_node("canvas")),
      bar_(app, *this, "vertical_scroll_bar",
           osg::Vec4(frame_size[1] - scroll_bar_width, frame_size[1], frame_size[2],
                     frame_size[3])) {
  const double view_height = frame_size[3] - frame_size[2];
  const double canvas_height = canvas_size[3] - canvas_size[2];
  const bool scrolls = canvas_height > view_height;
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
  bar_.set_change_handler([this] { place_canvas(); });
  place_canvas();
}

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
