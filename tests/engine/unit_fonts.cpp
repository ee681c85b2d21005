// The game's font missing, damaged or behind a dangling link: a font of the system's that
// draws the same script stands in, and the player is told once which.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <osgText/Glyph>
#include <string>

#include "engine/assets/loader.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using testing_support::TempDir;

constexpr char FONT[] = "fonts/VL-PGothic-Regular.ttf";
// The first part is a pattern in fontconfig's syntax, for a sans-serif font that covers Japanese;
// the second is the letter the test later tries to draw.
const FontStandIn JAPANESE{"sans-serif:lang=ja", U'あ'};

bool draws(const osgText::Font& font, char32_t code) {
  // getGlyph is not a const method, hence the cast. A glyph whose image has no width counts as not
  // drawn.
  const osgText::Glyph* glyph =
      const_cast<osgText::Font&>(font).getGlyph(osgText::FontResolution(32, 32), code);
  return glyph && glyph->s() > 0;
}

TEST(FontStandIn, TakesOverForAMissingOrDamagedFontAndSaysSoOnce) {
  // The checks below read stderr closely, down to expecting it empty, so a line from one of the
  // libraries would fail them.
  Loader::keep_library_notices_quiet();
  const auto real = Loader(Loader::default_search_path()).find(FONT);
  ASSERT_TRUE(real) << "the game's font in the build's assets";
  const auto size = std::filesystem::file_size(*real);
  struct Case {
    const char* what;
    // A plain function pointer is enough because none of the lambdas captures anything; the real
    // font and its size come in as arguments.
    void (*make)(const std::filesystem::path& font, const std::filesystem::path& real,
                 std::uintmax_t size);
    const char* why;
  };
  const Case cases[] = {
      {"missing", [](const auto&, const auto&, auto) {}, "not found"},
      {"a dangling link",
       [](const auto& font, const auto&, auto) {
         std::filesystem::create_symlink("../../moved/away.ttf", font);
       },
       "not found"},
      {"cut to half its length",
       [](const auto& font, const auto& real, auto size) {
         std::ifstream in(real, std::ios::binary);
         std::string half(size / 2, '\0');
         in.read(half.data(), static_cast<std::streamsize>(half.size()));
         std::ofstream(font, std::ios::binary) << half;
       },
       "damaged"},
      {"not a font",
       [](const auto& font, const auto&, auto) { std::ofstream(font) << "not a font"; }, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    std::filesystem::create_directories(dir.path() / "fonts");
    c.make(dir.path() / FONT, *real, size);
    const Loader loader({dir.path()}, Reporter("game"));
    testing::internal::CaptureStderr();
    const osg::ref_ptr<osgText::Font> font = loader.load_font(FONT, JAPANESE);
    // The result is ignored: this second load is there to provoke a second message, which would
    // put a newline before the last character.
    loader.load_font(FONT, JAPANESE);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(draws(*font, U'あ'));
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(said.rfind("game: asset \"fonts/VL-PGothic-Regular.ttf\" ", 0), 0u) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_NE(said.find(" instead\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "told once: " << said;
  }

  // The font itself, whole: no word. Without a stand-in asked for: none, and said so.
  const Loader whole({real->parent_path().parent_path()}, Reporter("game"));
  testing::internal::CaptureStderr();
  EXPECT_NE(whole.load_font(FONT, JAPANESE), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const TempDir empty;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Loader({empty.path()}, Reporter("game")).load_font(FONT), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no other font"), std::string::npos);
}

}  // namespace
}  // namespace engine
