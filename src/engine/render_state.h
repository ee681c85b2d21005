#pragma once

#include <osg/Program>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osg/Vec4>

namespace engine {

// The program drawn under the 3D root: texture x vertex colour x flat colour, alpha kept.
osg::ref_ptr<osg::Program> make_scene_program();
// Puts the program and its default uniforms (white, untextured) on `state`, with back-face
// culling.
void install_scene_state(osg::StateSet& state);

// Per-node looks, inherited by everything below the node unless set again lower down.
void set_flat_color(osg::StateSet& state, const osg::Vec4& color);
// The flat colour set on `state`, if any.
bool get_flat_color(const osg::StateSet& state, osg::Vec4& color);
void set_texture(osg::StateSet& state, osg::Texture2D* texture);
// Alpha blending, drawn after opaque geometry.
void set_alpha_transparency(osg::StateSet& state);

}  // namespace engine
