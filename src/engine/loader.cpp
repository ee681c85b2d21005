/*
 * Looks asset names up in an ordered list of folders, where the first match wins, and reads fonts
 * from what it finds. Failures come back as an empty result, with one message on stderr for each
 * asset name.
 */
#include "engine/loader.h"

#include <osgText/Font>

#include <iostream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

Loader::Loader(std::vector<fs::path> search_path) : search_path_(std::move(search_path)) {}

std::vector<fs::path> Loader::default_search_path() {
  std::vector<fs::path> result;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    // For /opt/game/bin/app this gives /opt/game/bin/assets, /opt/game/assets and
    // /opt/game/share/quillorn, in that order.
    const fs::path dir = exe.parent_path();
    result.push_back(dir / "assets");
    result.push_back(dir.parent_path() / "assets");
    result.push_back(dir.parent_path() / "share" / "quillorn");
  }
  result.emplace_back(QUILLORN_INSTALLED_DATA_DIR);
  result.push_back(fs::current_path(error));
  return result;
}

std::optional<fs::path> Loader::find(const std::string& relative) const {
  for (const auto& dir : search_path_) {
    const fs::path candidate = dir / relative;
    std::error_code error;
    // With an error code, a folder that cannot be looked into counts as a miss instead of
    // throwing.
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  report_failure(relative, "not found along the asset search path");
  return std::nullopt;
}

osg::ref_ptr<osgText::Font> Loader::load_font(const std::string& relative) const {
  const auto path = find(relative);
  if (!path) return nullptr;
  osg::ref_ptr<osgText::Font> font = osgText::readRefFontFile(path->string());
  if (!font) report_failure(relative, "cannot be read as a font");
  return font;
}

void Loader::report_failure(const std::string& relative, const std::string& why) const {
  // insert tells whether the name is new, so a second failure stays silent even when its reason
  // differs.
  if (reported_.insert(relative).second) {
    std::cerr << "quillorn: asset \"" << relative << "\" " << why << '\n';
  }
}

}  // namespace engine
