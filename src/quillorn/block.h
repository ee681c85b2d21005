#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/node_path.h"
#include "quillorn/colored_floor.h"
#include "quillorn/config.h"
#include "quillorn/constants.h"
#include "quillorn/wall.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// "x_y" in decimal, e.g. "12_3".
std::string cell_key(LPoint2i position);

// The wall model a walled cell shows: concrete on the border with hints, otherwise the
// brick of its quarter (1 south-west, 2 north-west, 3 north-east, 4 south-east).
std::string wall_model_name(const Config& config, LPoint2i position);

// One maze cell. It is a wall exactly when wall() holds one.
class Block {
 public:
  // `base` may be null: walls are then made as empty, unattached nodes.
  Block(engine::Application* base, LPoint2i position) : _base(base), pos(position) {}

  // Gives the cell its wall model, chosen from `config`'s map size and hints. A cell keeps
  // the first wall it was given.
  void set_wall(const Config& config);
  const std::optional<Wall>& wall() const { return _wall; }

 private:
  engine::Application* _base;
  std::optional<Wall> _wall;

 public:
  LPoint2i pos;
  bool is_start = false;
  bool is_goal = false;
  bool has_been_here = false;
  std::optional<ColoredFloor> colored_floor;
};

// The maze map: cells by key, walked in insertion order (rows south to north, each west to
// east).
class MazeMap {
 public:
  // Appends a cell under `key`; the key must be new.
  void insert(const std::string& key, Block block);
  // The cell under `key`, or null.
  Block* find(const std::string& key);
  const Block* find(const std::string& key) const;
  Block& at(const std::string& key);
  const Block& at(const std::string& key) const;
  Block& at(LPoint2i position) { return at(cell_key(position)); }
  const Block& at(LPoint2i position) const { return at(cell_key(position)); }
  std::size_t size() const { return blocks_.size(); }
  bool empty() const { return blocks_.empty(); }

  auto begin() { return blocks_.begin(); }
  auto end() { return blocks_.end(); }
  auto begin() const { return blocks_.begin(); }
  auto end() const { return blocks_.end(); }

 private:
  std::vector<Block> blocks_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace quillorn
