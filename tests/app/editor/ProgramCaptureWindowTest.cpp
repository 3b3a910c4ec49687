// A running program photographs the scene in a real 1280 × 800 window:
// "@captureImage" takes the next drawn frame through the scene's capture,
// "@writeImage" draws a text over its middle, "@saveImage" writes it into the
// project's saved data. The written picture is kept as a screenshot.
#include <filesystem>

#include "app/editor/EditorSceneFixture.h"
#include "engine/renderer/Image.h"
#include "support/BuiltinDefinitions.h"
#include "support/BuildPaths.h"

namespace editortest {
namespace {

using halcytest::builtinDefinition;

std::string callOf(const std::string& name, const std::string& args) {
  return R"({"call":")" + name + R"(","callArgs":[)" + args + "]}";
}

struct Picture {
  int width = 0;
  int height = 0;
  int red = 0;  // strongly red pixels in the middle third
};

Picture readPicture(const std::string& path) {
  Picture picture;
  auto* image = new engine::Image();
  if (image->initWithImageFile(path)) {
    picture.width = image->getWidth();
    picture.height = image->getHeight();
    const int channels = image->hasAlpha() ? 4 : 3;
    const unsigned char* data = image->getData();
    for (int y = picture.height / 3; y < picture.height * 2 / 3; ++y) {
      for (int x = picture.width / 3; x < picture.width * 2 / 3; ++x) {
        const unsigned char* p = data + (static_cast<size_t>(y) * picture.width + x) * channels;
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++picture.red;
      }
    }
  }
  image->release();
  return picture;
}

class ProgramCaptureWindowTest : public EditorSceneTest {};

TEST_F(ProgramCaptureWindowTest, CapturedFrameIsWrittenOnAndSavedWithTheProject) {
  const std::string statements = callOf("@captureImage", "") + "," + callOf("@saveImage", R"("plain")") + "," +
                                 callOf("@writeImage", R"("Hello")") + "," + callOf("@saveImage", R"("marked")") +
                                 R"(,{"call":"@setVariable","callArgs":["$done","1"]})";
  fixture.programs = {{kCatId,
                       {builtinDefinition("@captureImage", 0, false) + "," + builtinDefinition("@writeImage", 1, false) +
                            "," + builtinDefinition("@saveImage", 1, false),
                        program("~onBell", statements)}},
                      {kDogId, {}}};
  open();
  ASSERT_TRUE(editor->startPlayButton(true));
  frames(2);
  ASSERT_TRUE(PEListenerManager::getInstance()->postEvent("~onBell", catInstance(), {}));
  for (int i = 0; i < 30 && variable(catInstance(), "done") != 1; ++i) frame();
  ASSERT_EQ(variable(catInstance(), "done"), 1) << "the program waited for ever";

  const std::string folder = EditorProject::folder() + "/savedata/";
  const Picture plain = readPicture(folder + "plain.png");
  const Picture marked = readPicture(folder + "marked.png");
  // The whole scene, at its size in points.
  const engine::Size size = scene->getContentSize();
  EXPECT_EQ(plain.width, static_cast<int>(size.width));
  EXPECT_EQ(plain.height, static_cast<int>(size.height));
  EXPECT_EQ(marked.width, plain.width);
  EXPECT_EQ(marked.height, plain.height);
  // The text is drawn in red over the middle of the same picture.
  EXPECT_GT(marked.red, plain.red + 200);
  std::filesystem::create_directories(HALCY_ARTIFACT_DIR);
  std::filesystem::copy_file(folder + "marked.png", std::string(HALCY_ARTIFACT_DIR) + "/program-saved-image.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace editortest
