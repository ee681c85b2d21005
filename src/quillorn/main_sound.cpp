/*
 * Builds one sound per scene, then sets volumes and plays or stops sounds through the shared
 * _sounds map, where is_bgm separates music from the rest.
 */
#include <algorithm>
#include <string>

#include "quillorn/main.h"

namespace quillorn {

std::map<SoundScene, engine::AudioSound> Main::_load_sounds() {
  std::map<SoundScene, engine::AudioSound> sounds;
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    const std::string path = "sounds/" + std::string(filename(scene));
    engine::AudioManager& manager = is_bgm(scene) ? music_manager() : sfx_manager();
    sounds.emplace(scene, manager.get_sound(loader(), path));
  }
  return sounds;
}

// The cap matters for loud scenes: base 80 with a scale of 2 gives 1.6, which plays at 1.0.
void Main::_set_volume_for_all_sounds(int base_volume) {
  for (const auto& [scene, sound] : _sounds) {
    // No lower bound: a negative volume from a hand-edited file plays as silence.
    sound.set_volume(std::min(base_volume * volume_scale(scene) / 100.0, 1.0));
  }
}

void Main::_turn_music_down(bool down) {
  // Starting again from the configured volume keeps a second call from scaling the music down
  // twice.
  _set_volume_for_all_sounds(_config.bgm_volume);
  if (!down) return;
  for (const auto& [scene, sound] : _sounds) {
    if (is_bgm(scene)) sound.set_volume(sound.get_volume() * PAUSED_MUSIC_SHARE);
  }
}

void Main::_play_bgm(SoundScene scene) {
  _stop_all_bgm();
  const engine::AudioSound& sound = _sounds.at(scene);
  // A scene that is not music plays once instead of looping.
  sound.set_loop(is_bgm(scene));
  sound.play();
}

void Main::_stop_all_bgm() {
  for (const auto& [scene, sound] : _sounds) {
    if (is_bgm(scene)) sound.stop();
  }
}

}  // namespace quillorn
