#include "engine/audio/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <utility>

#include "engine/assets/loader.h"
#include "engine/events/library_messages.h"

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
  std::string path;  // the file it was read from; empty when none was found
  std::shared_ptr<AudioManager::Observer> observer;
  // Whether the mixer is open: not while a lost device is being looked for again.
  std::shared_ptr<const bool> mixing;

  bool live() const { return mixing && *mixing; }

  void notify(AudioManager::Call call) const {
    if (observer && *observer) (*observer)(call, relative);
  }

  bool is_current() const { return current_music && *current_music == this; }

  ~Impl() {
    if (music && is_current()) *current_music = nullptr;
    release();
  }

  void release() {
    if (music) Mix_FreeMusic(std::exchange(music, nullptr));
    if (chunk) {
      if (live() && owns_channel()) Mix_HaltChannel(channel);
      Mix_FreeChunk(std::exchange(chunk, nullptr));
    }
    channel = -1;
  }

  // Reads the file; gives back what the decoder said of it, if anything (it prints its
  // warnings itself, of a file cut short for one, and is kept from doing so).
  std::string load(AudioManager::Kind kind) {
    const std::string said = first_line_written_to_stderr([&] {
      if (kind == AudioManager::Kind::music) {
        music = Mix_LoadMUS(path.c_str());
      } else {
        chunk = Mix_LoadWAV(path.c_str());
      }
    });
    if (chunk) Mix_VolumeChunk(chunk, mixer_volume(volume));
    return said;
  }

  bool loaded() const { return music || chunk; }
  bool owns_channel() const { return channel >= 0 && Mix_GetChunk(channel) == chunk; }

  bool is_playing() const {
    if (!live()) return music && is_current();
    if (music) return is_current() && Mix_PlayingMusic();
    if (chunk) return owns_channel() && Mix_Playing(channel);
    return false;
  }
};

void AudioSound::play() const {
  if (!impl_) return;
  Impl& s = *impl_;
  s.notify(AudioManager::Call::play);
  if (s.music) *s.current_music = &s;  // played again if the device comes back
  if (!s.live()) return;
  if (s.music) {
    Mix_HaltMusic();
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
    *s.current_music = nullptr;
    if (s.live()) Mix_HaltMusic();
  } else if (!s.live()) {
    return;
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
  if (!s.live()) return;
  if (s.music && s.is_current()) Mix_VolumeMusic(mixer_volume(volume));
  if (s.chunk) Mix_VolumeChunk(s.chunk, mixer_volume(volume));
}

double AudioSound::get_volume() const { return impl_ ? impl_->volume : 0.0; }

AudioSound::Status AudioSound::status() const {
  if (!impl_ || !impl_->loaded()) return Status::bad;
  return impl_->is_playing() ? Status::playing : Status::ready;
}

bool AudioDevice::open_mixer_on_real_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystem_ = true;
  if (open_mixer()) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  return false;
}

void AudioDevice::open(bool prefer_real_device) {
  if (open_) return;
  take_over_library_messages();
  if (prefer_real_device) real_ = open_ = open_mixer_on_real_device();
  if (!open_) {
    if (prefer_real_device) {
      std::string reason = SDL_GetError();
      if (const std::string alsa = take_library_message(Library::alsa); !alsa.empty())
        reason += "; " + alsa;
      report_("no audio device could be opened (" + reason + "); the game runs without sound");
    }
    // The silent driver keeps every sound working, just inaudible; over a driver the player
    // named in SDL_AUDIODRIVER too, which has just failed.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      subsystem_ = true;
      open_ = open_mixer();
    }
    // Another device opened later in the run looks for a real one again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!open_) report_(std::string("audio is unavailable: ") + Mix_GetError());
  }
  if (open_) {
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(CHANNELS);
  }
  *mixing_ = open_;
}

void AudioDevice::lost() {
  if (real_ && open_) lost_ = true;
}

bool AudioDevice::reopen(double now) {
  if (!lost_ || now < next_try_) return false;
  next_try_ = now + RETRY;
  // The old device is closed whole, and the driver started again, so that it looks for its
  // server or device anew.
  close_mixer();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  if (!open_mixer_on_real_device()) return false;
  Mix_AllocateChannels(CHANNELS);
  *mixing_ = true;
  lost_ = false;
  return true;
}

void AudioDevice::close_mixer() {
  if (!*mixing_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  *mixing_ = false;
}

AudioDevice::~AudioDevice() {
  if (open_) {
    close_mixer();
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
  impl->mixing = device_.mixing();
  if (device_.is_open()) {
    if (const auto path = loader.find(relative)) {
      impl->path = path->string();
      const std::string said = impl->load(kind_);
      if (!impl->loaded()) {
        std::string why = std::string("cannot be read as sound: ") + Mix_GetError();
        if (!said.empty()) why += " (" + said + ")";
        loader.report_failure(relative, why);
      } else if (!said.empty()) {
        loader.report_failure(relative,
                              "is damaged (" + said + "); it plays as far as it can be read");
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
  // Music that played to its end no longer counts as this manager's current sound; music cut
  // off by a lost device still does, to be played again when it comes back.
  if (device_.is_lost()) return;
  if (*current_music_ && !Mix_PlayingMusic()) *current_music_ = nullptr;
}

void AudioManager::reload() {
  AudioSound::Impl* const playing = *current_music_;
  for (const auto& sound : sounds_) {
    sound->release();
    if (!sound->path.empty()) sound->load(kind_);
  }
  if (playing && playing->music && playing->live()) {
    Mix_VolumeMusic(mixer_volume(playing->volume));
    Mix_PlayMusic(playing->music, playing->loop ? -1 : 0);
  }
}

}  // namespace engine
