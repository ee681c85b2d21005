#pragma once

#include <filesystem>
#include <functional>
#include <osg/Node>
#include <osg/Texture2D>
#include <string>

namespace engine {

// Finds or makes the texture for a key (an image file's path, or "<model>*<n>" for an image
// embedded in a model); `read` loads the image when the key is new. Null on failure.
using TextureSource = std::function<osg::ref_ptr<osg::Texture2D>(
    const std::string& key, const std::function<osg::ref_ptr<osg::Image>()>& read)>;

// Reads a static glTF binary model into OSG geometry: meshes with their node transforms
// baked in, base colours as vertex colours, base-colour textures (embedded or beside the
// file). glTF's axes become the game's: (x, y, z) -> (x, -z, y). Throws std::runtime_error
// with the reason when the file cannot be read.
osg::ref_ptr<osg::Node> read_gltf_model(const std::filesystem::path& path,
                                        const TextureSource& textures);

// Decodes a PNG or JPEG held in memory; null on failure.
osg::ref_ptr<osg::Image> decode_image(const void* data, std::size_t size, const std::string& hint);

}  // namespace engine
