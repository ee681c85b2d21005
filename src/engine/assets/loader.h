#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <osg/Texture2D>
#include <osg/ref_ptr>
#include <osgText/Font>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/character.h"
#include "engine/events/reporter.h"
#include "engine/scene/node_path.h"

namespace engine {

// What stands in for a font that cannot be used: the font fontconfig finds for `pattern`
// (such as "sans-serif:lang=ja"), if it draws `sample`.
struct FontStandIn {
  std::string pattern;
  char32_t sample = U'A';
};

// Resolves the game's relative asset paths ("images/...", "fonts/...") along a search path
// and loads what needs no scene: fonts. A missing asset is named once on stderr.
class Loader {
 public:
  // Failures are told through `report`.
  explicit Loader(std::vector<std::filesystem::path> search_path, Reporter report = Reporter());

  // From now on the notices of OpenSceneGraph and its plugins (a font or picture they
  // cannot read) stay off stderr, where the loader names the failed asset itself; unless
  // OSG_NOTIFY_LEVEL asks for them.
  static void keep_library_notices_quiet();

  // Next to the executable (its "assets" folder, then "../assets" for the build tree), the
  // installed data folder as seen from the installed program (so a moved tree still finds
  // it), the installed data folder, then the working directory.
  static std::vector<std::filesystem::path> default_search_path();

  const std::vector<std::filesystem::path>& search_path() const { return search_path_; }
  // The first existing file for `relative` along the search path, or nothing (reported).
  std::optional<std::filesystem::path> find(const std::string& relative) const;
  // From now on a file under `prefix` (such as "sounds/") is looked for in `folder` before
  // the search path: a player's own copies come before the installed ones.
  void prefer_folder_for(const std::string& prefix, std::filesystem::path folder);
  // The same, unreported: for a caller that says itself what became of a missing file.
  std::optional<std::filesystem::path> find_quietly(const std::string& relative) const;
  // A TrueType font that draws `stand_in.sample`. When the file is missing, unreadable or
  // damaged (it cannot draw the sample), the stand-in, if one is found; null otherwise. Either
  // way the failure is reported once, naming the stand-in.
  osg::ref_ptr<osgText::Font> load_font(const std::string& relative,
                                        const FontStandIn& stand_in = {}) const;
  // The texture of an image file, shared by every caller (one per path); null (reported) on
  // failure.
  osg::ref_ptr<osg::Texture2D> load_texture(const std::string& relative) const;
  // A new node (named after the file) holding a copy of a glTF binary model; the file is
  // read once and its geometry and textures are shared by all copies. An empty NodePath
  // (reported) when the model is missing or unreadable.
  NodePath load_model(const std::string& relative) const;
  // Gives up the renderer's copy of every picture file drawn below `below` (a screen not
  // shown for a while): memory for what is shown meanwhile. Each is decoded anew when next
  // drawn, a few milliseconds for a picture of a screen. How many were given up.
  std::size_t release_pictures(const NodePath& below) const;
  // Decodes now the pictures below `below` given up that way, ready for their next draw: for
  // a still moment before their screen is shown again. How many.
  std::size_t ready_pictures_again(const NodePath& below) const;
  // A new skinned character (named after the file) read from a glTF binary model; nothing
  // (reported) when the file is missing, unreadable or holds no skinned mesh.
  std::optional<Character> load_character(const std::string& relative) const;
  // Names a failed asset on stderr, once per path for the whole run.
  void report_failure(const std::string& relative, const std::string& why) const;
  // A texture's smaller levels are made with its picture when it is first drawn (see
  // with_mip_levels); with this on, the textures drawn from then on leave them to the
  // renderer, as a reference for tests of the levels made here.
  void set_renderer_makes_levels(bool on) { pictures_->renderer_makes_levels = on; }
  bool renderer_makes_levels() const { return pictures_->renderer_makes_levels; }

  // How failures are told, and the paths already named.
  struct Reports {
    Reporter report;
    std::set<std::string> told;
  };
  // What the textures read when first drawn.
  struct PictureSettings {
    bool renderer_makes_levels = false;
  };

 private:
  std::vector<std::filesystem::path> search_path_;
  std::vector<std::pair<std::string, std::filesystem::path>> preferred_;  // prefix, folder
  // Shared with the textures that decode when first drawn, so they report through it too.
  std::shared_ptr<Reports> reports_;
  std::shared_ptr<PictureSettings> pictures_ = std::make_shared<PictureSettings>();
  mutable std::map<std::string, osg::ref_ptr<osg::Texture2D>> textures_;
  struct Model {
    std::string name;  // the file's stem, given to every copy
    osg::ref_ptr<osg::Node> node;
  };
  mutable std::map<std::string, Model> models_;
  TextureSource texture_pool() const;
};

}  // namespace engine
