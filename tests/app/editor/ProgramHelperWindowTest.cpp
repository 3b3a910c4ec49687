// The bridge's captured image in a real 1280 × 800 window: the stage is drawn
// unclipped for the capture and clipped again after it, a saved image is a
// palette PNG, and a save that takes the project's saved data past the
// user's upload limit is not kept, leaves what was saved before, and is
// answered "Size too large.".
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "online/PEUser.h"

namespace editortest {
namespace {

using Helper = PEProgramHelper;

// The colour type byte of a PNG's header chunk; -1 when it is no PNG.
int pngColourType(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  char header[26] = {};
  if (!file.read(header, sizeof(header)) || std::string(header + 1, 3) != "PNG") return -1;
  return static_cast<unsigned char>(header[25]);
}

std::string readBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ProgramHelperWindowTest : public EditorSceneTest {
 protected:
  void capture() {
    int answers = 0;
    Helper::Result result = Helper::CANCELED;
    ASSERT_TRUE(editor->captureImage([&](Helper::Result r) {
      ++answers;
      result = r;
    }));
    // The whole stage goes into the picture, also what its frame cuts off.
    EXPECT_TRUE(scene->captureMode);
    EXPECT_FALSE(editor->stage->isClippingEnabled());
    EXPECT_FALSE(editor->captureImage([](Helper::Result) {})) << "one capture at a time";
    for (int i = 0; i < 10 && answers == 0; ++i) frame();
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(result, Helper::OK);
    EXPECT_FALSE(scene->captureMode);
    EXPECT_TRUE(editor->stage->isClippingEnabled());
    ASSERT_NE(editor->getCapturedImage(), nullptr);
  }
};

TEST_F(ProgramHelperWindowTest, TheSavedImageIsAPalettePngAndTheFolderSumKeepsTheLimit) {
  open();
  capture();
  const std::string folder = editor->savedataFolder;
  Helper::Result result = Helper::CANCELED;
  ASSERT_TRUE(editor->saveImage("shot", [&](Helper::Result r) { result = r; }));
  EXPECT_EQ(result, Helper::OK);
  const std::string shot = folder + "shot.png";
  EXPECT_EQ(pngColourType(shot), 3) << "reduced to at most 256 colours";
  const auto shotSize = std::filesystem::file_size(shot);

  // The data already saved leaves less room than the new picture needs.
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  ASSERT_NE(user, nullptr);
  user->setMaxUploadMbytes(1);
  std::ofstream(folder + "filler.bin", std::ios::binary)
      << std::string(1048576 - shotSize - shotSize / 2, 'x');
  ASSERT_TRUE(editor->saveImage("second", [&](Helper::Result r) { result = r; }));
  EXPECT_EQ(result, Helper::TOO_LARGE);
  EXPECT_EQ(Helper::getResultMessage(result), "Size too large.");
  EXPECT_FALSE(std::filesystem::exists(folder + "second.png")) << "written, counted and deleted again";
  EXPECT_TRUE(std::filesystem::exists(shot));
  // Saved again under its own name past the limit: the picture saved before
  // stays as it was.
  const std::string before = readBytes(shot);
  std::ofstream(folder + "filler.bin", std::ios::binary) << std::string(1048576 - shotSize / 2, 'x');
  ASSERT_TRUE(editor->saveImage("shot", [&](Helper::Result r) { result = r; }));
  EXPECT_EQ(result, Helper::TOO_LARGE);
  EXPECT_EQ(readBytes(shot), before);
  std::filesystem::remove(folder + "filler.bin");
  user->setMaxUploadMbytes(20);
  ASSERT_TRUE(editor->saveImage("second", [&](Helper::Result r) { result = r; }));
  EXPECT_EQ(result, Helper::OK);
  EXPECT_EQ(pngColourType(folder + "second.png"), 3);
}

}  // namespace
}  // namespace editortest
