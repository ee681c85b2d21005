// The shipped music and effects as a player hears them: every piece of music at one loudness,
// no jingle or effect far above it, and no clipping at full volume.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/assets/loader.h"
#include "quillorn/sound_scene.h"
#include "support/audio_analysis.h"

namespace quillorn {
namespace {

// A sound file decoded as the game's mixer decodes it: stereo, 16 bits, 44.1 kHz.
testing_support::Mono decoded(const std::string& relative) {
  const engine::Loader loader(engine::Loader::default_search_path());
  const auto path = loader.find(relative);
  if (!path) return {};
  Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
  if (!chunk) return {};
  const std::vector<int16_t> stereo(reinterpret_cast<const int16_t*>(chunk->abuf),
                                    reinterpret_cast<const int16_t*>(chunk->abuf + chunk->alen));
  Mix_FreeChunk(chunk);
  return testing_support::left_channel(stereo);
}

TEST(Sounds, OneLoudnessNoJumpsAndNoClipping) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048), 0) << Mix_GetError();
  Mix_Init(MIX_INIT_MP3);
  // Heard: the file's loudness with the sound's volume factor of the sound table.
  std::map<SoundScene, double> heard;
  double music_peak = 0;
  double effect_peak = 0;
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    const auto samples = decoded("sounds/" + std::string(filename(scene)));
    ASSERT_FALSE(samples.empty()) << filename(scene);
    heard[scene] = testing_support::loudness(samples) + 20 * std::log10(volume_scale(scene));
    // At base volume 100 every sound plays at its factor, capped at 1.
    const double full = testing_support::peak(samples) * std::min(volume_scale(scene), 1.0);
    (is_bgm(scene) ? music_peak : effect_peak) =
        std::max(full, is_bgm(scene) ? music_peak : effect_peak);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  double quietest_music = 0;
  double loudest_music = -100;
  for (const auto& [scene, lufs] : heard) {
    if (!is_bgm(scene)) continue;
    quietest_music = std::min(quietest_music, lufs);
    loudest_music = std::max(loudest_music, lufs);
  }
  EXPECT_LE(loudest_music - quietest_music, 1.5) << "every piece of music within 1.5 LU";
  for (const auto& [scene, lufs] : heard) {
    if (is_bgm(scene)) continue;
    EXPECT_LE(lufs - loudest_music, 4.0) << filename(scene) << " at most 4 LU above the music";
    EXPECT_GE(lufs - quietest_music, -8.0) << filename(scene) << " still heard over the music";
  }
  EXPECT_LT(music_peak + effect_peak, 1.0) << "the loudest music and effect together at 100";
}

}  // namespace
}  // namespace quillorn
