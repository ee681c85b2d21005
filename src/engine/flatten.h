#pragma once

#include <osg/Geode>
#include <osg/Group>
#include <vector>

namespace engine {

// Bakes every transform below `node` into its geometry and merges all geometry that shares
// the same render state into one mesh, left as the only child of `node` (a Geode). `node`
// keeps its own transform and render state.
void flatten_strong(osg::Group& node);

// The geometry of `nodes` (each with its own transform, in its parent's frame) merged into
// one mesh per render state; the nodes themselves are left as they are.
osg::ref_ptr<osg::Geode> merge_subgraphs(const std::vector<osg::Node*>& nodes);

}  // namespace engine
