// Real clicks through SDL on the 2D layers' widgets: the widget under the pointer takes the
// mouse, everything else reaches the window-wide handlers.
#include <gtest/gtest.h>

#include <osg/Image>

#include "engine/platform/application.h"
#include "engine/ui/image_button.h"
#include "engine/ui/slider.h"
#include "support/sdl_keys.h"

namespace engine {
namespace {

using testing_support::layer_pixel;
using testing_support::push_click;
using testing_support::push_left_button;
using testing_support::push_wheel;

osg::ref_ptr<osg::Texture2D> solid(unsigned char r, unsigned char g, unsigned char b) {
  osg::ref_ptr<osg::Image> image = new osg::Image;
  image->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  for (int i = 0; i < 16; ++i) {
    unsigned char* texel = image->data() + 4 * i;
    texel[0] = r, texel[1] = g, texel[2] = b, texel[3] = 255;
  }
  osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
  // Without it, the edges would fade into the border colour.
  texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
  texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
  return texture;
}

class Widgets : public ::testing::Test {
 protected:
  Widgets() {
    app.messenger().accept(this, "mouse1", [this] { ++window_clicks; });
    button.set_command([this] { ++commands; });
  }
  void click_at(double x, double z) {
    const auto [px, py] = layer_pixel(x, z);
    push_click(px, py);
    app.step_frame();
  }

  Application app{WindowMode::windowed};
  // 0.4 x 0.2 units about (0.5, 0.5).
  ImageButton button{
      app.services(), app.aspect2d(), "button", solid(200, 30, 30).get(), 0.2, 0.1, 0.5, 0.5};
  int commands = 0;
  int window_clicks = 0;
};

TEST_F(Widgets, AClickOnAButtonCallsItsCommandAndNothingElse) {
  click_at(0.5, 0.5);
  click_at(0.68, 0.58);  // inside, near a corner
  EXPECT_EQ(commands, 2);
  EXPECT_EQ(window_clicks, 0);
  click_at(0.75, 0.5);  // just beside it
  click_at(-1.0, -0.5);
  EXPECT_EQ(commands, 2);
  EXPECT_EQ(window_clicks, 2);
}

TEST_F(Widgets, HeldDownTheFaceShrinksAndOnlyAReleaseOverItCounts) {
  const auto [px, py] = layer_pixel(0.5, 0.5);
  push_left_button(px, py, true);
  app.step_frame();
  EXPECT_TRUE(button.is_pressed());
  EXPECT_EQ(button.face_card().get_scale(), osg::Vec3d(0.98, 0.98, 0.98));
  // Across its middle row the face is 2 % narrower than at rest.
  const auto face_pixels = [&] {
    const auto picture = app.screenshot();
    int count = 0;
    for (int x = 0; x < picture->s(); ++x) count += picture->getColor(x, 600 - py).r() > 0.5f;
    return count;
  };
  const int held = face_pixels();
  EXPECT_EQ(commands, 0);

  const auto [away_x, away_y] = layer_pixel(-1.0, -0.5);
  push_left_button(away_x, away_y, false);  // dragged off, then let go
  app.step_frame();
  EXPECT_FALSE(button.is_pressed());
  EXPECT_EQ(button.face_card().get_scale(), osg::Vec3d(1, 1, 1));
  const int at_rest = face_pixels();
  EXPECT_NEAR(at_rest, 120, 1);
  EXPECT_NEAR(held, 0.98 * at_rest, 1);
  EXPECT_EQ(commands, 0);
  EXPECT_EQ(window_clicks, 0);
}

TEST_F(Widgets, TheTopmostWidgetTakesTheClickAndAStashedOneNone) {
  ImageButton later{
      app.services(), app.aspect2d(), "later", solid(30, 200, 30).get(), 0.2, 0.1, 0.6, 0.5};
  ImageButton upper{
      app.services(), app.upper2d(), "upper", solid(30, 30, 200).get(), 0.1, 0.1, 0.45, 0.5};
  int later_commands = 0;
  int upper_commands = 0;
  later.set_command([&] { ++later_commands; });
  upper.set_command([&] { ++upper_commands; });
  click_at(0.45, 0.5);  // all three overlap: the upper layer's
  click_at(0.6, 0.5);   // the first two overlap: the later child's
  click_at(0.32, 0.5);  // only the first
  EXPECT_EQ(upper_commands, 1);
  EXPECT_EQ(later_commands, 1);
  EXPECT_EQ(commands, 1);

  upper.stash();
  later.hide();
  click_at(0.45, 0.5);
  EXPECT_EQ(commands, 2);
  button.stash();
  click_at(0.45, 0.5);
  EXPECT_EQ(commands, 2);
  EXPECT_EQ(window_clicks, 1) << "a stashed button lets the click through";
}

TEST_F(Widgets, ASliderSendsEveryChangeThroughTheQueueAndPagesWhileTheTroughIsHeld) {
  app.clock().set_fixed_dt(0.02);
  // Value 0 to 100 over x -0.5 to 0.5: the thumb's centre runs from -0.475 to 0.475.
  Slider slider{
      app.services(),          app.aspect2d(), "slider", 0, 100, 50, osg::Vec4(1, 0.9f, 0.5f, 1),
      osg::Vec4(1, 0.8f, 0, 1)};
  slider.set_scale(0.5);
  slider.set_pos(0, 0, -0.5);
  std::vector<double> changes;
  slider.set_command([&] { changes.push_back(slider.get_value()); });
  int wheels = 0;
  app.messenger().accept(this, "wheel_up", [&] { ++wheels; });

  // Set from code, even to where it already is: each reaches the command at the next
  // processing of the queue, not at once.
  slider.set_value(120);
  slider.set_value(100);
  EXPECT_TRUE(changes.empty());
  app.step_frame();
  EXPECT_EQ(changes, (std::vector<double>{100, 100}));

  // Held on the trough left of the thumb: a page at once, more after a pause, until the
  // thumb lies under the pointer.
  changes.clear();
  slider.set_value(5.0);
  app.step_frame();
  const auto [px, py] = layer_pixel(0.5 * (-0.95 + 1.9 * 0.01), -0.5);  // at value 1
  push_left_button(px, py, true);
  app.step_frame();
  EXPECT_NEAR(slider.get_value(), 4.9, 1e-9);
  for (int i = 0; i < 40; ++i) app.step_frame();
  push_left_button(px, py, false);
  app.step_frame();
  EXPECT_LT(slider.get_value(), 4.9);
  EXPECT_GT(slider.get_value(), 1.0);
  EXPECT_NEAR(0.5 * (-0.95 + 1.9 * slider.get_value() / 100), 0.5 * (-0.95 + 1.9 * 0.01),
              0.5 * Slider::THUMB_HALF_WIDTH + 0.01)
      << "paging stopped with the thumb under the pointer";
  const std::size_t paged = changes.size();
  EXPECT_GT(paged, 2u);
  for (int i = 0; i < 20; ++i) app.step_frame();
  EXPECT_EQ(changes.size(), paged) << "released: paging stops";

  // The wheel over the slider stays with it; beside it, it reaches the window.
  push_wheel(px, py, 1);
  app.step_frame();
  EXPECT_EQ(wheels, 0);
  const auto [bx, by] = layer_pixel(-1.0, 0.5);
  push_wheel(bx, by, 1);
  app.step_frame();
  EXPECT_EQ(wheels, 1);
  EXPECT_EQ(window_clicks, 0);
}

}  // namespace
}  // namespace engine
