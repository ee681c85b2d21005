#pragma once

#include "engine/scene/lights.h"
#include "engine/scene/node_path.h"

namespace engine {
class Application;
}  // namespace engine

namespace quillorn {

// Grey everywhere; brighter above ground than underground.
class BasicAmbientLight : public engine::AmbientLight {
 public:
  explicit BasicAmbientLight(engine::Application& base);
};

// White daylight from above; placed when above-ground lighting is chosen.
class BasicDayLight : public engine::DirectionalLight {
 public:
  explicit BasicDayLight(engine::Application& base);
};

// The orange lamp the player carries underground.
class PlayerLamp : public engine::PointLight {
 public:
  explicit PlayerLamp(const engine::NodePath& player);
};

// A warm lamp hanging over the goal underground; in world coordinates, attached to nothing.
class GoalLamp : public engine::PointLight {
 public:
  GoalLamp();
};

}  // namespace quillorn
