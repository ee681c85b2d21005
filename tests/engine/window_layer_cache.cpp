// The still upper 2D layer is drawn from pictures of its fragments: every frame must come out
// byte for byte as the layer drawn anew, over a background that changes every frame, through
// a text change, a window resize and more overlapping fragments than the pictures hold.
#include <gtest/gtest.h>

#include <cstring>
#include <osg/Image>

#include "engine/scene/card_maker.h"
#include "engine/ui/text_label.h"
#include "support/game_font_app.h"
#include "support/screenshots.h"

namespace engine {
namespace {

class LayerPictures : public ::testing::Test {
 protected:
  LayerPictures() {
    // Translucent panels, shadowed texts and a label across both: several fragments deep.
    for (int i = 0; i < 2; ++i) {
      auto label = std::make_unique<TextLabel>(app.upper2d(), "label", app.default_font());
      label->set_pos(-0.9 + 0.5 * i, 0.0, 0.2 - 0.15 * i);
      label->set_frame(osg::Vec4(0.1f, 0.0f, 0.3f, 0.6f), -0.05, 1.0, -0.1, 0.2);
      label->set_text_scale(0.12);
      label->set_text_color(osg::Vec4(1.0f, 0.9f, 0.5f, 0.9f));
      label->set_shadow(osg::Vec4(0.0f, 0.0f, 0.0f, 0.7f), 0.08);
      label->set_text("迷路 Maze " + std::to_string(i));
      labels.push_back(std::move(label));
    }
  }

  // Draws the frame with the pictures and anew; they must agree in every byte.
  void expect_frame_exact(const char* when) {
    ++frame;
    // A different background every frame: the pictures must not hold any of it.
    app.set_background_color(osg::Vec4(0.1f * (frame % 7), 0.5f, 1.0f - 0.1f * (frame % 5), 1));
    app.step_frame();
    const osg::ref_ptr<osg::Image> cached = app.screenshot();
    replayed = app.upper2d_cache().replaying();
    app.upper2d_cache().set_enabled(false);
    const osg::ref_ptr<osg::Image> drawn = app.screenshot();
    app.upper2d_cache().set_enabled(true);
    ASSERT_TRUE(cached && drawn);
    last = cached;
    ASSERT_EQ(cached->getTotalSizeInBytes(), drawn->getTotalSizeInBytes()) << when;
    EXPECT_EQ(std::memcmp(cached->data(), drawn->data(), cached->getTotalSizeInBytes()), 0)
        << when << ", frame " << frame;
  }

  // Frames until the pictures are complete (each frame takes one), each checked.
  void settle(const char* when) {
    for (int n = 0; n < LayerCache::MAX_PICTURES + 2; ++n) expect_frame_exact(when);
  }

  testing_support::GameFontApp app{WindowMode::windowed};
  std::vector<std::unique_ptr<TextLabel>> labels;
  int frame = 0;
  bool replayed = false;
  osg::ref_ptr<osg::Image> last;
};

TEST_F(LayerPictures, StillLayerReplaysExactlyThroughChanges) {
  settle("at first");
  EXPECT_TRUE(replayed);
  testing_support::save_screenshot(*last, "layer_pictures");
  // Box, shadow and text, and where the labels overlap, the other label's too.
  EXPECT_GE(app.upper2d_cache().pictures(), 4);

  labels[0]->set_text("ゴール Goal");
  expect_frame_exact("the frame the text changed");
  EXPECT_FALSE(replayed);
  settle("after the text changed");
  EXPECT_TRUE(replayed);

  // Readied unseen behind the last frame (a new scene), the layer is drawn as the pictures
  // draw it, into nothing kept: the pictures taken after are as exact.
  app.ready_behind_last_frame();
  ASSERT_TRUE(app.warming_up());
  for (int n = 0; app.warming_up(); ++n) {
    ASSERT_LT(n, 1000) << "never readied";
    app.step_frame();
  }
  settle("after the scene was readied behind the last frame");
  EXPECT_TRUE(replayed);

  WindowProperties smaller;
  smaller.width = 640;
  smaller.height = 480;
  app.request_properties(smaller);
  settle("after the window shrank");
  EXPECT_TRUE(replayed);
}

TEST_F(LayerPictures, TooDeepALayerIsDrawnAsItIs) {
  // More translucent cards on one spot than there are pictures.
  for (int i = 0; i <= LayerCache::MAX_PICTURES; ++i) {
    make_flat_card(app.upper2d(), "card", -0.2, 0.2, -0.2, 0.2, osg::Vec4(0.2f, 0.3f, 0.1f, 0.2f));
  }
  settle("too deep");
  EXPECT_FALSE(replayed);
}

}  // namespace
}  // namespace engine
