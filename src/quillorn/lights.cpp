/*
 * Configures the colour, reach and parent node of the maze's lights, all in their constructors.
 */
#include "quillorn/lights.h"

#include "engine/platform/application.h"

namespace quillorn {

BasicAmbientLight::BasicAmbientLight(engine::Application& base)
    : engine::AmbientLight("basic_ambient_light") {
  set_color(osg::Vec4(0.6f, 0.6f, 0.6f, 1.0f));
  reparent_to(base.render());
}

BasicDayLight::BasicDayLight(engine::Application& base)
    : engine::DirectionalLight("basic_day_light") {
  set_color(osg::Vec4(1, 1, 1, 1));
  // Wide enough for the largest maze, whose 63 cells of two units span 126.
  set_film_size(200, 200);
  set_near_far(1, 100);
  reparent_to(base.render());
}

PlayerLamp::PlayerLamp(const engine::NodePath& player) : engine::PointLight("playerLamp") {
  set_color(osg::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
  // Taken as constant, linear and quadratic terms, this leaves 1 / (0.8 + 0.2 * 16), a quarter of
  // the light, at four units.
  set_attenuation(osg::Vec3(0.8f, 0.0f, 0.2f));
  reparent_to(player);
  // A little right of, ahead of and above the player.
  set_pos(0.2, 0.3, 0.7);
}

GoalLamp::GoalLamp() : engine::PointLight("goal_lamp") {
  set_color(osg::Vec4(1.0f, 0.6f, 0.1f, 1.0f));
  set_attenuation(osg::Vec3(1.0f, 0.0f, 0.1f));
}

}  // namespace quillorn
