#pragma once

#include <osg/Camera>
#include <osg/Group>
#include <osg/Vec4>

namespace engine {

// Draws the 3D view at fewer pixels than the window has and scales the picture up to it,
// the 2D layers drawn above at the window's own resolution. At the window's own size the view
// is drawn straight into the window, as if this were not there.
//
// The picture is scaled up by a framebuffer blit, filtered between the four nearest pixels:
// no program to compile, no geometry. On a software renderer it costs about what a textured
// quad over the window would, a third of what drawing the view at the window's size does.
class ScaledView {
 public:
  // `view` is drawn under `root` by the window's camera, which `window_camera` is; while it
  // is drawn scaled, a camera of its own takes its place among root's children.
  ScaledView(osg::Group& root, osg::Node& view, osg::Camera& window_camera);

  // Before a frame: the view `width` x `height` pixels for a window of `window_width` x
  // `window_height`, cleared to `background`.
  void set_size(int width, int height, int window_width, int window_height,
                const osg::Vec4& background);
  // Whether the frame's view is drawn scaled.
  bool scaled() const { return scaled_; }

 private:
  void make_camera();

  osg::ref_ptr<osg::Group> root_;
  osg::ref_ptr<osg::Node> view_;
  osg::ref_ptr<osg::Camera> window_camera_;
  // Draws the view into a render target of its own, then blits that to the window.
  osg::ref_ptr<osg::Camera> target_;
  osg::ref_ptr<osg::Geode> blit_;
  int width_ = 0;
  int height_ = 0;
  bool scaled_ = false;
};

}  // namespace engine
