/*
 * Checks what the program does around the game itself: turning an exception into an exit status
 * and a message, reading the command line, and finding the player's folder. Each test walks a
 * table of cases, and a failing check prints the case's name, its input or the text written. The
 * first two hand the code under test a fresh string stream per case, so no message carries over;
 * the third sets environment variables instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "quillorn/program_guard.h"
#include "quillorn/saving.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

TEST(Program, SaysWhatStoppedIt) {
  struct Case {
    const char* what;
    std::function<int()> body;
    int status;
    const char* says;
    bool display_hint;
  };
  const Case cases[] = {
      {"a normal end", [] { return 0; }, 0, "", false},
      {"no display",
       []() -> int { throw engine::NoDisplayError("no graphical display was found"); }, 1,
       "quillorn: no graphical display was found\n", true},
      {"a failure while running",
       []() -> int { throw std::runtime_error("the GL context was lost"); }, 1,
       "quillorn: the GL context was lost\n", false},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(run_guarded(c.body, err), c.status) << c.what;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The empty text of the normal end matches anything, so that case does not prove silence.
    EXPECT_EQ(err.str().rfind(c.says, 0), 0u) << c.what << ": " << err.str();
    EXPECT_EQ(err.str().find("needs a graphical display") != std::string::npos, c.display_hint)
        << c.what;
  }
}

TEST(Program, TakesNoArgumentsButNoSaving) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<Saving> saving;
  };
  // One unknown argument refuses the whole line, even after a valid one; repeating the flag
  // changes nothing.
  const Case cases[] = {
      {{}, Saving::to_files},
      {{"--no-saving"}, Saving::nowhere},
      {{"--no-saving", "--no-saving"}, Saving::nowhere},
      {{"--saving"}, std::nullopt},
      {{"--no-saving", "config.json"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(saving_asked(c.arguments, err), c.saving) << testing::PrintToString(c.arguments);
    EXPECT_EQ(err.str().empty(), c.saving.has_value()) << err.str();
  }
}

TEST(Program, FindsThePlayersFolderAsTheLauncherDoes) {
  struct Case {
    const char* data_home;  // XDG_DATA_HOME; null: unset
    const char* home;
    std::optional<std::filesystem::path> folder;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME; an absolute one
  // needs no HOME.
  const Case cases[] = {
      {"/data", "/home/p", "/data/quillorn"},
      {nullptr, "/home/p", "/home/p/.local/share/quillorn"},
      {"", "/home/p", "/home/p/.local/share/quillorn"},
      {"relative/data", "/home/p", "/home/p/.local/share/quillorn"},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {"/data", nullptr, "/data/quillorn"},
  };
  for (const Case& c : cases) {
    const testing_support::ScopedVariable data_home("XDG_DATA_HOME", c.data_home);
    const testing_support::ScopedVariable home("HOME", c.home);
    EXPECT_EQ(player_data_folder(), c.folder)
        << (c.data_home ? c.data_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
}  // namespace quillorn
