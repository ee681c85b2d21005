#include "engine/audio/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <iostream>

#include "engine/assets/loader.h"

namespace engine {

namespace {

constexpr int CHANNELS = 32;

int mixer_volume(double volume) {
  return static_cast<int>(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5);
}

bool open_mixer() { return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) == 0; }

}  // namespace

struct AudioSound::Impl {
  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  int channel = -1;
  bool loop = false;
  double volume = 1.0;
  // The music its manager last started, shared by the manager's sounds (SDL_mixer has one
  // music stream).
  std::shared_ptr<Impl*> current_music;
  std::string relative;
  std::shared_ptr<AudioManager::Observer> observer;

  void notify(AudioManager::Call call) const {
    if (observer && *observer) (*observer)(call, relative);
  }

  bool is_current() const { return current_music && *current_music == this; }

  ~Impl() {
    if (music) {
      if (is_current()) *current_music = nullptr;
      Mix_FreeMusic(music);
    }
    if (chunk) {
      if (owns_channel()) Mix_HaltChannel(channel);
      Mix_FreeChunk(chunk);
    }
  }

  bool loaded() const { return music || chunk; }
  bool owns_channel() const { return channel >= 0 && Mix_GetChunk(channel) == chunk; }

  bool is_playing() const {
    if (music) return is_current() && Mix_PlayingMusic();
    if (chunk) return owns_channel() && Mix_Playing(channel);
    return false;
  }
};

void AudioSound::play() const {
  if (!impl_) return;
  Impl& s = *impl_;
  s.notify(AudioManager::Call::play);
  if (s.music) {
    Mix_HaltMusic();
    *s.current_music = &s;
    Mix_VolumeMusic(mixer_volume(s.volume));
    Mix_PlayMusic(s.music, s.loop ? -1 : 0);
  } else if (s.chunk) {
    if (s.owns_channel()) Mix_HaltChannel(s.channel);
    s.channel = Mix_PlayChannel(-1, s.chunk, s.loop ? -1 : 0);
  }
}

void AudioSound::stop() const {
  if (!impl_) return;
  Impl& s = *impl_;
  s.notify(AudioManager::Call::stop);
  if (s.music && s.is_current()) {
    Mix_HaltMusic();
    *s.current_music = nullptr;
  } else if (s.chunk && s.owns_channel()) {
    Mix_HaltChannel(s.channel);
  }
}

void AudioSound::set_loop(bool loop) const {
  if (impl_) impl_->loop = loop;
}

bool AudioSound::get_loop() const { return impl_ && impl_->loop; }

void AudioSound::set_volume(double volume) const {
  if (!impl_) return;
  Impl& s = *impl_;
  s.volume = volume;
  if (s.music && s.is_current()) Mix_VolumeMusic(mixer_volume(volume));
  if (s.chunk) Mix_VolumeChunk(s.chunk, mixer_volume(volume));
}

double AudioSound::get_volume() const { return impl_ ? impl_->volume : 0.0; }

AudioSound::Status AudioSound::status() const {
  if (!impl_ || !impl_->loaded()) return Status::bad;
  return impl_->is_playing() ? Status::playing : Status::ready;
}

void AudioDevice::open(bool prefer_real_device) {
  if (open_) return;
  if (prefer_real_device && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    subsystem_ = true;
    open_ = open_mixer();
    if (!open_) SDL_QuitSubSystem(SDL_INIT_AUDIO), subsystem_ = false;
  }
  if (!open_) {
    if (prefer_real_device) {
      std::cerr << "quillorn: no audio device could be opened (" << SDL_GetError()
                << "); the game runs without sound\n";
    }
    // The silent driver keeps every sound working, just inaudible.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      subsystem_ = true;
      open_ = open_mixer();
    }
    if (!open_) std::cerr << "quillorn: audio is unavailable: " << Mix_GetError() << '\n';
  }
  if (open_) {
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(CHANNELS);
  }
}

AudioDevice::~AudioDevice() {
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioManager::AudioManager(Kind kind, const AudioDevice& device)
    : kind_(kind), device_(device), current_music_(std::make_shared<AudioSound::Impl*>(nullptr)) {}

AudioManager::~AudioManager() {
  // Sounds still held elsewhere go quiet; their data is freed with the last handle. The
  // observer may be gone already.
  *observer_ = nullptr;
  stop_all_sounds();
}

AudioSound AudioManager::get_sound(const Loader& loader, const std::string& relative) {
  auto impl = std::make_shared<AudioSound::Impl>();
  impl->current_music = current_music_;
  impl->relative = relative;
  impl->observer = observer_;
  if (device_.is_open()) {
    if (const auto path = loader.find(relative)) {
      if (kind_ == Kind::music) {
        impl->music = Mix_LoadMUS(path->c_str());
      } else {
        impl->chunk = Mix_LoadWAV(path->c_str());
      }
      if (!impl->loaded()) {
        loader.report_failure(relative, std::string("cannot be read as sound: ") + Mix_GetError());
      }
    }
  }
  sounds_.push_back(impl);
  return AudioSound(impl);
}

void AudioManager::stop_all_sounds() {
  for (const auto& sound : sounds_) AudioSound(sound).stop();
}

void AudioManager::update() {
  // Music that played to its end no longer counts as this manager's current sound.
  if (*current_music_ && !Mix_PlayingMusic()) *current_music_ = nullptr;
}

}  // namespace engine
