/*
 * Checks which strings count as web addresses and, by capturing standard error, the exact messages
 * open_in_browser leaves when it refuses one or finds no opener.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/browser.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

TEST(Browser, OnlyWebAddressesAreHandedToTheOpener) {
  // The last two begin like accepted addresses, so a test of the scheme alone would wrongly pass
  // them.
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://dova-s.jp/", true},
      {"http://maoudamashii.jokersounds.com/", true},
      {"", false},
      {"--help", false},  // would be read as an option
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/ --x", false},
      {"https://example.com/\n", false},
  };
  for (const auto& [url, accepted] : cases) EXPECT_EQ(is_web_address(url), accepted) << url;
}

TEST(Browser, ARefusalIsToldUnderTheNameItsOwnerGives) {
  testing::internal::CaptureStderr();
  open_in_browser("file:///etc/passwd", Reporter("somegame"));
  // A Reporter without a name adds no prefix, so this message starts directly with "not".
  open_in_browser("--help", Reporter());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "somegame: not a web address, not opened: file:///etc/passwd\n"
            "not a web address, not opened: --help\n");
}

TEST(Browser, AMissingOpenerIsNamedWithItsPackage) {
  // Declared outside the block so the text outlives the PATH override.
  std::string said;
  {
    // With no xdg-open to be found here, the test starts no real browser.
    const testing_support::ScopedVariable path("PATH", "/nonexistent-quillorn-test");
    testing::internal::CaptureStderr();
    open_in_browser("https://dova-s.jp/", Reporter("somegame"));
    said = testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(said,
            "somegame: cannot open https://dova-s.jp/: xdg-open was not found (install "
            "xdg-utils)\n");
}

}  // namespace
}  // namespace engine
