// The hints as players with a colour-vision deficiency see them: each pair of the compass's
// three pictures, and of the overview's start, goal and trail tiles and the bare floor, stays
// apart under a full-severity simulation of deuteranopia, protanopia and tritanopia (Machado,
// Oliveira and Fernandes' matrices on linear RGB) -- by colour (CIEDE2000 at least 20 between
// their mean colours) or by shape (at least 15 % of their pixels that far apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <osg/Image>
#include <osgDB/ReadFile>
#include <string>
#include <vector>

#include "engine/assets/loader.h"
#include "quillorn/colored_floor.h"

namespace quillorn {
namespace {

using Rgb = std::array<double, 3>;  // sRGB, 0 to 1
// CIELAB coordinates: lightness from 0 to 100, then two opponent axes, both 0 for a grey. Equal
// steps here are closer to equal visible steps than in RGB, so the distance formula works on
// these.
struct Lab {
  double l, a, b;
};

enum class Vision { NORMAL, DEUTERANOPIA, PROTANOPIA, TRITANOPIA };
// Normal vision is in the list too, so a pair has to stay apart without a simulation as well as
// under the three.
constexpr Vision VISIONS[] = {Vision::NORMAL, Vision::DEUTERANOPIA, Vision::PROTANOPIA,
                              Vision::TRITANOPIA};
// Leaving the switch for NORMAL lets the last return cover each path without a default label, so a
// compiler can still warn about an enumerator that has no case.
const char* name(Vision vision) {
  switch (vision) {
    case Vision::DEUTERANOPIA:
      return "deuteranopia";
    case Vision::PROTANOPIA:
      return "protanopia";
    case Vision::TRITANOPIA:
      return "tritanopia";
    case Vision::NORMAL:
      break;
  }
  return "normal vision";
}

// Undoes the sRGB curve, with its straight piece near black: 0.5 becomes about 0.214. The matrices
// and the XYZ sums hold for linear light alone.
double to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double to_srgb(double l) {
  // The matrices have negative and large coefficients, so a simulated colour can leave the
  // displayable range: pure green under protanopia gives red 1.052583 and blue -0.048116, cut to 1
  // and 0 here.
  l = std::clamp(l, 0.0, 1.0);
  return l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

// Takes and returns sRGB, with linear light in between. The rows of each matrix sum to 1 within
// rounding, so greys come out as the same greys and only hues shift.
Rgb simulate(const Rgb& rgb, Vision vision) {
  using Matrix = std::array<std::array<double, 3>, 3>;
  static constexpr Matrix DEUTERANOPIA{{{0.367322, 0.860646, -0.227968},
                                        {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}}};
  static constexpr Matrix PROTANOPIA{{{0.152286, 1.052583, -0.204868},
                                      {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}}};
  static constexpr Matrix TRITANOPIA{{{1.255528, -0.076749, -0.178779},
                                      {-0.078411, 0.930809, 0.147602},
                                      {0.004733, 0.691367, 0.303900}}};
  if (vision == Vision::NORMAL) return rgb;
  // The last arm takes whatever is left, so a further kind of vision needs its own arm here
  // besides its entry in VISIONS.
  const Matrix& m = vision == Vision::DEUTERANOPIA ? DEUTERANOPIA
                    : vision == Vision::PROTANOPIA ? PROTANOPIA
                                                   : TRITANOPIA;
  const Rgb linear{to_linear(rgb[0]), to_linear(rgb[1]), to_linear(rgb[2])};
  Rgb seen{};
  for (int i = 0; i < 3; ++i) {
    seen[i] = to_srgb(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2]);
  }
  return seen;
}

// Each XYZ row is divided by its value for white, so white gives f = 1 three times and with it
// lightness 100 and a = b = 0.
Lab to_lab(const Rgb& rgb) {
  const double r = to_linear(rgb[0]);
  const double g = to_linear(rgb[1]);
  const double b = to_linear(rgb[2]);
  // D65 white.
  const double xyz[3] = {(0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047,
                         0.2126729 * r + 0.7151522 * g + 0.0721750 * b,
                         (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883};
  double f[3];
  for (int i = 0; i < 3; ++i) {
    constexpr double e = 6.0 / 29.0;
    // The cube root is too steep near zero, so a straight line replaces it below (6/29)^3, about
    // 0.0089. Black gives f = 4/29, and 116 * 4/29 - 16 is lightness 0.
    f[i] = xyz[i] > e * e * e ? std::cbrt(xyz[i]) : xyz[i] / (3 * e * e) + 4.0 / 29.0;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double degrees(double radians) { return radians * 180 / std::numbers::pi; }
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The CIEDE2000 difference with its three weights left at 1. Lightness, chroma and hue differences
// are each scaled by how sensitive the eye is around the pair's mean, then joined as a root of
// squares with one cross term.
double ciede2000(const Lab& x, const Lab& y) {
  const double c_mean = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2;
  // Stretches the a axis for dull colours: near grey g is about 0.5, so a grows by half, while for
  // strong chroma g goes towards 0.
  const double g =
      0.5 * (1 - std::sqrt(std::pow(c_mean, 7) / (std::pow(c_mean, 7) + std::pow(25, 7))));
  const double a1 = (1 + g) * x.a;
  const double a2 = (1 + g) * y.a;
  const double c1 = std::hypot(a1, x.b);
  const double c2 = std::hypot(a2, y.b);
  const auto hue = [](double b, double a) {
    const double h = degrees(std::atan2(b, a));
    // atan2 gives -180 to 180 degrees, while the mean hue below needs 0 to 360. For a grey both
    // arguments are 0 and so is the hue.
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1);
  const double h2 = hue(y.b, a2);
  const double dl = y.l - x.l;
  const double dc = c2 - c1;
  double dh = 0;
  // A grey has no hue, so the hue difference stays 0 if either colour is one.
  if (c1 * c2 != 0) {
    dh = h2 - h1;
    // Goes the short way round the circle: from 350 to 10 degrees is -340, corrected to 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double d_hue = 2 * std::sqrt(c1 * c2) * std::sin(radians(dh / 2));
  const double l_mean = (x.l + y.l) / 2;
  const double c_mean_p = (c1 + c2) / 2;
  double h_mean = h1 + h2;
  // With a grey in the pair the sum is already the other colour's hue, as the grey adds 0, so it
  // must not be halved.
  if (c1 * c2 != 0) {
    // Keeps the mean on the short arc: 330 and 20 sum to 350, become 710 and give 355. Without the
    // shift the mean would be 175, on the opposite side.
    if (std::abs(h1 - h2) > 180) h_mean += h_mean < 360 ? 360 : -360;
    h_mean /= 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(h_mean - 30)) +
                   0.24 * std::cos(radians(2 * h_mean)) + 0.32 * std::cos(radians(3 * h_mean + 6)) -
                   0.20 * std::cos(radians(4 * h_mean - 63));
  // A bell around hue 275, in the blues, up to 30 degrees high. It feeds the cross term in the
  // result, which is close to nothing for hues far from there.
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double rc =
      2 * std::sqrt(std::pow(c_mean_p, 7) / (std::pow(c_mean_p, 7) + std::pow(25, 7)));
  const double sl = 1 + 0.015 * std::pow(l_mean - 50, 2) / std::sqrt(20 + std::pow(l_mean - 50, 2));
  const double sc = 1 + 0.045 * c_mean_p;
  const double sh = 1 + 0.015 * c_mean_p * t;
  const double rt = -std::sin(radians(2 * d_theta)) * rc;
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(d_hue / sh, 2) +
                   rt * (dc / sc) * (d_hue / sh));
}

// A picture as it is drawn: each pixel's colour, and whether the picture covers it there.
struct Seen {
  // Both vectors run in the same row order and have equal length. Pictures are compared index by
  // index, so two of them must also share their width and height.
  std::vector<Rgb> pixels;
  std::vector<bool> covered;
};

// Reports a failure and returns null when the file is not found or not readable. The fatal ASSERT
// macros need a function returning void, so the callers have to check for null themselves.
osg::ref_ptr<osg::Image> read(const std::string& file) {
  const engine::Loader loader(engine::Loader::default_search_path());
  const auto path = loader.find(file);
  EXPECT_TRUE(path) << file;
  osg::ref_ptr<osg::Image> image = path ? osgDB::readRefImageFile(path->string()) : nullptr;
  EXPECT_TRUE(image) << file;
  return image;
}

Rgb blend(const Rgb& under, const Rgb& over, double alpha) {
  return {under[0] * (1 - alpha) + over[0] * alpha, under[1] * (1 - alpha) + over[1] * alpha,
          under[2] * (1 - alpha) + over[2] * alpha};
}

// The compass over a neutral grey.
Seen compass(const std::string& file) {
  Seen seen;
  const auto image = read(file);
  // An empty picture then scores zero against the others, so its pairs fail too.
  if (!image) return seen;
  for (int y = 0; y < image->t(); ++y) {
    for (int x = 0; x < image->s(); ++x) {
      const osg::Vec4 p = image->getColor(x, y);
      seen.pixels.push_back(blend({0.5, 0.5, 0.5}, {p.r(), p.g(), p.b()}, p.a()));
      // The mostly transparent surroundings count neither in the mean colour nor in the share of
      // pixels, though they still carry the grey that shows through.
      seen.covered.push_back(p.a() > 0.5f);
    }
  }
  return seen;
}

// The plain average of the stored values, alpha ignored. The image must have at least one pixel,
// since the sums are divided by the pixel count.
Rgb mean_colour(const osg::Image& image) {
  Rgb sum{};
  for (int y = 0; y < image.t(); ++y) {
    for (int x = 0; x < image.s(); ++x) {
      const osg::Vec4 p = image.getColor(x, y);
      sum = {sum[0] + p.r(), sum[1] + p.g(), sum[2] + p.b()};
    }
  }
  const double n = static_cast<double>(image.s()) * image.t();
  return {sum[0] / n, sum[1] / n, sum[2] / n};
}

// A floor tile of the overview: its colour over the floor's, its mark over both; none: the
// bare floor.
Seen tile(const Rgb& floor, std::optional<osg::Vec4> colour, FloorMark mark) {
  // One size for all tiles, the unmarked floor included, so that equal indices mean equal places.
  constexpr int SIZE = 128;
  Seen seen;
  // The bare floor has no colour and so loads no mark file.
  const auto marks = colour ? read(ColoredFloor::mark_file(mark)) : nullptr;
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      Rgb rgb = floor;
      if (colour) rgb = blend(rgb, {colour->r(), colour->g(), colour->b()}, colour->a());
      if (marks) {
        // Samples at pixel centres in texture coordinates, from 0.5/128 to 127.5/128, so the
        // mark's own resolution does not matter.
        const osg::Vec4 p = marks->getColor(osg::Vec2((x + 0.5f) / SIZE, (y + 0.5f) / SIZE));
        rgb = blend(rgb, {p.r(), p.g(), p.b()}, p.a());
      }
      seen.pixels.push_back(rgb);
      seen.covered.push_back(true);
    }
  }
  return seen;
}

// How far apart two pictures stay under `vision`: the CIEDE2000 distance of their mean
// colours, and the share of the pixels either covers that are at least 20 apart.
struct Apart {
  double mean_distance;
  double share_apart;
};

// Pixels are simulated one by one for the share, but for the mean the original colours are summed
// and the simulation is applied to the two averages.
Apart apart(const Seen& one, const Seen& other, Vision vision) {
  Rgb sums[2]{};
  int counts[2]{};
  int union_count = 0;
  int far = 0;
  for (std::size_t i = 0; i < one.pixels.size() && i < other.pixels.size(); ++i) {
    const Rgb a = simulate(one.pixels[i], vision);
    const Rgb b = simulate(other.pixels[i], vision);
    if (one.covered[i]) {
      for (int k = 0; k < 3; ++k) sums[0][k] += one.pixels[i][k];
      ++counts[0];
    }
    if (other.covered[i]) {
      for (int k = 0; k < 3; ++k) sums[1][k] += other.pixels[i][k];
      ++counts[1];
    }
    // Where neither picture covers the pixel there is just background, which would dilute the
    // share. A pixel covered by one alone still counts, and that is how a difference in shape
    // shows.
    if (!one.covered[i] && !other.covered[i]) continue;
    ++union_count;
    if (ciede2000(to_lab(a), to_lab(b)) >= 20) ++far;
  }
  // Nothing to compare gives zeros, which miss both limits, instead of a division by zero.
  if (counts[0] == 0 || counts[1] == 0 || union_count == 0) return {0, 0};
  const auto mean = [&](int k) {
    return Rgb{sums[k][0] / counts[k], sums[k][1] / counts[k], sums[k][2] / counts[k]};
  };
  return {ciede2000(to_lab(simulate(mean(0), vision)), to_lab(simulate(mean(1), vision))),
          static_cast<double>(far) / union_count};
}

struct Named {
  const char* name;
  Seen seen;
};

void expect_all_apart(const std::vector<Named>& pictures) {
  for (const Vision vision : VISIONS) {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      // Starting at i + 1 leaves out a picture against itself, whose distance is 0, and each
      // pair's second order. Four pictures make six pairs, checked under four visions.
      for (std::size_t j = i + 1; j < pictures.size(); ++j) {
        const Apart d = apart(pictures[i].seen, pictures[j].seen, vision);
        EXPECT_TRUE(d.mean_distance >= 20 || d.share_apart >= 0.15)
            << pictures[i].name << " and " << pictures[j].name << " under " << name(vision)
            << ": mean colours " << d.mean_distance << " apart, " << d.share_apart * 100
            << " % of the pixels";
      }
    }
  }
}

// Checks the formula and the simulation against fixed numbers, since the limits in the other tests
// mean something only if both are right.
TEST(ColourVision, TheMethodGivesTheKnownDistances) {
  // Red and green as the compass had them: far apart to normal vision, close to a deuteranope.
  const Rgb red{225 / 255.0, 40 / 255.0, 40 / 255.0};
  const Rgb green{40 / 255.0, 190 / 255.0, 70 / 255.0};
  EXPECT_NEAR(ciede2000(to_lab(red), to_lab(green)), 76.6, 0.1);
  EXPECT_NEAR(ciede2000(to_lab(simulate(red, Vision::DEUTERANOPIA)),
                        to_lab(simulate(green, Vision::DEUTERANOPIA))),
              10.5, 0.2);
  // A published pair of Sharma, Wu and Dalal's test data: 2.0425.
  EXPECT_NEAR(ciede2000({50, 2.6772, -79.7751}, {50, 0, -82.7485}), 2.0425, 1e-4);
  // Traced by hand: the grey leaves no hue term, the other a is stretched to -1.5, so its chroma
  // is 2.5. The mean chroma 1.25 gives sc = 1.05625, and 2.5 / 1.05625 is 2.3669.
  EXPECT_NEAR(ciede2000({50, 0, 0}, {50, -1, 2}), 2.3669, 1e-4);
}

TEST(ColourVision, TheCompassReadsByShapeAsWellAsColour) {
  expect_all_apart({{"far (red)", compass("images/compass_red.png")},
                    {"half way (yellow)", compass("images/compass_yellow.png")},
                    {"near (green)", compass("images/compass_green.png")}});
}

TEST(ColourVision, TheStartTheGoalAndTheTrailStandOutFromEachOtherAndTheFloor) {
  const auto floor_texture = read("textures/floor.jpg");
  // Fatal, because the next line dereferences the image.
  ASSERT_TRUE(floor_texture);
  // One flat colour stands for the floor, so the texture's grain cannot add to the differing
  // pixels.
  const Rgb floor = mean_colour(*floor_texture);
  // The tiles' colours as the overview and (the trail above ground) a game lay them.
  expect_all_apart({{"the floor", tile(floor, std::nullopt, FloorMark::NONE)},
                    {"the start", tile(floor, osg::Vec4(0, 0.4f, 0, 0.8f), FloorMark::START)},
                    {"the goal", tile(floor, osg::Vec4(1, 0, 0, 0.8f), FloorMark::GOAL)},
                    {"the trail", tile(floor, osg::Vec4(0, 1, 0, 0.4f), FloorMark::TRAIL)}});
  // The fainter colours let more of the floor through, and start and trail share one green here,
  // differing in opacity alone, so more rests on the marks than above.
  expect_all_apart(
      {{"the floor", tile(floor, std::nullopt, FloorMark::NONE)},
       {"the trail in a game", tile(floor, osg::Vec4(0, 1, 0, 0.2f), FloorMark::TRAIL)},
       {"the start in a game", tile(floor, osg::Vec4(0, 1, 0, 0.5f), FloorMark::START)},
       {"the goal in a game", tile(floor, osg::Vec4(1, 0, 0, 0.5f), FloorMark::GOAL)}});
}

}  // namespace
}  // namespace quillorn
