/*
 * Lets OSG draw through a GL context that SDL owns: construction describes the window to OSG once,
 * and OSG's make-current and swap calls then go to SDL. A requested capture is read inside the
 * next swap and held until taken.
 */
#include "engine/platform/sdl_graphics_window.h"

#include <osg/GL>

namespace engine {

namespace {

osg::GraphicsContext::Traits* traits_of(SDL_Window* window) {
  auto* traits = new osg::GraphicsContext::Traits;
  SDL_GetWindowPosition(window, &traits->x, &traits->y);
  SDL_GL_GetDrawableSize(window, &traits->width, &traits->height);
  traits->windowName = SDL_GetWindowTitle(window);
  traits->windowDecoration = true;
  traits->doubleBuffer = true;
  traits->supportsResize = false;
  int value = 0;
  // SDL answers these from the current GL context, so it must be current during construction.
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &value);
  traits->red = value;
  SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &value);
  traits->green = value;
  SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &value);
  traits->blue = value;
  SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &value);
  traits->alpha = value;
  SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &value);
  traits->depth = value;
  SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &value);
  traits->stencil = value;
  return traits;
}

}  // namespace

SdlGraphicsWindow::SdlGraphicsWindow(SDL_Window* window, SDL_GLContext context)
    : osgViewer::GraphicsWindowEmbedded(traits_of(window)), window_(window), context_(context) {}

bool SdlGraphicsWindow::makeCurrentImplementation() {
  // SDL returns 0 on success, where OSG expects true.
  return SDL_GL_MakeCurrent(window_, context_) == 0;
}

void SdlGraphicsWindow::swapBuffersImplementation() {
  if (capture_requested_) {
    capture_requested_ = false;
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    capture_ = new osg::Image;
    // Read before the swap, after which the back buffer's contents are undefined.
    glReadBuffer(GL_BACK);
    capture_->readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE);
  }
  if (presenting_) {
    SDL_GL_SwapWindow(window_);
  } else {
    // With no swap to submit them, the frame's queued commands are flushed here.
    glFlush();
  }
}

}  // namespace engine
