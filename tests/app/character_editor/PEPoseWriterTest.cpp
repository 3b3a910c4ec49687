// The picture files of a pose save, written in a real window into temporary
// folders: the stage picture's size for each quarter turn at zoom 2 and
// quality 1.5, its palette and orientation, the editable and loaded pictures
// kept exactly, a failed write that keeps the old file, and a write whose
// worker ends after the frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ui/AppWindowFixture.h"
#include "app/utils/PngFiles.h"
#include "character_editor/PEImage.h"
#include "character_editor/PEPoseWriter.h"
#include "engine/2d/Node.h"
#include "engine/renderer/Texture2D.h"
#include "support/FailingFolder.h"
#include "support/TestEnvironment.h"

namespace {

using Box = PEPixelTools::Box;

int pngColourType(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The IHDR chunk's colour type follows the signature, the chunk header and the size.
  return bytes.size() > 25 ? static_cast<unsigned char>(bytes[25]) : -1;
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

TEST(PEPoseWriterSizeTest, StagePictureIsTheTurnedBoxAtZoomTimesQuality) {
  struct Case {
    const char* name;
    Box box;
    float rotation;
    double k;
    int width, height;
  };
  const Box box100x50{10, 20, 109, 69};
  const std::vector<Case> cases = {
      {"zoom 2, quality 1.5", box100x50, 0.0f, 3.0, 300, 150},
      {"a quarter turn", box100x50, 90.0f, 3.0, 150, 300},
      {"a half turn", box100x50, 180.0f, 3.0, 300, 150},
      {"three quarters", box100x50, 270.0f, 3.0, 150, 300},
      {"an empty picture's one pixel", {200, 200, 200, 200}, 0.0f, 3.0, 3, 3},
      {"never below one pixel", {200, 200, 200, 200}, 0.0f, 0.1, 1, 1},
      {"fractions are cut", box100x50, 0.0f, 0.333, 33, 16},
  };
  for (const Case& c : cases) {
    const engine::Size size = PEPoseWriter::stagePictureSize(c.box, c.rotation, c.k);
    EXPECT_EQ(size.width, c.width) << c.name;
    EXPECT_EQ(size.height, c.height) << c.name;
  }
}

TEST(PEPoseWriterSizeTest, AnchorIsTheCrosshairPointOfTheTurnedBox) {
  struct Case {
    engine::Vec2 p;
    float rotation;
    engine::Vec2 expected;
  };
  const engine::Size box(100, 50);
  const std::vector<Case> cases = {
      {{0, 0}, 0.0f, {0.5f, 0.5f}},    {{0, 0}, 90.0f, {0.5f, 0.5f}},    {{25, 0}, 0.0f, {0.75f, 0.5f}},
      {{25, 0}, 90.0f, {0.5f, 0.25f}}, {{25, 0}, 180.0f, {0.25f, 0.5f}}, {{0, 25}, 0.0f, {0.5f, 1.0f}},
      {{0, 25}, 270.0f, {0.0f, 0.5f}}, {{-50, -25}, 0.0f, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const engine::Vec2 anchor = PEPoseWriter::anchorFor(c.p, box, c.rotation);
    EXPECT_NEAR(anchor.x, c.expected.x, 1e-5) << c.p.x << "," << c.p.y << " @" << c.rotation;
    EXPECT_NEAR(anchor.y, c.expected.y, 1e-5) << c.p.x << "," << c.p.y << " @" << c.rotation;
  }
  EXPECT_EQ(PEPoseWriter::temporaryPathFor("/a/b/image.png"), "/a/b/image.saving.png");
  EXPECT_EQ(PEPoseWriter::temporaryPathFor("/a.b/image"), "/a.b/image.saving");
}

class PEPoseWriterTest : public uitest::AppWindowTest {
 protected:
  // A 200 × 100 picture whose opaque box, columns 50 to 149 and rows 25 to
  // 74, is red on its left half and blue on its right.
  static PEImage* picture() {
    PEImage* image = PEImage::createBlank(200, 100);
    for (int y = 25; y < 75; ++y) {
      for (int x = 50; x < 150; ++x) {
        unsigned char* p = image->getData() + (static_cast<size_t>(y) * 200 + x) * 4;
        p[0] = x < 100 ? 255 : 0;
        p[2] = x < 100 ? 0 : 255;
        p[3] = 255;
      }
    }
    return image;
  }

  // Starts the stage picture's write of the sample picture; the sprite drawn
  // holds the texture from then on.
  static bool startStage(float rotation, const std::string& path, PEPoseWriter::Done done) {
    PEImage* image = picture();
    engine::Texture2D* texture = image->newTexture();
    PEPoseWriter::StagePicture stage;
    stage.texture = texture;
    stage.width = 200;
    stage.height = 100;
    stage.box = PEPixelTools::boundingBox(image->getData(), 200, 100);
    stage.editorRotation = rotation;
    stage.pixelsPerPixel = 2.0 * 1.5;
    const bool started = PEPoseWriter::writeStagePicture(stage, path, std::move(done));
    texture->release();
    image->release();
    return started;
  }

  // Writes the stage picture and runs frames until it is done.
  int writeStage(float rotation, const std::string& path) {
    int answer = -1;
    EXPECT_TRUE(startStage(rotation, path, [&answer](bool written) { answer = written ? 1 : 0; }));
    for (int i = 0; i < 200 && answer < 0; ++i) {
      frame();
      if (answer < 0) ::usleep(5000);
    }
    return answer;
  }
};

TEST_F(PEPoseWriterTest, StagePictureIsThePaletteBoxTurnedAndScaled) {
  struct Case {
    float rotation;
    int width, height;
    // Where the red half and the blue half land.
    int redX, redY, blueX, blueY;
  };
  // A clockwise quarter turn brings the box's left half to the top.
  for (const Case& c : {Case{0.0f, 300, 150, 75, 75, 225, 75}, Case{90.0f, 150, 300, 75, 75, 75, 225},
                        Case{180.0f, 300, 150, 225, 75, 75, 75}}) {
    const std::string path = halcytest::makeTemporaryFolder("pose") + "image.png";
    ASSERT_EQ(writeStage(c.rotation, path), 1) << c.rotation;
    EXPECT_EQ(pngColourType(path), 3) << "a palette PNG at " << c.rotation;
    EXPECT_FALSE(exists(PEPoseWriter::temporaryPathFor(path)));
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = halcytest::readRgbaPng(path, &width, &height);
    ASSERT_EQ(width, c.width) << c.rotation;
    ASSERT_EQ(height, c.height) << c.rotation;
    const auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; };
    EXPECT_GT(at(c.redX, c.redY)[0], 200) << c.rotation;
    EXPECT_LT(at(c.redX, c.redY)[2], 50) << c.rotation;
    EXPECT_GT(at(c.blueX, c.blueY)[2], 200) << c.rotation;
    EXPECT_LT(at(c.blueX, c.blueY)[0], 50) << c.rotation;
    // The box fills the picture to within the half picture pixel its
    // centre, taken in whole pixels, is off.
    EXPECT_EQ(at(4, 4)[3], 255) << c.rotation;
    EXPECT_EQ(at(width - 5, height - 5)[3], 255) << c.rotation;
  }
}

TEST_F(PEPoseWriterTest, AFailedStageWriteKeepsTheOldPicture) {
  const std::string folder = halcytest::makeTemporaryFolder("pose");
  const std::string path = folder + "image.png";
  ASSERT_TRUE(halcytest::writeSolidPng(path, 7, 5));
  // Even root cannot write a file where a folder stands.
  const std::string temporary = PEPoseWriter::temporaryPathFor(path);
  ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
  EXPECT_EQ(writeStage(0.0f, path), 0);
  // The failed write clears its temporary path away.
  EXPECT_FALSE(exists(temporary));
  int width = 0, height = 0;
  halcytest::readRgbaPng(path, &width, &height);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
}

TEST_F(PEPoseWriterTest, EditedAndOriginalPicturesKeepEveryPixel) {
  const std::string folder = halcytest::makeTemporaryFolder("pose");
  PEImage* image = picture();
  // Partly transparent colours survive too: the file is encoded, not drawn.
  image->getData()[0] = 90;
  image->getData()[3] = 40;
  for (const char* name : {"edited.png", "original.png"}) {
    const std::string path = folder + name;
    ASSERT_TRUE(halcytest::writeSolidPng(path, 3, 3));
    ASSERT_TRUE(PEPoseWriter::writeImage(*image, path)) << name;
    EXPECT_EQ(pngColourType(path), 6) << name;
    int width = 0, height = 0;
    const std::vector<uint8_t> pixels = halcytest::readRgbaPng(path, &width, &height);
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 100);
    EXPECT_EQ(pixels, std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())) << name;
    EXPECT_FALSE(exists(PEPoseWriter::temporaryPathFor(path)));
  }

  const std::string path = folder + "original.png";
  const std::string temporary = PEPoseWriter::temporaryPathFor(path);
  ASSERT_TRUE(halcytest::writeSolidPng(path, 3, 3));
  ASSERT_EQ(::mkdir(temporary.c_str(), 0755), 0);
  EXPECT_FALSE(PEPoseWriter::writeImage(*image, path));
  // The failed write clears its temporary path away.
  EXPECT_FALSE(exists(temporary));
  int width = 0, height = 0;
  halcytest::readRgbaPng(path, &width, &height);
  EXPECT_EQ(width, 3) << "the old file stays";
  image->release();
}

TEST_F(PEPoseWriterTest, APictureTheFolderRefusesLeavesTheFoldersReasonInErrno) {
  // The reason a child is told comes from errno: the clearing of the
  // temporary file that was never made must not put its own error there.
  const std::string folder = halcytest::makeTemporaryFolder("pose_refused");
  const std::string path = folder + "edited.png";
  ASSERT_TRUE(halcytest::writeSolidPng(path, 3, 3));
  PEImage* image = picture();
  {
    halcytest::FailingFolder readOnly(folder.substr(0, folder.size() - 1), halcytest::FailingFolder::READ_ONLY);
    if (!readOnly.refuses()) GTEST_SKIP() << "nothing here makes a folder refuse writes";
    errno = 0;
    EXPECT_FALSE(PEPoseWriter::writeImage(*image, path));
    EXPECT_TRUE(errno == EROFS || errno == EACCES) << std::strerror(errno);
  }
  image->release();
}

// The palette reduction's worker held by the test, so it can end after the
// frames have: the application closes while a pose is saved.
class PEPoseWriterEndTest : public PEPoseWriterTest {
 protected:
  void SetUp() override {
    PEPoseWriterTest::SetUp();
    PEPoseWriter::setWorkerStarter(
        [this](std::function<void()> worker) { held.push_back(std::move(worker)); });
  }
  void TearDown() override {
    PEPoseWriter::setWorkerStarter(nullptr);
    PEPoseWriterTest::TearDown();
  }

  // Starts a write, ends the frames with the worker still held, and lets it
  // end either while the scenes go (its completion is accepted and run by the
  // frames' end, after the texture cache has gone) or after the end (refused).
  // The picture lands in place all the same; whoever waited is never called
  // and what the completion held is let go.
  void endTheFramesDuringTheWrite(bool endsWhileTheScenesGo) {
    const std::string path = halcytest::makeTemporaryFolder("pose") + "image.png";
    auto waiter = std::make_shared<int>(0);
    int answers = 0;
    ASSERT_TRUE(startStage(0.0f, path, [&answers, waiter](bool) { ++answers; }));
    for (int i = 0; i < 50 && held.empty(); ++i) frame();
    ASSERT_EQ(held.size(), 1u) << "the worker starts once the picture is read back";
    if (endsWhileTheScenesGo) {
      engine::Node* leaving = engine::Node::create();
      leaving->setOnExitCallback([this] { held[0](); });
      scene->addChild(leaving);
    }
    director->end();
    director->mainLoop();
    ASSERT_EQ(engine::Director::existingInstance(), nullptr);
    if (!endsWhileTheScenesGo) std::thread(held[0]).join();
    held.clear();

    EXPECT_EQ(answers, 0);
    EXPECT_EQ(waiter.use_count(), 1) << "the completion let go of the waiter";
    EXPECT_EQ(pngColourType(path), 3) << "the palette picture is in place";
    EXPECT_FALSE(exists(PEPoseWriter::temporaryPathFor(path)));
  }

  std::vector<std::function<void()>> held;
};

TEST_F(PEPoseWriterEndTest, AWorkerEndingAfterTheFramesCallsNobody) { endTheFramesDuringTheWrite(false); }

TEST_F(PEPoseWriterEndTest, AWorkerEndingWhileTheScenesGoCallsNobody) { endTheFramesDuringTheWrite(true); }

}  // namespace
