#include "engine/render/render_state.h"

#include <algorithm>
#include <osg/BlendFunc>
#include <osg/CullFace>
#include <string>

namespace engine {

namespace {

// Which way the lights are worked out, from the program's defines and the node's: at each
// vertex where that gives the same picture (directional lights alone on a face whose normal
// does not vary), at each pixel otherwise (a point light's falloff changes over a face; all
// light does on a surface of smoothed normals).
const char* const LIGHTING_MODE = R"(
#pragma import_defines(TEXTURED, SMOOTH_NORMALS)
#if defined(LIT) && (POINT_LIGHTS > 0 || defined(SMOOTH_NORMALS))
#define LIT_PER_PIXEL
#elif defined(LIT)
#define LIT_PER_VERTEX
#endif
)";

// One program per count of lights, so that the loops unroll: a software rasteriser pays for
// every iteration of a loop with a run-time bound.
const char* const LIGHT_AT = R"(
uniform vec3 ambient;
#if DIRECTIONAL_LIGHTS > 0
uniform vec3 directional_direction[DIRECTIONAL_LIGHTS];
uniform vec3 directional_color[DIRECTIONAL_LIGHTS];
#endif
#if POINT_LIGHTS > 0
uniform vec3 point_position[POINT_LIGHTS];
uniform vec3 point_color[POINT_LIGHTS];
uniform vec3 point_attenuation[POINT_LIGHTS];
#endif

// The ambient and directional light on a surface of unit normal `n`, in eye space.
vec3 light_from_afar(vec3 n) {
  vec3 light = ambient;
#if DIRECTIONAL_LIGHTS > 0
  for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) {
    light += directional_color[i] * max(dot(n, -directional_direction[i]), 0.0);
  }
#endif
  return light;
}

#if POINT_LIGHTS > 0
// Point light `i`'s colour on a surface of unit normal `n` at `position` facing it, before
// its falloff with distance.
vec3 point_facing(int i, vec3 n, vec3 position) {
  return point_color[i] * max(dot(n, point_position[i] - position), 0.0);
}

// How much of point_facing reaches `position`: the falloff and the cosine's division by the
// distance share one division.
float point_falloff(int i, vec3 position) {
  vec3 to_light = point_position[i] - position;
  float d2 = dot(to_light, to_light);
  float d = sqrt(d2);
  vec3 k = point_attenuation[i];
  return 1.0 / (max(d, 1e-4) * (k.x + k.y * d + k.z * d2));
}
#endif

// The light falling on a surface of unit normal `n` at `position`, both in eye space.
vec3 light_at(vec3 n, vec3 position) {
  vec3 light = light_from_afar(n);
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    light += point_facing(i, n, position) * point_falloff(i, position);
  }
#endif
  return light;
}
)";

// What the vertex program hands the fragment program, declared alike in both. What is the
// same at every corner of a face is taken from one corner (flat), not interpolated: the
// colour (one per model part, times the node's) and the colour already lit at each vertex
// (directional lights alone). On a flat face, lit at each pixel, so are the light from afar
// and how squarely each point light faces it: the normal is square to the face, so its dot
// product with the way to a light is the same at every point of it. Only the falloff with
// distance is left to each pixel. A software rasteriser then sets up fewer inputs per
// triangle and does less per pixel, for the same pixels.
const char* const VARYINGS = R"(
INTERPOLATED vec2 uv;
FLAT vec4 vertex_color;
#ifdef LIT_PER_PIXEL
INTERPOLATED vec3 eye_position;
#ifdef SMOOTH_NORMALS
INTERPOLATED vec3 eye_normal;
#else
FLAT vec3 face_light;
#if POINT_LIGHTS > 0
FLAT vec3 face_point_light[POINT_LIGHTS];
#endif
#endif
#endif
)";

const char* const VERTEX_SHADER = R"(
uniform vec4 flat_color;
void main() {
  gl_Position = ftransform();
  uv = gl_MultiTexCoord0.xy;
  vertex_color = gl_Color * flat_color;
#ifdef LIT_PER_PIXEL
  eye_position = (gl_ModelViewMatrix * gl_Vertex).xyz;
#ifdef SMOOTH_NORMALS
  eye_normal = gl_NormalMatrix * gl_Normal;
#else
  vec3 n = normalize(gl_NormalMatrix * gl_Normal);
  face_light = light_from_afar(n);
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    face_point_light[i] = point_facing(i, n, eye_position);
  }
#endif
#endif
#endif
#ifdef LIT_PER_VERTEX
  vertex_color.rgb *= light_at(normalize(gl_NormalMatrix * gl_Normal), vec3(0.0));
#endif
}
)";

// Texturing and lighting are compiled in or out rather than switched by uniforms: a software
// rasteriser runs both sides of every branch.
const char* const FRAGMENT_SHADER = R"(
uniform sampler2D base_texture;
void main() {
  vec4 color = vertex_color;
#ifdef TEXTURED
  color *= texture2D(base_texture, uv);
#endif
#ifdef LIT_PER_PIXEL
#ifdef SMOOTH_NORMALS
  color.rgb *= light_at(normalize(eye_normal), eye_position);
#else
  vec3 light = face_light;
#if POINT_LIGHTS > 0
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    light += face_point_light[i] * point_falloff(i, eye_position);
  }
#endif
  color.rgb *= light;
#endif
#endif
  gl_FragColor = color;
}
)";

osg::ref_ptr<osg::Program> make_program(const char* name, const std::string& defines) {
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName(name);
  // 1.30 for flat inputs; the built-in inputs and outputs of the fixed pipeline stay.
  const std::string header = "#version 130\n" + defines + LIGHTING_MODE;
  program->addShader(new osg::Shader(
      osg::Shader::VERTEX, header + "#define INTERPOLATED out\n#define FLAT flat out\n" + VARYINGS +
                               "#ifdef LIT\n" + LIGHT_AT + "#endif\n" + VERTEX_SHADER));
  program->addShader(new osg::Shader(
      osg::Shader::FRAGMENT, header + "#define INTERPOLATED in\n#define FLAT flat in\n" + VARYINGS +
                                 "#ifdef LIT_PER_PIXEL\n" + LIGHT_AT + "#endif\n" +
                                 FRAGMENT_SHADER));
  return program;
}

// A vec3 array uniform of exactly `size` elements (at least one: GLSL has no empty arrays).
osg::Uniform* array_uniform(osg::StateSet& state, const char* name, int size) {
  osg::Uniform* uniform = state.getUniform(name);
  const unsigned elements = static_cast<unsigned>(std::max(size, 1));
  // A uniform of the right size is reused; going from 2 lights to 3 puts a new one in its place
  // under the same name. With no lights the single element is left unset, and the lit program for
  // a count of 0 does not declare the array.
  if (!uniform || uniform->getNumElements() != elements) {
    uniform = new osg::Uniform(osg::Uniform::FLOAT_VEC3, name, elements);
    state.addUniform(uniform);
  }
  return uniform;
}

template <class T>
void set_uniform(osg::StateSet& state, const char* name, const T& value) {
  // Changing the value in place keeps the uniform's type, so a name has to be used with the same
  // type on every call.
  if (osg::Uniform* uniform = state.getUniform(name)) {
    uniform->set(value);
  } else {
    state.addUniform(new osg::Uniform(name, value));
  }
}

}  // namespace

osg::ref_ptr<osg::Program> make_scene_program() { return make_program("scene", ""); }

// One directional and two point lights give "#define DIRECTIONAL_LIGHTS 1" and "#define
// POINT_LIGHTS 2". A count of 0 compiles out that kind's arrays and loop.
osg::ref_ptr<osg::Program> make_lit_program(int directional_lights, int point_lights) {
  return make_program("lit", "#define LIT\n#define DIRECTIONAL_LIGHTS " +
                                 std::to_string(directional_lights) + "\n#define POINT_LIGHTS " +
                                 std::to_string(point_lights) + "\n");
}

void install_lit_program(osg::StateSet& state) {
  // Unlit until the lights of a frame choose the program.
  state.setAttributeAndModes(make_scene_program().get());
  set_light_uniforms(state, LightUniforms());
}

void set_light_uniforms(osg::StateSet& state, const LightUniforms& lights) {
  set_uniform(state, "ambient", lights.ambient);
  const int directional = static_cast<int>(lights.directional.size());
  osg::Uniform* directions = array_uniform(state, "directional_direction", directional);
  osg::Uniform* directional_colors = array_uniform(state, "directional_color", directional);
  for (int i = 0; i < directional; ++i) {
    // The direction is the way the light travels: the shader negates it before comparing it with
    // the normal.
    directions->setElement(i, lights.directional[i].first);
    directional_colors->setElement(i, lights.directional[i].second);
  }
  const int points = static_cast<int>(lights.points.size());
  osg::Uniform* positions = array_uniform(state, "point_position", points);
  osg::Uniform* point_colors = array_uniform(state, "point_color", points);
  osg::Uniform* attenuations = array_uniform(state, "point_attenuation", points);
  for (int i = 0; i < points; ++i) {
    positions->setElement(i, lights.points[i].position);
    point_colors->setElement(i, lights.points[i].color);
    // Constant, linear and quadratic terms, in that order: (1, 0, 0.25) at distance 2 gives 1 / (1
    // + 0 + 1), half the light's color.
    attenuations->setElement(i, lights.points[i].attenuation);
  }
}

void install_scene_state(osg::StateSet& state) {
  state.setAttributeAndModes(make_scene_program().get());
  // Texture unit 0, the one set_texture binds to.
  state.addUniform(new osg::Uniform("base_texture", 0));
  // White leaves the vertex colors unchanged. The shader multiplies by this uniform in every case,
  // and one never set would read as zero and turn everything black.
  state.addUniform(new osg::Uniform("flat_color", osg::Vec4(1, 1, 1, 1)));
  state.setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
}

void set_flat_color(osg::StateSet& state, const osg::Vec4& color) {
  set_uniform(state, "flat_color", color);
}

// Looks at this state set alone, not at what a node inherits from its parents. Without the uniform
// it returns false and leaves `color` untouched.
bool get_flat_color(const osg::StateSet& state, osg::Vec4& color) {
  const osg::Uniform* uniform = state.getUniform("flat_color");
  return uniform && uniform->get(color);
}

void set_texture(osg::StateSet& state, osg::Texture2D* texture) {
  // The binding alone does not make the shader sample the texture; the define below decides that.
  state.setTextureAttributeAndModes(0, texture);
  // Off, not removed: a node without a texture under a textured one stays untextured.
  state.setDefine("TEXTURED", texture ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

void set_smooth_normals(osg::StateSet& state) {
  state.setDefine("SMOOTH_NORMALS", osg::StateAttribute::ON);
}

void set_alpha_transparency(osg::StateSet& state) {
  // Called again on every change of a compass image: the existing blend is kept.
  if (!state.getAttribute(osg::StateAttribute::BLENDFUNC)) {
    // An alpha of 0.25 mixes a quarter of the new color with three quarters of what is already
    // drawn.
    state.setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
  }
  // This bin is drawn after the opaque one and sorted from back to front, so that what lies behind
  // is there to blend with.
  state.setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
}

}  // namespace engine
