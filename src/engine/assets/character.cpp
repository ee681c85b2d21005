/*
 * Builds a character's mesh from a glTF file and bends it on the CPU to follow control nodes. The
 * constructor turns the scene's nodes into joints, merges the skinned primitives by render state
 * and keeps their bind pose beside the drawn arrays. control_joint() ties a joint to a node in the
 * game's axes; Skin::update() then reads those nodes' matrices, composes the joints in glTF's axes
 * and writes positions and normals in the game's. It runs once at construction, later from the
 * node's update callback or Character::update(), and returns early while the controls' matrices
 * are unchanged.
 */
#include "engine/assets/character.h"

#include <algorithm>
#include <map>
#include <osg/Geode>
#include <osg/NodeCallback>
#include <stdexcept>

#include "engine/assets/gltf_model.h"
#include "engine/render/render_state.h"

namespace engine {

namespace {

// Matrix -> position, heading/pitch/roll (degrees) and scale, as NodePath composes them.
void decompose(const osg::Matrixd& m, osg::Vec3d& pos, osg::Vec3d& hpr, osg::Vec3d& scale) {
  pos = m.getTrans();
  osg::Vec3d rows[3];
  // OSG multiplies row vectors, so each row of the upper 3 x 3 is a turned and scaled axis: its
  // length is the scale, and dividing by it leaves the rotation. A row of length zero stays as it
  // is, which avoids dividing by zero.
  for (int r = 0; r < 3; ++r) {
    rows[r].set(m(r, 0), m(r, 1), m(r, 2));
    scale[r] = rows[r].length();
    if (scale[r] > 0) rows[r] /= scale[r];
  }
  // Rounding can push this sine just past 1, where asin would give NaN.
  const double sp = std::clamp(rows[1].z(), -1.0, 1.0);
  // A quarter turn about z makes the second row (-1, 0, 0), so the heading is atan2(1, 0) = 90
  // degrees, with pitch and roll 0.
  hpr.set(osg::RadiansToDegrees(std::atan2(-rows[1].x(), rows[1].y())),
          osg::RadiansToDegrees(std::asin(sp)),
          osg::RadiansToDegrees(std::atan2(-rows[0].z(), rows[2].z())));
}

}  // namespace

// The model's joints and meshes, reference-counted so that copies of a Character share one pose.
struct Character::Skin : osg::Referenced {
  struct Joint {
    std::string name;
    int parent = -1;
    osg::Matrixd rest;    // local, glTF frame
    osg::Matrixd offset;  // inverse bind, glTF frame
    // Null until control_joint() ties a node to the joint; until then the joint keeps its rest
    // transform.
    osg::ref_ptr<EngineNode> control;
  };
  struct Influence {
    int joint;
    float weight;
    unsigned slot;  // the joint's place in the skin: influences are summed in that order
  };
  struct Mesh {
    osg::ref_ptr<osg::Geometry> geometry;
    std::vector<osg::Vec3> bind_vertices;  // glTF frame
    std::vector<osg::Vec3> bind_normals;
    std::vector<std::vector<Influence>> influences;
  };
  std::vector<Joint> joints;  // parents before children
  std::vector<Mesh> meshes;   // one per distinct render state
  std::map<std::string, int> by_name;
  // The controls' matrices the mesh was last skinned with: unchanged joints, no work.
  mutable std::vector<osg::Matrixd> skinned_with;
  // Tells "never skinned" from "skinned without controls": with no controls both matrix lists are
  // empty and compare equal, so without this flag the first update would be skipped and the
  // vertices left unset.
  mutable bool skinned = false;

  // The mesh drawn with `state` (null: the inherited state), made and added to `geode` the
  // first time.
  Mesh& mesh_for(const osg::StateSet* state, osg::Geode& geode) {
    // State sets are compared by the content of their attributes, not just by pointer, because
    // each primitive arrives with a state set of its own.
    for (Mesh& mesh : meshes) {
      const osg::StateSet* own = mesh.geometry->getStateSet();
      if (own == state || (own && state && own->compare(*state, true) == 0)) return mesh;
    }
    Mesh mesh;
    mesh.geometry = new osg::Geometry;
    // The arrays are rewritten while the program runs; DYNAMIC keeps OSG's threaded viewers from
    // starting the next update while this geometry is still being drawn.
    mesh.geometry->setDataVariance(osg::Object::DYNAMIC);
    mesh.geometry->setStateSet(const_cast<osg::StateSet*>(state));
    mesh.geometry->setColorArray(new osg::Vec4Array, osg::Array::BIND_PER_VERTEX);
    mesh.geometry->setTexCoordArray(0, new osg::Vec2Array, osg::Array::BIND_PER_VERTEX);
    mesh.geometry->addPrimitiveSet(new osg::DrawElementsUInt(GL_TRIANGLES));
    mesh.geometry->setUseVertexBufferObjects(true);
    geode.addDrawable(mesh.geometry.get());
    meshes.push_back(std::move(mesh));
    // The reference points into `meshes`, so it holds only until the next call that adds a mesh.
    return meshes.back();
  }

  // Every node of the file's scene is a joint, parents before children; `joint_of[n]` is
  // node n's joint.
  void add_joints(const GltfFile& file) {
    // Nodes outside the scene keep -1, which callers must check before indexing `joints`.
    joint_of.assign(file.model.nodes.size(), -1);
    for (const int n : file.nodes) {
      const tinygltf::Node& node = file.model.nodes[n];
      // The parent's entry is already filled in only because the file's node list puts parents
      // first.
      const int parent = file.parents[n] < 0 ? -1 : joint_of[file.parents[n]];
      joint_of[n] = static_cast<int>(joints.size());
      joints.push_back({node.name, parent, local_matrix(node), {}, nullptr});
      // emplace keeps the first joint when several nodes share a name.
      by_name.emplace(node.name, joint_of[n]);
    }
  }
  std::vector<int> joint_of;

  void update() const {
    std::vector<osg::Matrixd> controls;
    for (const Joint& joint : joints) {
      if (joint.control) controls.push_back(joint.control->getMatrix());
    }
    // A newly tied control makes the list longer, so it too triggers a skinning pass, even before
    // it moves.
    if (skinned && controls == skinned_with) return;
    skinned_with = std::move(controls);
    skinned = true;

    const osg::Matrixd& to_game = gltf_to_game();
    const osg::Matrixd from_game = osg::Matrixd::inverse(to_game);
    std::vector<osg::Matrixd> world(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) {
      const Joint& joint = joints[j];
      // Controls hold game-axis transforms: going to the game's axes, applying the control and
      // coming back gives the joint's transform in glTF's. At rest this undoes the conversion in
      // control_joint() and yields `rest` again.
      const osg::Matrixd local =
          joint.control ? to_game * joint.control->getMatrix() * from_game : joint.rest;
      // With row vectors the local transform comes first, then the parent's, whose entry must
      // already be computed.
      world[j] = joint.parent < 0 ? local : local * world[joint.parent];
    }
    std::vector<osg::Matrixd> skinning(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) {
      // Read from left to right: bind pose to the joint's own space, out to its present place,
      // then to the game's axes.
      skinning[j] = joints[j].offset * world[j] * to_game;
    }
    for (const Mesh& mesh : meshes) {
      auto* vertices = static_cast<osg::Vec3Array*>(mesh.geometry->getVertexArray());
      auto* normals = static_cast<osg::Vec3Array*>(mesh.geometry->getNormalArray());
      for (std::size_t v = 0; v < mesh.bind_vertices.size(); ++v) {
        osg::Vec3d position;
        osg::Vec3d normal;
        // Each joint moves the bind vertex by itself and the results are blended by weight. With
        // weights 0.75 and 0.25, where only the second joint shifts by 4, the vertex shifts by 1.
        // Starting from the bind pose each time keeps errors from building up.
        for (const Influence& influence : mesh.influences[v]) {
          const osg::Matrixd& m = skinning[influence.joint];
          position += (osg::Vec3d(mesh.bind_vertices[v]) * m) * influence.weight;
          normal +=
              osg::Matrixd::transform3x3(osg::Vec3d(mesh.bind_normals[v]), m) * influence.weight;
        }
        normal.normalize();
        (*vertices)[v] = position;
        if (normals) (*normals)[v] = normal;
      }
      // Without these calls OSG would keep drawing the old buffers and culling against the old
      // bounds.
      vertices->dirty();
      if (normals) normals->dirty();
      mesh.geometry->dirtyBound();
    }
  }
};

namespace {

// Re-skins before each frame is drawn.
class SkinUpdate : public osg::NodeCallback {
 public:
  explicit SkinUpdate(Character::Skin* skin) : skin_(skin) {}
  void operator()(osg::Node* node, osg::NodeVisitor* visitor) override {
    skin_->update();
    // A node callback must continue the traversal itself, or the update callbacks below this node
    // would not run.
    traverse(node, visitor);
  }

 private:
  osg::observer_ptr<Character::Skin> skin_;
};

}  // namespace

Character::Character(const std::string& name, const std::filesystem::path& path,
                     const TextureSource& textures, Reporter report)
    : NodePath(name), skin_(new Skin), report_(std::move(report)) {
  const GltfFile file = read_gltf_file(path);
  const tinygltf::Model& model = file.model;
  skin_->add_joints(file);

  // The skin of each mesh: that of the first node in the scene that draws it with one.
  std::vector<int> skin_of(model.meshes.size(), -1);
  for (const int n : file.nodes) {
    const tinygltf::Node& node = model.nodes[n];
    if (node.mesh >= 0 && node.skin >= 0 && skin_of[node.mesh] < 0) skin_of[node.mesh] = node.skin;
  }

  // Meshes that differ only in colour are merged into one, coloured per vertex: a character
  // of many small parts then costs one draw instead of dozens.
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    if (skin_of[m] < 0) continue;
    const tinygltf::Skin& skin = model.skins[skin_of[m]];
    std::vector<osg::Matrixd> inverse_binds(skin.joints.size());
    // A skin without this accessor keeps the identity matrices made above, as glTF prescribes.
    if (skin.inverseBindMatrices >= 0) {
      const std::vector<float> matrices = read_floats(file, skin.inverseBindMatrices, 16);
      if (matrices.size() < 16 * skin.joints.size())
        throw std::runtime_error("a skin lacks inverse bind matrices");
      for (std::size_t k = 0; k < skin.joints.size(); ++k)
        inverse_binds[k] = to_osg(&matrices[16 * k]);
    }
    // A skin lists its joints as node numbers, so each goes through `joint_of` to reach the joint
    // made for that node.
    for (std::size_t k = 0; k < skin.joints.size(); ++k) {
      const int joint = skin_->joint_of[skin.joints[k]];
      if (joint >= 0) skin_->joints[joint].offset = inverse_binds[k];
    }

    for (const tinygltf::Primitive& primitive : model.meshes[m].primitives) {
      const int joint_slots = attribute_accessor(primitive, "JOINTS_0");
      const int joint_weights = attribute_accessor(primitive, "WEIGHTS_0");
      if (joint_slots < 0 || joint_weights < 0) continue;
      const GltfPrimitive read = read_primitive(file, primitive);
      if (read.triangles.empty()) continue;
      const std::size_t count = read.positions.size();
      const std::vector<unsigned> joints = read_unsigned(file, joint_slots, 4);
      const std::vector<float> weights = read_floats(file, joint_weights, 4);
      // Both attributes hold four values per vertex; the loop below reads entries 4 * v to 4 * v +
      // 3 on the strength of this check.
      if (joints.size() != 4 * count || weights.size() != 4 * count)
        throw std::runtime_error("a skinned mesh's attributes differ in length");

      // A scratch geometry that only receives the material, so that its state set can choose the
      // mesh and its colour can be copied to the vertices.
      osg::ref_ptr<osg::Geometry> look = new osg::Geometry;
      apply_gltf_material(file, primitive.material, textures, *look);
      Skin::Mesh& target = skin_->mesh_for(look->getStateSet(), *geode);
      // Vertices already merged into the target shift this primitive's indices: with 100 there,
      // index 2 becomes 102.
      const unsigned base = static_cast<unsigned>(target.bind_vertices.size());
      const osg::Vec4 color = static_cast<const osg::Vec4Array&>(*look->getColorArray())[0];
      auto& colors = static_cast<osg::Vec4Array&>(*target.geometry->getColorArray());
      auto& vertex_uvs = static_cast<osg::Vec2Array&>(*target.geometry->getTexCoordArray(0));
      // Positions, normals, coordinates, colours and influences grow together, so one index
      // addresses the same vertex in all of them.
      for (std::size_t v = 0; v < count; ++v) {
        target.bind_vertices.push_back(read.positions[v]);
        target.bind_normals.push_back(read.normals[v]);
        // Without coordinates a vertex takes glTF's (0, 0), which is OSG's (0, 1).
        vertex_uvs.push_back(read.uvs.empty() ? osg::Vec2(0, 1) : read.uvs[v]);
        colors.push_back(color);
        // The joints in the skin's order; a weight of nothing, or a joint the skin lacks, is
        // no influence.
        std::vector<Skin::Influence> influences;
        for (int k = 0; k < 4; ++k) {
          const unsigned slot = joints[4 * v + k];
          const float weight = weights[4 * v + k];
          if (weight <= 0 || slot >= skin.joints.size()) continue;
          const int joint = skin_->joint_of[skin.joints[slot]];
          if (joint >= 0) influences.push_back({joint, weight, slot});
        }
        std::stable_sort(influences.begin(), influences.end(),
                         [](const auto& a, const auto& b) { return a.slot < b.slot; });
        target.influences.push_back(std::move(influences));
      }
      auto& elements = static_cast<osg::DrawElementsUInt&>(*target.geometry->getPrimitiveSet(0));
      for (const unsigned index : read.triangles) elements.push_back(base + index);
    }
  }
  // The drawn arrays can be sized only once every primitive is merged; the skinning pass at the
  // end fills them.
  for (Skin::Mesh& mesh : skin_->meshes) {
    const auto count = static_cast<unsigned>(mesh.bind_vertices.size());
    mesh.geometry->setVertexArray(new osg::Vec3Array(count));
    mesh.geometry->setNormalArray(new osg::Vec3Array(count), osg::Array::BIND_PER_VERTEX);
  }
  if (skin_->meshes.empty()) throw std::runtime_error("it holds no skinned mesh");
  // A rounded body whose normals vary over every face.
  set_smooth_normals(*node()->getOrCreateStateSet());
  node()->addChild(geode.get());
  node()->setUpdateCallback(new SkinUpdate(skin_.get()));
  // Poses the mesh at once, so that vertices() and the bounds are right before the first frame.
  skin_->update();
}

// Defined here because releasing or sharing the skin needs its complete type, which the header
// only declares.
Character::Character(const Character& other) = default;
Character& Character::operator=(const Character& other) = default;
Character::~Character() = default;

NodePath Character::control_joint(const NodePath& parent, const std::string& joint) const {
  const NodePath control = parent.attach_new_node(joint);
  const auto it = skin_->by_name.find(joint);
  if (it == skin_->by_name.end()) {
    report_("warning: the character has no joint \"" + joint + "\"");
    return control;
  }
  Skin::Joint& target = skin_->joints[it->second];
  // Expresses the joint's rest transform in the game's axes: an offset of (0, 1, 0) in glTF
  // becomes (0, 0, 1).
  const osg::Matrixd rest_game =
      osg::Matrixd::inverse(gltf_to_game()) * target.rest * gltf_to_game();
  decompose(rest_game, control.node()->pos, control.node()->hpr, control.node()->scale);
  control.node()->update_matrix();
  // A later call for the same joint replaces its control; the earlier node then no longer drives
  // it.
  target.control = control.node();
  return control;
}

bool Character::has_joint(const std::string& joint) const {
  return skin_->by_name.count(joint) > 0;
}

void Character::update() const { skin_->update(); }

// Gives the result of the last skinning pass; after moving a control, call update() first.
std::vector<osg::Vec3> Character::vertices() const {
  std::vector<osg::Vec3> result;
  for (const auto& mesh : skin_->meshes) {
    const auto* array = static_cast<const osg::Vec3Array*>(mesh.geometry->getVertexArray());
    result.insert(result.end(), array->begin(), array->end());
  }
  return result;
}

}  // namespace engine
