#pragma once

// A sound server of the test's own: PulseAudio with one null sink and nothing else, no sound
// card needed, whose monitor is recorded as a listener would hear the game. While it exists,
// SDL in this process plays to it (SDL_AUDIODRIVER, PULSE_SERVER and PULSE_LATENCY_MSEC are
// set, and restored after).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

class SoundServer {
 public:
  // Starts the server in `dir` (which must outlive it); check running() before use.
  // How much sound the game's stream keeps buffered: more than a desktop asks, or what SDL
  // asks for the game's own buffer, as on a player's desktop.
  enum class Latency { generous, players };

  explicit SoundServer(const std::filesystem::path& dir, Latency latency = Latency::generous)
      : dir_(dir) {
    std::filesystem::create_directories(dir_ / "run");
    std::filesystem::permissions(dir_ / "run", std::filesystem::perms::owner_all);
    std::ofstream(dir_ / "server.pa")
        << "load-module module-null-sink sink_name=" << SINK << " rate=44100 channels=2\n"
        << "set-default-sink " << SINK << "\n"
        << "load-module module-native-protocol-unix"
        << " auth-anonymous=1 socket=" << socket().string() << "\n";
    for (const char* name : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PULSE_LATENCY_MSEC"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + socket().string()).c_str(), 1);
    // More buffered than a desktop would ask: on a shared, busy machine the game's sound must
    // not break up, or the test would hear the machine instead of the game.
    if (latency == Latency::generous) {
      setenv("PULSE_LATENCY_MSEC", "80", 1);
    } else {
      unsetenv("PULSE_LATENCY_MSEC");
    }
    start();
  }
  ~SoundServer() {
    stop_recording();
    stop();
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  // Starts the server and waits (up to 10 s) until it takes clients.
  void start() {
    if (server_ > 0) return;
    server_ = spawn({"pulseaudio", "-n", "-F", (dir_ / "server.pa").string(), "--daemonize=no",
                     "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit",
                     "--log-target=file:" + (dir_ / "server.log").string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(socket()) && run({"pactl", "info"}) == 0) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop();
  }
  // Stops the server as a crash or a restart would take it away.
  void stop() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    server_ = -1;
  }
  bool running() const { return server_ > 0; }

  // Records the sink's monitor into a new file, from now on.
  void start_recording() {
    stop_recording();
    recording_ = dir_ / ("recording" + std::to_string(++recordings_) + ".raw");
    recorder_ = spawn({"parec", "-d", std::string(SINK) + ".monitor", "--raw", "--format=s16le",
                       "--rate=44100", "--channels=2", "--latency-msec=40", recording_.string()});
    // Recording from its first frames on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (frames() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  void stop_recording() {
    if (recorder_ <= 0) return;
    kill(recorder_, SIGTERM);
    waitpid(recorder_, nullptr, 0);
    recorder_ = -1;
  }
  // Stereo frames recorded so far: where in the recording "now" is, within the server's
  // latency.
  std::size_t frames() const {
    std::error_code ignored;
    const auto size = std::filesystem::file_size(recording_, ignored);
    return ignored ? 0 : static_cast<std::size_t>(size / 4);
  }
  // The recording so far, interleaved stereo.
  std::vector<int16_t> recorded() const {
    std::ifstream in(recording_, std::ios::binary);
    std::vector<int16_t> samples(frames() * 2);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(int16_t));
    return samples;
  }

 private:
  static constexpr const char* SINK = "quillorn_test";

  std::filesystem::path socket() const { return dir_ / "run" / "native"; }

  // The server's own folders inside `dir_`, whoever runs the test (root included).
  std::vector<std::string> child_environment() const {
    std::vector<std::string> env;
    for (char** variable = environ; *variable; ++variable) env.emplace_back(*variable);
    env.push_back("HOME=" + dir_.string());
    env.push_back("XDG_RUNTIME_DIR=" + (dir_ / "run").string());
    env.push_back("XDG_CONFIG_HOME=" + dir_.string());
    env.push_back("PULSE_RUNTIME_PATH=" + (dir_ / "run").string());
    return env;
  }

  pid_t spawn(const std::vector<std::string>& command) const {
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> env = child_environment();
    std::vector<char*> envp;
    for (const auto& variable : env) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    // Their chatter ("Connection terminated" when the server stops) is not the test's output.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
  }

  int run(const std::vector<std::string>& command) const {
    const pid_t pid = spawn(command);
    int status = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  pid_t server_ = -1;
  pid_t recorder_ = -1;
  std::filesystem::path recording_;
  int recordings_ = 0;
};

}  // namespace testing_support
