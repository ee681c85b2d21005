#pragma once

#include <osg/Geode>
#include <osg/Group>
#include <vector>

namespace engine {

// Bakes every transform below `node` into its geometry and merges all geometry that shares
// the same render state into one mesh, left as the only child of `node` (a Geode). `node`
// keeps its own transform and render state.
void flatten_strong(osg::Group& node);

// Which stretch of a merged mesh's triangle index list came from which merged node, so that
// a merged mesh can still leave some of its nodes out.
struct MergedSources : osg::Referenced {
  struct Range {
    unsigned source;  // index into the merged nodes
    unsigned begin;   // first index of its triangles
    unsigned end;     // one past the last
  };
  std::vector<Range> ranges;
};

// The geometry of `nodes` (each with its own transform, in its parent's frame) merged into
// one mesh per render state; the nodes themselves are left as they are. Each mesh carries
// its MergedSources as user data.
osg::ref_ptr<osg::Geode> merge_subgraphs(const std::vector<osg::Node*>& nodes);

}  // namespace engine
