#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/reporter.h"

namespace engine {

class Loader;

// The audio output: a real device when one opens, otherwise the silent "dummy" driver, so
// that sounds keep their states and the game runs the same without speakers.
class AudioDevice {
 public:
  // Failures are told through `report`.
  explicit AudioDevice(Reporter report = Reporter()) : report_(std::move(report)) {}
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the output; `prefer_real_device` false goes straight to the silent driver (tests,
  // headless runs). Sounds loaded before this stay silent.
  void open(bool prefer_real_device);
  // Sounds can be loaded and mixed (on a real or the silent driver).
  bool is_open() const { return open_; }

  // The real device went away (unplugged, its sound server stopped): the game goes on
  // silently until reopen() finds a device again.
  void lost();
  bool is_lost() const { return lost_; }
  // While the device is lost, at most once every RETRY seconds of `now`: closes what is left
  // of the old device and opens the real one afresh. True when that succeeded; the sounds
  // must then be loaded again (AudioManager::reload).
  bool reopen(double now);
  static constexpr double RETRY = 1.0;
  // Shared with the sounds: whether the mixer is open (false from a failed reopen to the
  // next good one).
  std::shared_ptr<const bool> mixing() const { return mixing_; }

 private:
  bool open_mixer_on_real_device();
  // Halts and closes the mixer, if it is open.
  void close_mixer();

  bool open_ = false;
  bool subsystem_ = false;
  bool real_ = false;  // on a real device, not the silent driver
  bool lost_ = false;
  double next_try_ = 0;
  std::shared_ptr<bool> mixing_ = std::make_shared<bool>(false);
  Reporter report_;
};

// One loaded sound. Copies share it. A sound that could not be loaded is silent: playing,
// stopping and volume changes are accepted and do nothing audible.
class AudioSound {
 public:
  enum class Status { bad, ready, playing };
  struct Impl;

  AudioSound() = default;
  explicit AudioSound(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

  // Starts from the beginning, also when already playing.
  void play() const;
  void stop() const;
  void set_loop(bool loop) const;
  bool get_loop() const;
  // 0..1, effective at once, also while playing; values above 1 play as 1.
  void set_volume(double volume) const;
  double get_volume() const;
  Status status() const;

 private:
  std::shared_ptr<Impl> impl_;
};

// Loads and keeps sounds of one kind. The music manager plays one sound at a time:
// starting one stops any other it holds. The effects manager has no such limit.
class AudioManager {
 public:
  enum class Kind { music, effects };
  enum class Call { play, stop };
  // Told of every play() and stop() call on this manager's sounds, with the sound's asset
  // path, whether or not the sound is audible (for tests and diagnostics).
  using Observer = std::function<void(Call call, const std::string& relative)>;
  AudioManager(Kind kind, const AudioDevice& device);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // A sound read from the asset `relative`; silent (and reported once) when the file cannot
  // be read or there is no audio.
  AudioSound get_sound(const Loader& loader, const std::string& relative);
  void stop_all_sounds();
  // Replaces the observer; an empty function removes it.
  void set_observer(Observer observer) { *observer_ = std::move(observer); }
  // Once per frame: notices sounds that have finished.
  void update();
  // After the device was reopened: every sound read again from its file, at its volume, and
  // the music that was playing started again from its beginning.
  void reload();

 private:
  Kind kind_;
  const AudioDevice& device_;
  std::vector<std::shared_ptr<AudioSound::Impl>> sounds_;
  std::shared_ptr<AudioSound::Impl*> current_music_;
  std::shared_ptr<Observer> observer_ = std::make_shared<Observer>();
};

}  // namespace engine
