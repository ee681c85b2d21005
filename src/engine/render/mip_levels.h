#pragma once

#include <osg/Image>
#include <osg/ref_ptr>

namespace engine {

// A copy of `image` that also holds every smaller level of it down to 1 x 1, each filtered
// linearly from the level above at its texels' centres, as a GL driver makes them: the
// renderer then takes the levels as they are instead of making them itself, which a software
// renderer does by compiling a drawing program for every picture format and shape. Null for
// what it does not handle (anything but a flat picture of 8-bit channels), which the renderer
// is left to make levels for.
osg::ref_ptr<osg::Image> with_mip_levels(const osg::Image& image);

// Makes the smaller levels of an image from with_mip_levels again from its first level, in
// place, after that level was drawn into (a glyph page gaining glyphs). False, and nothing
// changed, for an image without such levels.
bool remake_mip_levels(osg::Image& image);

}  // namespace engine
