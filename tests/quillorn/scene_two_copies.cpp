// Two copies of the game on one settings file: each best time either stores is kept, and the
// settings are those of the copy that wrote last.
#include <gtest/gtest.h>

#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::TempDir;
using testing_support::WorkingDirectory;

TEST(TwoCopies, NeitherLosesTheOthersBestTime) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  Main first(engine::WindowMode::headless);
  Main second(engine::WindowMode::headless);
  MainProbe::store_best_time(first, 13.67, "AAA");
  MainProbe::mutable_config(second).bgm_volume = 77;
  MainProbe::store_best_time(second, 13.43, "BBB");
  Config stored = read_config_file("config.json");
  EXPECT_EQ(stored.get_current_records(), (BestTimeList{{13.43, "BBB"}, {13.67, "AAA"}}));
  EXPECT_EQ(stored.bgm_volume, 77) << "the settings of the copy that wrote";
  // The second copy's ranking shows both too; the first's, once it writes again.
  EXPECT_EQ(MainProbe::mutable_config(second).get_current_records(), stored.get_current_records());
  MainProbe::store_best_time(first, 20.0, "CCC");
  stored = read_config_file("config.json");
  EXPECT_EQ(stored.get_current_records(),
            (BestTimeList{{13.43, "BBB"}, {13.67, "AAA"}, {20.0, "CCC"}}));
  EXPECT_EQ(stored.bgm_volume, MainProbe::config(first).bgm_volume);
}

}  // namespace
}  // namespace quillorn
