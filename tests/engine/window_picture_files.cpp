// Picture files are decoded when first drawn, or when the scene showing them is prepared: a
// file that is there but holds no picture is only found out then. It must be named once on
// stderr and show nothing, as a missing one.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <osg/Image>
#include <osgDB/WriteFile>

#include "engine/platform/application.h"
#include "engine/ui/image.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

class PictureFiles : public ::testing::Test {
 protected:
  PictureFiles() {
    std::filesystem::create_directories(dir.path() / "images");
    osg::ref_ptr<osg::Image> red = new osg::Image;
    red->allocateImage(4, 4, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 16; ++i) std::memcpy(red->data() + 4 * i, "\xff\x00\x00\xff", 4);
    EXPECT_TRUE(osgDB::writeImageFile(*red, (dir.path() / "images/red_square.png").string()));
    std::ofstream(dir.path() / "images/not_a_picture.png") << "this is no picture";
    app.set_background_color(osg::Vec4(0.0f, 0.0f, 1.0f, 1.0f));
  }

  // The window drawn with nothing on it, then with the picture shown across its middle.
  std::pair<osg::ref_ptr<osg::Image>, osg::ref_ptr<osg::Image>> draw(const std::string& file) {
    app.step_frame();
    osg::ref_ptr<osg::Image> without = app.screenshot();
    texture = app.loader().load_texture(file);
    image = std::make_unique<Image>(app.aspect2d(), "image", texture.get(), 0.5, 0.5, 0.0, 0.0);
    app.step_frame();
    return {without, app.screenshot()};
  }

  static bool same(const osg::Image& a, const osg::Image& b) {
    return a.getTotalSizeInBytes() == b.getTotalSizeInBytes() &&
           std::memcmp(a.data(), b.data(), a.getTotalSizeInBytes()) == 0;
  }

  testing_support::TempDir dir;
  testing_support::WorkingDirectory cwd{dir.path()};  // the last place pictures are looked for
  Application app{WindowMode::windowed, "viewer"};    // whose name begins its messages
  osg::ref_ptr<osg::Texture2D> texture;
  std::unique_ptr<Image> image;
};

TEST_F(PictureFiles, APictureFileIsDrawn) {
  testing::internal::CaptureStderr();
  const auto [without, with] = draw("images/red_square.png");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(without && with);
  const unsigned char* middle = with->data(with->s() / 2, with->t() / 2);
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[2], 0);
}

TEST_F(PictureFiles, AFileThatHoldsNoPictureIsNamedOnceWhenFirstDrawnAndShowsNothing) {
  testing::internal::CaptureStderr();
  texture = app.loader().load_texture("images/not_a_picture.png");
  ASSERT_TRUE(texture);  // the file is there: nothing is known yet
  const std::string at_load = testing::internal::GetCapturedStderr();
  EXPECT_EQ(at_load, "");

  testing::internal::CaptureStderr();
  const auto [without, with] = draw("images/not_a_picture.png");
  // Drawn again elsewhere, it is not named again.
  Image again(app.aspect2d(), "again", texture.get(), 0.2, 0.2, 0.7, 0.5);
  app.step_frame();
  // The image library may say why in its own words; ours is said once.
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string ours =
      "viewer: asset \"images/not_a_picture.png\" cannot be read as an image\n";
  const auto first = said.find(ours);
  EXPECT_NE(first, std::string::npos) << said;
  EXPECT_EQ(said.find(ours, first + 1), std::string::npos) << said;
  ASSERT_TRUE(without && with);
  EXPECT_TRUE(same(*without, *with));
  EXPECT_TRUE(same(*without, *app.screenshot()));
}

TEST_F(PictureFiles, APreparedSceneHandsTheRendererPicturesOutOfSight) {
  texture = app.loader().load_texture("images/red_square.png");
  // Far off the window's right edge: culled, never drawn.
  image = std::make_unique<Image>(app.aspect2d(), "image", texture.get(), 0.2, 0.2, 5.0, 0.0);
  const unsigned context = 0;  // the window's one GL context
  app.step_frame();
  EXPECT_EQ(texture->getTextureObject(context), nullptr) << "a frame readies only what it draws";

  app.prepare_scene();
  app.request_redraw();
  app.step_frame();
  EXPECT_NE(texture->getTextureObject(context), nullptr);
}

}  // namespace
}  // namespace engine
