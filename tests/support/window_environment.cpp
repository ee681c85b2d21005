// The window tier's process-wide set-up. The OpenGL driver that Mesa loads for the first
// window is unloaded again at exit, before the leak checker looks; the few blocks it keeps
// for the life of the process would then show as leaks of no known library. Kept loaded to
// the end, they stay reachable from it, as they are in the game.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace {

class KeepGlDriverLoaded : public ::testing::Environment {
 public:
  void TearDown() override {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
          const std::string name = info->dlpi_name ? info->dlpi_name : "";
          if (name.find("_dri.so") != std::string::npos) {
            static_cast<std::vector<std::string>*>(data)->push_back(name);
          }
          return 0;
        },
        &drivers);
    for (const std::string& name : drivers) {
      dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
  }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new KeepGlDriverLoaded);

// Pixel checks must not depend on how busy the machine is: the 3D view stays at the window's
// resolution in every test but those of the adaptive resolution, which turn it back on.
const bool fixed_resolution = setenv("QUILLORN_FIXED_RESOLUTION", "1", 1) == 0;

}  // namespace
