#pragma once

// Batches: many small children of one name merged into a few meshes, one per square region
// of their parent, so that a region out of view is culled whole and nearer regions can be
// drawn first, while each member still shows or hides as its own node says.

#include <functional>
#include <osg/Geode>
#include <string>

#include "engine/scene/node_path.h"

namespace engine {

// The name of the batches of the children named `name`: plain nodes, which NodePaths never
// list.
std::string batch_name(const std::string& name);

// Makes every merged mesh of `geode` (as flatten_strong or a batch makes them) draw only the
// parts, the merged sources, that `drawn` names, in `order`.
void draw_only_parts(osg::Geode& geode, const std::function<bool(unsigned source)>& drawn,
                     BatchOrder order);

// Merges the children of `parent` named `name` into batches by region, replacing the
// batches made before; each batch draws only its members that are drawn, in `order`.
void merge_children_into_batches(EngineNode& parent, const std::string& name, BatchOrder order);

}  // namespace engine
