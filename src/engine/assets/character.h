#pragma once

#include <filesystem>
#include <osg/Geometry>
#include <osg/Referenced>
#include <string>
#include <vector>

#include "engine/assets/gltf_loader.h"
#include "engine/events/reporter.h"
#include "engine/scene/node_path.h"

namespace engine {

// A skinned model read from glTF whose joints are driven by control nodes. Skinning runs on
// the CPU (the game's character is small), before each frame is drawn or on update().
class Character : public NodePath {
 public:
  // Reads the skinned meshes of `path` (named `name`); throws std::runtime_error with the
  // reason when the file cannot be read or holds no skinned mesh. Warnings go to `report`.
  Character(const std::string& name, const std::filesystem::path& path,
            const TextureSource& textures, Reporter report = Reporter());
  // Copies share the model, as NodePath copies share their node.
  Character(const Character& other);
  Character& operator=(const Character& other);
  ~Character() override;

  // A new node named `joint` below `parent`, starting at the joint's rest transform; from
  // now on its local transform is the joint's. A joint the model lacks is named in a
  // warning on stderr; its node then drives nothing.
  NodePath control_joint(const NodePath& parent, const std::string& joint) const;
  // Whether the model has a joint of that name.
  bool has_joint(const std::string& joint) const;
  // Poses the mesh from the joints' current transforms.
  void update() const;
  // The skinned positions of every mesh, in the character's frame (for checks).
  std::vector<osg::Vec3> vertices() const;

  struct Skin;

 private:
  osg::ref_ptr<Skin> skin_;
  Reporter report_;
};

}  // namespace engine
