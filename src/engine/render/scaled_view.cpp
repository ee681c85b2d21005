#include "engine/render/scaled_view.h"

#include <osg/FrameBufferObject>
#include <osg/GLExtensions>
#include <osg/Geode>
#include <osg/GraphicsContext>
#include <osg/State>

namespace engine {

namespace {

// The last thing the view's camera draws, while its render target is bound: the picture,
// filtered between its four nearest pixels, over the whole window.
class BlitToWindow : public osg::Drawable {
 public:
  BlitToWindow() {
    setUseDisplayList(false);
    setUseVertexBufferObjects(false);
    setCullingActive(false);
  }
  BlitToWindow(const BlitToWindow& other, const osg::CopyOp& copy)
      : osg::Drawable(other, copy),
        from_w(other.from_w),
        from_h(other.from_h),
        to_w(other.to_w),
        to_h(other.to_h) {}
  META_Object(engine, BlitToWindow);

  void drawImplementation(osg::RenderInfo& info) const override {
    osg::State& state = *info.getState();
    const osg::GLExtensions* gl = state.get<osg::GLExtensions>();
    if (!gl->glBlitFramebuffer) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &target);
    const GLuint window = state.getGraphicsContext()->getDefaultFboId();
    // A scissor test left on would clip the blit to the smaller picture.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, window);
    gl->glBlitFramebuffer(0, 0, from_w, from_h, 0, 0, to_w, to_h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER_EXT, window);
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, static_cast<GLuint>(target));
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }
  osg::BoundingBox computeBoundingBox() const override { return {}; }

  int from_w = 0, from_h = 0, to_w = 0, to_h = 0;
};

}  // namespace

ScaledView::ScaledView(osg::Group& root, osg::Node& view, osg::Camera& window_camera)
    : root_(&root), view_(&view), window_camera_(&window_camera) {}

void ScaledView::make_camera() {
  target_ = new osg::Camera;
  // The window camera's own view and lens, its culling too.
  target_->setReferenceFrame(osg::Transform::RELATIVE_RF);
  target_->setRenderOrder(osg::Camera::PRE_RENDER);
  target_->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  target_->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  target_->setAllowEventFocus(false);
  blit_ = new osg::Geode;
  blit_->addDrawable(new BlitToWindow);
  // After everything else the view draws, whatever bin it is in.
  blit_->getOrCreateStateSet()->setRenderBinDetails(1 << 20, "RenderBin");
  blit_->setCullingActive(false);
  target_->addChild(blit_.get());
}

void ScaledView::set_size(int width, int height, int window_width, int window_height,
                          const osg::Vec4& background) {
  const bool scaled = width < window_width || height < window_height;
  if (scaled != scaled_) {
    scaled_ = scaled;
    if (scaled) {
      if (!target_) make_camera();
      // The view keeps one parent, as the scene's own code expects of a node.
      root_->removeChild(view_.get());
      target_->insertChild(0, view_.get());
      root_->insertChild(0, target_.get());
      // The window's colour comes from the blit, made before the window's camera draws, and
      // nothing drawn into the window itself tests depth (the 2D layers never do).
      window_camera_->setClearMask(0);
    } else {
      root_->removeChild(target_.get());
      target_->removeChild(view_.get());
      root_->insertChild(0, view_.get());
      window_camera_->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // The render target is let go until the view is scaled again.
      width_ = height_ = 0;
      target_->detach(osg::Camera::COLOR_BUFFER);
      target_->detach(osg::Camera::DEPTH_BUFFER);
      target_->setRenderingCache(nullptr);
    }
  }
  if (!scaled) return;
  target_->setClearColor(background);
  auto& blit = static_cast<BlitToWindow&>(*blit_->getDrawable(0));
  blit.to_w = window_width;
  blit.to_h = window_height;
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  blit.from_w = width;
  blit.from_h = height;
  // Render buffers of the new size: the camera's render target is made again around them.
  target_->setViewport(0, 0, width, height);
  target_->attach(osg::Camera::COLOR_BUFFER, GL_RGBA8);
  target_->attach(osg::Camera::DEPTH_BUFFER, GL_DEPTH_COMPONENT24);
  target_->dirtyAttachmentMap();
}

}  // namespace engine
