#pragma once

// The glTF readers' shared pieces that speak assimp's types: for the engine's own sources
// only, so that no header the game includes brings assimp in.

#include <assimp/material.h>
#include <assimp/matrix4x4.h>
#include <assimp/scene.h>

#include <filesystem>
#include <osg/Geometry>
#include <osg/Matrixd>

#include "engine/assets/gltf_loader.h"

namespace engine {

// A glTF material on `geometry`: base colour as its colour, base-colour texture, alpha blend.
void apply_gltf_material(const aiScene& scene, const aiMaterial& material,
                         const std::filesystem::path& path, const TextureSource& textures,
                         osg::Geometry& geometry);

// assimp's column-vector matrix as an OSG row-vector one.
osg::Matrixd to_osg(const aiMatrix4x4& m);
// Row-vector axis change from glTF (y up) to the game (z up): (x, y, z) -> (x, -z, y).
const osg::Matrixd& gltf_to_game();

}  // namespace engine
