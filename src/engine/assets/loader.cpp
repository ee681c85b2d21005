#include "engine/assets/loader.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <osg/NodeVisitor>
#include <osg/Notify>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgText/Font>
#include <osgText/Glyph>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/assets/gltf_loader.h"
#include "engine/events/library_messages.h"
#include "engine/render/mip_levels.h"

namespace engine {

namespace fs = std::filesystem;

Loader::Loader(std::vector<fs::path> search_path, Reporter report)
    : search_path_(std::move(search_path)),
      reports_(std::make_shared<Reports>(Reports{std::move(report), {}})) {}

namespace {

// Where the notices of the libraries beneath OSG (libpng, libjpeg, FreeType) go while this
// thread decodes a file: the first line said is kept, to be the reason the game gives.
thread_local std::string* notices_heard = nullptr;

class QuietNotices : public osg::NotifyHandler {
 public:
  void notify(osg::NotifySeverity, const char* message) override {
    if (notices_heard && notices_heard->empty()) *notices_heard = plain_library_line(message);
  }
};

// For its lifetime, the thread's notices go to `heard`.
class HearNotices {
 public:
  explicit HearNotices(std::string& heard) : before_(std::exchange(notices_heard, &heard)) {}
  ~HearNotices() { notices_heard = before_; }
  HearNotices(const HearNotices&) = delete;
  HearNotices& operator=(const HearNotices&) = delete;

 private:
  std::string* before_;
};

}  // namespace

void Loader::keep_library_notices_quiet() {
  const char* asked = std::getenv("OSG_NOTIFY_LEVEL");
  if (asked && *asked) return;
  osg::setNotifyHandler(new QuietNotices);
}

std::vector<fs::path> Loader::default_search_path() {
  std::vector<fs::path> result;
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path dir = exe.parent_path();
    result.push_back(dir / "assets");
    result.push_back(dir.parent_path() / "assets");
    result.push_back((dir / DATA_DIR_FROM_PROGRAM).lexically_normal());
  }
  result.emplace_back(INSTALLED_DATA_DIR);
  result.push_back(fs::current_path(error));
  return result;
}

void Loader::prefer_folder_for(const std::string& prefix, fs::path folder) {
  preferred_.emplace_back(prefix, std::move(folder));
}

std::optional<fs::path> Loader::find_quietly(const std::string& relative) const {
  for (const auto& [prefix, folder] : preferred_) {
    if (!relative.starts_with(prefix)) continue;
    const fs::path candidate = folder / relative;
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  for (const auto& dir : search_path_) {
    const fs::path candidate = dir / relative;
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::optional<fs::path> Loader::find(const std::string& relative) const {
  const auto found = find_quietly(relative);
  if (!found) report_failure(relative, "not found along the asset search path");
  return found;
}

namespace {

// A font file read, if it draws `sample`: a file cut short may open and draw nothing.
osg::ref_ptr<osgText::Font> usable_font(const std::string& path, char32_t sample) {
  osg::ref_ptr<osgText::Font> font = osgText::readRefFontFile(path);
  if (!font) return nullptr;
  const osgText::Glyph* glyph =
      font->getGlyph(osgText::FontResolution(32, 32), static_cast<unsigned>(sample));
  if (!glyph || glyph->s() <= 0 || glyph->t() <= 0) return nullptr;
  return font;
}

// The file of the font fontconfig chooses for `pattern`, if fontconfig is there.
std::optional<std::string> font_matching(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return std::nullopt;
  std::optional<std::string> file;
  if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
      FcChar8* name = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch && name) {
        file = reinterpret_cast<const char*>(name);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(wanted);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace

osg::ref_ptr<osgText::Font> Loader::load_font(const std::string& relative,
                                              const FontStandIn& stand_in) const {
  std::string why = "not found along the asset search path";
  if (const auto path = find_quietly(relative)) {
    if (osg::ref_ptr<osgText::Font> font = usable_font(path->string(), stand_in.sample)) {
      return font;
    }
    why = "cannot be read as a font, or is damaged";
  }
  if (!stand_in.pattern.empty()) {
    if (const auto other = font_matching(stand_in.pattern)) {
      if (osg::ref_ptr<osgText::Font> font = usable_font(*other, stand_in.sample)) {
        report_failure(relative, why + "; the texts are drawn with " + *other + " instead");
        return font;
      }
    }
  }
  report_failure(relative, why + "; no other font was found to draw the texts");
  return nullptr;
}

namespace {

void report_once(Loader::Reports& reports, const std::string& relative, const std::string& why) {
  if (reports.told.insert(relative).second) reports.report("asset \"" + relative + "\" " + why);
}

void set_picture_sampling(osg::Texture2D& texture) {
  texture.setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
  texture.setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
  texture.setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_NEAREST);
  texture.setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
  // Every GL the game runs on takes any texture size; rescaling would only blur.
  texture.setResizeNonPowerOfTwoHint(false);
  // Once the renderer holds the picture (the game draws through one context for its whole
  // run), the decoded copy in the game's own memory is of no further use.
  texture.setUnRefImageDataAfterApply(true);
}

// A picture's texture that brings its own smaller levels when first drawn, made from the
// picture then (see with_mip_levels), unless the settings leave them to the renderer.
class PictureTexture : public osg::Texture2D {
 public:
  // The renderer's stand-in for "no texture" (its global default, made with cloneType):
  // there is nothing to ready.
  PictureTexture() : ready_(true) {}
  PictureTexture(osg::Image* image, std::shared_ptr<const Loader::PictureSettings> settings)
      : osg::Texture2D(image), settings_(std::move(settings)) {
    set_picture_sampling(*this);
  }
  PictureTexture(const PictureTexture& other, const osg::CopyOp& copy = osg::CopyOp::SHALLOW_COPY)
      : osg::Texture2D(other, copy), settings_(other.settings_), ready_(other.ready_) {}
  META_StateAttribute(engine, PictureTexture, TEXTURE);

  void apply(osg::State& state) const override {
    if (!ready_) const_cast<PictureTexture&>(*this).ready();
    osg::Texture2D::apply(state);
  }

 protected:
  // Gives the texture its picture, if it has none yet.
  virtual void decode() {}
  bool is_ready() const { return ready_; }
  // The next draw readies the texture again, as the first did.
  void ready_again() { ready_ = false; }
  // Decodes the picture and makes its levels, for the renderer to take at the next draw.
  void ready() {
    ready_ = true;
    decode();
    if (!getImage() || settings_->renderer_makes_levels) return;
    if (osg::ref_ptr<osg::Image> levels = with_mip_levels(*getImage())) setImage(levels.get());
  }

 private:
  std::shared_ptr<const Loader::PictureSettings> settings_;
  bool ready_ = false;
};

// A picture file's texture, decoded when first drawn: screens hold the pictures of all their
// states from the start, and a start-up that decoded them all would wait on pictures that
// may never be shown.
class FileTexture : public PictureTexture {
 public:
  FileTexture() = default;
  FileTexture(const fs::path& path, const std::string& relative,
              std::shared_ptr<Loader::Reports> reports,
              std::shared_ptr<const Loader::PictureSettings> settings)
      : PictureTexture(nullptr, std::move(settings)),
        path_(path.string()),
        relative_(relative),
        reports_(std::move(reports)) {}
  FileTexture(const FileTexture& other, const osg::CopyOp& copy = osg::CopyOp::SHALLOW_COPY)
      : PictureTexture(other, copy),
        path_(other.path_),
        relative_(other.relative_),
        reports_(other.reports_) {}
  META_StateAttribute(engine, FileTexture, TEXTURE);

  // Gives up the renderer's copy of the picture (and any decoded one not yet handed over):
  // the next draw decodes the file anew. Whether there was anything to give up.
  bool release() {
    if (!is_ready()) return false;
    releaseGLObjects(nullptr);
    setImage(nullptr);
    ready_again();
    given_up_ = true;
    return true;
  }
  // A picture given up is decoded again now rather than at its next draw. Whether it was.
  bool ready_ahead() {
    if (!std::exchange(given_up_, false) || is_ready()) return false;
    ready();
    return true;
  }

 protected:
  void decode() override {
    std::string heard;
    osg::ref_ptr<osg::Image> image;
    {
      const HearNotices hear(heard);
      image = osgDB::readRefImageFile(path_);
    }
    // Reported now, not at load: the file was found then, and only decoding tells.
    if (image) {
      setImage(image.get());
      if (!heard.empty())
        report_once(*reports_, relative_,
                    "is damaged (" + heard + "); it is shown as far as it could be read");
    } else {
      std::string why = "cannot be read as an image";
      if (!heard.empty()) why += " (" + heard + ")";
      report_once(*reports_, relative_, why);
      // One clear white texel: a 2D picture shows nothing, as one never loaded would, and
      // a lit surface keeps its own colour, as an untextured one would.
      osg::ref_ptr<osg::Image> nothing = new osg::Image;
      nothing->allocateImage(1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE);
      std::fill_n(nothing->data(), 4, 0xff);
      nothing->data()[3] = 0;
      setImage(nothing.get());
    }
  }

 private:
  bool given_up_ = false;
  std::string path_;
  std::string relative_;
  std::shared_ptr<Loader::Reports> reports_;  // the loader's, outliving it if need be
};

}  // namespace

osg::ref_ptr<osg::Texture2D> Loader::load_texture(const std::string& relative) const {
  if (const auto it = textures_.find(relative); it != textures_.end()) return it->second;
  osg::ref_ptr<osg::Texture2D> texture;
  if (const auto path = find(relative))
    texture = new FileTexture(*path, relative, reports_, pictures_);
  textures_[relative] = texture;
  return texture;
}

namespace {

// The picture files' textures below a node, shown or not.
class FileTextureFinder : public osg::NodeVisitor {
 public:
  FileTextureFinder() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) { setNodeMaskOverride(~0u); }
  void apply(osg::Node& node) override {
    look_in(node.getStateSet());
    traverse(node);
  }
  void apply(osg::Drawable& drawable) override { look_in(drawable.getStateSet()); }

  std::set<FileTexture*> found;

 private:
  void look_in(osg::StateSet* state) {
    if (!state) return;
    for (unsigned unit = 0; unit < state->getNumTextureAttributeLists(); ++unit) {
      if (auto* texture = dynamic_cast<FileTexture*>(
              state->getTextureAttribute(unit, osg::StateAttribute::TEXTURE))) {
        found.insert(texture);
      }
    }
  }
};

// `change` done to every picture file's texture below `below`: how many it changed.
template <class Change>
std::size_t change_pictures(const NodePath& below, Change change) {
  if (below.is_empty()) return 0;
  FileTextureFinder finder;
  below.node()->accept(finder);
  return static_cast<std::size_t>(std::count_if(finder.found.begin(), finder.found.end(), change));
}

}  // namespace

std::size_t Loader::release_pictures(const NodePath& below) const {
  return change_pictures(below, [](FileTexture* texture) { return texture->release(); });
}

std::size_t Loader::ready_pictures_again(const NodePath& below) const {
  return change_pictures(below, [](FileTexture* texture) { return texture->ready_ahead(); });
}

NodePath Loader::load_model(const std::string& relative) const {
  auto it = models_.find(relative);
  if (it == models_.end()) {
    osg::ref_ptr<osg::Node> model;
    if (const auto path = find(relative)) {
      try {
        model = read_gltf_model(*path, texture_pool());
      } catch (const std::exception& error) {
        report_failure(relative, std::string("cannot be read as a model: ") + error.what());
      }
    }
    it = models_.emplace(relative, Model{fs::path(relative).stem().string(), model}).first;
  }
  if (!it->second.node) return NodePath();
  NodePath result(it->second.name);
  // New nodes, shared geometry and textures: each copy can be moved on its own.
  result.node()->addChild(
      static_cast<osg::Node*>(it->second.node->clone(osg::CopyOp::DEEP_COPY_NODES)));
  return result;
}

TextureSource Loader::texture_pool() const {
  return [this](const std::string& key, const auto& read) {
    if (const auto hit = textures_.find(key); hit != textures_.end()) return hit->second;
    osg::ref_ptr<osg::Image> image = read();
    osg::ref_ptr<osg::Texture2D> texture;
    if (image) {
      texture = new PictureTexture(image.get(), pictures_);
    } else {
      report_failure(key, "cannot be read as an image");
    }
    textures_[key] = texture;
    return texture;
  };
}

std::optional<Character> Loader::load_character(const std::string& relative) const {
  const auto path = find(relative);
  if (!path) return std::nullopt;
  try {
    return Character(fs::path(relative).stem().string(), *path, texture_pool(), reports_->report);
  } catch (const std::exception& error) {
    report_failure(relative, std::string("cannot be read as a character: ") + error.what());
    return std::nullopt;
  }
}

void Loader::report_failure(const std::string& relative, const std::string& why) const {
  report_once(*reports_, relative, why);
}

}  // namespace engine
