#include "engine/scene/batch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/observer_ptr>
#include <osgUtil/CullVisitor>

#include "engine/scene/flatten.h"

namespace engine {

namespace {

// The side of the square regions that batches are merged by, in the parent's units.
constexpr double BATCH_REGION = 16.0;

// Draws only the parts of a merged mesh that `drawn` names, rebuilding the index list when
// that set changes (members going in and out of sight as the camera moves) or, drawn
// nearest first, when the order of their distances from the eye does.
class PartsCallback : public osg::Drawable::CullCallback {
 public:
  using Drawn = std::function<bool(unsigned source)>;

  PartsCallback(const MergedSources& sources, const osg::DrawElementsUInt& all,
                const osg::Vec3Array* vertices, Drawn drawn, BatchOrder order)
      : all_(all.begin(), all.end()), ranges_(sources.ranges), drawn_(std::move(drawn)) {
    for (std::size_t i = 0; i < ranges_.size(); ++i) built_.push_back(i);
    if (order == BatchOrder::nearest_first && vertices) centres_ = range_centres(*vertices);
  }

  bool cull(osg::NodeVisitor* visitor, osg::Drawable* drawable, osg::RenderInfo*) const override {
    wanted_.clear();
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
      if (drawn_(ranges_[i].source)) wanted_.push_back(i);
    }
    auto* cull_visitor = dynamic_cast<osgUtil::CullVisitor*>(visitor);
    if (!centres_.empty() && cull_visitor && wanted_.size() > 1) {
      const osg::Vec3 eye = cull_visitor->getEyeLocal();
      std::stable_sort(wanted_.begin(), wanted_.end(), [&](std::size_t a, std::size_t b) {
        return (centres_[a] - eye).length2() < (centres_[b] - eye).length2();
      });
    }
    if (wanted_ != built_) {
      built_.swap(wanted_);
      rebuild(*drawable->asGeometry());
    }
    return built_.empty();
  }

  // Attaches a callback to every merged mesh of `geode`.
  static void attach(osg::Geode& geode, const Drawn& drawn, BatchOrder order) {
    for (unsigned d = 0; d < geode.getNumDrawables(); ++d) {
      osg::Geometry* geometry = geode.getDrawable(d)->asGeometry();
      if (!geometry || geometry->getNumPrimitiveSets() != 1) continue;
      const auto* sources = dynamic_cast<const MergedSources*>(geometry->getUserData());
      const auto* elements =
          dynamic_cast<const osg::DrawElementsUInt*>(geometry->getPrimitiveSet(0));
      if (!sources || !elements) continue;
      geometry->setDataVariance(osg::Object::DYNAMIC);
      geometry->setCullCallback(new PartsCallback(
          *sources, *elements, dynamic_cast<const osg::Vec3Array*>(geometry->getVertexArray()),
          drawn, order));
    }
  }

 private:
  // The mean of each part's vertices: parts are small (one member each), so the distance to it
  // orders them as the depth test sees them.
  std::vector<osg::Vec3> range_centres(const osg::Vec3Array& vertices) const {
    std::vector<osg::Vec3> centres;
    for (const MergedSources::Range& range : ranges_) {
      osg::Vec3 sum;
      for (unsigned i = range.begin; i < range.end; ++i) sum += vertices[all_[i]];
      centres.push_back(range.end > range.begin ? sum / float(range.end - range.begin) : sum);
    }
    return centres;
  }

  void rebuild(osg::Geometry& geometry) const {
    auto* elements = static_cast<osg::DrawElementsUInt*>(geometry.getPrimitiveSet(0));
    elements->clear();
    for (const std::size_t i : built_) {
      elements->insert(elements->end(), all_.begin() + ranges_[i].begin,
                       all_.begin() + ranges_[i].end);
    }
    elements->dirty();
  }

  std::vector<unsigned> all_;
  std::vector<MergedSources::Range> ranges_;
  Drawn drawn_;
  std::vector<osg::Vec3> centres_;           // empty: drawn in merged order
  mutable std::vector<std::size_t> built_;   // the ranges the index list holds, in its order
  mutable std::vector<std::size_t> wanted_;  // this frame's, kept to spare an allocation
};

}  // namespace

std::string batch_name(const std::string& name) { return "batch:" + name; }

void draw_only_parts(osg::Geode& geode, const std::function<bool(unsigned source)>& drawn,
                     BatchOrder order) {
  PartsCallback::attach(geode, drawn, order);
}

void merge_children_into_batches(EngineNode& parent, const std::string& name, BatchOrder order) {
  parent.touch();
  for (unsigned i = parent.getNumChildren(); i-- > 0;) {
    if (parent.getChild(i)->getName() == batch_name(name)) parent.removeChild(i);
  }
  // Members are merged by region, so that regions out of view are culled and near ones can
  // be drawn first.
  std::map<std::pair<int, int>, std::vector<osg::Node*>> regions;
  for (unsigned i = 0; i < parent.getNumChildren(); ++i) {
    auto* child = dynamic_cast<EngineNode*>(parent.getChild(i));
    if (!child || child->getName() != name) continue;
    child->setNodeMask(~0u);  // merged whatever its state: the batch draws only drawn members
    const auto region = std::make_pair(static_cast<int>(std::floor(child->pos.x() / BATCH_REGION)),
                                       static_cast<int>(std::floor(child->pos.y() / BATCH_REGION)));
    regions[region].push_back(child);
  }
  for (const auto& [region, members] : regions) {
    osg::ref_ptr<osg::Geode> batch = merge_subgraphs(members);
    batch->setName(batch_name(name));
    std::vector<osg::observer_ptr<EngineNode>> watched;
    for (osg::Node* member : members) watched.emplace_back(static_cast<EngineNode*>(member));
    PartsCallback::attach(
        *batch,
        [watched](unsigned source) {
          const osg::ref_ptr<EngineNode> member = watched[source].get();
          return member && member->is_drawn();
        },
        order);
    parent.addChild(batch.get());
    for (osg::Node* member : members) {
      auto* engine_node = static_cast<EngineNode*>(member);
      engine_node->batched = true;
      engine_node->update_mask();
    }
  }
}

}  // namespace engine
