#pragma once

#include <osg/Matrixd>

#include "engine/scene/design_area.h"

namespace engine {

// A perspective lens described by its horizontal field of view across the 2D layers' 4:3
// design area. The window's shape only adds to what the lens shows: a wider window keeps the
// vertical field of view and sees more at the sides, a taller one keeps the horizontal field
// of view and sees more above and below, so the design area always shows the same picture.
class Lens {
 public:
  // Field of view in degrees, across the design area's width.
  void set_fov(double horizontal_degrees) { fov_ = horizontal_degrees, ++revision_; }
  double get_fov() const { return fov_; }
  // The window's width / height, which the lens is drawn for.
  void set_aspect(double aspect) {
    if (aspect > 0.0 && aspect != aspect_) aspect_ = aspect, ++revision_;
  }
  // The fields of view the window really shows, in degrees: across its width and height.
  double horizontal_fov() const;
  double vertical_fov() const;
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
  // The projection for the window's shape.
  osg::Matrixd projection() const;

 private:
  // Tangents of half the window's fields of view: across, up.
  double half_width_tan() const;
  double half_height_tan() const;

  double fov_ = 40.0;
  double aspect_ = DESIGN_ASPECT;
  double near_ = 1.0;
  double far_ = 1000.0;
  unsigned long revision_ = 0;
};

// From the game's frames, which look along +y with +z up, to OSG's eye, which looks along -z
// with +y up.
const osg::Matrixd& game_to_eye();

}  // namespace engine
