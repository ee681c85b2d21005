#pragma once

#include <osg/Texture2D>
#include <string>

#include "engine/scene/node_path.h"

namespace engine {

// A flat picture on a 2D layer: a card from -1 to 1 in x and z, textured and alpha-blended,
// scaled by (scale_x, 1, scale_z) about its centre at (x, z). It takes no mouse input.
class Image : public NodePath {
 public:
  Image(const NodePath& parent, const std::string& name, osg::Texture2D* texture, double scale_x,
        double scale_z, double x, double z);
  // A missing picture (null) draws nothing: the loader has already said which file it lacks.
  void set_image(osg::Texture2D* texture) const;
};

}  // namespace engine
