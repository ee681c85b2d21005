/*
 * Reads glTF binary models into a checked in-memory form and turns their parts into OSG vertex
 * lists, matrices and materials. read_gltf_file comes first: it checks the raw JSON, lets tinygltf
 * parse, checks the parsed indices and ranges, then orders the scene's nodes. The later readers
 * work on the resulting GltfFile and index straight into its vectors, relying on those checks.
 * Accessor data takes one path, from raw bytes through doubles to floats or unsigned integers, and
 * read_primitive assembles these into drawable triangles. Damage found on the way is thrown as
 * std::runtime_error, with a message worded to follow the caller's own introduction.
 */
#include "engine/assets/gltf_model.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/files/bounded_read.h"
#include "engine/render/render_state.h"

namespace engine {

namespace {

// Far above any model of the game; a larger file is no model of it.
constexpr std::size_t MAX_MODEL_SIZE = 64 * 1024 * 1024;
// An accessor without a buffer view is all zeros: bounded so that it cannot ask for memory
// the file does not hold.
constexpr std::size_t MAX_ZERO_ELEMENTS = 1 << 20;

// Being noreturn lets component_value end in a failing default case without a return value.
[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

template <typename Items>
void check_index(int index, const Items& items, const char* what) {
  // The size itself is already out of range: with 3 meshes, 0 to 2 pass and 3 fails.
  if (index < 0 || static_cast<std::size_t>(index) >= items.size())
    fail(std::string("it names ") + what + " " + std::to_string(index) + ", which it lacks");
}
template <typename Items>
void check_optional_index(int index, const Items& items, const char* what) {
  // Only -1 stands for "none"; another negative number such as -2 still goes to check_index and
  // fails.
  if (index != -1) check_index(index, items, what);
}

// tinygltf hands an image's bytes to its reader through a buffer view it has not checked
// against its buffer: the views are checked first, from the file's own JSON.
void check_buffer_views_in_json(const std::string& bytes) {
  std::uint32_t json_length = 0;
  // The 20 bytes are the 12-byte file header and the 8-byte header of the JSON chunk. The size
  // test comes first, so the reads below stay inside the string and `bytes.size() - 20` cannot
  // wrap.
  if (bytes.size() < 20 || bytes.compare(0, 4, "glTF") != 0) fail("it is not a glTF binary file");
  std::memcpy(&json_length, bytes.data() + 12, 4);
  if (json_length > bytes.size() - 20) fail("its JSON chunk is cut");
  // Chunks start on 4-byte boundaries, so the JSON length is rounded up: 101 bytes of JSON become
  // 104, and the binary chunk's header is looked for at 124.
  const std::size_t binary_start = 20 + ((json_length + 3) & ~std::size_t(3));
  std::uint64_t binary_length = 0;
  // A file with no binary chunk leaves the length at 0, so a view of one byte or more into the
  // file's own buffer is refused below.
  if (binary_start + 8 <= bytes.size()) {
    std::uint32_t length = 0;
    std::memcpy(&length, bytes.data() + binary_start, 4);
    // The chunk's stated length is cut to the bytes that follow its 8-byte header.
    binary_length = std::min<std::uint64_t>(length, bytes.size() - binary_start - 8);
  }
  // The last argument turns parse exceptions off: broken JSON gives a discarded value, which is no
  // object and so fails the next test.
  const nlohmann::json json =
      nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + json_length, nullptr, false);
  if (!json.is_object()) fail("its JSON chunk is damaged");
  // A missing key counts as 0, so a view without byteOffset starts at its buffer's beginning.
  // Negative, fractional or non-numeric values are refused rather than converted.
  const auto number = [](const nlohmann::json& object, const char* key) -> std::uint64_t {
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    if (!it->is_number_unsigned()) fail(std::string("a ") + key + " is damaged");
    return it->get<std::uint64_t>();
  };
  // How much each buffer holds: what it says, and for the file's own one, no more than the
  // binary chunk.
  std::vector<std::uint64_t> buffer_lengths;
  if (const auto buffers = json.find("buffers"); buffers != json.end() && buffers->is_array()) {
    for (const nlohmann::json& buffer : *buffers) {
      if (!buffer.is_object()) fail("a buffer is damaged");
      std::uint64_t length = number(buffer, "byteLength");
      // A buffer without a uri lives in the binary chunk: one that declares 1000 bytes over a
      // chunk of 600 counts as 600.
      if (!buffer.contains("uri")) length = std::min(length, binary_length);
      buffer_lengths.push_back(length);
    }
  }
  const auto views = json.find("bufferViews");
  if (views == json.end() || !views->is_array()) return;
  for (const nlohmann::json& view : *views) {
    if (!view.is_object()) fail("a buffer view is damaged");
    const std::uint64_t buffer = number(view, "buffer");
    if (buffer >= buffer_lengths.size()) fail("a buffer view names a buffer the file lacks");
    const std::uint64_t offset = number(view, "byteOffset");
    const std::uint64_t length = number(view, "byteLength");
    // Comparing the length with what is left after the offset avoids a sum that could wrap. With a
    // buffer of 100, offset 90 and length 20, 20 is more than the 10 left and the view fails. The
    // offset must be tested first, or the subtraction itself could wrap.
    if (offset > buffer_lengths[buffer] || length > buffer_lengths[buffer] - offset)
      fail("a buffer view runs past its buffer");
  }
}

// External files (buffers or images beside the model) are read as every other file of the
// game: regular files only, bounded, and never through the shell's word expansion.
bool file_exists(const std::string& path, void*) { return is_regular_file(path); }
std::string path_as_is(const std::string& path, void*) { return path; }
bool read_whole_file(std::vector<unsigned char>* out, std::string* err, const std::string& path,
                     void*) {
  // The size limit holds for each external file by itself, not for the model and its files
  // together.
  const auto bytes = read_regular_file(path, MAX_MODEL_SIZE);
  if (!bytes) {
    // Messages end in a newline because tinygltf gathers several into one string; read_gltf_file
    // strips the trailing ones.
    if (err) *err += "cannot read \"" + path + "\"\n";
    return false;
  }
  out->assign(bytes->begin(), bytes->end());
  return true;
}
bool write_nothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written\n";
  return false;
}

// Keeps an image's encoded bytes; the texture pool decodes them when a texture needs them.
bool keep_encoded_image(tinygltf::Image*, const int index, std::string*, std::string*, int, int,
                        const unsigned char* bytes, int size, void* user) {
  // The user pointer is GltfFile's encoded_images, as handed to SetImageLoader.
  auto& images = *static_cast<std::vector<std::string>*>(user);
  if (index < 0 || size < 0) return false;
  // Growing to the index keeps each image at its own place in the vector even if an earlier one
  // was not delivered; the gap holds empty strings.
  if (images.size() <= static_cast<std::size_t>(index)) images.resize(index + 1);
  images[index].assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  return true;
}

// Makes sure that read_components can walk the accessor without checks of its own: known types, a
// stride that holds a whole element, and a last element that ends inside the view. It needs the
// views themselves to be checked already, which is why check_model does them first.
void check_accessor(const tinygltf::Model& model, const tinygltf::Accessor& accessor) {
  if (accessor.sparse.isSparse) fail("it holds a sparse accessor, which the game does not read");
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  // tinygltf answers -1 for a type it does not know; this must be caught before the sizes are
  // multiplied as unsigned numbers.
  if (size <= 0 || components <= 0) fail("an accessor's type is damaged");
  if (accessor.bufferView == -1) {
    if (accessor.count > MAX_ZERO_ELEMENTS) fail("an accessor without data is too long");
    return;
  }
  check_index(accessor.bufferView, model.bufferViews, "buffer view");
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  const std::size_t element = static_cast<std::size_t>(size) * components;
  // A stride of 0 means tightly packed elements: three floats then step by 12 bytes.
  const std::size_t stride = view.byteStride == 0 ? element : view.byteStride;
  if (stride < element) fail("an accessor's elements overlap");
  // With no elements, `count - 1` below would wrap to a huge number.
  if (accessor.count == 0) return;
  // The order of the tests keeps the arithmetic from wrapping: the division bounds the count
  // before the multiplication uses it. In a 48-byte view of 12-byte elements, a count of 4 ends at
  // 36 + 12 = 48 and passes; a count of 5 gets past the division (4 is not more than 48 / 12) but
  // ends at 60 and fails.
  if (accessor.byteOffset > view.byteLength ||
      (accessor.count - 1) > (view.byteLength - accessor.byteOffset) / stride ||
      accessor.byteOffset + (accessor.count - 1) * stride + element > view.byteLength)
    fail("an accessor runs past its buffer view");
}

// Checks the parsed model from the bottom up: views against the bytes really loaded, accessors
// against views, then whatever refers to them. order_nodes, read_components and
// apply_gltf_material use these indices without testing them again, so a newly read kind of index
// needs its check here.
void check_model(const tinygltf::Model& model) {
  for (const tinygltf::BufferView& view : model.bufferViews) {
    check_index(view.buffer, model.buffers, "buffer");
    const std::size_t size = model.buffers[view.buffer].data.size();
    // Tested against the loaded data, where the check on the JSON had only declared lengths to go
    // by for buffers in external files.
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset)
      fail("a buffer view runs past its buffer");
  }
  for (const tinygltf::Accessor& accessor : model.accessors) check_accessor(model, accessor);
  for (const tinygltf::Image& image : model.images)
    check_optional_index(image.bufferView, model.bufferViews, "buffer view");
  for (const tinygltf::Texture& texture : model.textures)
    check_optional_index(texture.source, model.images, "image");
  for (const tinygltf::Material& material : model.materials)
    check_optional_index(material.pbrMetallicRoughness.baseColorTexture.index, model.textures,
                         "texture");
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& primitive : mesh.primitives) {
      for (const auto& [name, accessor] : primitive.attributes)
        check_index(accessor, model.accessors, "accessor");
      check_optional_index(primitive.indices, model.accessors, "accessor");
      check_optional_index(primitive.material, model.materials, "material");
    }
  }
  for (const tinygltf::Skin& skin : model.skins) {
    for (const int joint : skin.joints) check_index(joint, model.nodes, "node");
    check_optional_index(skin.inverseBindMatrices, model.accessors, "accessor");
  }
  for (const tinygltf::Node& node : model.nodes) {
    check_optional_index(node.mesh, model.meshes, "mesh");
    check_optional_index(node.skin, model.skins, "skin");
    for (const int child : node.children) check_index(child, model.nodes, "node");
  }
  for (const tinygltf::Scene& scene : model.scenes)
    for (const int node : scene.nodes) check_index(node, model.nodes, "node");
}

// The scene's nodes, parents before children, each once: a node met twice (a loop, or a
// child of two parents) makes no tree.
void order_nodes(GltfFile& file) {
  // Walks depth first with a stack of its own, so deep trees do not use up the call stack. The
  // node indices must have passed check_model, since they index `seen` and `parents` directly.
  const tinygltf::Model& model = file.model;
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    // Without a default scene the first one is taken; a file with no scenes at all gives no roots
    // and an empty node list.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    check_index(scene, model.scenes, "scene");
    roots = model.scenes[scene].nodes;
  }
  // Nodes that the scene does not reach keep -1 too, so a -1 marks a root only for nodes listed in
  // `file.nodes`.
  file.parents.assign(model.nodes.size(), -1);
  std::vector<bool> seen(model.nodes.size(), false);
  std::vector<std::pair<int, int>> pending;  // node, parent
  // Pushed in reverse so that they come off the stack in file order: with roots 4 and 7, and 5 and
  // 6 as children of 4, the nodes come out as 4, 5, 6, 7.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.emplace_back(*it, -1);
  while (!pending.empty()) {
    const auto [node, parent] = pending.back();
    pending.pop_back();
    // This also ends the walk: a loop of nodes would otherwise be pushed without end.
    if (seen[node]) fail("its nodes do not form trees (node " + std::to_string(node) + ")");
    seen[node] = true;
    file.parents[node] = parent;
    file.nodes.push_back(node);
    const std::vector<int>& children = model.nodes[node].children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.emplace_back(*it, node);
  }
}

template <typename T>
T read_component(const unsigned char* data) {
  T value;
  // Copied rather than read through a cast pointer, because the data may lie at an address not
  // aligned for T.
  std::memcpy(&value, data, sizeof(T));
  return value;
}

// A double holds every 8-, 16- and 32-bit integer exactly, so indices pass through it unchanged.
// Normalized integers are divided by their type's largest value: an unsigned byte of 255 becomes
// 1.0, and 51 becomes 0.2.
double component_value(const unsigned char* data, int type, bool normalized) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return read_component<float>(data);
    case TINYGLTF_COMPONENT_TYPE_DOUBLE:
      return read_component<double>(data);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return normalized ? read_component<std::uint8_t>(data) / 255.0
                        : read_component<std::uint8_t>(data);
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      // The signed range has one more value below zero than above: -128 / 127 is about -1.008 and
      // is held at -1.
      return normalized ? std::max(read_component<std::int8_t>(data) / 127.0, -1.0)
                        : read_component<std::int8_t>(data);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return normalized ? read_component<std::uint16_t>(data) / 65535.0
                        : read_component<std::uint16_t>(data);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return normalized ? std::max(read_component<std::int16_t>(data) / 32767.0, -1.0)
                        : read_component<std::int16_t>(data);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return read_component<std::uint32_t>(data);
    case TINYGLTF_COMPONENT_TYPE_INT:
      return read_component<std::int32_t>(data);
    default:
      fail("an accessor's component type is damaged");
  }
}

// Every component of an accessor checked by check_accessor, in order.
std::vector<double> read_components(const GltfFile& file, int index, int components) {
  const tinygltf::Model& model = file.model;
  check_index(index, model.accessors, "accessor");
  const tinygltf::Accessor& accessor = model.accessors[index];
  // Compared before reading, since the caller splits the flat result into groups of `components`.
  if (tinygltf::GetNumComponentsInType(accessor.type) != components)
    fail("an accessor holds " + std::to_string(tinygltf::GetNumComponentsInType(accessor.type)) +
         " values per element where " + std::to_string(components) + " belong");
  std::vector<double> values;
  values.reserve(accessor.count * components);
  // Such an accessor has no bytes to point at; check_accessor has limited its count, so this
  // allocation is bounded.
  if (accessor.bufferView == -1) {
    values.resize(accessor.count * components, 0.0);
    return values;
  }
  const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  // The same stride rule as in check_accessor; the two must agree, or the range proved there is
  // not the range read here.
  const std::size_t stride =
      view.byteStride == 0 ? static_cast<std::size_t>(size) * components : view.byteStride;
  // The view's offset counts from the buffer and the accessor's from the view, so both are added.
  const unsigned char* start =
      model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset;
  for (std::size_t i = 0; i < accessor.count; ++i) {
    for (int c = 0; c < components; ++c) {
      // Interleaved data works through the stride: with positions and normals in 24-byte steps,
      // element 2's second float is read at 2 * 24 + 1 * 4 = 52 bytes from the start.
      values.push_back(component_value(start + i * stride + c * size, accessor.componentType,
                                       accessor.normalized));
    }
  }
  return values;
}

// The triangles of a primitive: strips and fans made triangles, a primitive without indices
// drawn in order; empty for points and lines.
std::vector<unsigned> read_triangles(const GltfFile& file, const tinygltf::Primitive& primitive,
                                     std::size_t vertex_count) {
  std::vector<unsigned> order;
  if (primitive.indices >= 0) {
    order = read_unsigned(file, primitive.indices, 1);
  } else {
    order.resize(vertex_count);
    for (std::size_t i = 0; i < vertex_count; ++i) order[i] = static_cast<unsigned>(i);
  }
  // Checked once here for every mode, so that smooth_normals can index positions by the triangles
  // as they are. An index equal to the vertex count already fails.
  for (const unsigned index : order) {
    if (index >= vertex_count) fail("a triangle names a vertex the mesh lacks");
  }
  std::vector<unsigned> triangles;
  switch (primitive.mode) {
    // tinygltf leaves the mode at -1 when none is set; it is drawn as triangles.
    case -1:
    case TINYGLTF_MODE_TRIANGLES:
      triangles = order;
      // Drops an incomplete last triangle: 8 indices leave 6. Later loops rely on whole groups of
      // three.
      triangles.resize(order.size() / 3 * 3);
      break;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
      // Starting at 2 also covers short lists: fewer than three indices give no triangle.
      for (std::size_t i = 2; i < order.size(); ++i) {
        // Every other triangle of a strip turns the other way round: swap to keep the winding.
        if (i % 2 == 0) {
          triangles.insert(triangles.end(), {order[i - 2], order[i - 1], order[i]});
        } else {
          // The strip 0, 1, 2, 3 gives (0, 1, 2) and then (2, 1, 3), which both turn the same way.
          triangles.insert(triangles.end(), {order[i - 1], order[i - 2], order[i]});
        }
      }
      break;
    case TINYGLTF_MODE_TRIANGLE_FAN:
      for (std::size_t i = 2; i < order.size(); ++i)
        triangles.insert(triangles.end(), {order[0], order[i - 1], order[i]});
      break;
    default:
      break;  // points and lines: nothing the game draws
  }
  return triangles;
}

// Per-vertex normals made from the triangles, for a primitive that has none.
std::vector<osg::Vec3> smooth_normals(const std::vector<osg::Vec3>& positions,
                                      const std::vector<unsigned>& triangles) {
  // One sum per vertex, starting at zero; triangles that share a vertex index add to the same sum,
  // which is what smooths the edge between them.
  std::vector<osg::Vec3> sums(positions.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const osg::Vec3& a = positions[triangles[t]];
    // Not normalized: larger faces weigh more.
    const osg::Vec3 face = (positions[triangles[t + 1]] - a) ^ (positions[triangles[t + 2]] - a);
    for (int k = 0; k < 3; ++k) sums[triangles[t + k]] += face;
  }
  for (osg::Vec3& sum : sums) {
    // normalize returns the length from before: it is 0 for a vertex that no triangle uses, or
    // whose faces have no area or cancel out. Those get glTF's up direction rather than a zero
    // normal.
    if (sum.normalize() == 0) sum.set(0, 1, 0);
  }
  return sums;
}

}  // namespace

GltfFile read_gltf_file(const std::filesystem::path& path) {
  const auto bytes = read_regular_file(path, MAX_MODEL_SIZE);
  if (!bytes) fail("it cannot be read (no regular file, or larger than a model can be)");
  // Must run before LoadBinaryFromMemory, which already reads image bytes through the buffer views
  // while it parses.
  check_buffer_views_in_json(*bytes);

  GltfFile file;
  file.path = path;
  tinygltf::TinyGLTF reader;
  reader.SetFsCallbacks({&file_exists, &path_as_is, &read_whole_file, &write_nothing, nullptr});
  // tinygltf keeps this pointer and fills the vector during the load, so `file` has to be in place
  // before the reader is set up.
  reader.SetImageLoader(&keep_encoded_image, &file.encoded_images);
  std::string error;
  std::string warning;
  const bool read = reader.LoadBinaryFromMemory(
      &file.model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes->data()),
      static_cast<unsigned>(bytes->size()), path.parent_path().string());
  if (!read) {
    while (!error.empty() && error.back() == '\n') error.pop_back();
    // The error text comes from tinygltf and the callbacks; an empty one still has to give the
    // caller a reason.
    fail(error.empty() ? "it is not a glTF binary file" : error);
  }
  // Images for which the callback was not called still get an entry, an empty one, so that
  // encoded_images can be indexed by any checked image index.
  file.encoded_images.resize(file.model.images.size());
  // order_nodes indexes by the scene's roots and the nodes' children, so the check has to come
  // first.
  check_model(file.model);
  order_nodes(file);
  return file;
}

std::vector<float> read_floats(const GltfFile& file, int accessor, int components) {
  const std::vector<double> values = read_components(file, accessor, components);
  return std::vector<float>(values.begin(), values.end());
}

std::vector<unsigned> read_unsigned(const GltfFile& file, int accessor, int components) {
  const std::vector<double> values = read_components(file, accessor, components);
  std::vector<unsigned> result;
  result.reserve(values.size());
  for (const double value : values) {
    // Written as a negated range so that NaN, for which each comparison is false, is refused as
    // well. Converting a double outside the range of unsigned would be undefined.
    if (!(value >= 0 && value <= std::numeric_limits<unsigned>::max()))
      fail("an index is negative or not a whole number");
    result.push_back(static_cast<unsigned>(value));
  }
  return result;
}

int attribute_accessor(const tinygltf::Primitive& primitive, const char* name) {
  const auto it = primitive.attributes.find(name);
  // -1 cannot be mistaken for a real accessor, because check_model refuses negative attribute
  // indices.
  return it == primitive.attributes.end() ? -1 : it->second;
}

GltfPrimitive read_primitive(const GltfFile& file, const tinygltf::Primitive& primitive) {
  GltfPrimitive result;
  const int position = attribute_accessor(primitive, "POSITION");
  // An empty result means there is nothing to draw and is no error, so a caller can skip the
  // primitive.
  if (position < 0) return result;
  const std::vector<float> positions = read_floats(file, position, 3);
  const std::size_t count = positions.size() / 3;
  result.triangles = read_triangles(file, primitive, count);
  // Returns before the positions are filled, so a primitive without triangles comes back wholly
  // empty.
  if (result.triangles.empty()) return result;
  for (std::size_t v = 0; v < count; ++v)
    result.positions.emplace_back(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
  if (const int normal = attribute_accessor(primitive, "NORMAL"); normal >= 0) {
    const std::vector<float> normals = read_floats(file, normal, 3);
    // Every vertex needs its normal, since one index serves all the arrays: 24 positions with 20
    // normals fail here. The texture coordinates below are held to the same rule, with two values
    // per vertex.
    if (normals.size() != positions.size()) fail("normals are missing");
    for (std::size_t v = 0; v < count; ++v)
      result.normals.emplace_back(normals[3 * v], normals[3 * v + 1], normals[3 * v + 2]);
  } else {
    // Needs the positions and triangles already in `result`, hence its place after both.
    result.normals = smooth_normals(result.positions, result.triangles);
  }
  if (const int uv = attribute_accessor(primitive, "TEXCOORD_0"); uv >= 0) {
    const std::vector<float> uvs = read_floats(file, uv, 2);
    if (uvs.size() != 2 * count) fail("texture coordinates are missing");
    // glTF's images start at the top row, OSG's at the bottom one.
    for (std::size_t v = 0; v < count; ++v)
      result.uvs.emplace_back(uvs[2 * v], 1.0f - uvs[2 * v + 1]);
  }
  return result;
}

osg::Matrixd to_osg(const float* m) {
  // glTF stores column-vector matrices column by column, which is OSG's row-vector matrix
  // row by row.
  return osg::Matrixd(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11],
                      m[12], m[13], m[14], m[15]);
}

// Gives the node's transform relative to its parent only; glTF's axes are kept.
osg::Matrixd local_matrix(const tinygltf::Node& node) {
  // A full matrix takes precedence, and scale, rotation and translation are then not looked at.
  if (node.matrix.size() == 16) {
    const std::vector<float> m(node.matrix.begin(), node.matrix.end());
    return to_osg(m.data());
  }
  // Starts as the identity, so parts the node leaves out change nothing. With row vectors the
  // leftmost matrix acts first, so multiplying on the right in this order scales, then rotates,
  // then moves: scale 2 and translation (1, 0, 0) take the point (1, 0, 0) to (3, 0, 0). Another
  // order would scale or turn the translation too.
  osg::Matrixd result;
  if (node.scale.size() == 3)
    result.postMult(osg::Matrixd::scale(node.scale[0], node.scale[1], node.scale[2]));
  if (node.rotation.size() == 4)
    result.postMult(osg::Matrixd::rotate(
        osg::Quat(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3])));
  if (node.translation.size() == 3)
    result.postMult(
        osg::Matrixd::translate(node.translation[0], node.translation[1], node.translation[2]));
  return result;
}

const osg::Matrixd& gltf_to_game() {
  // Each row is the image of one glTF axis: y goes to z, and z to -y, so (1, 2, 3) becomes (1, -3,
  // 2). Made once, at the first call, so the reference stays good for callers to keep.
  static const osg::Matrixd m(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
  return m;
}

namespace {

// A format hint for decode_image: the declared MIME type decides first, then the uri's extension
// without its dot. An image with neither gives an empty hint.
std::string image_hint(const tinygltf::Image& image) {
  if (image.mimeType == "image/png") return "png";
  if (image.mimeType == "image/jpeg") return "jpg";
  const std::string extension = std::filesystem::path(image.uri).extension().string();
  return extension.empty() ? std::string() : extension.substr(1);
}

}  // namespace

void apply_gltf_material(const GltfFile& file, int material, const TextureSource& textures,
                         osg::Geometry& geometry) {
  // White leaves the texture's colours as they are, and stays for the default material or one
  // without a four-part factor.
  osg::Vec4 base(1, 1, 1, 1);
  int texture = -1;
  bool blend = false;
  if (material >= 0) {
    // `material` is indexed unchecked: it must be -1 or come from this file's primitives, which
    // check_model has tested.
    const tinygltf::Material& own = file.model.materials[material];
    const std::vector<double>& factor = own.pbrMetallicRoughness.baseColorFactor;
    if (factor.size() == 4) base.set(factor[0], factor[1], factor[2], factor[3]);
    texture = own.pbrMetallicRoughness.baseColorTexture.index;
    blend = own.alphaMode == "BLEND";
  }
  osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
  colors->push_back(base);
  // One colour for the whole geometry, so the array holds a single entry whatever the number of
  // vertices.
  geometry.setColorArray(colors.get(), osg::Array::BIND_OVERALL);

  if (texture >= 0 && file.model.textures[texture].source >= 0) {
    const int image = file.model.textures[texture].source;
    const std::string& bytes = file.encoded_images[image];
    const std::string hint = image_hint(file.model.images[image]);
    // The key names the image, not the texture or material, so materials that use the same image
    // of a file can share one decoded texture.
    const std::string key = file.path.string() + "*" + std::to_string(image);
    // The decoder holds references to locals, so a TextureSource must call it before returning and
    // not store it. A null result leaves the geometry with its plain base colour.
    if (osg::ref_ptr<osg::Texture2D> made = textures(
            key, [&bytes, &hint]() { return decode_image(bytes.data(), bytes.size(), hint); })) {
      set_texture(*geometry.getOrCreateStateSet(), made.get());
    }
  }
  // Decided by the material's mode alone: a base colour with an alpha below 1 does not turn
  // blending on by itself.
  if (blend) set_alpha_transparency(*geometry.getOrCreateStateSet());
}

}  // namespace engine
