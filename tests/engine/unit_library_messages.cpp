// The libraries beneath the game print on their own when a file is damaged or a device
// missing; the player must read the game's one line instead, with the library's words as
// its reason, and nothing from the library itself.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/loader.h"
#include "engine/audio/audio.h"
#include "engine/events/library_messages.h"
#include "engine/platform/application.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// A file that is no sound, longer than a sound file's header: SDL_mixer 2.6 loses the handle of
// a file shorter than that when it fails to read it (72 bytes, once per such file).
constexpr char NO_SOUND[] = "this file holds no sound at all";

namespace fs = std::filesystem;
using testing_support::ScopedVariable;
using testing_support::TempDir;

// A shipped file's first `keep` bytes (all of it for 1.0) at `relative` under `dir`.
void copy_cut(const std::string& shipped, const fs::path& dir, const std::string& relative,
              double keep) {
  const auto real = Loader(Loader::default_search_path()).find(shipped);
  ASSERT_TRUE(real) << shipped << " in the build's assets";
  std::ifstream in(*real, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
  fs::create_directories((dir / relative).parent_path());
  std::ofstream(dir / relative, std::ios::binary) << bytes;
}

size_t lines(const std::string& text) { return std::ranges::count(text, '\n'); }

TEST(LibraryMessages, ASoundFileCutShortOrNoSoundIsNamedOnceInTheGamesWords) {
  // An effect short enough to be read whole, whose header tells its full length.
  constexpr char SHIPPED[] = "sounds/maou_se_system46.mp3";
  struct Case {
    const char* what;
    double keep;       // of the shipped file
    const char* said;  // the game's words after the asset's name; none for a whole file
  };
  const Case cases[] = {
      {"whole", 1.0, nullptr},
      {"cut to half its length", 0.5, "is damaged ("},
      {"no sound at all", 0.0, "cannot be read as sound: "},
  };
  for (const auto kind : {AudioManager::Kind::music, AudioManager::Kind::effects}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (kind == AudioManager::Kind::music ? ", music" : ", effect"));
      const TempDir dir;
      copy_cut(SHIPPED, dir.path(), "sounds/effect.mp3", c.keep);
      if (c.keep == 0.0) std::ofstream(dir.path() / "sounds/effect.mp3") << NO_SOUND;
      AudioDevice device(Reporter("player"));
      device.open(false);
      AudioManager manager(kind, device);
      const Loader loader({dir.path()}, Reporter("player"));
      testing::internal::CaptureStderr();
      const AudioSound sound = manager.get_sound(loader, "sounds/effect.mp3");
      const std::string said = testing::internal::GetCapturedStderr();
      if (!c.said) {
        EXPECT_EQ(said, "");
        continue;
      }
      EXPECT_TRUE(said.starts_with(std::string("player: asset \"sounds/effect.mp3\" ") + c.said))
          << said;
      EXPECT_EQ(lines(said), 1u) << said;
      if (c.keep > 0.0) {
        EXPECT_NE(sound.status(), AudioSound::Status::bad) << "what could be read still plays";
        EXPECT_NE(said.find("; it plays as far as it can be read"), std::string::npos) << said;
      }
    }
  }
}

TEST(LibraryMessages, ASoundDeviceThatCannotBeOpenedIsNamedInOneLine) {
  // ALSA asked for a card no machine has: it explains itself at length.
  const ScopedVariable driver("SDL_AUDIODRIVER", "alsa");
  const ScopedVariable device_name("AUDIODEV", "hw:9");
  testing::internal::CaptureStderr();
  {
    AudioDevice device(Reporter("player"));
    device.open(true);
    EXPECT_TRUE(device.is_open()) << "the silent driver stands in";
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("player: no audio device could be opened (")) << said;
  EXPECT_TRUE(said.ends_with("; the game runs without sound\n")) << said;
  EXPECT_EQ(lines(said), 1u) << said;
}

TEST(LibraryMessages, SdlsOwnLogLinesComeInTheProgramsVoice) {
  testing::internal::CaptureStderr();
  {
    const Application app(WindowMode::headless, "player");
    SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "a device went away");
  }
  SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "with no game left");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(said.starts_with("player: SDL: a device went away\n")) << said;
  EXPECT_NE(said.find("with no game left"), std::string::npos) << "SDL's own output again";
  EXPECT_EQ(said.find("player: SDL: with no game left"), std::string::npos) << said;
}

TEST(LibraryMessages, WhatALibraryWritesToStderrIsKeptOffItAndGivenBackPlain) {
  struct Case {
    const char* written;
    const char* given_back;
  };
  const Case cases[] = {
      {"", ""},
      {"Warning: a header that disagrees\nNote: more\n", "a header that disagrees"},
      {"[src/parse.c:123] error: no frame found\n", "no frame found"},
      {"plain words", "plain words"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const std::string given_back = first_line_written_to_stderr([&] {
      std::fputs(c.written, stderr);  // buffered, as a library's may be
    });
    std::fputs("after\n", stderr);
    EXPECT_EQ(given_back, c.given_back);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "after\n") << c.written;
  }
}

}  // namespace
}  // namespace engine
