// Sprite sheets of formats 0 to 3 read through the file service: frames,
// aliases, polygons, anchors, texture files and the sheet bookkeeping.
#include "SheetMaker.h"
#include "SpriteFixture.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/PoolManager.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "support/TestEnvironment.h"

namespace scenetest {
namespace {

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

// The cache is a process-wide singleton, so each test ends by destroying it and the next one
// starts with no frames. Tests write sheets as real files, load them by path and look the frames
// up by name.
class SpriteFrameCacheTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    cache = SpriteFrameCache::getInstance();
    // Written before any test body runs, because sheetOf, and sheet by default, name this image as
    // their texture.
    writeSheetTexture(folder + "sheet.png", standardSheet());
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp: the cache and its frames go before the base fixture
    // releases its textures.
    SpriteFrameCache::destroyInstance();
    SpriteTest::TearDown();
  }

  // Writes the standard images in the chosen format and returns the path, which is also the key
  // for the loaded-state and removal calls.
  std::string sheet(const std::string& name, int format, const std::string& textureFile = "sheet.png") {
    return writeSheet(folder + name, sheetDictionary(standardSheet(), format, textureFile));
  }

  // A sheet of one frame entry as given.
  std::string sheetOf(const std::string& name, const std::string& frameName, ValueMap entry, int format,
                      ValueMap metadata = {}) {
    ValueMap frames;
    frames[frameName] = Value(entry);
    // Format and texture name are written over whatever the caller passed; other metadata, such as
    // the size in the polygon test, goes through untouched.
    metadata["format"] = Value(format);
    metadata["textureFileName"] = Value("sheet.png");
    ValueMap root;
    root["frames"] = Value(frames);
    root["metadata"] = Value(metadata);
    return writeSheet(folder + name, root);
  }

  // File names are appended directly, so this path has to end with a separator.
  std::string folder = halcytest::makeTemporaryFolder("sheets");
  // Not owned. A test that destroys the singleton, or resets the director, must fetch this pointer
  // again before using it.
  SpriteFrameCache* cache = nullptr;
};

// A sheet format and whether its loader honours the rotated flag of an entry.
struct FormatCase {
  int format;
  bool readsRotation;
};

TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameFrames) {
  for (const FormatCase c :
       {FormatCase{0, false}, FormatCase{1, false}, FormatCase{2, true}, FormatCase{3, true}}) {
    SCOPED_TRACE(c.format);
    // Every format uses the same frame names, so leftovers of the previous round could satisfy the
    // lookups below and hide a format that loads nothing.
    cache->removeSpriteFrames();
    const std::string path = sheet("format" + std::to_string(c.format) + ".plist", c.format);
    cache->addSpriteFramesWithFile(path);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path));
    for (const SheetImage& image : standardSheet()) {
      SpriteFrame* frame = cache->getSpriteFrameByName(image.name);
      ASSERT_NE(frame, nullptr) << image.name;
      // The rect keeps the upright width and height even for a rotated image; the rotation is told
      // only by the flag.
      EXPECT_TRUE(frame->getRectInPixels().equals(Rect(image.x, image.y, image.width, image.height)))
          << image.name;
      // Formats 0 and 1 must report false even for images stored rotated, hence the conjunction
      // and not a plain comparison with the image.
      EXPECT_EQ(frame->isRotated(), c.readsRotation && image.rotated) << image.name;
      EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(Size(image.width, image.height)));
      // The sheet names just "sheet.png", but the texture is cached under its full path, and all
      // frames share that one texture.
      EXPECT_EQ(frame->getTexture(), director->getTextureCache()->getTextureForKey(folder + "sheet.png"));
    }
  }
}

TEST_F(SpriteFrameCacheTest, FormatOneReadsRectOffsetAndSourceSize) {
  ValueMap entry;
  entry["frame"] = Value("{{2,4},{30,40}}");
  entry["offset"] = Value("{1,-2}");
  entry["sourceSize"] = Value("{34,44}");
  // Set on purpose although format 1 does not read it: the frame is expected to come out
  // unrotated.
  entry["rotated"] = Value(true);
  cache->addSpriteFramesWithFile(sheetOf("one.plist", "f", entry, 1));
  SpriteFrame* frame = cache->getSpriteFrameByName("f");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->getRectInPixels().equals(Rect(2, 4, 30, 40)));
  EXPECT_FALSE(frame->isRotated());
  EXPECT_TRUE(frame->getOffsetInPixels().equals(Vec2(1, -2)));
  EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(Size(34, 44)));
}

// Original sizes are taken as absolute values: -20 becomes 20, while 7 stays 7. The entry has no
// x, y or offsets, and the frame is still made.
TEST_F(SpriteFrameCacheTest, FormatZeroTakesTheSizeOfNegativeOriginals) {
  ValueMap entry;
  entry["width"] = Value(5.0f);
  entry["height"] = Value(6.0f);
  entry["originalWidth"] = Value(-20);
  entry["originalHeight"] = Value(7);
  cache->addSpriteFramesWithFile(sheetOf("zero.plist", "f", entry, 0));
  ASSERT_NE(cache->getSpriteFrameByName("f"), nullptr);
  EXPECT_TRUE(cache->getSpriteFrameByName("f")->getOriginalSizeInPixels().equals(Size(20, 7)));
}

TEST_F(SpriteFrameCacheTest, FormatThreeUsesSpriteSizeAliasesAndAnchor) {
  ValueMap entry = frameEntry(standardSheet()[0], 3);
  // This size, 10 x 12, is the one the frame's rect is expected to have below.
  entry["spriteSize"] = Value("{10,12}");
  entry["anchor"] = Value("{0.25,0.5}");
  entry["aliases"] = Value(engine::ValueVector{Value("a"), Value("b")});
  cache->addSpriteFramesWithFile(sheetOf("three.plist", "f", entry, 3));
  SpriteFrame* frame = cache->getSpriteFrameByName("f");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->getRectInPixels().equals(Rect(0, 0, 10, 12)));
  // Pointer equality: an alias leads to the very same frame object, not to a copy of it.
  EXPECT_EQ(cache->getSpriteFrameByName("a"), frame);
  EXPECT_EQ(cache->getSpriteFrameByName("b"), frame);
  EXPECT_TRUE(frame->getAnchorPoint().equals(Vec2(0.25f, 0.5f)));
  // A later sheet naming the alias takes it over.
  ValueMap other = frameEntry(standardSheet()[1], 3);
  other["aliases"] = Value(engine::ValueVector{Value("a")});
  // Only the alias "a" moves to the new frame. "b", which this sheet does not mention, must go on
  // leading to the first one.
  cache->addSpriteFramesWithFile(sheetOf("other.plist", "g", other, 3));
  EXPECT_EQ(cache->getSpriteFrameByName("a"), cache->getSpriteFrameByName("g"));
  EXPECT_EQ(cache->getSpriteFrameByName("b"), frame);
}

// The three lists are flat: x y pairs for positions and texture positions, then vertex indices.
// Source y runs down and is turned over within the source height of 10, so (0,0) becomes (0,10)
// and (10,10) becomes (10,0). Texture positions are divided by the sheet size and not turned over:
// 10 / 100 = 0.1.
TEST_F(SpriteFrameCacheTest, FormatThreePolygonInPointsWithTextureCoordinates) {
  ValueMap entry = frameEntry(standardSheet()[0], 3);
  entry["spriteSourceSize"] = Value("{10,10}");
  entry["vertices"] = Value("0 0 10 0 10 10");
  entry["verticesUV"] = Value("0 0 10 0 10 10");
  entry["triangles"] = Value("0 1 2");
  ValueMap metadata;
  metadata["size"] = Value("{100,100}");
  cache->addSpriteFramesWithFile(sheetOf("poly.plist", "p", entry, 3, metadata));
  SpriteFrame* frame = cache->getSpriteFrameByName("p");
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->hasPolygonInfo());
  const auto& triangles = frame->getPolygonInfo().triangles;
  // The counts are fatal checks because the loop below indexes the vertex and index arrays up to
  // 2.
  ASSERT_EQ(triangles.vertCount, 3);
  ASSERT_EQ(triangles.indexCount, 3);
  const float positions[3][2] = {{0, 10}, {10, 10}, {10, 0}};
  const float uvs[3][2] = {{0, 0}, {0.1f, 0}, {0.1f, 0.1f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(triangles.verts[i].vertices.x, positions[i][0]);
    EXPECT_FLOAT_EQ(triangles.verts[i].vertices.y, positions[i][1]);
    EXPECT_FLOAT_EQ(triangles.verts[i].texCoords.u, uvs[i][0]);
    EXPECT_FLOAT_EQ(triangles.verts[i].texCoords.v, uvs[i][1]);
    EXPECT_EQ(triangles.indices[i], i);
  }
  EXPECT_TRUE(frame->getPolygonInfo().rect.equals(Rect(0, 0, 10, 10)));
  // A sprite showing the frame draws the polygon.
  engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("p");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getRenderMode(), engine::Sprite::RenderMode::POLYGON);
  EXPECT_EQ(sprite->getPolygonInfo().getVertCount(), 3);
}

// Frames are compared by address, so a second load that built equal but new objects would fail
// here.
TEST_F(SpriteFrameCacheTest, LoadingTwiceKeepsTheFirstFrames) {
  const std::string path = sheet("twice.plist", 2);
  cache->addSpriteFramesWithFile(path);
  SpriteFrame* first = cache->getSpriteFrameByName("red.png");
  cache->addSpriteFramesWithFile(path);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), first);
  // A frame added one by one does replace.
  auto* replacement = SpriteFrame::createWithTexture(texture(4, 4), Rect(0, 0, 4, 4));
  // Unlike a repeated sheet load, adding a single frame under a taken name puts the new frame in
  // the old one's place.
  cache->addSpriteFrame(replacement, "red.png");
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), replacement);
}

TEST_F(SpriteFrameCacheTest, LoadedStateEndsWithRemovals) {
  const std::string path = sheet("state.plist", 2);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
  cache->addSpriteFramesWithFile(path);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path));
  // Losing one frame is enough for the whole sheet to count as not loaded, even though its other
  // frames stay available.
  cache->removeSpriteFrameByName("green.png");
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
  EXPECT_EQ(cache->getSpriteFrameByName("green.png"), nullptr);
  EXPECT_NE(cache->getSpriteFrameByName("red.png"), nullptr);

  // The entry is built for format 1 and the sheet declares format 1; the two must agree, since
  // each format has its own keys.
  const std::string second = sheetOf("second.plist", "extra", frameEntry(standardSheet()[1], 1), 1);
  cache->removeSpriteFrames();
  cache->addSpriteFramesWithFile(path);
  cache->addSpriteFramesWithFile(second);
  engine::Texture2D* sheetTexture = cache->getSpriteFrameByName("red.png")->getTexture();
  ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(second));
  // No frame uses this new texture, so no frame goes, which separates the loss of the loaded state
  // from the loss of frames.
  cache->removeSpriteFramesFromTexture(texture(2, 2));
  // Any removal by texture forgets every sheet's bookkeeping.
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(second));
  EXPECT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
  // With the sheet's own texture the frames themselves go as well.
  cache->removeSpriteFramesFromTexture(sheetTexture);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
}

// Two kinds of removal are compared: dropping unused frames respects references held elsewhere,
// while removing a sheet's frames does not.
TEST_F(SpriteFrameCacheTest, RemovingASheetAndUnusedFrames) {
  const std::string path = sheet("remove.plist", 2);
  cache->addSpriteFramesWithFile(path);
  SpriteFrame* held = cache->getSpriteFrameByName("red.png");
  // This reference marks the frame as in use, and keeps the pointer valid after the cache has let
  // go of it.
  held->retain();
  // New frames are still in the autorelease pool until the frame ends.
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  // "red.png" stays because of the test's reference; "green.png" has no holder besides the cache
  // and goes.
  cache->removeUnusedSpriteFrames();
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), held);
  EXPECT_EQ(cache->getSpriteFrameByName("green.png"), nullptr);
  // The frame leaves the cache although the test still holds it.
  cache->removeSpriteFramesFromFile(path);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
  held->release();
}

TEST_F(SpriteFrameCacheTest, TextureFileSitsBesideTheSheet) {
  // The quotes keep a folder path with spaces in one piece for the shell. The check is fatal
  // because the files below need this folder.
  ASSERT_EQ(std::system(("mkdir -p '" + folder + "ui'").c_str()), 0);
  writeSheetTexture(folder + "ui/icons.png", standardSheet());
  writeSheetTexture(folder + "ui/icons-hd.png", standardSheet());
  const std::string plain = writeSheet(folder + "ui/icons.plist", sheetDictionary(standardSheet(), 2, ""));
  // The texture expected is the one that shares the sheet's base name: ui/icons.plist leads to
  // ui/icons.png.
  cache->addSpriteFramesWithFile(plain);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture(),
            director->getTextureCache()->getTextureForKey(folder + "ui/icons.png"));
  // The next sheet has the same frame names, so the frames of the first must go before the texture
  // is checked again.
  cache->removeSpriteFrames();
  const std::string hd =
      writeSheet(folder + "ui/hd.plist", sheetDictionary(standardSheet(), 2, "icons-hd.png"));
  // A texture name given in the metadata is looked up from the sheet's own folder, ui, and not
  // from the test's root folder.
  cache->addSpriteFramesWithFile(hd);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture(),
            director->getTextureCache()->getTextureForKey(folder + "ui/icons-hd.png"));
}

TEST_F(SpriteFrameCacheTest, PixelFormatAppliesToTheSheetTextureOnly) {
  // Loading a sheet with its own pixel format changes this global setting for a while; taken
  // beforehand, it shows whether the load puts it back.
  const auto before = engine::Texture2D::getDefaultAlphaPixelFormat();
  writeSheetTexture(folder + "light.png", standardSheet());
  cache->addSpriteFramesWithFile(
      writeSheet(folder + "light.plist", sheetDictionary(standardSheet(), 2, "light.png", "RGBA4444")));
  // This backend uploads 16-bit formats as RGBA8888, so only the restored default shows.
  ASSERT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
  EXPECT_EQ(engine::Texture2D::getDefaultAlphaPixelFormat(), before);
}

// Two failures with one outcome: the sheet file is missing, or the sheet is readable but its
// texture is not. Neither may leave frames behind, and the readable sheet must not count as
// loaded.
TEST_F(SpriteFrameCacheTest, MissingSheetOrTextureLoadsNothing) {
  cache->addSpriteFramesWithFile(folder + "absent.plist");
  const std::string orphan =
      writeSheet(folder + "orphan.plist", sheetDictionary(standardSheet(), 2, "nothing.png"));
  cache->addSpriteFramesWithFile(orphan);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(orphan));
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
}

// A sheet parsed ahead loads as one read when it is added; the parse is
// taken once, so a later add of the changed file reads it again.
TEST_F(SpriteFrameCacheTest, APreloadedSheetLoadsAsOneReadWhenAdded) {
  const std::string path = sheet("ahead.plist", 2);
  cache->addSpriteFramesWithFile(path);
  ASSERT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
  // Copied by value, because the frame it comes from is removed from the cache on the next line.
  const Rect readNow = cache->getSpriteFrameByName("red.png")->getRect();
  cache->removeSpriteFramesFromFile(path);

  cache->preloadSpriteFramesFile(path);
  // A repeated request for the same path must not leave a second parse waiting; the end of the
  // test would then find the old frames.
  cache->preloadSpriteFramesFile(path);
  cache->addSpriteFramesWithFile(path);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path));
  ASSERT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
  EXPECT_TRUE(cache->getSpriteFrameByName("red.png")->getRect().equals(readNow));

  cache->removeSpriteFramesFromFile(path);
  // Overwrites the file at the same path with a single different frame. If the earlier parse were
  // still kept, the next add would bring back "red.png" and not "other.png".
  sheetOf("ahead.plist", "other.png", ValueMap{{"frame", Value("{{0,0},{2,2}}")}}, 2);
  cache->addSpriteFramesWithFile(path);
  EXPECT_NE(cache->getSpriteFrameByName("other.png"), nullptr);
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
}

// A preload that cannot find its file must not change what the later add does: nothing is loaded,
// and the path does not count as loaded.
TEST_F(SpriteFrameCacheTest, PreloadingAMissingSheetOrNeverAddingItLoadsNothing) {
  cache->preloadSpriteFramesFile(folder + "absent.plist");
  cache->addSpriteFramesWithFile(folder + "absent.plist");
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(folder + "absent.plist"));
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
  // A parse still running when the cache goes is waited for.
  cache->preloadSpriteFramesFile(sheet("unused.plist", 2));
}

TEST_F(SpriteFrameCacheTest, SheetTextAndExplicitTexture) {
  auto* tex = texture(64, 64);
  ValueMap dictionary = sheetDictionary(standardSheet(), 1, "");
  const std::string path = writeSheet(folder + "text.plist", dictionary);
  const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
  // Text has no path to find a texture from or to be recorded under, so the texture is passed in
  // and the loaded state is kept under one fixed key.
  cache->addSpriteFramesWithFileContent(text, tex);
  EXPECT_EQ(cache->getSpriteFrameByName("green.png")->getTexture(), tex);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(SpriteFrameCache::kContentSheetKey));
  // Removal takes the same text again, and the frames named in it go.
  cache->removeSpriteFramesFromFileContent(text);
  EXPECT_EQ(cache->getSpriteFrameByName("green.png"), nullptr);
  // The same sheet by path, with the texture given explicitly, is recorded under its path instead
  // of the fixed key.
  cache->addSpriteFramesWithFile(path, tex);
  EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path));
}

TEST_F(SpriteFrameCacheTest, ReloadRebuildsFramesWithoutMarkingTheSheetLoaded) {
  const std::string path = sheet("reload.plist", 3);
  // Reloading reports failure for a sheet that has not been added yet; only after the add below
  // does it succeed.
  EXPECT_FALSE(cache->reloadTexture(path));
  cache->addSpriteFramesWithFile(path);
  SpriteFrame* before = cache->getSpriteFrameByName("red.png");
  // Keeps the old frame alive, so the rebuilt one cannot be placed at the same address and make
  // the comparison of pointers meaningless.
  before->retain();
  EXPECT_TRUE(cache->reloadTexture(path));
  SpriteFrame* after = cache->getSpriteFrameByName("red.png");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  // The alias has to follow to the rebuilt frame; left on the old one, it would keep showing what
  // the reload replaced.
  EXPECT_EQ(cache->getSpriteFrameByName("scarlet"), after);
  EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
  before->release();
}

TEST_F(SpriteFrameCacheTest, DestroyedCacheComesBackEmpty) {
  cache->addSpriteFramesWithFile(sheet("gone.plist", 2));
  SpriteFrameCache::destroyInstance();
  // The old pointer refers to a destroyed object. TearDown will destroy this new instance in its
  // turn.
  cache = SpriteFrameCache::getInstance();
  EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
}

// The director's end, and a restart in the same process, leave no sheet
// loaded and no texture held by a frame: a launch after them loads its sheet
// again, on its own textures, instead of drawing from the ones that went.
TEST_F(SpriteFrameCacheTest, TheDirectorsResetEmptiesTheCacheAndLetsTheSheetsTextureGo) {
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restart" : "end");
    // Each round has its own sheet file, so the loaded state of one path cannot be mistaken for
    // the other's.
    const std::string path = sheet(restart ? "restarted.plist" : "ended.plist", 2);
    cache->addSpriteFramesWithFile(path);
    engine::Texture2D* sheetTexture = cache->getSpriteFrameByName("red.png")->getTexture();
    ASSERT_NE(sheetTexture, nullptr);
    // The test's own reference keeps the texture readable after the reset, and makes the expected
    // count exactly 1 once every other holder has let go.
    sheetTexture->retain();
    if (restart) {
      director->restart();
    } else {
      director->end();
    }
    // The count is read only after a pass of the main loop that follows the request to restart or
    // end.
    director->mainLoop();
    EXPECT_EQ(sheetTexture->getReferenceCount(), 1u) << "a frame still holds the sheet's texture";
    sheetTexture->release();
    // A fresh director for the next round and for the fixture to end.
    if (!restart) SceneGraphTest::SetUp();
    // Fetched again because the instance used before the reset may be gone.
    cache = SpriteFrameCache::getInstance();
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
    cache->addSpriteFramesWithFile(path);
    ASSERT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture(),
              director->getTextureCache()->getTextureForKey(folder + "sheet.png"));
    // Leaves no frames behind for the second round, which uses the same frame names.
    cache->removeSpriteFrames();
  }
}

// For the upright button the run in the top row gives x and width, and the run in the left column
// gives y and height: columns 2-3 and rows 3-4 become the rect (2, 3, 2, 2).
TEST_F(SpriteFrameCacheTest, NineSliceFramesGetCapInsetsFromTheirMarkers) {
  // Black markers on a clear border: top row columns 2-3, left column rows 3-4.
  auto markers = [](int column, int row) {
    // Markers are opaque black pixels in the first row or first column; every other pixel is fully
    // transparent.
    const bool marked = (row == 0 && (column == 2 || column == 3)) || (column == 0 && (row == 3 || row == 4));
    return marked ? Rgba8{0, 0, 0, 255} : Rgba8{0, 0, 0, 0};
  };
  const std::vector<SheetImage> images = {
      {"button.9.png", 0, 0, 6, 6, false, markers, {}},
      {"wide.9.png", 8, 0, 6, 5, true, markers, {}},
      {"plain.png", 16, 0, 6, 6, false, markers, {}},
  };
  writeSheetTexture(folder + "nine.png", images);
  cache->addSpriteFramesWithFile(writeSheet(folder + "nine.plist", sheetDictionary(images, 2, "nine.png")));

  SpriteFrame* button = cache->getSpriteFrameByName("button.9.png");
  ASSERT_NE(button, nullptr);
  engine::Texture2D* texture = button->getTexture();
  ASSERT_TRUE(texture->isContain9PatchInfo());
  EXPECT_TRUE(texture->getSpriteFrameCapInset(button).equals(Rect(2, 3, 2, 2)));
  // A rotated frame is read a quarter turn round; its insets still describe the upright image.
  SpriteFrame* wide = cache->getSpriteFrameByName("wide.9.png");
  ASSERT_NE(wide, nullptr);
  ASSERT_TRUE(wide->isRotated());
  // Its left-column markers touch the bottom corner, so the column's run starts at the scan's first pixel.
  const Rect& turned = texture->getSpriteFrameCapInset(wide);
  EXPECT_TRUE(turned.equals(Rect(4, 3, 2, 2)))
      << turned.origin.x << "," << turned.origin.y << " " << turned.size.width << "x" << turned.size.height;
  // Other names get nothing of their own: they fall back to the zero default.
  EXPECT_TRUE(texture->getSpriteFrameCapInset(cache->getSpriteFrameByName("plain.png")).equals(Rect::ZERO));
}

TEST_F(SpriteFrameCacheTest, NineSliceFramesOnATextureWithoutAlphaAreReadAsOpaque) {
  // An RGB texture holds three bytes a pixel: read four at a time, its colours
  // would pass for markers and the last frames would be read past the pixels.
  auto colours = [](int column, int) {
    // Black in column 2 and white elsewhere, with full alpha throughout, so no clear border exists
    // for a marker to stand out from.
    return column == 2 ? Rgba8{0, 0, 0, 255} : Rgba8{255, 255, 255, 255};
  };
  // Puts a 6 x 6 frame flush with the bottom right corner, where reading with too wide a pixel
  // step would pass the end of the data first.
  const int last = kSheetSize - 6;
  const std::vector<SheetImage> images = {
      {"x.9.png", 0, 0, 6, 6, false, colours, {}},
      {"corner.9.png", last, last, 6, 6, false, colours, {}},
  };
  writeSheetTexture(folder + "rgb.png", images, true);
  cache->addSpriteFramesWithFile(writeSheet(folder + "rgb.plist", sheetDictionary(images, 2, "rgb.png")));
  for (const char* name : {"x.9.png", "corner.9.png"}) {
    SpriteFrame* frame = cache->getSpriteFrameByName(name);
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_TRUE(frame->getTexture()->getSpriteFrameCapInset(frame).equals(Rect::ZERO)) << name;
  }
}

// The values cover different ways to leave the texture: 3e9 and 1e30 do not fit a 32-bit int, inf
// and nan are not finite, -1 starts before the edge, and 60 + 8 reaches 68. Converting an
// unrepresentable float to an integer is undefined in C++, so the range has to be checked while
// the values are still floats.
TEST_F(SpriteFrameCacheTest, NineSliceFramesOutsideTheTextureGetNoInsets) {
  for (const char* rect : {"{{3e9,0},{8,8}}", "{{0,0},{inf,8}}", "{{nan,0},{8,8}}", "{{-1,0},{8,8}}",
                           "{{60,0},{8,8}}", "{{0,0},{8,1e30}}"}) {
    SCOPED_TRACE(rect);
    // Every round writes the same sheet and frame name, so the previous frame must go or it would
    // be tested again.
    cache->removeSpriteFrames();
    ValueMap entry;
    entry["frame"] = Value(rect);
    entry["offset"] = Value("{0,0}");
    entry["sourceSize"] = Value("{8,8}");
    cache->addSpriteFramesWithFile(sheetOf("far.plist", "x.9.png", entry, 2));
    SpriteFrame* frame = cache->getSpriteFrameByName("x.9.png");
    // The frame itself is still created; only its insets are refused.
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getTexture()->getSpriteFrameCapInset(frame).equals(Rect::ZERO));
  }
}

// A sheet with no nine-slice names must not attach inset data to its texture, so the flag stays
// false and not merely the insets zero.
TEST_F(SpriteFrameCacheTest, SheetsWithoutNineSliceFramesLeaveTheTextureAlone) {
  cache->addSpriteFramesWithFile(sheet("plain.plist", 2));
  EXPECT_FALSE(cache->getSpriteFrameByName("red.png")->getTexture()->isContain9PatchInfo());
}

}  // namespace
}  // namespace scenetest
