#pragma once

#include <array>
#include <map>
#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Switch>

namespace engine {

// Draws a 2D layer that has stopped changing from pictures of it instead of drawing its text
// again: a software renderer filters every glyph texel by texel, frame after frame, while the
// 3D scene moves beneath.
//
// The pictures give the very same pixels over any background. Picture k holds, per pixel,
// the k-th fragment the layer drew there (routed by a stencil count, blending off), stored as
// the 8 bits the blend itself rounds a fragment to. Replayed in order with the layer's
// blending, each pixel goes through the same blends with the same values as when drawn.
//
// Once the layer's revision stays put for a frame, the layer is drawn as it is while, one per
// drawn frame, its fragments are counted (the most at any pixel is the pictures needed) and
// the pictures taken; then the replay takes over. A change to the layer or to the window's
// size starts again.
class LayerCache {
 public:
  // Fragments deeper than this at some pixel: the layer is drawn as it is until it changes.
  static constexpr int MAX_PICTURES = 8;

  // `camera` draws `layer`, blending source alpha over the rest. The cache puts itself
  // between the two and hangs its capture cameras below `scene_root`.
  LayerCache(osg::Group& scene_root, osg::Camera& camera, osg::Node& layer);

  // Before a frame is drawn. `revision` changes whenever anything in the layer does.
  void prepare(unsigned long revision, int width, int height);
  // After the frame is drawn: looks at the picture taken, if any.
  void finish();

  // While on (the scene readied unseen behind a still picture), each frame also draws the
  // layer as the count and the pictures draw it, and keeps nothing: the renderer compiles
  // those states then, not in the frames that take the pictures. No picture is taken.
  void set_rehearsing(bool on);

  // Off, the layer is drawn as it is every frame; the pictures taken are kept.
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // Whether this frame's layer comes from the pictures.
  bool replaying() const { return enabled_ && complete_; }
  // Pictures the replay draws from (0 for an empty layer).
  int pictures() const { return complete_ ? needed_ : 0; }

 private:
  void restart();
  // The one camera that takes the count and every picture, drawing into `taken_image_`; made
  // again for a new window size.
  osg::Camera& capture_camera();
  // A camera of the same kind that draws, while rehearsing, as the count and a picture do,
  // into a render target of its own; made again for a new window size, let go after.
  osg::Camera& rehearsal_camera();
  // The layer camera's state with `routing` (if any) over it, made once for each.
  osg::StateSet* aimed_state(osg::StateSet* routing);
  // What the capture camera draws this frame: the layer under `routing`, then `after`.
  void aim_capture(osg::StateSet& routing, osg::Node* after);
  // The routing and marks of the count.
  void make_count();
  // The routing of picture k, made once: only the k-th fragment at a pixel is stored.
  osg::StateSet& picture_routing(int k);
  // Replay geometry over the parts of the picture just taken where a fragment was stored,
  // with a texture of just those parts; null for a picture of nothing.
  osg::ref_ptr<osg::Geometry> replay_geometry() const;
  // The replay of a clear part, made once for the window's size: drawn while rehearsing.
  osg::Geometry& rehearsal_replay();
  // Layer coordinates of a window corner, through the layer camera's matrices.
  osg::Vec3 corner(int x, int y) const;

  osg::ref_ptr<osg::Group> scene_root_;
  osg::ref_ptr<osg::Camera> camera_;
  osg::ref_ptr<osg::Node> layer_;
  osg::ref_ptr<osg::Switch> switch_;
  osg::ref_ptr<osg::Geode> replay_;
  osg::ref_ptr<osg::Camera> capture_camera_;
  osg::ref_ptr<osg::Camera> rehearsal_camera_;
  osg::ref_ptr<osg::Geometry> rehearsal_replay_;
  osg::ref_ptr<osg::Image> taken_image_;  // the last count or picture, read back
  osg::ref_ptr<osg::StateSet> count_routing_;
  osg::ref_ptr<osg::Group> count_marks_;
  std::array<osg::ref_ptr<osg::StateSet>, MAX_PICTURES> picture_routings_;
  // Each routing merged over the layer camera's state, as the capture cameras draw with it.
  std::map<const osg::StateSet*, osg::ref_ptr<osg::StateSet>> aimed_states_;

  bool enabled_ = true;
  bool rehearsing_ = false;
  bool seen_ = false;  // a frame has been drawn at this revision and size
  unsigned long revision_ = 0;
  int width_ = 0;
  int height_ = 0;
  int needed_ = -1;  // the most fragments at a pixel; -1 until counted
  int taken_ = 0;    // pictures complete
  // What the frame being drawn takes: nothing, the count, picture taken_, or nothing while
  // rehearsing.
  enum class Capture { none, count, picture, rehearsal } capture_ = Capture::none;
  bool complete_ = false;
  bool too_deep_ = false;
};

}  // namespace engine
