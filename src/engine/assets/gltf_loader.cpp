/*
 * Turns a static glTF scene into a single Geode, and supplies the matrix, material and image
 * conversions that the skinned character reader shares. read_gltf_model() has assimp parse the
 * file, then Builder walks the node tree, multiplying transforms on the way down and baking them
 * into each mesh's vertices. Each mesh's material goes through apply_gltf_material(), which asks
 * the caller's TextureSource for textures and hands it a function that reads the image.
 */
#include "engine/assets/gltf_loader.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <sstream>
#include <stdexcept>

#include "engine/assets/gltf_assimp.h"
#include "engine/render/render_state.h"

namespace engine {

namespace {

// A quarter turn, not a mirror, so it suits normals too and keeps triangle winding: glTF's up (0,
// 1, 0) becomes (0, 0, 1).
osg::Vec3 to_game(const aiVector3D& v) { return osg::Vec3(v.x, -v.z, v.y); }

osg::ref_ptr<osg::Texture2D> texture_for(const aiScene& scene, const std::filesystem::path& path,
                                         const TextureSource& textures,
                                         const std::string& reference) {
  if (const aiTexture* embedded = scene.GetEmbeddedTexture(reference.c_str())) {
    // The model's path in the key keeps equally named images of two models apart.
    const std::string key = path.string() + "*" + reference;
    // The lambda borrows the scene's texture, so it must run while the caller's importer is alive.
    return textures(key, [embedded]() -> osg::ref_ptr<osg::Image> {
      if (embedded->mHeight != 0) return nullptr;  // raw texel layouts are not produced by glTF
      // With a height of 0, assimp keeps an encoded image file in pcData and its byte count in
      // mWidth.
      return decode_image(embedded->pcData, embedded->mWidth, embedded->achFormatHint);
    });
  }
  const std::filesystem::path file = path.parent_path() / reference;
  return textures(file.string(), [file]() { return osgDB::readRefImageFile(file.string()); });
}

// Holds the scene and the texture source by reference, so both must outlive it.
class Builder {
 public:
  Builder(const aiScene& scene, std::filesystem::path path, const TextureSource& textures)
      : scene_(scene), path_(std::move(path)), textures_(textures) {}

  osg::ref_ptr<osg::Geode> build() {
    geode_ = new osg::Geode;
    visit(*scene_.mRootNode, aiMatrix4x4());
    return geode_;
  }

 private:
  void visit(const aiNode& node, const aiMatrix4x4& parent) {
    // Column vectors put the parent on the left. A mesh used by two nodes is added twice, each
    // time with that node's transform baked in.
    const aiMatrix4x4 world = parent * node.mTransformation;
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
      add_mesh(*scene_.mMeshes[node.mMeshes[i]], world);
    for (unsigned i = 0; i < node.mNumChildren; ++i) visit(*node.mChildren[i], world);
  }

  void add_mesh(const aiMesh& mesh, const aiMatrix4x4& world) {
    if (!mesh.HasFaces() || !(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) return;
    const osg::Matrixd matrix = to_osg(world);
    // transform3x3 with the matrix as first argument multiplies by its transpose in row-vector
    // terms, so passing the inverse applies the inverse transpose. That keeps normals
    // perpendicular under uneven scale: with x scaled by 2, (1, 1, 0) becomes (0.5, 1, 0) before
    // normalising.
    const osg::Matrixd normal_matrix = osg::Matrixd::inverse(matrix);
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> uvs = new osg::Vec2Array;
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
      // Transform in glTF's frame, then swap axes.
      const osg::Vec3d p =
          osg::Vec3d(mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z) * matrix;
      vertices->push_back(to_game(aiVector3D(p.x(), p.y(), p.z())));
      if (mesh.HasNormals()) {
        osg::Vec3d n = osg::Matrixd::transform3x3(
            normal_matrix, osg::Vec3d(mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z));
        n.normalize();
        normals->push_back(to_game(aiVector3D(n.x(), n.y(), n.z())));
      }
      if (mesh.HasTextureCoords(0)) {
        uvs->push_back(osg::Vec2(mesh.mTextureCoords[0][i].x, mesh.mTextureCoords[0][i].y));
      }
    }
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;
      for (unsigned k = 0; k < 3; ++k) triangles->push_back(face.mIndices[k]);
    }

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setName(mesh.mName.C_Str());
    geometry->setVertexArray(vertices.get());
    // Normals, like texture coordinates, were filled for all vertices or for none, so a non-empty
    // array matches the vertex count.
    if (!normals->empty()) geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
    if (!uvs->empty()) geometry->setTexCoordArray(0, uvs.get(), osg::Array::BIND_PER_VERTEX);
    geometry->addPrimitiveSet(triangles.get());
    geometry->setUseVertexBufferObjects(true);
    apply_gltf_material(scene_, *scene_.mMaterials[mesh.mMaterialIndex], path_, textures_,
                        *geometry);
    geode_->addDrawable(geometry.get());
  }

  const aiScene& scene_;
  std::filesystem::path path_;
  const TextureSource& textures_;
  osg::ref_ptr<osg::Geode> geode_;
};

}  // namespace

// The translation a4, b4, c4 lands in the last row, where OSG keeps it.
osg::Matrixd to_osg(const aiMatrix4x4& m) {
  // assimp matrices are column-vector; OSG multiplies row vectors.
  return osg::Matrixd(m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4,
                      m.b4, m.c4, m.d4);
}

const osg::Matrixd& gltf_to_game() {
  static const osg::Matrixd m(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
  return m;
}

// Creates a state set only for a texture or blending. Plainly coloured geometry keeps none, which
// lets the character reader merge such meshes under the null state.
void apply_gltf_material(const aiScene& scene, const aiMaterial& material,
                         const std::filesystem::path& path, const TextureSource& textures,
                         osg::Geometry& geometry) {
  // White stays when the material gives neither colour.
  aiColor4D base(1, 1, 1, 1);
  if (material.Get(AI_MATKEY_BASE_COLOR, base) != AI_SUCCESS) {
    material.Get(AI_MATKEY_COLOR_DIFFUSE, base);
  }
  osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
  colors->push_back(osg::Vec4(base.r, base.g, base.b, base.a));
  geometry.setColorArray(colors.get(), osg::Array::BIND_OVERALL);

  aiString texture_path;
  const bool has_texture =
      material.GetTexture(aiTextureType_BASE_COLOR, 0, &texture_path) == AI_SUCCESS ||
      material.GetTexture(aiTextureType_DIFFUSE, 0, &texture_path) == AI_SUCCESS;
  if (has_texture) {
    if (osg::ref_ptr<osg::Texture2D> texture =
            texture_for(scene, path, textures, texture_path.C_Str())) {
      set_texture(*geometry.getOrCreateStateSet(), texture.get());
    }
  }
  aiString alpha_mode;
  if (material.Get("$mat.gltf.alphaMode", 0, 0, alpha_mode) == AI_SUCCESS &&
      std::string(alpha_mode.C_Str()) == "BLEND") {
    set_alpha_transparency(*geometry.getOrCreateStateSet());
  }
}

osg::ref_ptr<osg::Image> decode_image(const void* data, std::size_t size, const std::string& hint) {
  std::string extension = hint;
  if (extension.empty() || extension == "jpeg") extension = "jpg";
  osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension(extension);
  // Without a plugin for the hint, the PNG one is tried; with neither, the result is null.
  if (!reader) reader = osgDB::Registry::instance()->getReaderWriterForExtension("png");
  if (!reader) return nullptr;
  std::istringstream stream(std::string(static_cast<const char*>(data), size));
  osgDB::ReaderWriter::ReadResult result = reader->readImage(stream);
  // The returned ref_ptr takes its own reference before result releases the image.
  return result.success() ? result.getImage() : nullptr;
}

osg::ref_ptr<osg::Node> read_gltf_model(const std::filesystem::path& path,
                                        const TextureSource& textures) {
  // Must stay alive until build() returns, since it owns the scene the builder reads.
  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(
      path.string(), aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_SortByPType);
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
    throw std::runtime_error(importer.GetErrorString());
  }
  return Builder(*scene, path, textures).build();
}

}  // namespace engine
