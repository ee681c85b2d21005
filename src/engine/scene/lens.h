#pragma once

#include <osg/Matrixd>

namespace engine {

// A perspective lens described by its horizontal field of view; the vertical one follows
// from the window's aspect ratio.
class Lens {
 public:
  // Field of view in degrees, across the window's width.
  void set_fov(double horizontal_degrees) { fov_ = horizontal_degrees, ++revision_; }
  double get_fov() const { return fov_; }
  // Clipping distances in world units from the camera.
  void set_near(double near_distance) { near_ = near_distance, ++revision_; }
  double get_near() const { return near_; }
  void set_far(double far_distance) { far_ = far_distance, ++revision_; }
  double get_far() const { return far_; }
  void set_near_far(double near_distance, double far_distance) {
    near_ = near_distance;
    far_ = far_distance;
    ++revision_;
  }
  // Counts the changes: a new count means a new picture.
  unsigned long revision() const { return revision_; }
  // Projection for a viewport of `aspect` = width / height.
  osg::Matrixd projection(double aspect) const;

 private:
  double fov_ = 40.0;
  double near_ = 1.0;
  double far_ = 1000.0;
  unsigned long revision_ = 0;
};

// From the game's frames, which look along +y with +z up, to OSG's eye, which looks along -z
// with +y up.
const osg::Matrixd& game_to_eye();

}  // namespace engine
