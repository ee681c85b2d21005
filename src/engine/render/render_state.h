#pragma once

#include <osg/Program>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osg/Vec4>
#include <utility>
#include <vector>

namespace engine {

// The program drawn under the 3D root: texture x vertex colour x flat colour, alpha kept.
osg::ref_ptr<osg::Program> make_scene_program();
// The per-pixel lit program for that many lights: as the scene program, times the light
// reaching each pixel from the lights set by set_light_uniforms (unlit while no light is on).
osg::ref_ptr<osg::Program> make_lit_program(int directional_lights, int point_lights);
void install_lit_program(osg::StateSet& state);

// Lights in eye space, as the lit program takes them.
struct LightUniforms {
  bool any = false;  // some light is on: lit, else drawn unlit
  osg::Vec3 ambient;
  std::vector<std::pair<osg::Vec3, osg::Vec3>> directional;  // direction of travel, colour
  struct Point {
    osg::Vec3 position;
    osg::Vec3 color;
    osg::Vec3 attenuation;
  };
  std::vector<Point> points;
};
void set_light_uniforms(osg::StateSet& state, const LightUniforms& lights);

// Puts the program and its default uniforms (white, untextured) on `state`, with back-face
// culling.
void install_scene_state(osg::StateSet& state);

// Per-node looks, inherited by everything below the node unless set again lower down.
void set_flat_color(osg::StateSet& state, const osg::Vec4& color);
// The flat colour set on `state`, if any.
bool get_flat_color(const osg::StateSet& state, osg::Vec4& color);
void set_texture(osg::StateSet& state, osg::Texture2D* texture);
// Lit at each pixel whatever the lights: the normals vary over the faces below (a rounded,
// smoothed surface), so that light worked out at the corners would not be the same. Faces
// not marked so are taken as flat, their normal square to them at every corner.
void set_smooth_normals(osg::StateSet& state);
// Alpha blending, drawn after opaque geometry.
void set_alpha_transparency(osg::StateSet& state);

}  // namespace engine
