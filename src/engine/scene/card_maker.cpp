/*
 * Builds flat quads and the simple 2D panels made from them. A CardMaker builds one prototype
 * geometry for its frame, and each generated card is a shallow copy that shares the prototype's
 * arrays. make_flat_card swaps the colour array on its own copy, and make_raised_card stacks five
 * such cards, relying on later siblings being drawn on top.
 */
#include "engine/scene/card_maker.h"

#include <algorithm>
#include <osg/BlendFunc>
#include <osg/Geode>
#include <osg/Geometry>

namespace engine {

void CardMaker::set_frame(double left, double right, double bottom, double top) {
  left_ = left;
  right_ = right;
  bottom_ = bottom;
  top_ = top;
  // Forces the next generate() to build the new frame; cards already made hold references to the
  // old arrays and keep their shape.
  prototype_ = nullptr;
}

CardMaker CardMaker::unit(std::string name) {
  CardMaker maker(std::move(name));
  maker.set_frame(-1, 1, -1, 1);
  return maker;
}

NodePath make_unit_card(const NodePath& parent, const std::string& name) {
  NodePath card = CardMaker::unit(name).generate();
  card.reparent_to(parent);
  return card;
}

NodePath CardMaker::generate() const {
  if (!prototype_) prototype_ = make_geometry();
  // A geometry of its own (a node shared by thousands of parents is slow to detach), over
  // the shared arrays.
  osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry(*prototype_, osg::CopyOp::SHALLOW_COPY);
  NodePath card(name_);
  card.node()->addChild(geometry.get());
  return card;
}

// The four arrays run in parallel, from bottom left round to top left, so entry i of each
// describes the same corner.
osg::ref_ptr<osg::Geometry> CardMaker::make_geometry() const {
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  // Counter-clockwise seen from -y.
  vertices->push_back(osg::Vec3(left_, 0, bottom_));
  vertices->push_back(osg::Vec3(right_, 0, bottom_));
  vertices->push_back(osg::Vec3(right_, 0, top_));
  vertices->push_back(osg::Vec3(left_, 0, top_));
  osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array(4);
  for (auto& normal : *normals) normal.set(0, -1, 0);
  osg::ref_ptr<osg::Vec2Array> uvs = new osg::Vec2Array;
  uvs->push_back(osg::Vec2(0, 0));
  uvs->push_back(osg::Vec2(1, 0));
  uvs->push_back(osg::Vec2(1, 1));
  uvs->push_back(osg::Vec2(0, 1));
  osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array(4);
  // White is neutral in the scene program's product, so the texture and flat colour show
  // unchanged.
  for (auto& color : *colors) color.set(1, 1, 1, 1);

  osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
  geometry->setVertexArray(vertices.get());
  geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
  geometry->setTexCoordArray(0, uvs.get(), osg::Array::BIND_PER_VERTEX);
  geometry->setColorArray(colors.get(), osg::Array::BIND_PER_VERTEX);
  osg::ref_ptr<osg::DrawElementsUShort> triangles = new osg::DrawElementsUShort(GL_TRIANGLES);
  // Both triangles share the diagonal from corner 0 to corner 2 and keep the counter-clockwise
  // winding, so back-face culling leaves them visible from -y.
  for (unsigned short index : {0, 1, 2, 0, 2, 3}) triangles->push_back(index);
  geometry->addPrimitiveSet(triangles.get());
  return geometry;
}

NodePath make_flat_card(const NodePath& parent, const std::string& name, double left, double right,
                        double bottom, double top, const osg::Vec4& color) {
  CardMaker maker(name);
  maker.set_frame(left, right, bottom, top);
  NodePath card = maker.generate();
  // generate() gives the card a geometry of its own: its colour array can be replaced.
  auto* geometry = static_cast<osg::Geometry*>(card.node()->getChild(0));
  // One colour bound overall serves all four corners; the prototype keeps its white array.
  geometry->setColorArray(new osg::Vec4Array(1, &color), osg::Array::BIND_OVERALL);
  if (color.a() < 1.0f) {
    geometry->getOrCreateStateSet()->setAttributeAndModes(
        new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  }
  card.reparent_to(parent);
  return card;
}

namespace {

// Brightening is capped at 1: at factor 1.35, a channel of 0.6 becomes 0.81 and one of 0.8 stops
// at 1. Alpha is kept.
osg::Vec4 shade(const osg::Vec4& color, float factor) {
  return {std::min(color.r() * factor, 1.0f), std::min(color.g() * factor, 1.0f),
          std::min(color.b() * factor, 1.0f), color.a()};
}

}  // namespace

NodePath make_raised_card(const NodePath& parent, const std::string& name, double left,
                          double right, double bottom, double top, const osg::Vec4& color,
                          double bevel) {
  NodePath face = parent.attach_new_node(name);
  const osg::Vec4 light = shade(color, 1.35f);
  const osg::Vec4 dark = shade(color, 0.55f);
  make_flat_card(face, "face", left, right, bottom, top, color);
  make_flat_card(face, "light", left, right, top - bevel, top, light);
  make_flat_card(face, "light", left, left + bevel, bottom, top, light);
  make_flat_card(face, "shadow", left, right, bottom, bottom + bevel, dark);
  // Drawn last, so it wins the corner it shares with the top strip: on a 10 by 10 face with bevel
  // 1, the square from (9, 9) to (10, 10) ends up dark.
  make_flat_card(face, "shadow", right - bevel, right, bottom, top, dark);
  return face;
}

}  // namespace engine
