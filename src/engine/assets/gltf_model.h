#pragma once

// The glTF readers' shared pieces that speak tinygltf's types: for the engine's own sources
// only, so that no header the game includes brings tinygltf in.

#include <tiny_gltf.h>

#include <filesystem>
#include <osg/Geometry>
#include <osg/Matrixd>
#include <string>
#include <vector>

#include "engine/assets/gltf_loader.h"

namespace engine {

// A glTF binary file read and checked: every index the file holds (nodes, meshes, accessors,
// buffer views, buffers, materials, textures, images, skins) points at something that
// exists, every accessor lies within its buffer, and the nodes form trees.
struct GltfFile {
  std::filesystem::path path;
  tinygltf::Model model;
  // Each image's encoded bytes (PNG or JPEG), decoded only when a texture needs it.
  std::vector<std::string> encoded_images;
  // The nodes of the file's scene, parents before children; `parents[n]` is -1 for a root.
  std::vector<int> nodes;
  std::vector<int> parents;
};

// Reads `path`; throws std::runtime_error with the reason when it is no glTF binary file or
// fails a check above.
GltfFile read_gltf_file(const std::filesystem::path& path);

// An accessor's elements, each converted to floats (normalized integers to 0..1), with
// `components` values per element; throws std::runtime_error when the accessor holds another
// number of components.
std::vector<float> read_floats(const GltfFile& file, int accessor, int components);
// An accessor of unsigned integers (indices, joints), `components` per element.
std::vector<unsigned> read_unsigned(const GltfFile& file, int accessor, int components);
// A primitive's vertices as both readers draw them: positions and normals in glTF's frame
// (normals made from the triangles where it has none), texture coordinates turned to OSG's
// (empty where it has none), and its triangles (strips and fans made triangles; in order when
// it has no indices). No triangles: nothing to draw (no positions, or points and lines).
struct GltfPrimitive {
  std::vector<osg::Vec3> positions;
  std::vector<osg::Vec3> normals;
  std::vector<osg::Vec2> uvs;
  std::vector<unsigned> triangles;
};
GltfPrimitive read_primitive(const GltfFile& file, const tinygltf::Primitive& primitive);
// The accessor of a primitive's attribute, -1 when it has none.
int attribute_accessor(const tinygltf::Primitive& primitive, const char* name);

// A node's local transform, in OSG's row-vector form.
osg::Matrixd local_matrix(const tinygltf::Node& node);
// A column-major glTF matrix in OSG's row-vector form.
osg::Matrixd to_osg(const float* column_major);
// Row-vector axis change from glTF (y up) to the game (z up): (x, y, z) -> (x, -z, y).
const osg::Matrixd& gltf_to_game();

// A glTF material (-1: the default one) on `geometry`: base colour as its colour, base-colour
// texture, alpha blend.
void apply_gltf_material(const GltfFile& file, int material, const TextureSource& textures,
                         osg::Geometry& geometry);

}  // namespace engine
