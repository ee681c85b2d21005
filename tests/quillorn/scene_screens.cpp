// The message screens' contract: handlers only while shown, plain event names only, and the
// goal screen's time sentence.
#include <gtest/gtest.h>

#include <functional>
#include <osg/Image>
#include <osgDB/ReadFile>
#include <string>
#include <vector>

#include "quillorn/screens/credit_panel.h"
#include "quillorn/screens/input_name_screen.h"
#include "quillorn/screens/message_screens.h"
#include "support/game_font_app.h"
#include "support/temp_dir.h"

namespace quillorn {
namespace {

TEST(MessageScreens, EnterAndClicksReachTheCallbackOnlyWhileShown) {
  testing_support::GameFontApp app(engine::WindowMode::headless);
  TitleScreen title(app);
  FinishedScreen finished(app);
  GiveUpScreen give_up(app);
  int calls = 0;
  const Callback count = [&calls] { ++calls; };
  struct Case {
    const char* name;
    ScreenNodePath& screen;
    std::function<void()> show;
  };
  const std::vector<Case> cases{
      {"title", title, [&] { title.unstash(count); }},
      {"finished", finished, [&] { finished.unstash(1.0, count); }},
      {"give_up", give_up, [&] { give_up.unstash(count); }},
  };
  const auto calls_after = [&](const std::string& event) {
    calls = 0;
    app.post_event(event);
    app.step_frame();
    return calls;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.screen.is_stashed());
    EXPECT_EQ(calls_after("enter") + calls_after("mouse1"), 0);
    c.show();
    EXPECT_FALSE(c.screen.is_stashed());
    EXPECT_EQ(calls_after("enter"), 1);
    EXPECT_EQ(calls_after("mouse1"), 1);
    // A modifier held makes another event, which no screen takes.
    EXPECT_EQ(calls_after("shift-enter") + calls_after("control-mouse1"), 0);
    c.show();  // shown again: the handlers are replaced, not doubled
    EXPECT_EQ(calls_after("enter"), 1);
    // Stashed through any handle on its node (here a plain copy), it stops answering.
    engine::NodePath(c.screen).stash();
    EXPECT_TRUE(c.screen.is_stashed());
    EXPECT_EQ(calls_after("enter") + calls_after("mouse1"), 0);
  }
}

TEST(MessageScreens, TheGoalScreenSaysTheTimeTaken) {
  testing_support::GameFontApp app(engine::WindowMode::headless);
  FinishedScreen finished(app);
  for (const auto& [seconds, sentence] : std::vector<std::pair<double, std::string>>{
           {83.5, "攻略タイムは\u300001'23\"50\u3000でした"},
           {0.0, "攻略タイムは\u300000'00\"00\u3000でした"}}) {
    finished.unstash(seconds, [] {});
    EXPECT_EQ(finished.label().get_text(), sentence);
    finished.stash();
    EXPECT_EQ(finished.label().get_text(), sentence) << "kept while hidden";
  }
}

// The confetti card spans x -1.3 to 1.3 and z -0.9 to 0.9 on the goal and name-entry
// screens; no piece may touch a text drawn over it, in the game's font, with a time of three
// minute digits and the longest notice.
TEST(Confetti, ClearOfEveryTextOverThem) {
  testing_support::GameFontApp app(engine::WindowMode::headless);
  const auto path = app.loader().find("images/party.png");
  ASSERT_TRUE(path);
  const osg::ref_ptr<osg::Image> party = osgDB::readRefImageFile(path->string());
  ASSERT_TRUE(party);
  FinishedScreen finished(app);
  finished.unstash(100 * 60 + 59.99, [] {});
  InputNameScreen input_name(app);
  input_name.unstash([](const std::string&) {});
  // The entry's light frame (x -0.72 to 0.70, from its descent to its top).
  const osg::BoundingBox entry(-0.72f, 0, -0.44f, 0.70f, 0, -0.29f);
  struct Box {
    std::string what;
    osg::BoundingBox box;
  };
  std::vector<Box> boxes{{"the name entry", entry}};
  for (const ScreenNodePath* screen :
       {static_cast<ScreenNodePath*>(&finished), static_cast<ScreenNodePath*>(&input_name)}) {
    for (const engine::TextLabel* label : screen->labels()) {
      boxes.push_back({label->get_text(), label->text_bounds()});
    }
  }
  constexpr double MARGIN = 0.02;
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.what);
    ASSERT_TRUE(b.box.valid());
    int covered = 0;
    for (double x = b.box.xMin() - MARGIN; x <= b.box.xMax() + MARGIN; x += 0.005) {
      for (double z = b.box.zMin() - MARGIN; z <= b.box.zMax() + MARGIN; z += 0.005) {
        if (x < -1.3 || x > 1.3 || z < -0.9 || z > 0.9) continue;
        covered += party->getColor(osg::Vec2((x + 1.3) / 2.6, (z + 0.9) / 1.8)).a() > 0.02f;
      }
    }
    EXPECT_EQ(covered, 0) << "x " << b.box.xMin() << " to " << b.box.xMax() << ", z "
                          << b.box.zMin() << " to " << b.box.zMax();
  }
}

TEST(CreditPanelText, EachSoundSceneNamesItsPieceAndOpensItsSite) {
  testing_support::GameFontApp app(engine::WindowMode::headless);
  std::vector<std::string> opened;
  app.set_url_opener([&](const std::string& url) { opened.push_back(url); });
  CreditPanel panel(app);
  EXPECT_EQ(panel.title_label().get_text(), "");
  EXPECT_EQ(panel.web_site_url_button().get_text(), "");
  for (const SoundScene scene : ALL_SOUND_SCENES) {
    SCOPED_TRACE(std::string(filename(scene)));
    panel.set_info(scene);
    EXPECT_EQ(panel.title_label().get_text(), "BGM: 『" + std::string(title(scene)) + "』");
    EXPECT_EQ(panel.web_site_url_button().get_text(),
              "「" + std::string(web_site_name(scene)) + "」 " + std::string(web_site_url(scene)));
    panel.web_site_url_button().press({1, 0.25});
    panel.web_site_url_button().release({1, 0.25}, true);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), web_site_url(scene)) << "the link opens the address it shows";
  }
  panel.set_info(SoundScene::SE_GIVE_UP);
  EXPECT_EQ(panel.title_label().get_text(), "BGM: 『ジングル01』");
  EXPECT_EQ(panel.web_site_url_button().get_text().rfind("「魔王魂」 ", 0), 0u);
}

}  // namespace
}  // namespace quillorn
