#pragma once

#include <SDL2/SDL.h>

#include <osg/Image>
#include <osgViewer/GraphicsWindow>

namespace engine {

// Hands OSG the GL context of a window that SDL made. OSG draws into it; SDL swaps it.
class SdlGraphicsWindow : public osgViewer::GraphicsWindowEmbedded {
 public:
  // `window` and `context` must outlive this object; the traits are filled from what SDL
  // really gave.
  SdlGraphicsWindow(SDL_Window* window, SDL_GLContext context);

  bool makeCurrentImplementation() override;
  // The context stays current: everything runs on one thread.
  bool releaseContextImplementation() override { return true; }
  void swapBuffersImplementation() override;

  // The next swap first reads the finished frame into an image.
  void request_capture() { capture_requested_ = true; }
  // The image of the last requested capture, or null.
  osg::ref_ptr<osg::Image> take_capture() { return std::move(capture_); }
  // Off, a finished frame is handed to the renderer but not shown: the window keeps the
  // last frame shown.
  void set_presenting(bool on) { presenting_ = on; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  bool capture_requested_ = false;
  bool presenting_ = true;
  osg::ref_ptr<osg::Image> capture_;
};

}  // namespace engine
