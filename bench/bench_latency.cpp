// From a key press to the frame that shows it: quarter turns left and right in a 13 x 13
// maze underground (the dearer of the two places to draw), pressed through the X server at
// moments unrelated to the frames, the game running its own loop between frames. Each
// figure runs from the press reaching the X server to the end of the swap of the first
// frame in which the player or the camera has moved.
#include <benchmark/benchmark.h>

#include <tuple>
#include <vector>

#include "bench_probe.h"
#include "key_presser.h"

namespace quillorn {
namespace {

void BM_KeyToPicture(benchmark::State& state) {
  const bench_support::BenchFolder folder(R"({"map_size": 0, "location": 1})");
  Main app;
  app.step_frame();
  MainProbe::enter(app, GameScene::PLAYING, 1);
  for (int i = 0; i < 30; ++i) app.request_redraw(), app.step_frame();
  bench_support::KeyPresser presser;
  if (!presser.ok()) state.SkipWithError("no X display to press keys on");
  const auto pose = [&app] {
    Player& player = MainProbe::player(app);
    return std::make_tuple(player.get_pos(), player.get_h(), app.camera().get_net_transform());
  };
  std::vector<double> latency_ms;
  for (auto _ : state) {
    bool right = true;
    auto before = pose();
    bool answered = false;
    presser.press_soon(XK_Right);
    auto started = std::chrono::steady_clock::now();
    while (latency_ms.size() < bench_support::KEY_PRESSES && presser.ok()) {
      const unsigned long drawn = app.frames_drawn();
      app.step_frame();
      if (!answered && presser.pressed() && app.frames_drawn() > drawn && pose() != before) {
        latency_ms.push_back(presser.ms_since_press());
        answered = true;
      }
      if (!answered) presser.press_again_if_lost(right ? XK_Right : XK_Left);
      // The turn over, the next press, the other way.
      if (answered && !MainProbe::key_pressed(app)) {
        right = !right;
        before = pose();
        answered = false;
        presser.press_soon(right ? XK_Right : XK_Left);
      }
      started = app.wait_for_frame(started + engine::Application::FRAME_INTERVAL);
    }
  }
  state.counters["median_ms"] = bench_support::percentile(latency_ms, 0.5);
  state.counters["p99_ms"] = bench_support::percentile(latency_ms, 0.99);
  state.counters["lost"] = presser.lost_presses();
}
BENCHMARK(BM_KeyToPicture)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace quillorn
