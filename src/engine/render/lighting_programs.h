#pragma once

#include <map>
#include <osg/Program>
#include <osg/ref_ptr>
#include <utility>

#include "engine/render/render_state.h"

namespace engine {

// The programs that draw the lit scene: one per count of directional and point lights,
// each made once, when a frame first needs it.
class LightingPrograms {
 public:
  // The program for the lights on: the per-pixel lit one for their counts, or the unlit
  // scene program when no light is on at all.
  osg::Program* choose(const LightUniforms& lights);
  // Sets the lights' uniforms on `state` and, where the scene's shader is on, their program.
  void apply(osg::StateSet& state, const LightUniforms& lights, bool shader_on);

 private:
  // Keyed by (directional, point) counts; the unlit program under (-1, -1).
  std::map<std::pair<int, int>, osg::ref_ptr<osg::Program>> programs_;
};

}  // namespace engine
