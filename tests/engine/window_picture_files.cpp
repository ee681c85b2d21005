// Picture files are decoded when first drawn, or when the scene showing them is prepared: a
// file that is there but holds no picture, or only part of one, is only found out then. It must
// be named once on stderr, in the game's words alone, and show nothing, as a missing one, or
// what could be read.
#include <gtest/gtest.h>

#include <algorithm>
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

// A picture file cut short: libjpeg and libpng explain in their own words, which become the
// reason of the game's one line.
void write_cut(const osg::Image& picture, const std::filesystem::path& path) {
  ASSERT_TRUE(osgDB::writeImageFile(picture, path.string()));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

TEST_F(PictureFiles, AFileThatHoldsNoWholePictureIsNamedOnceWhenFirstDrawn) {
  // Noise, so that the half of the file cut off holds picture data.
  osg::ref_ptr<osg::Image> noise = new osg::Image;
  noise->allocateImage(64, 64, 1, GL_RGB, GL_UNSIGNED_BYTE);
  for (unsigned i = 0; i < noise->getTotalSizeInBytes(); ++i) noise->data()[i] = (i * 7919) % 251;
  write_cut(*noise, dir.path() / "images/cut.png");
  write_cut(*noise, dir.path() / "images/cut.jpg");
  struct Case {
    const char* file;
    const char* said;  // after the asset's name
    bool shows_nothing;
  };
  const Case cases[] = {
      {"images/not_a_picture.png", "cannot be read as an image", true},
      {"images/cut.png", "cannot be read as an image (", true},
      {"images/cut.jpg", "is damaged (Premature end of JPEG file); it is shown as far as it could",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStderr();
    texture = app.loader().load_texture(c.file);
    ASSERT_TRUE(texture);  // the file is there: nothing is known yet
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    const auto [without, with] = draw(c.file);
    // Drawn again elsewhere, it is not named again.
    Image again(app.aspect2d(), "again", texture.get(), 0.2, 0.2, 0.7, 0.5);
    app.step_frame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(said.starts_with(std::string("viewer: asset \"") + c.file + "\" " + c.said))
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ASSERT_TRUE(without && with);
    if (c.shows_nothing) {
      EXPECT_TRUE(same(*without, *with));
      EXPECT_TRUE(same(*without, *app.screenshot()));
    }
    image.reset();
  }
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

// A screen not shown for a while gives up its pictures; shown again, it decodes them anew
// (when drawn, or ahead of that) and looks as it did. Only what was drawn is given up, once.
TEST_F(PictureFiles, APictureGivenUpIsDrawnAgainAsBefore) {
  const auto [without, with] = draw("images/red_square.png");
  ASSERT_TRUE(without && with);
  const unsigned context = 0;  // the window's one GL context
  ASSERT_NE(texture->getTextureObject(context), nullptr);

  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when drawn");
    image->stash();
    EXPECT_EQ(app.loader().release_pictures(*image), 1u);
    EXPECT_EQ(texture->getTextureObject(context), nullptr);
    EXPECT_EQ(app.loader().release_pictures(*image), 0u) << "nothing left to give up";
    app.step_frame();
    const osg::ref_ptr<osg::Image> hidden = app.screenshot();
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(same(*hidden, *without));
    if (ahead) {
      EXPECT_EQ(app.loader().ready_pictures_again(*image), 1u);
      EXPECT_NE(texture->getImage(), nullptr) << "the picture waits for its next draw";
      EXPECT_EQ(app.loader().ready_pictures_again(*image), 0u) << "decoded once";
    }

    image->unstash();
    app.step_frame();
    const osg::ref_ptr<osg::Image> again = app.screenshot();
    ASSERT_TRUE(again);
    EXPECT_TRUE(same(*again, *with)) << "the picture as it was before it was given up";
    EXPECT_NE(texture->getTextureObject(context), nullptr);
  }
  EXPECT_EQ(app.loader().ready_pictures_again(*image), 0u) << "nothing given up";
}

}  // namespace
}  // namespace engine
