/*
 * Merges the geometry of whole subgraphs into one mesh per render state. A Collector walks each
 * node, stacking transforms and combined state on the way down, and files every geometry it meets
 * as a Piece in the Batch whose state matches. merge() then bakes each batch into a single indexed
 * triangle mesh, noting which node each run of indices came from. Pieces point into the source
 * nodes, so these must stay alive until merging is done.
 */
#include "engine/scene/flatten.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeVisitor>
#include <osg/Transform>
#include <osg/TriangleIndexFunctor>
#include <vector>

namespace engine {

namespace {

// The matrix takes the geometry's vertices to the frame of the merged nodes' parent.
struct Piece {
  const osg::Geometry* geometry;
  osg::Matrixd matrix;
  unsigned source;  // index of the merged node it came from
};

struct Batch {
  osg::ref_ptr<osg::StateSet> state;  // null: inherits everything from above
  std::vector<Piece> pieces;
};

// Lays `own` over `above`. When one is null the other is returned itself, not a copy, so callers
// must not modify the result.
osg::ref_ptr<osg::StateSet> combine(const osg::StateSet* above, const osg::StateSet* own) {
  if (!own) return const_cast<osg::StateSet*>(above);
  if (!above) return const_cast<osg::StateSet*>(own);
  // merge() writes into its target, so it works on a copy and the scene's own state set is left
  // alone.
  osg::ref_ptr<osg::StateSet> merged = new osg::StateSet(*above, osg::CopyOp::SHALLOW_COPY);
  merged->merge(*own);
  return merged;
}

class Collector : public osg::NodeVisitor {
 public:
  // The identity matrix and null state at the bottom stand for the parent, whose own transform and
  // state are not baked in. Node masks still apply: a node with mask 0 is skipped with everything
  // below it.
  Collector() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {
    matrices_.emplace_back();
    states_.push_back(nullptr);
  }

  std::vector<Batch> batches;
  unsigned source = 0;  // the node being collected

  void apply(osg::Node& node) override {
    push_state(node.getStateSet());
    traverse(node);
    states_.pop_back();
  }

  void apply(osg::Transform& transform) override {
    osg::Matrixd matrix = matrices_.back();
    transform.computeLocalToWorldMatrix(matrix, this);
    matrices_.push_back(matrix);
    // The cast selects the Node overload, which handles state and children; without it this
    // overload would call itself forever.
    apply(static_cast<osg::Node&>(transform));
    matrices_.pop_back();
  }

  // Drawables are reached below Geodes and, as nodes of their own, below any group.
  void apply(osg::Drawable& drawable) override {
    if (const osg::Geometry* geometry = drawable.asGeometry()) {
      add(combine(states_.back().get(), geometry->getStateSet()),
          {geometry, matrices_.back(), source});
    }
  }

 private:
  void push_state(const osg::StateSet* own) {
    states_.push_back(combine(states_.back().get(), own));
  }

  void add(const osg::ref_ptr<osg::StateSet>& state, const Piece& piece) {
    for (auto& batch : batches) {
      // Compares by content, so separate but equal state sets share a mesh. A null state matches
      // only another null.
      const bool same =
          batch.state == state || (batch.state && state && batch.state->compare(*state, true) == 0);
      if (same) {
        batch.pieces.push_back(piece);
        return;
      }
    }
    batches.push_back({state, {piece}});
  }

  std::vector<osg::Matrixd> matrices_;
  std::vector<osg::ref_ptr<osg::StateSet>> states_;
};

// Receives each triangle in the piece's own numbering and shifts it to the merged one: with 4
// vertices already merged, triangle 0, 1, 2 becomes 4, 5, 6.
struct TriangleCollector {
  std::vector<unsigned>* indices = nullptr;
  unsigned base = 0;
  void operator()(unsigned a, unsigned b, unsigned c) {
    indices->push_back(base + a);
    indices->push_back(base + b);
    indices->push_back(base + c);
  }
};

template <class ArrayT>
const ArrayT* array_of(const osg::Array* array) {
  return dynamic_cast<const ArrayT*>(array);
}

osg::ref_ptr<osg::Geometry> merge(const Batch& batch) {
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
  osg::ref_ptr<osg::Vec2Array> uvs = new osg::Vec2Array;
  osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
  std::vector<unsigned> indices;
  osg::ref_ptr<MergedSources> sources = new MergedSources;

  for (const Piece& piece : batch.pieces) {
    const auto* in_vertices = array_of<osg::Vec3Array>(piece.geometry->getVertexArray());
    if (!in_vertices) continue;
    const auto* in_normals = array_of<osg::Vec3Array>(piece.geometry->getNormalArray());
    const auto* in_uvs = array_of<osg::Vec2Array>(piece.geometry->getTexCoordArray(0));
    const auto* in_colors = array_of<osg::Vec4Array>(piece.geometry->getColorArray());
    // Normals need the inverse transpose to stay perpendicular under uneven scaling; transform3x3
    // multiplies with the vector on the right, which supplies the transpose.
    const osg::Matrixd normal_matrix = osg::Matrixd::inverse(piece.matrix);
    const unsigned base = vertices->size();
    for (unsigned i = 0; i < in_vertices->size(); ++i) {
      vertices->push_back((*in_vertices)[i] * piece.matrix);
      osg::Vec3 normal(0, 0, 1);
      if (in_normals && !in_normals->empty()) {
        // An array as long as the vertices is read per vertex; any other length means its first
        // entry serves them all. Colours follow the same rule, so a flat card's single colour is
        // spread over its four corners.
        normal = (*in_normals)[in_normals->size() == in_vertices->size() ? i : 0];
        normal = osg::Matrixd::transform3x3(normal_matrix, normal);
        normal.normalize();
      }
      normals->push_back(normal);
      uvs->push_back(in_uvs && i < in_uvs->size() ? (*in_uvs)[i] : osg::Vec2());
      osg::Vec4 color(1, 1, 1, 1);
      if (in_colors && !in_colors->empty()) {
        color = (*in_colors)[in_colors->size() == in_vertices->size() ? i : 0];
      }
      colors->push_back(color);
    }
    osg::TriangleIndexFunctor<TriangleCollector> functor;
    functor.indices = &indices;
    functor.base = base;
    const auto first = static_cast<unsigned>(indices.size());
    piece.geometry->accept(functor);
    const auto last = static_cast<unsigned>(indices.size());
    // Adjacent pieces of one node share a range: two 6-index quads from node 0 give 0 to 12, and a
    // quad from node 1 then gets 12 to 18.
    if (!sources->ranges.empty() && sources->ranges.back().source == piece.source &&
        sources->ranges.back().end == first) {
      sources->ranges.back().end = last;
    } else {
      sources->ranges.push_back({piece.source, first, last});
    }
  }

  osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
  geometry->setVertexArray(vertices.get());
  geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
  geometry->setTexCoordArray(0, uvs.get(), osg::Array::BIND_PER_VERTEX);
  geometry->setColorArray(colors.get(), osg::Array::BIND_PER_VERTEX);
  // PartsCallback::attach looks for exactly one primitive set of this type, and rewrites it to
  // leave parts out.
  geometry->addPrimitiveSet(
      new osg::DrawElementsUInt(GL_TRIANGLES, indices.begin(), indices.end()));
  geometry->setUseVertexBufferObjects(true);
  geometry->setStateSet(batch.state.get());
  geometry->setUserData(sources.get());
  return geometry;
}

}  // namespace

osg::ref_ptr<osg::Geode> merge_subgraphs(const std::vector<osg::Node*>& nodes) {
  Collector collector;
  for (osg::Node* node : nodes) {
    node->accept(collector);
    // Advances even for a node that yielded no geometry, so a source number is always the node's
    // position in `nodes`.
    ++collector.source;
  }
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  for (const Batch& batch : collector.batches) geode->addDrawable(merge(batch).get());
  return geode;
}

void flatten_strong(osg::Group& node) {
  std::vector<osg::Node*> children;
  for (unsigned i = 0; i < node.getNumChildren(); ++i) children.push_back(node.getChild(i));
  // Must come before the children are removed, since removal may free the geometry that the pieces
  // point to.
  osg::ref_ptr<osg::Geode> geode = merge_subgraphs(children);
  node.removeChildren(0, node.getNumChildren());
  node.addChild(geode.get());
}

}  // namespace engine
