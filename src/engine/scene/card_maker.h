#pragma once

#include <osg/Geometry>
#include <string>

#include "engine/scene/node_path.h"

namespace engine {

// Makes flat quads in the x-z plane, front face toward -y, texture coordinates 0..1.
class CardMaker {
 public:
  explicit CardMaker(std::string name) : name_(std::move(name)) {}
  // A maker of unit cards, from -1 to 1 in x and z: the shape every textured card starts
  // from before its scale.
  static CardMaker unit(std::string name);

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

// A unit card (see CardMaker::unit) named `name`, made a child of `parent`.
NodePath make_unit_card(const NodePath& parent, const std::string& name);

// A card of one colour from (left, bottom) to (right, top), made a child of `parent` under
// `name`, for the 2D layers, which draw without the scene program: the colour is the
// vertices' own, blended by alpha when its alpha is below 1.
NodePath make_flat_card(const NodePath& parent, const std::string& name, double left, double right,
                        double bottom, double top, const osg::Vec4& color);

// A raised button face: a card of `color` lit along its top and left edges and shaded along
// its bottom and right ones, `bevel` wide, as one node named `name` below `parent`.
NodePath make_raised_card(const NodePath& parent, const std::string& name, double left,
                          double right, double bottom, double top, const osg::Vec4& color,
                          double bevel);

}  // namespace engine
