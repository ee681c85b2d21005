#pragma once

#include <filesystem>
#include <osg/Image>
#include <osgDB/WriteFile>
#include <string>

namespace testing_support {

// Writes a window test's screenshot into the build folder for people to look at.
inline void save_screenshot(const osg::Image& image, const std::string& name) {
  std::filesystem::create_directories(QUILLORN_SCREENSHOT_DIR);
  osgDB::writeImageFile(image, std::string(QUILLORN_SCREENSHOT_DIR) + "/" + name + ".png");
}

}  // namespace testing_support
