#pragma once

#include <map>
#include <osg/Image>
#include <osg/ref_ptr>
#include <osgText/Font>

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

// A font's glyph pages with levels made here: a page gains glyphs as texts are laid out, so
// it cannot bring its levels once as a picture does; left to the renderer, they would cost it
// the programs it makes levels with, compiled afresh in every run.
class GlyphPageLevels {
 public:
  // Before a frame: a page that has levels made here gets them again if it has changed since;
  // one without, with `make_new`, gets them. Pages are shared by every window of a process
  // (the font is), so one with levels made here is kept up to date whatever `make_new` says.
  void keep(osgText::Font& font, bool make_new);

 private:
  // Each page's change count when its levels were last made.
  std::map<const osg::Texture*, unsigned int> made_at_;
};

}  // namespace engine
