/*
 * Turns a static glTF model into a single OSG geode. build_model() walks the scene's nodes from
 * parents to children, composes their transforms and bakes them into a geometry for each triangle
 * primitive, swapping to the game's axes last. decode_image() stands apart: it decodes image bytes
 * in memory through OSG's reader plugins.
 */
#include "engine/assets/gltf_loader.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <sstream>
#include <stdexcept>

#include "engine/assets/gltf_model.h"

namespace engine {

namespace {

// For example, (1, 2, 3) becomes (1, -3, 2).
osg::Vec3 to_game(const osg::Vec3d& v) { return osg::Vec3(v.x(), -v.z(), v.y()); }

// Every triangle primitive of the scene's meshes, each node's transform baked in.
osg::ref_ptr<osg::Geode> build_model(const GltfFile& file, const TextureSource& textures) {
  const tinygltf::Model& model = file.model;
  osg::ref_ptr<osg::Geode> geode = new osg::Geode;
  std::vector<osg::Matrixd> world(model.nodes.size());
  for (const int n : file.nodes) {
    const tinygltf::Node& node = model.nodes[n];
    // Needs the parent's entry, so the node list must put parents first. It is computed before the
    // mesh test because a node without a mesh still places its children.
    world[n] =
        file.parents[n] < 0 ? local_matrix(node) : local_matrix(node) * world[file.parents[n]];
    if (node.mesh < 0) continue;
    const osg::Matrixd& matrix = world[n];
    // Passing the inverse on the left of transform3x3 applies its transpose, which keeps normals
    // perpendicular under uneven scale: with x doubled, (1, 1, 0) becomes (0.5, 1, 0) before
    // normalizing.
    const osg::Matrixd normal_matrix = osg::Matrixd::inverse(matrix);
    const tinygltf::Mesh& mesh = model.meshes[node.mesh];
    for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
      const tinygltf::Primitive& primitive = mesh.primitives[p];
      const GltfPrimitive read = read_primitive(file, primitive);
      if (read.triangles.empty()) continue;
      osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
      osg::ref_ptr<osg::Vec3Array> vertex_normals = new osg::Vec3Array;
      for (std::size_t i = 0; i < read.positions.size(); ++i) {
        // Transform in glTF's frame, then swap axes.
        vertices->push_back(to_game(osg::Vec3d(read.positions[i]) * matrix));
        osg::Vec3d n = osg::Matrixd::transform3x3(normal_matrix, osg::Vec3d(read.normals[i]));
        n.normalize();
        vertex_normals->push_back(to_game(n));
      }
      osg::ref_ptr<osg::DrawElementsUInt> elements =
          new osg::DrawElementsUInt(GL_TRIANGLES, read.triangles.begin(), read.triangles.end());

      osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
      // A lone primitive takes the mesh's name; several are told apart as name-0, name-1 and so
      // on.
      geometry->setName(mesh.primitives.size() == 1 ? mesh.name
                                                    : mesh.name + "-" + std::to_string(p));
      geometry->setVertexArray(vertices.get());
      geometry->setNormalArray(vertex_normals.get(), osg::Array::BIND_PER_VERTEX);
      if (!read.uvs.empty()) {
        geometry->setTexCoordArray(0, new osg::Vec2Array(read.uvs.begin(), read.uvs.end()),
                                   osg::Array::BIND_PER_VERTEX);
      }
      geometry->addPrimitiveSet(elements.get());
      geometry->setUseVertexBufferObjects(true);
      apply_gltf_material(file, primitive.material, textures, *geometry);
      geode->addDrawable(geometry.get());
    }
  }
  return geode;
}

}  // namespace

osg::ref_ptr<osg::Image> decode_image(const void* data, std::size_t size, const std::string& hint) {
  std::string extension = hint;
  // An empty hint is treated as JPEG. If no plugin handles the extension, the PNG reader is tried,
  // and null is returned when that is missing too.
  if (extension.empty() || extension == "jpeg") extension = "jpg";
  osgDB::ReaderWriter* reader = osgDB::Registry::instance()->getReaderWriterForExtension(extension);
  if (!reader) reader = osgDB::Registry::instance()->getReaderWriterForExtension("png");
  if (!reader) return nullptr;
  std::istringstream stream(std::string(static_cast<const char*>(data), size));
  osgDB::ReaderWriter::ReadResult result = reader->readImage(stream);
  return result.success() ? result.getImage() : nullptr;
}

osg::ref_ptr<osg::Node> read_gltf_model(const std::filesystem::path& path,
                                        const TextureSource& textures) {
  return build_model(read_gltf_file(path), textures);
}

}  // namespace engine
