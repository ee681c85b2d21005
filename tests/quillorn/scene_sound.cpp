#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

// A file that is no sound, longer than a sound file's header: SDL_mixer 2.6 loses the handle of
// a file shorter than that when it fails to read it (72 bytes, once per such file).
constexpr char NO_SOUND[] = "this file holds no sound at all";

using testing_support::TempDir;
using testing_support::WorkingDirectory;
using Status = engine::AudioSound::Status;

// The directory holds no settings file, so the game starts on its default volume.
class Sounds : public ::testing::Test {
 protected:
  TempDir dir;
  WorkingDirectory cwd{dir.path()};
  Main app{engine::WindowMode::headless};

  const engine::AudioSound& sound(SoundScene scene) { return MainProbe::sound(app, scene); }
};

TEST_F(Sounds, AllTenLoadAtTheStoredVolume) {
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    EXPECT_NE(sound(scene).status(), Status::bad) << filename(scene);
  }
  // The base volume is 10 of 100. The title music has factor 1.0 and gives 0.1; the selection
  // effect has factor 0.5 and gives 0.05.
  EXPECT_DOUBLE_EQ(sound(SoundScene::BGM_TITLE).get_volume(), 0.1);
  EXPECT_DOUBLE_EQ(sound(SoundScene::SE_SELECTION).get_volume(), 0.05);
}

// The volume is base / 100 * factor, cut off at 1. Base 67 with factor 1.5 would be 1.005 and
// becomes 1.0, while base 40 with factor 2.5 reaches 1.0 exactly.
TEST_F(Sounds, VolumeIsBaseTimesFactorCappedAtOne) {
  struct Case {
    int base;
    double by_factor[5];  // 0.5, 1.0, 1.5, 2.0, 2.5
  };
  // One sound stands for each factor, in the order of the columns of Case::by_factor; the two
  // arrays are read with the same index.
  const SoundScene by_factor[5] = {SoundScene::SE_SELECTION, SoundScene::BGM_TITLE,
                                   SoundScene::BGM_UNDERGROUND, SoundScene::SE_FOOTSTEP,
                                   SoundScene::SE_FINISHED};
  const Case cases[] = {
      {0, {0.0, 0.0, 0.0, 0.0, 0.0}},     {10, {0.05, 0.1, 0.15, 0.2, 0.25}},
      {40, {0.2, 0.4, 0.6, 0.8, 1.0}},    {50, {0.25, 0.5, 0.75, 1.0, 1.0}},
      {67, {0.335, 0.67, 1.0, 1.0, 1.0}}, {100, {0.5, 1.0, 1.0, 1.0, 1.0}},
  };
  for (const Case& c : cases) {
    MainProbe::set_volume_for_all_sounds(app, c.base);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(sound(by_factor[i]).get_volume(), c.by_factor[i], 1e-12)
          << "base " << c.base << " factor " << volume_scale(by_factor[i]);
    }
  }
}

TEST_F(Sounds, MusicReplacesMusicAndLoopsEffectsPlayOnce) {
  MainProbe::play_bgm(app, SoundScene::BGM_ABOVE_GROUND);
  EXPECT_EQ(sound(SoundScene::BGM_ABOVE_GROUND).status(), Status::playing);
  EXPECT_TRUE(sound(SoundScene::BGM_ABOVE_GROUND).get_loop());

  sound(SoundScene::SE_FOOTSTEP).play();
  MainProbe::play_bgm(app, SoundScene::BGM_OVERVIEW);
  EXPECT_EQ(sound(SoundScene::BGM_ABOVE_GROUND).status(), Status::ready);
  EXPECT_EQ(sound(SoundScene::BGM_OVERVIEW).status(), Status::playing);

  // An effect through the same road silences the music and plays once.
  MainProbe::play_bgm(app, SoundScene::SE_FINISHED);
  EXPECT_EQ(sound(SoundScene::BGM_OVERVIEW).status(), Status::ready);
  EXPECT_EQ(sound(SoundScene::SE_FINISHED).status(), Status::playing);
  EXPECT_FALSE(sound(SoundScene::SE_FINISHED).get_loop());

  // Stopping the music leaves effects alone.
  MainProbe::play_bgm(app, SoundScene::BGM_TITLE);
  sound(SoundScene::SE_FINISHED).play();
  MainProbe::stop_all_bgm(app);
  EXPECT_EQ(sound(SoundScene::BGM_TITLE).status(), Status::ready);
  EXPECT_EQ(sound(SoundScene::SE_FINISHED).status(), Status::playing);
}

// The message appears while the sound is looked up, so stderr is captured around that call alone.
// Afterwards play() leaves the status bad, yet volume and loop are still remembered, so callers
// need no special case for a missing file.
TEST(Audio, AMissingFileGivesASilentSoundThatStillAnswers) {
  engine::Application app(engine::WindowMode::headless);
  testing::internal::CaptureStderr();
  const engine::AudioSound missing = app.sfx_manager().get_sound(app.loader(), "sounds/none.mp3");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("sounds/none.mp3"), std::string::npos);
  missing.set_volume(0.7);
  missing.set_loop(true);
  missing.play();
  EXPECT_EQ(missing.status(), Status::bad);
  missing.stop();
  EXPECT_DOUBLE_EQ(missing.get_volume(), 0.7);
  EXPECT_TRUE(missing.get_loop());
}

// Starting b stops a because both come from the music manager. The effect comes from the other
// manager, so stopping all music does not reach it.
TEST(Audio, OneMusicAtATimeAndEffectsRestartFromTheBeginning) {
  engine::Application app(engine::WindowMode::headless);
  const auto a = app.music_manager().get_sound(app.loader(), "sounds/gambaro_no_theme.mp3");
  const auto b = app.music_manager().get_sound(app.loader(), "sounds/Clav_Dungeon.mp3");
  const auto step = app.sfx_manager().get_sound(app.loader(), "sounds/maou_se_system46.mp3");
  a.play();
  b.play();
  EXPECT_EQ(a.status(), Status::ready);
  EXPECT_EQ(b.status(), Status::playing);
  b.set_volume(0.3);  // applies while playing
  EXPECT_DOUBLE_EQ(b.get_volume(), 0.3);
  step.play();
  step.play();
  EXPECT_EQ(step.status(), Status::playing);
  app.music_manager().stop_all_sounds();
  EXPECT_EQ(b.status(), Status::ready);
  EXPECT_EQ(step.status(), Status::playing);
}

// A player who has the real pieces puts them into the sounds folder of their own data folder,
// which the package manager never touches: the game plays them instead of its own.
TEST(Audio, ThePlayersOwnSoundsComeBeforeTheBundledOnes) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  const testing_support::ScopedVariable data_home("XDG_DATA_HOME", (dir.path() / "data").c_str());
  const std::filesystem::path own = dir.path() / "data/quillorn/sounds";
  std::filesystem::create_directories(own);
  // One of the player's files is no sound at all: it is the one the game tried, and said so.
  const std::string file(filename(SoundScene::SE_SELECTION));
  std::ofstream(own / file) << NO_SOUND;
  testing::internal::CaptureStderr();
  {
    Main app(engine::WindowMode::headless);
    EXPECT_EQ(MainProbe::sound(app, SoundScene::SE_SELECTION).status(), Status::bad);
    EXPECT_NE(MainProbe::sound(app, SoundScene::BGM_TITLE).status(), Status::bad)
        << "the others as bundled";
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("asset \"sounds/" + file + "\" cannot be read as sound"), std::string::npos)
      << said;
}

}  // namespace
}  // namespace quillorn
