/*
 * Keeps the maze's cells in a vector in insertion order, with a hash index from each key to its
 * place there, and picks a cell's wall model from its position. Cells are only ever appended, so a
 * stored place stays right.
 */
#include "quillorn/block.h"

#include <stdexcept>

#include "engine/platform/application.h"

namespace quillorn {

std::string cell_key(LPoint2i position) {
  return std::to_string(position.x) + "_" + std::to_string(position.y);
}

std::string wall_model_name(const Config& config, LPoint2i position) {
  const LPoint2i size = map_size_cells(config.map_size);
  // Integer division: in a map 21 cells wide half_x is 10, so column 10 belongs to the eastern
  // half.
  const int half_x = size.x / 2;
  const int half_y = size.y / 2;
  const bool border =
      position.x == 0 || position.y == 0 || position.x == size.x - 1 || position.y == size.y - 1;
  if (config.hints == Hints::WITH_HINTS && border) return "concrete_wall";
  if (position.x < half_x) return position.y < half_y ? "brick_wall_1" : "brick_wall_2";
  return position.y < half_y ? "brick_wall_4" : "brick_wall_3";
}

void Block::set_wall(const Config& config) {
  if (_wall) return;
  const std::string name = wall_model_name(config, pos);
  _wall.emplace(_base, name, name + ".glb");
}

void MazeMap::insert(const std::string& key, Block block) {
  // The index is tried first, so a duplicate key throws before the vector is touched.
  const auto [it, inserted] = index_.emplace(key, blocks_.size());
  if (!inserted) throw std::logic_error("cell " + key + " inserted twice");
  blocks_.push_back(std::move(block));
}

// The pointer is good only until the next insert, which may move the cells to new storage.
Block* MazeMap::find(const std::string& key) {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &blocks_[it->second];
}

const Block* MazeMap::find(const std::string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &blocks_[it->second];
}

Block& MazeMap::at(const std::string& key) {
  Block* block = find(key);
  if (!block) throw std::out_of_range("no cell " + key);
  return *block;
}

const Block& MazeMap::at(const std::string& key) const {
  const Block* block = find(key);
  if (!block) throw std::out_of_range("no cell " + key);
  return *block;
}

}  // namespace quillorn
