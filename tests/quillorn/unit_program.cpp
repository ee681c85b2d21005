#include <gtest/gtest.h>

#include <cstdlib>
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
  const Case cases[] = {
      {"/data", "/home/p", "/data/quillorn"},
      {nullptr, "/home/p", "/home/p/.local/share/quillorn"},
      {"", "/home/p", "/home/p/.local/share/quillorn"},
      {"relative/data", "/home/p", "/home/p/.local/share/quillorn"},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {"/data", nullptr, "/data/quillorn"},
  };
  const auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  const char* home = std::getenv("HOME");
  const std::optional<std::string> saved_home =
      home ? std::optional<std::string>(home) : std::nullopt;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const std::optional<std::string> saved_data =
      data_home ? std::optional<std::string>(data_home) : std::nullopt;
  for (const Case& c : cases) {
    set("XDG_DATA_HOME", c.data_home);
    set("HOME", c.home);
    EXPECT_EQ(player_data_folder(), c.folder)
        << (c.data_home ? c.data_home : "(unset)") << ", " << (c.home ? c.home : "(unset)");
  }
  set("HOME", saved_home ? saved_home->c_str() : nullptr);
  set("XDG_DATA_HOME", saved_data ? saved_data->c_str() : nullptr);
}

}  // namespace
}  // namespace quillorn
