#include "engine/render/lighting_programs.h"

namespace engine {

osg::Program* LightingPrograms::choose(const LightUniforms& lights) {
  const std::pair<int, int> counts =
      lights.any ? std::pair<int, int>(lights.directional.size(), lights.points.size())
                 : std::pair<int, int>(-1, -1);
  osg::ref_ptr<osg::Program>& program = programs_[counts];
  if (!program) {
    program = lights.any ? make_lit_program(counts.first, counts.second) : make_scene_program();
  }
  return program.get();
}

}  // namespace engine
