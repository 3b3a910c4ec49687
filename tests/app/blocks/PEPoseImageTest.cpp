/*
 * Checks PEPoseImage, which ties a pose or backdrop id to image files, a metadata file, a name
 * with a placeholder colour, and a texture. The fixture writes solid PNGs of distinct sizes into a
 * temporary bundle and a project images folder, so a width read back tells which file was used.
 * Resources go from the bundle's custom folder to the caches folder or to the pose's own image
 * path, depending on the call. The id counter, texture cache and caches folder outlive a single
 * pose, so tests depend on the fixture's setup and cleanup. The last test follows a pose into a
 * character's icon.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BundleFolder.h"
#include "app/utils/PngFiles.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/renderer/TextureCache.h"
#include "engine/renderer/backend/ProgramState.h"
#include "engine/scene/SpriteFixture.h"
#include "platform/Platform.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "support/TestEnvironment.h"
#include "translation/Tr.h"
#include "utils/PECityHash.h"
#include "utils/PELog.h"

namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged. A file that can't be opened gives an empty string, the same as an empty
// file.
std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

using blocktest::writeText;

class PEPoseImageTest : public scenetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    bundle_ = bundleFolder_.path();
    png(bundle_ + "custom/sea.png", 40, 30);
    png(bundle_ + "custom/sky.png", 20, 10);
    images_ = platform::getApplicationSupportPath("projects/p1/images/");
    // The images folder is at a fixed path, so files left by an earlier test would otherwise be
    // taken for a pose's own image or metadata.
    fs::remove_all(images_);
    fs::create_directories(images_);
    // The counter is static and carries over between tests. After this reset the next id handed
    // out is 10000001, which several tests expect literally.
    PEPoseImage::setLastId(PEPoseImage::kFirstProjectId);
  }

  void TearDown() override {
    // Draining first lets the autoreleased poses drop their textures before the base fixture is
    // torn down.
    PEObject::drainAutoreleasePool();
    // Without this, a resource installed by one test would still be found in the caches folder by
    // the next.
    fs::remove_all(platform::getCachesPath("custom"));
    SpriteTest::TearDown();
  }

  static void png(const std::string& path, int width, int height) {
    fs::create_directories(fs::path(path).parent_path());
    // A failed ASSERT here returns from this helper alone; the calling test is marked as failed
    // but runs on.
    ASSERT_TRUE(halcytest::writeSolidPng(path, width, height)) << path;
  }

  static bool exists(const std::string& path) { return fs::exists(path); }

  static engine::TextureCache* cache() { return engine::Director::getInstance()->getTextureCache(); }

  // Recognises the shader by its brightness uniform: a location of 0 or more means the program has
  // it. A sprite without a program state counts as not having it.
  static bool hasBrightnessShader(engine::Sprite* sprite) {
    engine::backend::ProgramState* state = sprite->getProgramState();
    return state != nullptr && state->getUniformLocation("u_brightness").fragmentLocation >= 0;
  }

  blocktest::BundleFolder bundleFolder_{"bundle"};
  std::string bundle_;
  std::string images_;
};

TEST_F(PEPoseImageTest, DefaultNamesNumbersAndFileLayout) {
  struct Case {
    bool backdrop;
    int32_t id;
    std::string name;
  };
  // The number in a default name is the id's distance above 10000000, so 10000012 gives 12. Ids up
  // to and including 10000000 get the bare word.
  const Case cases[] = {
      {false, 10000003, tr("Pose") + "3"},     {false, 42, tr("Pose")},   {false, 10000000, tr("Pose")},
      {true, 10000012, tr("Backdrop") + "12"}, {true, 1, tr("Backdrop")},
  };
  for (const Case& c : cases) {
    PEPoseImage* pose = c.backdrop ? PEPoseImage::createBackdrop(images_ + "backdrop", c.id, "", false)
                                   : PEPoseImage::create(images_ + std::to_string(c.id), c.id, "", false);
    // An empty name passed at creation is replaced by the default name at once, so both getters
    // agree.
    EXPECT_EQ(pose->getName(), c.name);
    EXPECT_EQ(pose->defaultName(), c.name);
    EXPECT_EQ(pose->isBackdrop(), c.backdrop);
    // With false as the last argument the caller holds the one reference and must release it; with
    // true the autorelease pool does that.
    EXPECT_EQ(pose->getRefCount(), 1);
    EXPECT_EQ(pose->getAutoreleaseCount(), 0);
    EXPECT_STREQ(pose->className(), "PEPoseImage");
    pose->release();
  }

  // An ordinary pose has a folder of its own with fixed file names in it.
  PEPoseImage* pose = PEPoseImage::create(images_ + "7", 7, "Cat", true);
  EXPECT_EQ(pose->getName(), "Cat");
  EXPECT_EQ(pose->getAutoreleaseCount(), 1);
  EXPECT_EQ(pose->getImagePathField(), images_ + "7/image.png");
  EXPECT_EQ(pose->getOriginalPath(), images_ + "7/original.png");
  EXPECT_EQ(pose->getEditedPath(), images_ + "7/edited.png");
  EXPECT_EQ(pose->getMetadataPath(), images_ + "7/image.json");
  EXPECT_FALSE(pose->getImageExists());
  pose->setName("");
  EXPECT_EQ(pose->getName(), tr("Pose"));

  // Backdrops share one folder and are told apart by id in the file name. Image, original and
  // edited path are all the same file, so writing one writes all three.
  PEPoseImage* backdrop = PEPoseImage::createBackdrop(images_ + "backdrop", 10000005, "", true);
  EXPECT_EQ(backdrop->getImagePathField(), images_ + "backdrop/10000005.png");
  EXPECT_EQ(backdrop->getOriginalPath(), images_ + "backdrop/10000005.png");
  EXPECT_EQ(backdrop->getEditedPath(), images_ + "backdrop/10000005.png");
  EXPECT_EQ(backdrop->getMetadataPath(), images_ + "backdrop/10000005.json");
  backdrop->setName("");
  EXPECT_EQ(backdrop->getName(), tr("Backdrop") + "5");
}

TEST_F(PEPoseImageTest, IdsCountOnFromTheHighestSeen) {
  PEPoseImage* first = PEPoseImage::createWithNextId(images_);
  EXPECT_EQ(first->getId(), 10000001);
  EXPECT_EQ(first->getDirectory(), images_ + "10000001");
  EXPECT_EQ(first->getName(), tr("Pose") + "1");
  EXPECT_EQ(first->getAutoreleaseCount(), 1);

  // Creating a pose with a given id also moves the counter, but only upwards: 10000007 raises it
  // and 12 leaves it, so the next new id is 10000008.
  PEPoseImage::create(images_ + "10000007", 10000007, "read", true);
  PEPoseImage::create(images_ + "12", 12, "smaller", true);
  EXPECT_EQ(PEPoseImage::getLastId(), 10000007);
  EXPECT_EQ(PEPoseImage::createWithNextId(images_)->getId(), 10000008);

  // Backdrops draw from the same counter as poses, hence 10000009.
  PEPoseImage* backdrop = PEPoseImage::createBackdropWithNextId(images_ + "backdrop");
  EXPECT_EQ(backdrop->getId(), 10000009);
  EXPECT_EQ(backdrop->getDirectory(), images_ + "backdrop");
  EXPECT_TRUE(backdrop->isBackdrop());
  EXPECT_EQ(backdrop->getName(), tr("Backdrop") + "9");
}

TEST_F(PEPoseImageTest, PlaceholderColoursComeFromTheNamesHash) {
  // One name for each branch of the hash: empty, 1-3, 4-8, 9-16, 17-32, 33-64
  // and longer than 64 bytes.
  struct Case {
    std::string name;
    uint64_t hash;
    engine::Color3B color;
  };
  // The colour is the low three bytes of the hash as red, green and blue: "Cat" ends in 05fba1,
  // giving {0x05, 0xfb, 0xa1}. The two kana take six bytes in UTF-8, so they fall in the 4-8
  // branch.
  const Case cases[] = {
      {"", 0x9ae16a3b2f90404fULL, {0x90, 0x40, 0x4f}},
      {"Cat", 0x92542288ee05fba1ULL, {0x05, 0xfb, 0xa1}},
      {"Pose", 0xa6a526bde1a327b8ULL, {0xa3, 0x27, 0xb8}},
      {"ねこ", 0x3155aa5a4a561221ULL, {0x56, 0x12, 0x21}},
      {"Backdrop12", 0xfe8f7098f64fa87dULL, {0x4f, 0xa8, 0x7d}},
      {"A longer pose name", 0xc7d2a4a14724a5f2ULL, {0x24, 0xa5, 0xf2}},
      {"A pose name between 33 and 64 bytes", 0x1061199a8ee87e67ULL, {0xe8, 0x7e, 0x67}},
      {std::string(100, 'x'), 0x72d22bbcc6188483ULL, {0x18, 0x84, 0x83}},
  };
  for (const Case& c : cases) {
    const uint64_t hash = cityHash64(c.name);
    EXPECT_EQ(hash, c.hash) << c.name.size() << " bytes";
    // A pose never keeps an empty name, so its colour would come from the default name and not
    // from this hash.
    if (c.name.empty()) continue;
    PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, c.name, true);
    EXPECT_EQ(pose->getColor(), c.color) << c.name;
    // The same name gives the same colour.
    EXPECT_EQ(PEPoseImage::create(images_ + "2", 2, c.name, true)->getColor(), c.color);
  }
  PEPoseImage* pose = PEPoseImage::create(images_ + "3", 3, "Cat", true);
  const engine::Color3B before = pose->getColor();
  // Renaming must recompute the colour, since it follows from the name.
  pose->setName("Dog");
  EXPECT_NE(pose->getColor(), before);
}

TEST_F(PEPoseImageTest, ApplyToSpriteUsesTheTextureOrAPlaceholder) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Cat", true);
  pose->quality = 2.0f;
  // With neither an image nor a recorded size the placeholder is a white 24 by 24 square. Passing
  // null makes a new sprite, scaled by 1 / quality, so quality 2 gives 0.5.
  engine::Sprite* white = pose->applyToSprite(nullptr);
  EXPECT_EQ(white->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(white->getContentSize(), engine::Size(24, 24));
  EXPECT_FLOAT_EQ(white->getScale(), 0.5f);

  // Once a size is recorded, the placeholder takes that size and the name's colour in place of
  // white.
  pose->size = engine::Size(30, 20);
  pose->anchor = engine::Vec2(0, 1);
  pose->rotation = 45;
  pose->isFlippedX = true;
  engine::Sprite* coloured = pose->applyToSprite(nullptr);
  EXPECT_EQ(coloured->getColor(), pose->getColor());
  EXPECT_EQ(coloured->getContentSize(), engine::Size(30, 20));
  EXPECT_EQ(coloured->getAnchorPoint(), engine::Vec2(0, 1));
  EXPECT_FLOAT_EQ(coloured->getRotation(), 45);
  EXPECT_TRUE(coloured->isFlippedX());
  EXPECT_FALSE(coloured->isFlippedY());

  // The file now exists, so the texture is used and its 16 by 8 replaces the recorded 30 by 20.
  png(pose->getImagePathField(), 16, 8);
  engine::Sprite* given = engine::Sprite::create();
  given->setScale(3);
  EXPECT_EQ(pose->applyToSprite(given), given);
  // A sprite handed in keeps its own scale; the 0.5 from quality is not applied to it.
  EXPECT_FLOAT_EQ(given->getScale(), 3);
  EXPECT_EQ(given->getTexture(), pose->getLoadedTexture());
  EXPECT_EQ(given->getContentSize(), engine::Size(16, 8));
  EXPECT_EQ(pose->size, engine::Size(16, 8));
  EXPECT_FALSE(hasBrightnessShader(given));
}

TEST_F(PEPoseImageTest, OnlyBackdropsWithABrightnessOtherThanOneGetTheShader) {
  struct Case {
    bool backdrop;
    float brightness;
    bool shader;
  };
  // Both conditions are needed: a backdrop at exactly 1 and a pose at 0.5 go without the shader,
  // while backdrops on either side of 1 get it.
  const Case cases[] = {{true, 1.0f, false}, {false, 0.5f, false}, {true, 0.5f, true}, {true, 1.5f, true}};
  for (const Case& c : cases) {
    PEPoseImage* pose = c.backdrop ? PEPoseImage::createBackdrop(images_ + "backdrop", 2, "", true)
                                   : PEPoseImage::create(images_ + "2", 2, "", true);
    pose->brightness = c.brightness;
    EXPECT_EQ(hasBrightnessShader(pose->applyToSprite(nullptr)), c.shader)
        << c.backdrop << " " << c.brightness;
    // Icons are built by a separate call, so the same rule is checked there. No image file exists
    // in these cases, so it holds for placeholders too.
    EXPECT_EQ(hasBrightnessShader(pose->createIconSprite(10, 10)), c.shader);
  }
}

TEST_F(PEPoseImageTest, TheTextureIsHeldUntilThePoseGoes) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Cat", false);
  // A missing file gives null and leaves the size at zero. The miss is not remembered: once the
  // file is written, the next call loads it.
  EXPECT_EQ(pose->getTexture(), nullptr);
  EXPECT_EQ(pose->size, engine::Size::ZERO);

  png(pose->getImagePathField(), 12, 6);
  engine::Texture2D* texture = pose->getTexture();
  ASSERT_NE(texture, nullptr);
  // A second call returns the texture already held instead of loading another.
  EXPECT_EQ(pose->getTexture(), texture);
  EXPECT_EQ(cache()->getTextureForKey(pose->getImagePathField()), texture);
  EXPECT_EQ(pose->size, engine::Size(12, 6));

  // The cache entry goes; the pose keeps its own texture.
  pose->evictTextures();
  EXPECT_EQ(cache()->getTextureForKey(pose->getImagePathField()), nullptr);
  EXPECT_EQ(pose->getLoadedTexture(), texture);

  // The new file has another size, so the reloaded texture can be told from the old one still held
  // by the pose.
  png(pose->getImagePathField(), 14, 7);
  engine::Texture2D* reloaded = pose->reloadTexture();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->getContentSize(), engine::Size(14, 7));
  EXPECT_EQ(pose->size, engine::Size(12, 6));  // reloading leaves the size alone
  EXPECT_EQ(cache()->getTextureForKey(pose->getImagePathField()), reloaded);

  pose->release();
  // The last release also takes the texture's entry out of the cache. The path is spelled out
  // because the pose no longer exists.
  EXPECT_EQ(cache()->getTextureForKey(images_ + "1/image.png"), nullptr);
}

TEST_F(PEPoseImageTest, IconsAreFittedAndNeverEnlarged) {
  struct Case {
    int width, height;  // 0: no image file
    engine::Size content;
    float scale;
  };
  // The scale is the smaller of box over image in width and height, capped at 1. For 128x48 in
  // 64x48 that is min(0.5, 1) = 0.5, and for 64x96 min(1, 0.5) = 0.5. For 32x32 it would be 1.5,
  // so it stays 1. Without an image the placeholder is the box less 2 in each direction, 62 by 46.
  const Case cases[] = {
      {128, 48, {128, 48}, 0.5f},
      {32, 32, {32, 32}, 1.0f},
      {64, 96, {64, 96}, 0.5f},
      {0, 0, {62, 46}, 1.0f},
  };
  int id = 1;
  for (const Case& c : cases) {
    PEPoseImage* pose = PEPoseImage::create(images_ + std::to_string(id), id, "Cat", true);
    ++id;
    if (c.width > 0) {
      png(pose->getImagePathField(), c.width, c.height);
      // Whether the image exists is kept as a flag, so a file written behind the pose's back calls
      // for a refresh.
      pose->refreshImageExists();
    }
    engine::Sprite* icon = pose->createIconSprite(64, 48);
    EXPECT_EQ(icon->getContentSize(), c.content) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(icon->getScale(), c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
  }
  // A missing image with a recorded size shows the name's colour.
  PEPoseImage* sized = PEPoseImage::create(images_ + "9", 9, "Cat", true);
  sized->size = engine::Size(5, 5);
  EXPECT_EQ(sized->createIconSprite(64, 48)->getColor(), sized->getColor());
}

TEST_F(PEPoseImageTest, TheMetadataFileIsWrittenOnlyWhenNeededAndKeepsWhatItHolds) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Cat", true);
  // Clearing a resource that was never stored must not leave an empty folder or file behind.
  pose->setResource("");
  EXPECT_FALSE(exists(pose->getMetadataPath()));
  EXPECT_FALSE(exists(pose->getDirectory()));

  pose->setResource("sea.png");
  EXPECT_EQ(readFile(pose->getMetadataPath()), R"({"resource":"sea.png"})");
  EXPECT_EQ(pose->getResourcePath(), platform::getCachesPath("custom/sea.png"));

  // The file already holds a name, so it stays as it is. The new name lives in the pose alone, and
  // getResourcePath follows the pose, not the file.
  pose->setResource("sky.png");
  EXPECT_EQ(readFile(pose->getMetadataPath()), R"({"resource":"sea.png"})");
  EXPECT_EQ(pose->getResource(), "sky.png");
  EXPECT_EQ(pose->getResourcePath(), platform::getCachesPath("custom/sky.png"));

  // Clearing gives an empty path rather than the path of the custom folder itself.
  pose->setResource("");
  EXPECT_EQ(pose->getResourcePath(), "");
  EXPECT_EQ(readFile(pose->getMetadataPath()), R"({"resource":"sea.png"})");

  struct Case {
    const char* before;
    const char* after;
  };
  // A rewrite keeps the other keys but sorts them and turns numbers into texts, so "zoom":2
  // becomes "zoom":"2". A resource that is an object doesn't count as a name and is replaced. Text
  // that doesn't parse, or an array at the top, is dropped and a new object written.
  const Case cases[] = {
      {R"({"zoom":2,"author":"kid"})", R"({"author":"kid","resource":"sky.png","zoom":"2"})"},
      // Stored scalars read as texts, so a number counts as a stored name.
      {R"({"resource":7})", R"({"resource":7})"},
      {R"({"resource":{},"a":[1]})", R"({"a":["1"],"resource":"sky.png"})"},
      {"not json", R"({"resource":"sky.png"})"},
      {"[1,2]", R"({"resource":"sky.png"})"},
  };
  for (const Case& c : cases) {
    // Each round makes a new pose on the same path, so no resource from the round before is held
    // in memory.
    PEPoseImage* other = PEPoseImage::create(images_ + "2", 2, "Dog", true);
    writeText(other->getMetadataPath(), c.before);
    other->setResource("sky.png");
    EXPECT_EQ(readFile(other->getMetadataPath()), c.after) << c.before;
  }
  // An empty name is stored as well when a file without a name is there.
  PEPoseImage* empty = PEPoseImage::create(images_ + "3", 3, "Dog", true);
  writeText(empty->getMetadataPath(), "{}");
  empty->setResource("");
  EXPECT_EQ(readFile(empty->getMetadataPath()), R"({"resource":""})");
}

TEST_F(PEPoseImageTest, InstallResourceCopiesTheBundleImageUnlessThePoseHasOne) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Sea", true);
  // The image goes to the caches folder, not into the pose's own folder, though that folder is
  // created. getImagePath then falls back to the cached file.
  pose->installResource("sea.png", false);
  const std::string cached = platform::getCachesPath("custom/sea.png");
  EXPECT_TRUE(exists(cached));
  EXPECT_TRUE(pose->getImageExists());
  EXPECT_EQ(pose->getImagePath(), cached);
  EXPECT_TRUE(exists(pose->getDirectory()));

  // With its own image the pose copies nothing unless forced.
  fs::remove(cached);
  PEPoseImage* painted = PEPoseImage::create(images_ + "2", 2, "Sea", true);
  png(painted->getImagePathField(), 4, 4);
  painted->installResource("sea.png", false);
  EXPECT_FALSE(exists(cached));
  EXPECT_TRUE(painted->getImageExists());
  // The pose's own image takes precedence over a cached resource.
  EXPECT_EQ(painted->getImagePath(), painted->getImagePathField());
  painted->installResource("sea.png", true);
  EXPECT_TRUE(exists(cached));

  // Forced, a stale copy is replaced.
  writeText(cached, "old");
  // "old" is no PNG, so reading back a width of 40, that of sea.png, proves the file was copied
  // again.
  painted->installResource("sea.png", true);
  int width = 0;
  EXPECT_FALSE(halcytest::readRgbaPng(cached, &width).empty());
  EXPECT_EQ(width, 40);

  PEPoseImage* missing = PEPoseImage::create(images_ + "3", 3, "Sea", true);
  // A name without a bundle file is no error; the pose simply has no image.
  missing->installResource("absent.png", true);
  EXPECT_FALSE(missing->getImageExists());
}

TEST_F(PEPoseImageTest, ResourceNamesThatLeaveTheirFoldersAreRefused) {
  halcytest::SystemLogCapture log;
  // Logging is switched on so that the refusal message can be captured, and off again before the
  // log is read.
  PELog_SetEnabled(true);
  png(bundle_ + "secret.png", 8, 8);
  // The third name starts inside the folder but climbs out with its second "..", so looking at the
  // first part alone would not catch it.
  for (const char* name : {"../secret.png", "/etc/passwd", "a/../../secret.png", ".."}) {
    PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Sea", true);
    pose->installResource(name, true);
    EXPECT_EQ(pose->getResource(), "") << name;
    EXPECT_EQ(pose->getResourcePath(), "") << name;
    EXPECT_FALSE(pose->getImageExists()) << name;
    // Here "../secret.png" would land if followed from the custom caches folder.
    EXPECT_FALSE(exists(platform::getCachesPath("secret.png"))) << name;
    // The same id is used each round, so its folder is removed to keep one name's leftovers from
    // affecting the next.
    fs::remove_all(pose->getDirectory());
  }
  // A name that reaches the metadata file some other way is not followed either.
  PEPoseImage* pose = PEPoseImage::create(images_ + "2", 2, "Sea", true);
  // Writing the file directly bypasses the check made when a resource is installed, so
  // materializeResource has to apply its own to the stored name.
  writeText(pose->getMetadataPath(), R"({"resource":"../secret.png"})");
  pose->materializeResource();
  EXPECT_FALSE(exists(pose->getImagePathField()));
  PELog_SetEnabled(false);
  EXPECT_NE(log.text().find("resource name refused: ../secret.png"), std::string::npos) << log.text();

  // Plain sub-folders are fine.
  png(bundle_ + "custom/set/a.png", 4, 4);
  PEPoseImage* nested = PEPoseImage::create(images_ + "3", 3, "Sea", true);
  nested->installResource("set/a.png", true);
  EXPECT_TRUE(nested->getImageExists());
  EXPECT_TRUE(exists(platform::getCachesPath("custom/set/a.png")));
}

TEST_F(PEPoseImageTest, MaterializeResourceFillsAMissingImage) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Sea", true);
  pose->setResource("sea.png");
  // Unlike installResource, this puts the image at the pose's own path, where it counts as the
  // pose's own.
  pose->materializeResource();
  EXPECT_TRUE(exists(pose->getImagePathField()));
  EXPECT_FALSE(pose->getImageExists());  // not recomputed here

  // An existing image stays as it is.
  png(pose->getImagePathField(), 3, 3);
  pose->materializeResource();
  int width = 0;
  halcytest::readRgbaPng(pose->getImagePathField(), &width);
  EXPECT_EQ(width, 3);

  // Without a resource name there is nothing to copy, and no file appears.
  PEPoseImage* plain = PEPoseImage::create(images_ + "2", 2, "Sea", true);
  plain->materializeResource();
  EXPECT_FALSE(exists(plain->getImagePathField()));
}

TEST_F(PEPoseImageTest, DuplicateGetsTheNextIdItsOwnFolderAndTheSettings) {
  PEPoseImage* pose = PEPoseImage::createWithNextId(images_);
  png(pose->getImagePathField(), 6, 6);
  png(pose->getOriginalPath(), 7, 7);
  pose->setName("Cat");
  pose->setResource("sea.png");
  // These three fields are set away from the values expected on the copy, so that a reset can be
  // told from a plain copy.
  pose->duration = 2.0f;
  pose->hitShapeScaleX = 3;
  pose->updatedAt = 99;
  pose->rotation = 30;
  pose->anchor = engine::Vec2(0.25f, 0.75f);
  pose->canFlipX = true;
  pose->hitShape = 2;
  pose->quality = 2;
  pose->size = engine::Size(6, 6);

  PEPoseImage* copy = pose->duplicate();
  EXPECT_EQ(copy->getId(), 10000002);
  EXPECT_EQ(copy->getDirectory(), images_ + "10000002");
  EXPECT_EQ(copy->getAutoreleaseCount(), 1);
  EXPECT_EQ(copy->getName(), "Cat");
  EXPECT_EQ(copy->getColor(), pose->getColor());
  EXPECT_EQ(copy->getResource(), "sea.png");
  EXPECT_TRUE(exists(copy->getImagePathField()));
  EXPECT_TRUE(exists(copy->getOriginalPath()));
  // The original has no edited file, so the copy has none either; only files that exist are
  // duplicated.
  EXPECT_FALSE(exists(copy->getEditedPath()));
  EXPECT_TRUE(copy->getImageExists());
  // Duration, hit shape scale and update time start again at 0.5, 1 and 0, while the settings
  // below are carried over.
  EXPECT_FLOAT_EQ(copy->duration, 0.5f);
  EXPECT_FLOAT_EQ(copy->hitShapeScaleX, 1.0f);
  EXPECT_EQ(copy->updatedAt, 0);
  EXPECT_FLOAT_EQ(copy->rotation, 30);
  EXPECT_EQ(copy->anchor, engine::Vec2(0.25f, 0.75f));
  EXPECT_TRUE(copy->canFlipX);
  EXPECT_EQ(copy->hitShape, 2);
  EXPECT_FLOAT_EQ(copy->quality, 2);
  EXPECT_EQ(copy->size, engine::Size(6, 6));

  // A backdrop's copy lies beside the backdrop folder with an ordinary layout.
  PEPoseImage* backdrop = PEPoseImage::createBackdropWithNextId(images_ + "backdrop");
  png(backdrop->getImagePathField(), 5, 5);
  PEPoseImage* backdropCopy = backdrop->duplicate();
  EXPECT_EQ(backdropCopy->getDirectory(), images_ + "10000004");
  EXPECT_EQ(backdropCopy->getImagePathField(), images_ + "10000004/image.png");
  // The copy is still a backdrop although its files are laid out like a pose's, so the layout
  // can't be worked out from isBackdrop alone.
  EXPECT_TRUE(backdropCopy->isBackdrop());
  EXPECT_TRUE(exists(backdropCopy->getImagePathField()));
}

TEST_F(PEPoseImageTest, DeleteFilesRemovesTheFolderOnlyWhenItIsEmpty) {
  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Cat", true);
  for (const std::string& path :
       {pose->getImagePathField(), pose->getOriginalPath(), pose->getEditedPath()}) {
    png(path, 4, 4);
  }
  pose->refreshImageExists();
  // Loading the texture puts it in the cache, so that its removal by deleteFiles can be seen
  // below.
  ASSERT_NE(pose->getTexture(), nullptr);
  pose->deleteFiles();
  EXPECT_FALSE(exists(pose->getDirectory()));
  EXPECT_FALSE(pose->getImageExists());
  EXPECT_EQ(cache()->getTextureForKey(pose->getImagePathField()), nullptr);

  PEPoseImage* kept = PEPoseImage::create(images_ + "2", 2, "Cat", true);
  png(kept->getImagePathField(), 4, 4);
  // This writes a metadata file, which deleteFiles leaves in place, so the folder is not empty and
  // stays.
  kept->setResource("sea.png");
  kept->deleteFiles();
  EXPECT_FALSE(exists(kept->getImagePathField()));
  EXPECT_TRUE(exists(kept->getMetadataPath()));

  PEPoseImage* backdrop = PEPoseImage::createBackdrop(images_ + "backdrop", 3, "", true);
  png(backdrop->getImagePathField(), 4, 4);
  // Stands for another backdrop in the shared folder; deleting number 3 must not touch it.
  png(images_ + "backdrop/4.png", 4, 4);
  backdrop->deleteFiles();
  EXPECT_FALSE(exists(backdrop->getImagePathField()));
  EXPECT_TRUE(exists(images_ + "backdrop/4.png"));
}

TEST_F(PEPoseImageTest, CharacterIconsComeFromTheFirstPose) {
  PECharacter* character = PECharacter::create(10000001, "Cat");
  // With no pose the icon is a white sprite filling the whole box. The tag is the character's id,
  // with or without a pose.
  engine::Sprite* blank = character->createIconSprite(40, 30);
  EXPECT_EQ(blank->getContentSize(), engine::Size(40, 30));
  EXPECT_EQ(blank->getColor(), engine::Color3B::WHITE);
  EXPECT_EQ(blank->getTag(), 10000001);
  EXPECT_EQ(blank->getLocalZOrder(), 100);

  PEPoseImage* pose = PEPoseImage::create(images_ + "1", 1, "Cat", true);
  png(pose->getImagePathField(), 80, 30);
  pose->refreshImageExists();
  character->setPoseImage(pose);
  engine::Sprite* icon = character->createIconSprite(40, 30);
  EXPECT_EQ(icon->getContentSize(), engine::Size(80, 30));
  // The 80 by 30 image fits a 40 by 30 box at min(0.5, 1) = 0.5, the same fitting as for a pose's
  // own icon.
  EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
  EXPECT_EQ(icon->getTag(), 10000001);
  EXPECT_EQ(icon->getLocalZOrder(), 100);
}

}  // namespace
