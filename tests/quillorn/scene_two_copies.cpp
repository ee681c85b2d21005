// Copies of the game and their files: two on one settings file keep each best time either
// stores, with the settings of the copy that wrote last; a start clears what killed writes of
// an earlier run left, but not what a running copy is writing; a copy told to save nowhere
// reads and writes no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "support/main_probe.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

using testing_support::entries_of;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::write_file;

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

TEST(TwoCopies, ARankIsJudgedAgainstTheTimesStoredSince) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  Main first(engine::WindowMode::headless);
  Main second(engine::WindowMode::headless);
  for (const double time : {10.0, 11.0, 12.0}) MainProbe::store_best_time(first, time, "AAA");
  EXPECT_FALSE(MainProbe::is_ranked_in(second, 13.0)) << "three better times stored since";
  EXPECT_TRUE(MainProbe::is_ranked_in(second, 11.5));
}

TEST(TwoCopies, AStartClearsWhatKilledWritesLeftButNotAWriteUnderWay) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  write_file("config.json", R"({"bgm_volume": 33})");
  write_file(".config.json.AbC123", std::string(100000, ' '));
  write_file(".preferences.json.XyZ789", "{");
  write_file(".config.json.Writes", "another copy's write under way");
  const int held = ::open(".config.json.Writes", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  const Main app(engine::WindowMode::headless);
  ::close(held);
  EXPECT_EQ(entries_of(dir.path()),
            (std::vector<std::string>{".config.json.Writes", "config.json"}));
  EXPECT_EQ(MainProbe::config(app).bgm_volume, 33);
}

TEST(TwoCopies, ASettingsFileThatCannotBeWrittenIsNamedWithItsTrueReason) {
  struct Case {
    const char* what;
    void (*make)();
    const char* said;
  };
  const Case cases[] = {
      {"a loop of links",
       [] {
         std::filesystem::create_symlink("other.json", "config.json");
         std::filesystem::create_symlink("config.json", "other.json");
       },
       "quillorn: config.json is a link in a loop of links; it was left as it is and the "
       "settings cannot be saved\n"},
      // Writable by everyone, and by root whatever its mode: no file to replace all the same.
      {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", "config.json"); },
       "quillorn: /dev/null is not a plain file that the game may replace (it is read-only, or a "
       "folder or a device); it was left as it is and the settings cannot be saved\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir dir;
    const WorkingDirectory cwd(dir.path());
    c.make();
    Main app(engine::WindowMode::headless);
    testing::internal::CaptureStderr();
    MainProbe::store_best_time(app, 13.67, "AAA");
    MainProbe::store_best_time(app, 14.0, "BBB");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
  }
}

TEST(TwoCopies, OneThatSavesNowhereTouchesNoFile) {
  const TempDir dir;
  const WorkingDirectory cwd(dir.path());
  const std::string settings = R"({"bgm_volume": 33})";
  write_file("config.json", settings);
  write_file(".config.json.AbC123", "a killed write's");
  {
    Main app(engine::WindowMode::headless, Saving::nowhere);
    EXPECT_EQ(MainProbe::config(app).bgm_volume, Config::fallback().bgm_volume);
    MainProbe::store_best_time(app, 13.67, "AAA");
    EXPECT_EQ(MainProbe::mutable_config(app).get_current_records(), (BestTimeList{{13.67, "AAA"}}))
        << "kept for the run";
  }
  EXPECT_EQ(entries_of(dir.path()),
            (std::vector<std::string>{".config.json.AbC123", "config.json"}));
  EXPECT_EQ(testing_support::read_file("config.json"), settings);
}

}  // namespace
}  // namespace quillorn
