// The glTF readers on the game's own models and on damaged copies of them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <osg/Geode>
#include <osg/Geometry>
#include <sstream>
#include <string>

#include "engine/assets/character.h"
#include "engine/assets/gltf_loader.h"

namespace fs = std::filesystem;

namespace {

// Runs the glTF readers over the game's models and over broken files, mostly made from those
// models by one change. The first two tests check the geometry of intact walls and of the player.
// The others use the GltfFiles fixture: with_json edits a model's JSON, write() puts the result in
// a folder of the test's own, and the reader must throw a std::runtime_error or, for a shortened
// skin, load all the same. Textures supplies the texture source throughout and counts the images
// that failed.
const fs::path MODELS = QUILLORN_MODEL_DIR;

// Gives an empty string for a file that cannot be opened.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A texture source that decodes what it is asked for, counting the images it could not.
struct Textures {
  int failed = 0;
  engine::TextureSource source() {
    // The lambda keeps a pointer to this object, so the Textures must outlive the source made from
    // it. The name passed first is ignored, so each request is decoded afresh. An image that fails
    // gives a null texture instead of an exception, and the count tells the test.
    return [this](const std::string&, const std::function<osg::ref_ptr<osg::Image>()>& read) {
      osg::ref_ptr<osg::Image> image = read();
      if (!image) {
        ++failed;
        return osg::ref_ptr<osg::Texture2D>();
      }
      return osg::ref_ptr<osg::Texture2D>(new osg::Texture2D(image.get()));
    };
  }
};

// A glTF binary file with its JSON chunk changed by `edit`, its binary chunk kept.
std::string with_json(const std::string& glb, const std::function<void(nlohmann::json&)>& edit) {
  // The file starts with a 12-byte header, then 8 bytes of chunk header, so the JSON's length sits
  // at byte 12 and its text begins at byte 20. The input must be an intact file, as these offsets
  // are taken for granted. memcpy reads the number whatever its alignment.
  std::uint32_t json_length = 0;
  std::memcpy(&json_length, glb.data() + 12, 4);
  nlohmann::json json = nlohmann::json::parse(glb.substr(20, json_length));
  edit(json);
  // Chunks must end on a multiple of four bytes, and JSON is padded with spaces: a text of 1021
  // bytes gets three, making 1024.
  std::string text = json.dump();
  while (text.size() % 4 != 0) text += ' ';
  // Cut at the old length, so this is the binary chunk with its own header, carried over
  // unchanged.
  const std::string rest = glb.substr(20 + json_length);
  std::string out = glb.substr(0, 20) + text + rest;
  // Both lengths are worked out after the edit and the padding, then written back: the total at
  // byte 8, the JSON's at byte 12. With the old ones left in place a copy could be refused for its
  // lengths and not for the damage it is meant to carry.
  const auto total = static_cast<std::uint32_t>(out.size());
  const auto length = static_cast<std::uint32_t>(text.size());
  std::memcpy(out.data() + 8, &total, 4);
  std::memcpy(out.data() + 12, &length, 4);
  return out;
}

class GltfFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's folders.
    folder_ = fs::temp_directory_path() /
              ("quillorn-gltf-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, so the test starts
    // from an empty folder.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path path = folder_ / name;
    // The stream is a temporary and closes at the end of this statement, so the bytes are written
    // out before a reader gets the path.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path folder_;
};

// Looks at the node itself and not at its children: anything but a Geode gives an empty list,
// which the wall test refuses. The pointers are borrowed, so the node must outlive the result.
std::vector<const osg::Geometry*> geometries(const osg::Node& node) {
  std::vector<const osg::Geometry*> result;
  if (const osg::Geode* geode = node.asGeode()) {
    for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
      if (const osg::Geometry* g = geode->getDrawable(i)->asGeometry()) result.push_back(g);
  }
  return result;
}

TEST(GltfModels, EveryWallIsTexturedTrianglesStandingOnTheFloor) {
  for (const char* name :
       {"brick_wall_1", "brick_wall_2", "brick_wall_3", "brick_wall_4", "concrete_wall"}) {
    SCOPED_TRACE(name);
    Textures textures;
    const osg::ref_ptr<osg::Node> model =
        engine::read_gltf_model(MODELS / (std::string(name) + ".glb"), textures.source());
    const auto drawn = geometries(*model);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(textures.failed, 0);
    for (const osg::Geometry* geometry : drawn) {
      const auto* vertices = static_cast<const osg::Vec3Array*>(geometry->getVertexArray());
      const auto* normals = static_cast<const osg::Vec3Array*>(geometry->getNormalArray());
      const auto* uvs = static_cast<const osg::Vec2Array*>(geometry->getTexCoordArray(0));
      // These stop the test on null because the lines below dereference all three arrays.
      ASSERT_NE(vertices, nullptr);
      ASSERT_NE(normals, nullptr);
      ASSERT_NE(uvs, nullptr);
      EXPECT_EQ(normals->size(), vertices->size());
      EXPECT_EQ(uvs->size(), vertices->size());
      // Three indices make a triangle, so a remainder would mean one left incomplete.
      EXPECT_EQ(geometry->getPrimitiveSet(0)->getNumIndices() % 3, 0u);
      ASSERT_NE(geometry->getStateSet(), nullptr);
      EXPECT_NE(geometry->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE),
                nullptr);
      for (const osg::Vec3& n : *normals) EXPECT_NEAR(n.length(), 1.0, 1e-4);
    }
    // A wall stands on the floor (z = 0 in the game's axes, glTF's y made z).
    const osg::BoundingBox box = drawn.front()->getBoundingBox();
    EXPECT_NEAR(box.zMin(), 0.0, 1e-3);
    EXPECT_GT(box.zMax(), 0.5);
  }
}

TEST(GltfModels, TheCharacterHasItsJointsAndStandsOnItsFeet) {
  Textures textures;
  const engine::Character character("player", MODELS / "player.glb", textures.source());
  for (const char* joint : {"Hips", "Chest", "Head"}) EXPECT_TRUE(character.has_joint(joint));
  // A joint the model lacks, so that a has_joint() answering yes to everything would not pass.
  EXPECT_FALSE(character.has_joint("Wing"));
  const std::vector<osg::Vec3> vertices = character.vertices();
  ASSERT_GT(vertices.size(), 100u);
  osg::BoundingBox box;
  for (const osg::Vec3& v : vertices) box.expandBy(v);
  // Skinned at rest into the game's axes: up is z, and the feet are near the ground.
  EXPECT_GT(box.zMax() - box.zMin(), box.xMax() - box.xMin());
  EXPECT_NEAR(box.zMin(), 0.0, 0.2);
}

// Each damaged copy is refused with a reason, never read past its end or looped over.
TEST_F(GltfFiles, DamagedFilesAreRefusedWithAReason) {
  const std::string wall = read_bytes(MODELS / "brick_wall_1.glb");
  using Json = nlohmann::json;
  // Each row pairs the bytes with a fragment of the expected message, so a copy refused for
  // another reason fails too. with_json returns a new string, so every row starts from the same
  // intact wall. The cut at 60 bytes keeps both headers and 40 bytes of JSON; the cut at half
  // keeps all the JSON and loses the end of the data it describes.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a glTF binary"},
      {"not glTF", "this is a text file, not a model\n", "not a glTF binary"},
      {"cut in its JSON", wall.substr(0, 60), "JSON chunk is cut"},
      {"cut in its binary chunk", wall.substr(0, wall.size() / 2), "view runs past"},
      {"damaged JSON",
       with_json(wall,
                 [](Json& j) {
                   // This is still valid JSON, so parsing succeeds; what is refused is an array at
                   // the top, where glTF has an object.
                   j = Json::array({1, 2});
                 }),
       "JSON chunk is damaged"},
      {"an accessor past its view",
       with_json(wall, [](Json& j) { j["accessors"][0]["count"] = 100000000; }),
       "accessor runs past"},
      {"a view past its buffer",
       with_json(wall, [](Json& j) { j["bufferViews"][0]["byteLength"] = 1u << 30; }),
       "view runs past"},
      {"an image view past its buffer",
       with_json(wall, [](Json& j) { j["bufferViews"][4]["byteOffset"] = 1u << 30; }),
       "view runs past"},
      {"a view into a missing buffer",
       with_json(wall, [](Json& j) { j["bufferViews"][4]["buffer"] = 7; }),
       "buffer the file lacks"},
      {"a missing mesh", with_json(wall, [](Json& j) { j["nodes"][0]["mesh"] = 9; }), "mesh 9"},
      {"a missing material",
       with_json(wall, [](Json& j) { j["meshes"][0]["primitives"][0]["material"] = 9; }),
       "material 9"},
      {"a missing accessor",
       with_json(wall,
                 [](Json& j) { j["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = 99; }),
       "accessor 99"},
      {"a node its own child", with_json(wall, [](Json& j) { j["nodes"][0]["children"] = {0}; }),
       "do not form trees"},
      {"a position of two values",
       with_json(wall, [](Json& j) { j["accessors"][0]["type"] = "VEC2"; }),
       "2 values per element"},
      {"a sparse accessor",
       with_json(wall,
                 [](Json& j) {
                   // Sparse storage is a regular part of glTF, so this row is about a feature the
                   // reader turns down, where the others carry broken references, sizes or types.
                   j["accessors"][0]["sparse"] = {
                       {"count", 1},
                       {"indices", {{"bufferView", 0}, {"componentType", 5125}}},
                       {"values", {{"bufferView", 0}}}};
                 }),
       "sparse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = write("wall.glb", c.bytes);
    Textures textures;
    // Only std::runtime_error is caught. The JSON library's own exceptions derive from
    // std::exception directly, so one that slipped through the reader would escape here and fail
    // the test.
    try {
      engine::read_gltf_model(path, textures.source());
      ADD_FAILURE() << "read without complaint";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

// Triangles naming vertices the mesh lacks, and a skin naming joints it lacks.
TEST_F(GltfFiles, IndicesOutOfRangeAreRefusedOrLeftOut) {
  const std::string wall = read_bytes(MODELS / "brick_wall_1.glb");
  const fs::path few = write("few.glb", with_json(wall, [](nlohmann::json& j) {
                               // Three vertices left, while the triangles name more.
                               j["accessors"][0]["count"] = 3;
                               // Accessors 0 to 2 shrink together, so their counts still agree and
                               // the triangles' indices are what is left out of range.
                               j["accessors"][1]["count"] = 3;
                               j["accessors"][2]["count"] = 3;
                             }));
  Textures textures;
  EXPECT_THROW(engine::read_gltf_model(few, textures.source()), std::runtime_error);

  // Every joint slot of the character's first part pointing past its skin: the vertices are
  // left without that influence, and the rest reads.
  const std::string player = read_bytes(MODELS / "player.glb");
  const fs::path cut_skin = write("player.glb", with_json(player, [](nlohmann::json& j) {
                                    auto& joints = j["skins"][0]["joints"];
                                    // Keeps the first joint alone, so a vertex that names slot 1
                                    // or higher now points past the list.
                                    joints.erase(joints.begin() + 1, joints.end());
                                  }));
  // Built outside any EXPECT_THROW: an exception here would fail the test, as the shortened skin
  // has to load.
  const engine::Character character("player", cut_skin, textures.source());
  EXPECT_FALSE(character.vertices().empty());
  EXPECT_TRUE(character.has_joint("Hips"));

  // Node 0 becomes a child of node 1, where the table above has a node that is its own child. The
  // Character reader must refuse it as well, and not follow the nodes round without end.
  const fs::path looped =
      write("looped.glb",
            with_json(player, [](nlohmann::json& j) { j["nodes"][1]["children"].push_back(0); }));
  EXPECT_THROW(engine::Character("player", looped, textures.source()), std::runtime_error);
}

TEST_F(GltfFiles, OnlyARegularFileIsRead) {
  Textures textures;
  EXPECT_THROW(engine::read_gltf_model(folder_, textures.source()), std::runtime_error);
  const fs::path fifo = folder_ / "pipe.glb";
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here, so a reader that simply opened the path would hang. Mode 0600 lets the owner read it, so
  // the refusal does not come from missing permission.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(engine::read_gltf_model(fifo, textures.source()), std::runtime_error);
  EXPECT_THROW(engine::read_gltf_model(folder_ / "none.glb", textures.source()),
               std::runtime_error);
}

}  // namespace
