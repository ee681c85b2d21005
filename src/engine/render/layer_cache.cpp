#include "engine/render/layer_cache.h"

#include <algorithm>
#include <cmath>
#include <osg/BlendFunc>
#include <osg/ColorMask>
#include <osg/Program>
#include <osg/Stencil>
#include <osg/Texture2D>
#include <utility>

namespace engine {

namespace {

// Pictures are looked at and replayed in square tiles of this many pixels: replaying an empty
// part of the window would cost about what the cache saves.
constexpr int TILE = 16;
// The counting marks a pixel with n fragments n / COUNT_SCALE, apart from n + 1 in 8 bits.
constexpr float COUNT_SCALE = 16.0f;
static_assert(LayerCache::MAX_PICTURES + 1 < COUNT_SCALE);

// Each pixel's stored fragment, exactly as stored: no filtering, no coordinates to round. A
// picture keeps only the part of the window it has fragments in, from `origin` on.
constexpr const char* REPLAY_VERTEX = R"(#version 130
void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }
)";
constexpr const char* REPLAY_FRAGMENT = R"(#version 130
uniform sampler2D picture;
uniform int height;
uniform ivec2 origin;
void main() {
  ivec2 texel = ivec2(gl_FragCoord.x, height - 1 - int(gl_FragCoord.y)) - origin;
  gl_FragColor = texelFetch(picture, texel, 0);
}
)";

// A window's rows lie top first in memory, a render target's bottom first. Taken upside
// down, a picture's fragments are rasterized exactly as the window's: the same positions,
// the same interpolated coordinates, the same derivatives, to the last bit.
const osg::Matrixd UPSIDE_DOWN = osg::Matrixd::scale(1.0, -1.0, 1.0);

osg::ref_ptr<osg::StateSet> make_replay_state() {
  osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
  osg::ref_ptr<osg::Program> program = new osg::Program;
  program->setName("layer_replay");
  program->addShader(new osg::Shader(osg::Shader::VERTEX, REPLAY_VERTEX));
  program->addShader(new osg::Shader(osg::Shader::FRAGMENT, REPLAY_FRAGMENT));
  state->setAttributeAndModes(program.get());
  state->addUniform(new osg::Uniform("picture", 0));
  state->setAttributeAndModes(
      new osg::BlendFunc(osg::BlendFunc::SRC_ALPHA, osg::BlendFunc::ONE_MINUS_SRC_ALPHA));
  // The pictures in the order they were taken.
  state->setRenderBinDetails(0, "TraversalOrderBin", osg::StateSet::OVERRIDE_RENDERBIN_DETAILS);
  return state;
}

// A picture part is never a power of two wide or high: a software renderer compiles a
// program variant for each kind of texture, and the kind readied ahead is this one.
int never_a_power_of_two(int size) { return (size & (size - 1)) == 0 ? size + 1 : size; }

// The replay's texture of `part`, its texels fetched as they are.
osg::ref_ptr<osg::Texture2D> part_texture(osg::Image& part) {
  osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(&part);
  texture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
  texture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
  texture->setResizeNonPowerOfTwoHint(false);
  texture->setUnRefImageDataAfterApply(true);
  return texture;
}

// A part of `width` x `height` fragments, all clear, with room for them.
osg::ref_ptr<osg::Image> make_part(int width, int height) {
  osg::ref_ptr<osg::Image> part = new osg::Image;
  part->allocateImage(never_a_power_of_two(width), never_a_power_of_two(height), 1, GL_RGBA,
                      GL_UNSIGNED_BYTE);
  part->setInternalTextureFormat(GL_RGBA8);
  std::fill_n(part->data(), part->getTotalSizeInBytes(), 0);
  return part;
}

// Replay geometry of `vertices` drawing `part`, whose first texel is the window's (x0, y0)
// (rows from the top).
osg::ref_ptr<osg::Geometry> replay_part(osg::Vec3Array& vertices, osg::Image& part, int x0,
                                        int y0) {
  osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
  geometry->setUseDisplayList(false);
  geometry->setVertexArray(&vertices);
  geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, vertices.size()));
  osg::StateSet* state = geometry->getOrCreateStateSet();
  state->setTextureAttribute(0, part_texture(part).get());
  osg::ref_ptr<osg::Uniform> origin = new osg::Uniform(osg::Uniform::INT_VEC2, "origin");
  origin->set(x0, y0);
  state->addUniform(origin.get());
  return geometry;
}

osg::ref_ptr<osg::Stencil> make_stencil(osg::Stencil::Function function, int reference,
                                        osg::Stencil::Operation operation) {
  osg::ref_ptr<osg::Stencil> stencil = new osg::Stencil;
  stencil->setFunction(function, reference, ~0u);
  stencil->setOperation(operation, operation, operation);
  return stencil;
}

}  // namespace

LayerCache::LayerCache(osg::Group& scene_root, osg::Camera& camera, osg::Node& layer)
    : scene_root_(&scene_root),
      camera_(&camera),
      layer_(&layer),
      switch_(new osg::Switch),
      replay_(new osg::Geode) {
  camera_->removeChild(layer_.get());
  switch_->addChild(layer_.get(), true);
  switch_->addChild(replay_.get(), false);
  camera_->addChild(switch_.get());
  replay_->setStateSet(make_replay_state().get());
}

void LayerCache::restart() {
  replay_->removeDrawables(0, replay_->getNumDrawables());
  needed_ = -1;
  taken_ = 0;
  complete_ = false;
  too_deep_ = false;
}

namespace {

// A camera drawing before the window's, through a render target with a stencil.
osg::ref_ptr<osg::Camera> make_capture_camera(int width, int height) {
  osg::ref_ptr<osg::Camera> camera = new osg::Camera;
  osg::Camera& capture = *camera;
  capture.setReferenceFrame(osg::Transform::ABSOLUTE_RF);
  capture.setRenderOrder(osg::Camera::PRE_RENDER);
  capture.setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
  capture.setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
  capture.setAllowEventFocus(false);
  capture.setViewport(0, 0, width, height);
  capture.setClearMask(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  capture.setClearColor(osg::Vec4(0, 0, 0, 0));
  capture.setClearStencil(0);
  capture.attach(osg::Camera::PACKED_DEPTH_STENCIL_BUFFER, GL_DEPTH24_STENCIL8_EXT);
  capture.setNodeMask(0);
  return camera;
}

}  // namespace

osg::Camera& LayerCache::capture_camera() {
  if (capture_camera_) return *capture_camera_;
  taken_image_ = new osg::Image;
  taken_image_->allocateImage(width_, height_, 1, GL_RGBA, GL_UNSIGNED_BYTE);
  taken_image_->setInternalTextureFormat(GL_RGBA8);
  capture_camera_ = make_capture_camera(width_, height_);
  capture_camera_->attach(osg::Camera::COLOR_BUFFER, taken_image_.get());
  scene_root_->addChild(capture_camera_.get());
  return *capture_camera_;
}

osg::Camera& LayerCache::rehearsal_camera() {
  if (rehearsal_camera_) return *rehearsal_camera_;
  // The same kind of render target as the capture's, read back by no one, and of one tile:
  // what the renderer compiles does not depend on its size.
  rehearsal_camera_ = make_capture_camera(TILE, TILE);
  rehearsal_camera_->attach(osg::Camera::COLOR_BUFFER, GL_RGBA8);
  rehearsal_camera_->setStateSet(aimed_state(nullptr));
  // The count, then a picture, each routing what the layer draws as the capture does.
  if (!count_marks_) make_count();
  for (osg::StateSet* routing : {count_routing_.get(), &picture_routing(0)}) {
    osg::ref_ptr<osg::Group> routed = new osg::Group;
    routed->setStateSet(routing);
    routed->addChild(layer_.get());
    if (routing == count_routing_) routed->addChild(count_marks_.get());
    rehearsal_camera_->addChild(routed.get());
  }
  scene_root_->addChild(rehearsal_camera_.get());
  return *rehearsal_camera_;
}

void LayerCache::set_rehearsing(bool on) {
  // Its render target goes with it: the pictures, when taken, have their own.
  if (rehearsing_ && !on && rehearsal_camera_) {
    scene_root_->removeChild(rehearsal_camera_.get());
    rehearsal_camera_ = nullptr;
  }
  rehearsing_ = on;
}

osg::StateSet* LayerCache::aimed_state(osg::StateSet* routing) {
  // The layer camera's own state (its depth test, its lighting), then the routing: made once
  // for each routing, so that a state drawn again is the same state.
  osg::ref_ptr<osg::StateSet>& state = aimed_states_[routing];
  if (!state) {
    state = camera_->getStateSet()
                ? new osg::StateSet(*camera_->getStateSet(), osg::CopyOp::SHALLOW_COPY)
                : new osg::StateSet;
    if (routing) state->merge(*routing);
  }
  return state.get();
}

void LayerCache::aim_capture(osg::StateSet& routing, osg::Node* after) {
  osg::Camera& capture = capture_camera();
  capture.setStateSet(aimed_state(&routing));
  capture.removeChildren(0, capture.getNumChildren());
  capture.addChild(layer_.get());
  if (after) capture.addChild(after);
  capture.setProjectionMatrix(camera_->getProjectionMatrix() * UPSIDE_DOWN);
  capture.setViewMatrix(camera_->getViewMatrix());
  capture.setNodeMask(~0u);
}

void LayerCache::make_count() {
  // Every fragment counts one up, and nothing is drawn (the same routing at every size)...
  if (!count_routing_) {
    count_routing_ = new osg::StateSet;
    constexpr auto FORCED = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    count_routing_->setAttributeAndModes(
        make_stencil(osg::Stencil::ALWAYS, 0, osg::Stencil::INCR).get(), FORCED);
    count_routing_->setAttributeAndModes(new osg::ColorMask(false, false, false, false), FORCED);
  }
  // ...until, after the layer, window-wide cards mark where n fragments or more fell, for
  // each n in turn.
  constexpr auto KEPT = osg::StateAttribute::ON | osg::StateAttribute::PROTECTED;
  count_marks_ = new osg::Group;
  count_marks_->getOrCreateStateSet()->setRenderBinDetails(
      1, "TraversalOrderBin", osg::StateSet::PROTECTED_RENDERBIN_DETAILS);
  for (int n = 1; n <= MAX_PICTURES + 1; ++n) {
    osg::ref_ptr<osg::Geometry> card = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const auto& [x, y] : {std::pair{0, 0}, {width_, 0}, {width_, height_}, {0, height_}}) {
      vertices->push_back(corner(x, y));
    }
    card->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
    colors->push_back(osg::Vec4(n / COUNT_SCALE, 0, 0, 1));
    card->setColorArray(colors.get(), osg::Array::BIND_OVERALL);
    card->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    osg::StateSet* state = card->getOrCreateStateSet();
    state->setAttributeAndModes(make_stencil(osg::Stencil::LEQUAL, n, osg::Stencil::KEEP).get(),
                                KEPT);
    state->setAttributeAndModes(new osg::ColorMask(true, true, true, true), KEPT);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(card.get());
    count_marks_->addChild(geode.get());
  }
}

osg::StateSet& LayerCache::picture_routing(int k) {
  osg::ref_ptr<osg::StateSet>& routing = picture_routings_.at(k);
  if (!routing) {
    routing = new osg::StateSet;
    constexpr auto FORCED = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    // Only the k-th fragment at a pixel passes; every fragment counts one up.
    routing->setAttributeAndModes(make_stencil(osg::Stencil::EQUAL, k, osg::Stencil::INCR).get(),
                                  FORCED);
    // Stored as drawn, not blended: the replay blends it.
    routing->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
  }
  return *routing;
}

void LayerCache::prepare(unsigned long revision, int width, int height) {
  if (width != width_ || height != height_) {
    for (osg::ref_ptr<osg::Camera>* camera : {&capture_camera_, &rehearsal_camera_}) {
      if (*camera) scene_root_->removeChild(camera->get());
      *camera = nullptr;
    }
    taken_image_ = nullptr;
    count_marks_ = nullptr;
    rehearsal_replay_ = nullptr;
    width_ = width;
    height_ = height;
    replay_->getStateSet()->getOrCreateUniform("height", osg::Uniform::INT)->set(height_);
    seen_ = false;
  }
  if (rehearsing_ && width_ > 0 && height_ > 0) {
    // Drawn in parts meanwhile: the pictures start once the layer is drawn whole.
    seen_ = false;
    restart();
    capture_ = Capture::rehearsal;
    osg::Camera& rehearsal = rehearsal_camera();
    rehearsal.setProjectionMatrix(camera_->getProjectionMatrix() * UPSIDE_DOWN);
    rehearsal.setViewMatrix(camera_->getViewMatrix());
    rehearsal.setNodeMask(~0u);
    // And as the replay draws.
    replay_->addDrawable(&rehearsal_replay());
  } else if (!seen_ || revision != revision_) {
    // Drawn as it is this frame; the pictures start with the next, if it stays.
    revision_ = revision;
    seen_ = true;
    restart();
  } else if (enabled_ && !complete_ && !too_deep_ && width_ > 0 && height_ > 0) {
    if (needed_ < 0) {
      capture_ = Capture::count;
      if (!count_marks_) make_count();
      aim_capture(*count_routing_, count_marks_.get());
    } else {
      capture_ = Capture::picture;
      aim_capture(picture_routing(taken_), nullptr);
    }
  }
  switch_->setValue(0, !replaying());
  switch_->setValue(1, replaying() || capture_ == Capture::rehearsal);
}

void LayerCache::finish() {
  const Capture took = std::exchange(capture_, Capture::none);
  if (took == Capture::none) return;
  if (took == Capture::rehearsal) {
    rehearsal_camera_->setNodeMask(0);
    return;
  }
  capture_camera_->setNodeMask(0);
  if (took == Capture::count) {
    const unsigned char* texel = taken_image_->data();
    int most = 0;
    for (std::size_t i = 0; i < std::size_t(width_) * std::size_t(height_); ++i) {
      most = std::max(most, int(texel[4 * i]));
    }
    needed_ = static_cast<int>(std::lround(most / 255.0 * COUNT_SCALE));
    too_deep_ = needed_ > MAX_PICTURES;
    complete_ = needed_ == 0;
    return;
  }
  // A picture of fragments that all have alpha 0 draws nothing.
  if (osg::ref_ptr<osg::Geometry> geometry = replay_geometry()) {
    replay_->addDrawable(geometry.get());
  }
  complete_ = ++taken_ == needed_;
}

osg::Vec3 LayerCache::corner(int x, int y) const {
  const osg::Matrixd to_layer =
      osg::Matrixd::inverse(camera_->getViewMatrix() * camera_->getProjectionMatrix());
  return osg::Vec3(osg::Vec3d(2.0 * x / width_ - 1.0, 2.0 * y / height_ - 1.0, 0.0) * to_layer);
}

osg::ref_ptr<osg::Geometry> LayerCache::replay_geometry() const {
  const osg::Image& taken = *taken_image_;
  const auto tile_used = [&](int tx, int ty) {
    for (int y = ty * TILE; y < std::min((ty + 1) * TILE, height_); ++y) {
      const unsigned char* row = taken.data(0, y);
      for (int x = tx * TILE; x < std::min((tx + 1) * TILE, width_); ++x) {
        if (row[4 * x + 3] != 0) return true;
      }
    }
    return false;
  };
  osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
  // The used part of the picture, in its own rows (the window's upside down).
  int used_x0 = width_, used_y0 = height_, used_x1 = 0, used_y1 = 0;
  const int tiles_x = (width_ + TILE - 1) / TILE;
  const int tiles_y = (height_ + TILE - 1) / TILE;
  for (int ty = 0; ty < tiles_y; ++ty) {
    // Runs of used tiles along a row, one rectangle each.
    for (int tx = 0; tx < tiles_x;) {
      if (!tile_used(tx, ty)) {
        ++tx;
        continue;
      }
      const int start = tx;
      while (tx < tiles_x && tile_used(tx, ty)) ++tx;
      const int x0 = start * TILE, x1 = std::min(tx * TILE, width_);
      const int row0 = ty * TILE, row1 = std::min((ty + 1) * TILE, height_);
      used_x0 = std::min(used_x0, x0);
      used_x1 = std::max(used_x1, x1);
      used_y0 = std::min(used_y0, row0);
      used_y1 = std::max(used_y1, row1);
      // The picture's row y is the window's row height - 1 - y.
      const int y0 = height_ - row1, y1 = height_ - row0;
      for (const auto& [x, y] :
           {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}}) {
        vertices->push_back(corner(x, y));
      }
    }
  }
  if (vertices->empty()) return nullptr;
  // Only the used part is kept, and only by the renderer once it has it.
  const int part_width = used_x1 - used_x0;
  osg::ref_ptr<osg::Image> part = make_part(part_width, used_y1 - used_y0);
  for (int y = used_y0; y < used_y1; ++y) {
    std::copy_n(taken.data(used_x0, y), 4 * std::size_t(part_width), part->data(0, y - used_y0));
  }
  return replay_part(*vertices, *part, used_x0, used_y0);
}

osg::Geometry& LayerCache::rehearsal_replay() {
  if (!rehearsal_replay_) {
    // One tile of clear fragments in the window's top left corner, where the part's first
    // texel is.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    const int y0 = height_ - TILE, y1 = height_;
    for (const auto& [x, y] :
         {std::pair{0, y0}, {TILE, y0}, {TILE, y1}, {0, y0}, {TILE, y1}, {0, y1}}) {
      vertices->push_back(corner(x, y));
    }
    rehearsal_replay_ = replay_part(*vertices, *make_part(TILE, TILE), 0, 0);
  }
  return *rehearsal_replay_;
}

}  // namespace engine
