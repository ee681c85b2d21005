/*
 * Builds the scene's shader program and writes the state that feeds it. install_scene_state gives
 * a root the program and a default for each uniform the shader reads. The setters then put
 * uniforms of the same names on state sets lower down, where OSG lets the nearer value win.
 */
#include "engine/render_state.h"

#include <osg/BlendFunc>
#include <osg/CullFace>

namespace engine {

namespace {

const char* const VERTEX_SHADER = R"(#version 120
varying vec2 uv;
varying vec4 vertex_color;
void main() {
  gl_Position = ftransform();
  uv = gl_MultiTexCoord0.xy;
  vertex_color = gl_Color;
}
)";

// Alphas multiply too: vertex alpha 0.5 under flat alpha 0.5 gives 0.25.
const char* const FRAGMENT_SHADER = R"(#version 120
uniform sampler2D base_texture;
uniform bool has_texture;
uniform vec4 flat_color;
varying vec2 uv;
varying vec4 vertex_color;
void main() {
  vec4 color = vertex_color * flat_color;
  if (has_texture) color *= texture2D(base_texture, uv);
  gl_FragColor = color;
}
)";

}  // namespace

osg::ref_ptr<osg::Program> make_scene_program() {
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("scene");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, VERTEX_SHADER));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, FRAGMENT_SHADER));
  return program;
}

void install_scene_state(osg::StateSet& state) {
  state.setAttributeAndModes(make_scene_program().get());
  state.addUniform(new osg::Uniform("base_texture", 0));
  state.addUniform(new osg::Uniform("has_texture", false));
  state.addUniform(new osg::Uniform("flat_color", osg::Vec4(1, 1, 1, 1)));
  state.setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
}

void set_flat_color(osg::StateSet& state, const osg::Vec4& color) {
  if (osg::Uniform* uniform = state.getUniform("flat_color")) {
    uniform->set(color);
  } else {
    state.addUniform(new osg::Uniform("flat_color", color));
  }
}

// Looks at this state set alone, not at inherited values; `color` stays untouched when no uniform
// is found.
bool get_flat_color(const osg::StateSet& state, osg::Vec4& color) {
  const osg::Uniform* uniform = state.getUniform("flat_color");
  return uniform && uniform->get(color);
}

// A null texture sets has_texture to false, so the shader skips sampling and a node can opt out of
// a texture inherited from above.
void set_texture(osg::StateSet& state, osg::Texture2D* texture) {
  state.setTextureAttributeAndModes(0, texture);
  state.addUniform(new osg::Uniform("has_texture", texture != nullptr));
}

void set_alpha_transparency(osg::StateSet& state) {
  state.setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  state.setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
}

}  // namespace engine
