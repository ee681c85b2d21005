#include "engine/assets/character.h"

#include <assimp/postprocess.h>

#include <assimp/Importer.hpp>
#include <map>
#include <osg/Geode>
#include <osg/NodeCallback>
#include <stdexcept>

#include "engine/assets/gltf_assimp.h"
#include "engine/render/render_state.h"

namespace engine {

namespace {

// Matrix -> position, heading/pitch/roll (degrees) and scale, as NodePath composes them.
void decompose(const osg::Matrixd& m, osg::Vec3d& pos, osg::Vec3d& hpr, osg::Vec3d& scale) {
  pos = m.getTrans();
  osg::Vec3d rows[3];
  for (int r = 0; r < 3; ++r) {
    rows[r].set(m(r, 0), m(r, 1), m(r, 2));
    scale[r] = rows[r].length();
    if (scale[r] > 0) rows[r] /= scale[r];
  }
  const double sp = std::clamp(rows[1].z(), -1.0, 1.0);
  hpr.set(osg::RadiansToDegrees(std::atan2(-rows[1].x(), rows[1].y())),
          osg::RadiansToDegrees(std::asin(sp)),
          osg::RadiansToDegrees(std::atan2(-rows[0].z(), rows[2].z())));
}

}  // namespace

struct Character::Skin : osg::Referenced {
  struct Joint {
    std::string name;
    int parent = -1;
    osg::Matrixd rest;    // local, glTF frame
    osg::Matrixd offset;  // inverse bind, glTF frame
    osg::ref_ptr<EngineNode> control;
  };
  struct Influence {
    int joint;
    float weight;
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
  mutable bool skinned = false;

  // The mesh drawn with `state` (null: the inherited state), made and added to `geode` the
  // first time.
  Mesh& mesh_for(const osg::StateSet* state, osg::Geode& geode) {
    for (Mesh& mesh : meshes) {
      const osg::StateSet* own = mesh.geometry->getStateSet();
      if (own == state || (own && state && own->compare(*state, true) == 0)) return mesh;
    }
    Mesh mesh;
    mesh.geometry = new osg::Geometry;
    mesh.geometry->setDataVariance(osg::Object::DYNAMIC);
    mesh.geometry->setStateSet(const_cast<osg::StateSet*>(state));
    mesh.geometry->setColorArray(new osg::Vec4Array, osg::Array::BIND_PER_VERTEX);
    mesh.geometry->setTexCoordArray(0, new osg::Vec2Array, osg::Array::BIND_PER_VERTEX);
    mesh.geometry->addPrimitiveSet(new osg::DrawElementsUInt(GL_TRIANGLES));
    mesh.geometry->setUseVertexBufferObjects(true);
    geode.addDrawable(mesh.geometry.get());
    meshes.push_back(std::move(mesh));
    return meshes.back();
  }

  void add_joints(const aiNode& node, int parent) {
    const int index = static_cast<int>(joints.size());
    joints.push_back({node.mName.C_Str(), parent, to_osg(node.mTransformation), {}, nullptr});
    by_name.emplace(node.mName.C_Str(), index);
    for (unsigned i = 0; i < node.mNumChildren; ++i) add_joints(*node.mChildren[i], index);
  }

  void update() const {
    std::vector<osg::Matrixd> controls;
    for (const Joint& joint : joints) {
      if (joint.control) controls.push_back(joint.control->getMatrix());
    }
    if (skinned && controls == skinned_with) return;
    skinned_with = std::move(controls);
    skinned = true;

    const osg::Matrixd& to_game = gltf_to_game();
    const osg::Matrixd from_game = osg::Matrixd::inverse(to_game);
    std::vector<osg::Matrixd> world(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) {
      const Joint& joint = joints[j];
      const osg::Matrixd local =
          joint.control ? to_game * joint.control->getMatrix() * from_game : joint.rest;
      world[j] = joint.parent < 0 ? local : local * world[joint.parent];
    }
    std::vector<osg::Matrixd> skinning(joints.size());
    for (std::size_t j = 0; j < joints.size(); ++j) {
      skinning[j] = joints[j].offset * world[j] * to_game;
    }
    for (const Mesh& mesh : meshes) {
      auto* vertices = static_cast<osg::Vec3Array*>(mesh.geometry->getVertexArray());
      auto* normals = static_cast<osg::Vec3Array*>(mesh.geometry->getNormalArray());
      for (std::size_t v = 0; v < mesh.bind_vertices.size(); ++v) {
        osg::Vec3d position;
        osg::Vec3d normal;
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
    traverse(node, visitor);
  }

 private:
  osg::observer_ptr<Character::Skin> skin_;
};

}  // namespace

Character::Character(const std::string& name, const std::filesystem::path& path,
                     const TextureSource& textures, Reporter report)
    : NodePath(name), skin_(new Skin), report_(std::move(report)) {
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFile(path.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals |
                                           aiProcess_LimitBoneWeights | aiProcess_SortByPType);
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
    throw std::runtime_error(importer.GetErrorString());
  }
  skin_->add_joints(*scene->mRootNode, -1);

  // Meshes that differ only in colour are merged into one, coloured per vertex: a character
  // of many small parts then costs one draw instead of dozens.
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh& mesh = *scene->mMeshes[m];
    if (!mesh.HasBones() || !(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
    osg::ref_ptr<osg::Geometry> look = new osg::Geometry;
    apply_gltf_material(*scene, *scene->mMaterials[mesh.mMaterialIndex], path, textures, *look);
    Skin::Mesh& target = skin_->mesh_for(look->getStateSet(), *geode);
    const unsigned base = static_cast<unsigned>(target.bind_vertices.size());
    const osg::Vec4 color = static_cast<const osg::Vec4Array&>(*look->getColorArray())[0];

    target.influences.resize(base + mesh.mNumVertices);
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
      const aiBone& bone = *mesh.mBones[b];
      const auto joint = skin_->by_name.find(bone.mName.C_Str());
      if (joint == skin_->by_name.end()) continue;
      skin_->joints[joint->second].offset = to_osg(bone.mOffsetMatrix);
      for (unsigned w = 0; w < bone.mNumWeights; ++w) {
        target.influences[base + bone.mWeights[w].mVertexId].push_back(
            {joint->second, bone.mWeights[w].mWeight});
      }
    }
    auto& colors = static_cast<osg::Vec4Array&>(*target.geometry->getColorArray());
    auto& uvs = static_cast<osg::Vec2Array&>(*target.geometry->getTexCoordArray(0));
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      target.bind_vertices.emplace_back(mesh.mVertices[v].x, mesh.mVertices[v].y,
                                        mesh.mVertices[v].z);
      target.bind_normals.push_back(
          mesh.HasNormals() ? osg::Vec3(mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z)
                            : osg::Vec3(0, 1, 0));
      uvs.push_back(mesh.HasTextureCoords(0)
                        ? osg::Vec2(mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y)
                        : osg::Vec2());
      colors.push_back(color);
    }
    auto& triangles = static_cast<osg::DrawElementsUInt&>(*target.geometry->getPrimitiveSet(0));
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      if (mesh.mFaces[f].mNumIndices != 3) continue;
      for (unsigned k = 0; k < 3; ++k) triangles.push_back(base + mesh.mFaces[f].mIndices[k]);
    }
  }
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
  skin_->update();
}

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
  const osg::Matrixd rest_game =
      osg::Matrixd::inverse(gltf_to_game()) * target.rest * gltf_to_game();
  decompose(rest_game, control.node()->pos, control.node()->hpr, control.node()->scale);
  control.node()->update_matrix();
  target.control = control.node();
  return control;
}

bool Character::has_joint(const std::string& joint) const {
  return skin_->by_name.count(joint) > 0;
}

void Character::update() const { skin_->update(); }

std::vector<osg::Vec3> Character::vertices() const {
  std::vector<osg::Vec3> result;
  for (const auto& mesh : skin_->meshes) {
    const auto* array = static_cast<const osg::Vec3Array*>(mesh.geometry->getVertexArray());
    result.insert(result.end(), array->begin(), array->end());
  }
  return result;
}

}  // namespace engine
