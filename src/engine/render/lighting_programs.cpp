/*
 * Chooses the shader program for a set of lights and puts it on a state set along with their
 * uniforms.
 */
#include "engine/render/lighting_programs.h"

namespace engine {

osg::Program* LightingPrograms::choose(const LightUniforms& lights) {
  // Lights on but none directional or point give (0, 0), a lit program with ambient light alone.
  const std::pair<int, int> counts =
      lights.any ? std::pair<int, int>(lights.directional.size(), lights.points.size())
                 : std::pair<int, int>(-1, -1);
  osg::ref_ptr<osg::Program>& program = programs_[counts];
  if (!program) {
    program = lights.any ? make_lit_program(counts.first, counts.second) : make_scene_program();
  }
  return program.get();
}

void LightingPrograms::apply(osg::StateSet& state, const LightUniforms& lights, bool shader_on) {
  set_light_uniforms(state, lights);
  if (shader_on) state.setAttributeAndModes(choose(lights));
}

}  // namespace engine
