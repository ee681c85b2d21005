#pragma once

#include <osg/Geometry>
#include <string>

#include "engine/node_path.h"

namespace engine {

// Makes flat quads in the x-z plane, front face toward -y, texture coordinates 0..1.
class CardMaker {
 public:
  explicit CardMaker(std::string name) : name_(std::move(name)) {}

  void set_frame(double left, double right, double bottom, double top);
  // A new, unattached node named after the maker, holding one card. Cards of one frame
  // share their vertex data, so making thousands of them is cheap.
  NodePath generate() const;

 private:
  osg::ref_ptr<osg::Geometry> make_geometry() const;

  std::string name_;
  double left_ = 0.0;
  double right_ = 1.0;
  double bottom_ = 0.0;
  double top_ = 1.0;
  mutable osg::ref_ptr<osg::Geometry> prototype_;
};

}  // namespace engine
