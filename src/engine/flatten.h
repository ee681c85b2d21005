#pragma once

#include <osg/Group>

namespace engine {

// Bakes every transform below `node` into its geometry and merges all geometry that shares
// the same render state into one mesh, left as the only child of `node` (a Geode). `node`
// keeps its own transform and render state.
void flatten_strong(osg::Group& node);

}  // namespace engine
