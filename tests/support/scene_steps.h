#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/main_probe.h"

namespace testing_support {

// Frames in real time, a hundredth of a second apart, until the game enters `want`. Call with
// ASSERT_NO_FATAL_FAILURE.
inline void frames_until(quillorn::Main& app, quillorn::GameScene want,
                         std::chrono::seconds limit = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (quillorn::MainProbe::current_scene(app) != want) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "never reached the scene";
    app.step_frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testing_support
