// What a player hears, through a real sound server that the test starts itself: each scene's
// music from its start, recognised against its decoded file and at its volume; the step
// effect on each step; the jingles; silence where none is due; no clipping at full volume;
// and the sound back after the server restarts under the running game.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/loader.h"
#include "support/audio_analysis.h"
#include "support/main_probe.h"
#include "support/maze_path.h"
#include "support/scene_steps.h"
#include "support/sdl_keys.h"
#include "support/sound_server.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::Mono;
using testing_support::quartered;
constexpr double RATE = testing_support::AUDIO_RATE;

// How sure a match must be, and how near its level. A sanitizer build runs several times
// slower and starves the sound thread now and then, which drops moments of sound and blurs
// what is heard; there only the piece, not its exact level, is checked closely.
#if defined(__SANITIZE_ADDRESS__)
constexpr double SURE = 0.85;
constexpr double LEVEL = 0.3;
#else
constexpr double SURE = 0.9;
constexpr double LEVEL = 0.05;
#endif

std::size_t frames_in(double seconds) { return static_cast<std::size_t>(seconds * RATE); }

class WindowSound : public ::testing::Test {
 protected:
  using Latency = testing_support::SoundServer::Latency;
  explicit WindowSound(Latency latency = Latency::generous) : server(server_dir.path(), latency) {}

  testing_support::TempDir dir;
  testing_support::TempDir server_dir;
  testing_support::WorkingDirectory cwd{dir.path()};
  testing_support::SoundServer server;
  std::unique_ptr<Main> app;
  std::map<SoundScene, Mono> reference;
  std::map<SoundScene, Mono> quarter_rate;

  // The game on the test's server, at base volume `volume`, recorded from its start.
  void start_game(int volume) {
    ASSERT_TRUE(server.running()) << "the sound server did not start";
    Config config = Config::fallback();
    config.bgm_volume = volume;
    write_config_file(config, "config.json");
    server.start_recording();
    app = std::make_unique<Main>();
    // Decoded as the game's mixer decodes them: the same decoder, rate and format.
    const engine::Loader loader(engine::Loader::default_search_path());
    for (const SoundScene scene : ALL_SOUND_SCENES) {
      const auto path = loader.find("sounds/" + std::string(filename(scene)));
      ASSERT_TRUE(path);
      Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
      ASSERT_NE(chunk, nullptr) << Mix_GetError() << " (is the game's audio open?)";
      reference[scene] = testing_support::left_channel(
          std::vector<int16_t>(reinterpret_cast<const int16_t*>(chunk->abuf),
                               reinterpret_cast<const int16_t*>(chunk->abuf + chunk->alen)));
      Mix_FreeChunk(chunk);
      quarter_rate[scene] = quartered(reference[scene]);
    }
  }

  GameScene scene() const { return MainProbe::current_scene(*app); }
  // Where in the recording "now" is.
  std::size_t now() const { return server.frames(); }
  // The game run for `seconds` of real time.
  void play_for(double seconds) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
      app->step_frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void until(GameScene want) { testing_support::frames_until(*app, want); }
  // The recording from `from` for `seconds`, waiting for the server to have it.
  Mono heard(std::size_t from, double seconds) {
    const std::size_t to = from + frames_in(seconds);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (now() < to) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the recording stopped";
        return Mono(frames_in(seconds));
      }
      play_for(0.05);
    }
    const Mono all = testing_support::left_channel(server.recorded());
    return Mono(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(to));
  }

  // How surely a stretch is a sound (match), and at which level it plays (gain).
  using Heard = testing_support::Likeness;
  // How surely the recording from `at` is `scene` played from somewhere between `from` and
  // `to` seconds into its file. Three stretches of `seconds`, 0.2 s apart, are tried and the best
  // counts, and the level of the loudest that matches: a busy machine may drop a moment of
  // sound, which also shifts what follows. The
  // places are first found at a quarter of the rate (a sixteenth of the cost), then the best
  // few compared sample by sample.
  Heard hear(SoundScene scene, std::size_t at, double from, double to, double seconds = 0.1) {
    const Mono& file = reference.at(scene);
    const Mono& coarse_file = quarter_rate.at(scene);
    const Mono recording = heard(at, 0.4 + seconds);
    const Mono coarse_recording = quartered(recording);
    const std::size_t length = frames_in(seconds);
    const auto correlate = testing_support::likeness;
    Heard best;
    double loudest = 0;  // a dropped moment only lowers a stretch's level
    for (std::size_t probe_index = 0; probe_index < 3; ++probe_index) {
      Heard probe_best;
      const std::size_t offset = frames_in(0.2) * probe_index;
      const double shift = 0.2 * static_cast<double>(probe_index);
      const std::size_t first = frames_in(std::max(from + shift, 0.0)) / 4;
      const std::size_t last = std::min(frames_in(to + shift), file.size() - length - 8) / 4;
      std::vector<std::pair<double, std::size_t>> coarse;
      for (std::size_t lag = first; lag < last; ++lag) {
        coarse.emplace_back(
            correlate(&coarse_recording[offset / 4], &coarse_file[lag], length / 4).match, lag);
      }
      const std::size_t kept = std::min<std::size_t>(8, coarse.size());
      std::partial_sort(coarse.begin(), coarse.begin() + static_cast<long>(kept), coarse.end(),
                        std::greater<>());
      for (std::size_t c = 0; c < kept; ++c) {
        const std::size_t around = coarse[c].second * 4;
        for (std::size_t lag = around > 8 ? around - 8 : 0; lag <= around + 8; ++lag) {
          const Heard it = correlate(&recording[offset], &file[lag], length);
          if (it.match > probe_best.match) probe_best = it;
        }
      }
      if (probe_best.match > best.match) best = probe_best;
      if (probe_best.match > SURE) loudest = std::max(loudest, probe_best.gain);
    }
    if (loudest > 0) best.gain = loudest;
    return best;
  }
  // `scene` heard from `at` on, started from its beginning at about the mark `started`
  // (up to a second after it, the server's latency, or 0.6 s before it, the scene's first
  // frame, which the mark waits for), at `volume`; and no other piece of music there.
  void expect_music(SoundScene scene, std::size_t started, std::size_t at, double volume) {
    SCOPED_TRACE(std::string(filename(scene)));
    const double since = static_cast<double>(at - started) / RATE;
    const Heard it = hear(scene, at, since - 1.0, since + 0.6);
    EXPECT_GT(it.match, SURE);
    EXPECT_NEAR(it.gain, volume, LEVEL * volume);
    for (const SoundScene other : ALL_SOUND_SCENES) {
      if (other != scene && is_bgm(other)) {
        // Over longer stretches: the pieces share their drums, not their tunes.
        EXPECT_LT(hear(other, at, since - 1.0, since + 0.6, 0.4).match, it.match - 0.25)
            << filename(other);
      }
    }
  }
  // Nothing heard (below -60 dBFS) for `seconds` from `at`.
  void expect_silence(std::size_t at, double seconds) {
    EXPECT_LT(testing_support::rms(heard(at, seconds), 0, frames_in(seconds)), 0.001);
  }
  // The game run until the last `seconds` recorded are silent.
  void until_silent(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testing_support::rms(heard(now() - frames_in(seconds), seconds), 0,
                                frames_in(seconds)) >= 0.001) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the sound never stopped";
      play_for(0.02);
    }
  }
  // The first 80 ms of an effect's sound.
  Mono effect_start(SoundScene scene) const {
    const Mono& file = reference.at(scene);
    const auto onset =
        std::find_if(file.begin(), file.end(), [](double s) { return std::abs(s) > 0.01; });
    return Mono(onset, onset + static_cast<long>(frames_in(0.08)));
  }
  // An effect's start heard within `within` seconds after `at`, over whatever else plays.
  double effect_match(SoundScene scene, std::size_t at, double within = 0.6) {
    const Mono probe = effect_start(scene);
    const Mono around = heard(at > frames_in(0.05) ? at - frames_in(0.05) : 0, within + 0.13);
    return testing_support::best_match(probe, around, 0, around.size());
  }
  void press(SDL_Keycode key) {
    testing_support::push_key(key);
    app->step_frame();
  }
};

TEST_F(WindowSound, EverySceneSoundsAsItShould) {
  // At 60 the title and overview music play at 0.6, the maze's at 0.9, the effects at 1.0.
  ASSERT_NO_FATAL_FAILURE(start_game(60));
  MainProbe::set_random_seed(*app, 7);
  const std::size_t title = now();
  play_for(1.2);
  expect_music(SoundScene::BGM_TITLE, title, title + frames_in(0.4), 0.6);
  // The menu: the title's music goes on.
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  play_for(0.8);
  expect_music(SoundScene::BGM_TITLE, title, now() - frames_in(0.5), 0.6);

  // Creating the maze: the music stops; after the transition sound, silence. The game is held
  // in this scene (no frames) while the silence is heard.
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::CREATING_MAP));
  const std::size_t creating = now();
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  expect_silence(creating + frames_in(0.6), 0.25);

  // The maze's music, from its start; then a footstep on every step and turn.
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  const std::size_t playing = now();
  // Heard once the maze's first frames, the costliest of a game, are drawn: a slow machine
  // may drop a moment of sound while it draws them.
  play_for(2.0);
  expect_music(SoundScene::BGM_ABOVE_GROUND, playing, playing + frames_in(1.4), 0.9);
  const auto path = testing_support::path_to_goal(MainProbe::map(*app));
  Player& player = MainProbe::player(*app);
  // For the walk the maze's music is turned down: its drums sound much like a footstep, and
  // every footstep is to be heard on its own.
  const engine::AudioSound& music = MainProbe::sound(*app, SoundScene::BGM_ABOVE_GROUND);
  const double music_volume = music.get_volume();
  music.set_volume(0);
  // The music mixed before it was turned down is still on its way through the server, the
  // longer the busier the machine: the walk is heard from once it has passed.
  ASSERT_NO_FATAL_FAILURE(until_silent(0.1));
  const std::size_t walk = now();
  std::size_t last_step = 0;
  std::vector<std::size_t> pressed_at;  // in the recording, for a failure's message
  const auto act = [&](SDL_Keycode key) {
    // Each footstep heard on its own, well apart from the next.
    play_for(0.3);
    last_step = now();
    pressed_at.push_back(last_step - walk);
    press(key);
    while (MainProbe::key_pressed(*app)) play_for(0.02);
  };
  for (std::size_t i = 1; i < path.size(); ++i) {
    const LVector2i want{path[i].x - path[i - 1].x, path[i].y - path[i - 1].y};
    while (!(direction_vector(player.direction) == want)) {
      act(direction_vector(turn(player.direction, 1)) == want ? SDLK_RIGHT : SDLK_LEFT);
    }
    act(SDLK_UP);
  }
  // Counted over the whole walk and a second after it, wherever the server's latency puts
  // each: as many footsteps as steps and turns, none more.
  const Mono walked = heard(walk, static_cast<double>(now() - walk) / RATE + 1.0);
  music.set_volume(music_volume);
  const std::vector<std::size_t> footsteps =
      testing_support::onsets(effect_start(SoundScene::SE_FOOTSTEP), walked, 0.8, frames_in(0.15));
  const auto seconds = [](const std::vector<std::size_t>& marks) {
    std::string text;
    for (const std::size_t mark : marks) {
      text += ' ';
      text += std::to_string(mark / RATE);
    }
    return text;
  };
  EXPECT_EQ(footsteps.size(), pressed_at.size())
      << "a footstep on every step and turn, and none without one; heard at" << seconds(footsteps)
      << " s, pressed at" << seconds(pressed_at) << " s";

  // The goal, as the last step ends: the fanfare alone, then silence; no music follows it.
  ASSERT_NO_FATAL_FAILURE(until(GameScene::FINISHED));
  const std::size_t finished = now();
  EXPECT_GT(effect_match(SoundScene::SE_FINISHED, last_step, 1.5), SURE);
  play_for(3.2);
  expect_silence(finished + frames_in(2.95), 0.2);

  // The overview's music from its start, the rank-in jingle over it at the name entry, and
  // the same music on through the ranking.
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::OVERVIEW));
  const std::size_t overview = now();
  play_for(1.0);
  expect_music(SoundScene::BGM_OVERVIEW, overview, overview + frames_in(0.7), 0.6);
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::INPUT_NAME));
  EXPECT_GT(effect_match(SoundScene::SE_RANK_IN, now() - frames_in(0.05)), 0.6);
  testing_support::push_text("Ear");
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::RANKING));
  play_for(0.8);
  const double into = static_cast<double>(now() - overview) / RATE;
  EXPECT_GT(hear(SoundScene::BGM_OVERVIEW, now() - frames_in(0.5), into - 1.1, into).match, SURE);

  // A game given up: the jingle alone, then silence.
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::TITLE));
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::MENU));
  play_for(0.3);
  press(SDLK_RETURN);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::PLAYING));
  play_for(0.3);
  press(SDLK_g);
  ASSERT_NO_FATAL_FAILURE(until(GameScene::GIVE_UP));
  const std::size_t give_up = now();
  EXPECT_GT(effect_match(SoundScene::SE_GIVE_UP, give_up), SURE);
  play_for(2.3);
  expect_silence(give_up + frames_in(2.0), 0.2);
}

// The game's stream as a desktop has it, without the generous buffer of the tests above.
class WindowSoundAsOnADesktop : public WindowSound {
 protected:
  WindowSoundAsOnADesktop() : WindowSound(Latency::players) {}
};

TEST_F(WindowSoundAsOnADesktop, TheMusicHoldsWithEveryCoreBusy) {
  ASSERT_NO_FATAL_FAILURE(start_game(60));
  // As many busy threads as the machine has cores, beside the game drawing its title.
  std::atomic<bool> busy = true;
  std::vector<std::thread> loops;
  for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
    loops.emplace_back([&busy] {
      volatile unsigned long spin = 0;
      while (busy.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  const std::size_t from = now();
  play_for(6.0);
  const Mono music = heard(from, 5.5);
  busy = false;
  for (std::thread& loop : loops) loop.join();
  // The title's music has no rest of its own over a few milliseconds: any longer silence
  // inside it is sound the game did not deliver in time.
  const auto silent = [](double sample) { return std::abs(sample) < 2.0 / 32768; };
  const auto first = std::find_if_not(music.begin(), music.end(), silent);
  const auto last = std::find_if_not(music.rbegin(), music.rend(), silent).base();
  ASSERT_LT(first, last) << "no music was heard";
  std::size_t longest = 0;
  std::size_t run = 0;
  for (auto it = first; it != last; ++it) {
    run = silent(*it) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LE(longest, frames_in(0.02)) << "a gap of " << 1000.0 * longest / RATE << " ms";
}

TEST_F(WindowSound, TheMusicComesBackAfterTheServerRestarts) {
  ASSERT_NO_FATAL_FAILURE(start_game(60));
  play_for(1.0);
  // Gone: the game goes on, silently.
  server.stop();
  play_for(1.5);
  EXPECT_EQ(scene(), GameScene::TITLE);
  // Back: within about two seconds the title's music plays again, from its start, at the
  // volume it had.
  server.start();
  ASSERT_TRUE(server.running());
  server.start_recording();
  const std::size_t back = now();
  play_for(2.5);
  const Mono after = heard(back, 2.5);
  std::size_t onset = 0;
  while (onset < after.size() && std::abs(after[onset]) < 0.002) ++onset;
  ASSERT_LT(onset, frames_in(2.2)) << "the music was not heard again";
  const Heard it = hear(SoundScene::BGM_TITLE, back + onset + frames_in(0.3), 0.0, 0.6);
  EXPECT_GT(it.match, SURE);
  EXPECT_NEAR(it.gain, 0.6, LEVEL * 0.6);
}

TEST_F(WindowSound, AtFullVolumeMusicAndTheLoudestEffectNeverClip) {
  ASSERT_NO_FATAL_FAILURE(start_game(100));
  const std::size_t start = now();
  play_for(0.5);
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    if (is_bgm(scene)) continue;
    MainProbe::sound(*app, scene).play();
    play_for(scene == SoundScene::SE_FINISHED ? 3.0 : 1.5);
    MainProbe::play_bgm(*app, SoundScene::BGM_TITLE);  // the fanfare's scene stops the music
  }
  const Mono all = heard(start, static_cast<double>(now() - start) / RATE);
  EXPECT_LT(testing_support::peak(all), 32000.0 / 32768.0);
  EXPECT_GT(testing_support::peak(all), 0.3) << "loud enough to be a fair test";
}

}  // namespace
}  // namespace quillorn
