/*
 * Drives the director's texture cache through its synchronous and asynchronous entry points, with
 * PNG files written to a temporary folder and a recording device in place of the GPU. The
 * synchronous tests check the returned pointer, the lookup by key and the reference count straight
 * after the call. The asynchronous ones queue requests and run frames until the callbacks have
 * been delivered or the texture shows up in the cache. Callbacks capture test locals by reference,
 * so before a test returns they must have run, been unbound or lost the loader that would serve
 * them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ImageFixtures.h"
#include "TextureCacheFixture.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"

namespace {

using engine::Texture2D;
using engine::TextureCache;
using enginetest::Bytes;

// Two RGBA pixels with straight alpha, one half transparent and one opaque green. The 8 bytes make
// one 2 by 1 image, the size given to initWithRawData below.
const Bytes kPixels = {200, 100, 50, 128, 0, 255, 0, 255};

class TextureCacheTest : public enginetest::TextureCacheFixture {
 protected:
  // Fills a width by height PNG with the first pixel of kPixels and returns its full path, which
  // equals folder + name. Using a name again replaces the file, which the reload test relies on.
  std::string png(const std::string& name, int width = 2, int height = 1) {
    Bytes pixels;
    for (int i = 0; i < width * height; ++i)
      pixels.insert(pixels.end(), kPixels.begin(), kPixels.begin() + 4);
    return enginetest::makeImageFile(folder, name, pixels, width, height, "rgba", "PNG32:");
  }
};

TEST_F(TextureCacheTest, AddImageDecodesOnceAndCachesByFullPath) {
  const std::string path = png("a.png");
  Texture2D* first = cache->addImage(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->addImage(path), first);
  // The single reference is the cache's own. The caller gets a borrowed pointer and must retain it
  // to keep the texture beyond its removal from the cache.
  EXPECT_EQ(first->getReferenceCount(), 1u);
  EXPECT_EQ(first->getPixelsWide(), 2);
  EXPECT_EQ(first->getPath(), path);
  EXPECT_EQ(cache->getTextureForKey(path), first);
  EXPECT_EQ(cache->getTextureFilePath(first), path);
  EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 1>");
}

TEST_F(TextureCacheTest, MissingAndUndecodableFilesAreNotCached) {
  EXPECT_EQ(cache->addImage(folder + "missing.png"), nullptr);
  EXPECT_EQ(cache->addImage(""), nullptr);
  // This file exists, so it gets past the lookup and fails only in decoding; that later failure
  // must leave no entry either.
  enginetest::writeBytes(folder + "junk.png", {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(cache->addImage(folder + "junk.png"), nullptr);
  EXPECT_EQ(cache->getDescription(), "<TextureCache | Number of textures = 0>");
}

TEST_F(TextureCacheTest, RelativeKeysFindEntriesStoredUnderFullPaths) {
  const std::string path = png("rel.png");
  // With the folder as search path, the bare name resolves to the full path, and that becomes the
  // key. Lookup and removal resolve their argument in the same way, so removing "rel.png" drops
  // the entry stored under path.
  engine::FileUtils::getInstance()->setSearchPaths({folder});
  Texture2D* texture = cache->addImage("rel.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache->getTextureFilePath(texture), path);
  EXPECT_EQ(cache->getTextureForKey("rel.png"), texture);
  cache->removeTextureForKey("rel.png");
  EXPECT_EQ(cache->getTextureForKey(path), nullptr);
}

TEST_F(TextureCacheTest, ImagesAddedUnderAKeyKeepTheKeyAsGiven) {
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(kPixels.data(), 8, 2, 1, 8));
  // This key names no file and is stored unresolved. The second call with it returns the texture
  // already there.
  Texture2D* texture = cache->addImage(&image, "memory:one");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(cache->addImage(&image, "memory:one"), texture);
  EXPECT_EQ(cache->getTextureForKey("memory:one"), texture);
  // An image that was never initialised gives no texture, and the failed attempt leaves nothing
  // under its key.
  engine::Image empty;
  EXPECT_EQ(cache->addImage(&empty, "memory:empty"), nullptr);
  EXPECT_EQ(cache->getTextureForKey("memory:empty"), nullptr);
}

TEST_F(TextureCacheTest, PurgeKeepsTexturesHeldElsewhere) {
  Texture2D* kept = cache->addImage(png("kept.png"));
  Texture2D* dropped = cache->addImage(png("dropped.png"));
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(dropped, nullptr);
  kept->retain();  // as a sprite would
  // The purge drops entries that only the cache still references: dropped has a count of 1 and
  // goes, kept has 2 and stays. From here on dropped is a stale pointer, so the test looks it up
  // by key and does not dereference it.
  cache->removeUnusedTextures();
  EXPECT_EQ(cache->getTextureForKey(folder + "kept.png"), kept);
  EXPECT_EQ(cache->getTextureForKey(folder + "dropped.png"), nullptr);
  EXPECT_EQ(kept->getReferenceCount(), 2u);
  // This empties the cache whatever the counts are. kept goes from 2 to 1 and lives on through the
  // test's own reference, which the release at the end gives back.
  cache->removeAllTextures();
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  EXPECT_EQ(cache->getTextureForKey(folder + "kept.png"), nullptr);
  kept->release();
}

TEST_F(TextureCacheTest, RenameMovesTheEntryAndRemoveDropsOnlyItsOwn) {
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(kPixels.data(), 8, 2, 1, 8));
  Texture2D* texture = cache->addImage(&image, "first");
  Texture2D* other = cache->addImage(&image, "other");
  ASSERT_NE(texture, nullptr);
  cache->renameTextureWithKey("nothing", "first");  // no such source: nothing happens
  EXPECT_EQ(cache->getTextureForKey("first"), texture);
  // The new key has to be a readable file, because renaming also loads from it. The texture object
  // stays the same while its width goes from 2 to 4.
  const std::string renamed = png("renamed.png", 4, 4);
  cache->renameTextureWithKey("first", renamed);
  EXPECT_EQ(cache->getTextureForKey("first"), nullptr);
  EXPECT_EQ(cache->getTextureForKey(renamed), texture);
  // The texture now holds the renamed file's pixels.
  EXPECT_EQ(texture->getPixelsWide(), 4);
  // Removal by pointer needs no key, and a null pointer is accepted and removes nothing. The cache
  // held the last reference, so texture is only a stale address after this.
  cache->removeTexture(texture);
  cache->removeTexture(nullptr);
  EXPECT_EQ(cache->getTextureForKey(renamed), nullptr);
  EXPECT_EQ(cache->getTextureForKey("other"), other);
}

TEST_F(TextureCacheTest, ReloadReplacesPixelsInPlace) {
  const std::string path = png("reload.png");
  Texture2D* texture = cache->addImage(path);
  ASSERT_NE(texture, nullptr);
  // Overwrites the file with a 4 by 2 image in place of the 2 by 1 one, so the new width proves
  // that the file was read again.
  png("reload.png", 4, 2);
  ASSERT_TRUE(cache->reloadTexture(path));
  // The entry keeps its texture object, so code that already holds the pointer sees the new pixels
  // without another lookup.
  EXPECT_EQ(cache->getTextureForKey(path), texture);
  EXPECT_EQ(texture->getPixelsWide(), 4);
  EXPECT_FALSE(cache->reloadTexture(folder + "gone.png"));
  // A path that is not cached yet is loaded and added, and the reload still reports success.
  const std::string fresh = png("fresh.png");
  EXPECT_TRUE(cache->reloadTexture(fresh));
  EXPECT_NE(cache->getTextureForKey(fresh), nullptr);
}

TEST_F(TextureCacheTest, DebugDumpListsEveryTextureAndTheTotal) {
  // 64 x 64 pixels of 4 bytes are 16384 bytes, or 16 KB; 16 / 1024 is 0.0156 MB, which prints as
  // 0.02.
  const std::string path = png("big.png", 64, 64);
  ASSERT_NE(cache->addImage(path), nullptr);
  const std::string info = cache->getCachedTextureInfo();
  const std::regex line("\"" + path + "\" rc=1 id=0x[0-9a-f]+ 64 x 64 @ 32 bpp => 16 KB\n" +
                        "TextureCache dumpDebugInfo: 1 textures, for 16 KB \\(0.02 MB\\)\n");
  EXPECT_TRUE(std::regex_match(info, line)) << info;
}

TEST_F(TextureCacheTest, AsyncCallbacksRunOnTheMainThreadInRequestOrder) {
  const std::string a = png("async-a.png");
  const std::string b = png("async-b.png");
  std::vector<std::string> order;
  std::vector<Texture2D*> delivered;
  const auto mainThread = std::this_thread::get_id();
  bool allOnMain = true;
  // Makes a callback that carries its own label. name is captured by value because it is a
  // parameter of the outer lambda and is gone by the time the callback runs; the lists are shared
  // by reference.
  auto callback = [&](const char* name) {
    return [&, name](Texture2D* texture) {
      order.push_back(name);
      delivered.push_back(texture);
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
    };
  };
  cache->addImageAsync(a, callback("a1"));
  cache->addImageAsync(b, callback("b"));
  cache->addImageAsync(a, callback("a2"));
  // Queuing delivers nothing by itself: no frame has run since the requests were made.
  EXPECT_TRUE(order.empty());
  framesUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<std::string>{"a1", "b", "a2"}));
  EXPECT_TRUE(allOnMain);
  // The second request for a decodes again but finds the texture the first made.
  EXPECT_EQ(delivered[0], delivered[2]);
  EXPECT_EQ(cache->getTextureForKey(a), delivered[0]);
  EXPECT_EQ(cache->getTextureForKey(b), delivered[1]);
  // The pool's extra reference lapses after the frame; the cache keeps one.
  frame();
  EXPECT_EQ(delivered[1]->getReferenceCount(), 1u);
}

TEST_F(TextureCacheTest, AsyncRequestsForCachedOrMissingFilesAnswerAtOnce) {
  const std::string path = png("cached.png");
  Texture2D* texture = cache->addImage(path);
  Texture2D* answered = nullptr;
  bool called = false;
  // A cached file is answered inside the call, so called is already true although no frame has
  // run.
  cache->addImageAsync(path, [&](Texture2D* t) {
    called = true;
    answered = t;
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(answered, texture);
  // Reset so that the next check cannot pass on the first answer. answered still holds the
  // texture, so finding null there proves that the second callback wrote it.
  called = false;
  cache->addImageAsync(folder + "missing.png", [&](Texture2D* t) {
    called = true;
    answered = t;
  });
  EXPECT_TRUE(called);
  EXPECT_EQ(answered, nullptr);
}

TEST_F(TextureCacheTest, AsyncDecodeFailureCallsBackWithNull) {
  enginetest::writeBytes(folder + "junk.png", {1, 2, 3, 4, 5, 6});
  bool called = false;
  // A non-null marker that is never dereferenced; the null check below can pass only if the
  // callback overwrote it.
  Texture2D* answered = reinterpret_cast<Texture2D*>(1);
  cache->addImageAsync(folder + "junk.png", [&](Texture2D* t) {
    called = true;
    answered = t;
  });
  // Unlike a missing file, an existing one is not answered inside the call, so its failure to
  // decode has to be waited for.
  framesUntil([&] { return called; });
  EXPECT_EQ(answered, nullptr);
  EXPECT_EQ(cache->getTextureForKey(folder + "junk.png"), nullptr);
}

TEST_F(TextureCacheTest, UnboundRequestsStillCacheTheirTextures) {
  const std::string quiet = png("quiet.png");
  const std::string loud = png("loud.png");
  bool quietCalled = false;
  bool loudCalled = false;
  cache->addImageAsync(
      quiet, [&](Texture2D*) { quietCalled = true; }, "quiet-key");
  cache->addImageAsync(loud, [&](Texture2D*) { loudCalled = true; });
  // Unbinding takes away the callback but not the request, so the texture is still made and
  // cached.
  cache->unbindImageAsync("quiet-key");
  // loud was queued after quiet and requests are delivered in order. Once loudCalled holds, quiet
  // has been dealt with and quietCalled is final.
  framesUntil([&] { return loudCalled; });
  EXPECT_FALSE(quietCalled);
  EXPECT_NE(cache->getTextureForKey(quiet), nullptr);

  // After the last delivery the pump stops; a new request starts it again.
  const std::string later = png("later.png");
  bool laterCalled = false;
  cache->addImageAsync(later, [&](Texture2D*) { laterCalled = true; });
  // No callback is left to signal the end, so the wait below watches the cache instead.
  cache->unbindAllImageAsync();
  framesUntil([&] { return cache->getTextureForKey(later) != nullptr; });
  EXPECT_FALSE(laterCalled);
}

TEST_F(TextureCacheTest, AddingAFileTheLoaderDecodesTakesItsWorkAndDeliversEarlierRequestsFirst) {
  const std::string first = png("early.png");
  const std::string wanted = png("wanted.png", 64, 64);
  const std::string after = png("after.png");
  std::vector<std::string> order;
  std::vector<Texture2D*> delivered;
  auto callback = [&](const char* name) {
    return [&, name](Texture2D* texture) {
      order.push_back(name);
      delivered.push_back(texture);
    };
  };
  cache->addImageAsync(first, callback("early"));
  cache->addImageAsync(wanted, callback("wanted"));
  cache->addImageAsync(after, callback("after"));

  // No frame runs: the call itself waits for the loader.
  Texture2D* texture = cache->addImage(wanted);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 64);
  // Waiting for wanted must deliver early and wanted itself. The check is a lower bound, so it
  // also accepts a third delivery within the call.
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], "early");
  EXPECT_EQ(order[1], "wanted");
  // The callback and the waiting caller receive the same texture, not one each.
  EXPECT_EQ(delivered[1], texture);
  EXPECT_NE(cache->getTextureForKey(first), nullptr);

  // The later request still arrives with a frame, once, and in order.
  framesUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order.back(), "after");
  EXPECT_EQ(cache->addImage(wanted), texture);
}

TEST_F(TextureCacheTest, AddingAFileTheStoppedLoaderNeverDecodedDecodesItHere) {
  const std::string path = png("started.png");
  cache->addImageAsync(path, [](Texture2D*) {});  // starts the loader
  framesUntil([&] { return cache->getTextureForKey(path) != nullptr; });
  // The first request is finished, so nothing is outstanding when the loader stops. The next
  // request stays undecoded, and addImage has to decode the file itself instead of waiting for a
  // result that will not come.
  cache->waitForQuit();
  const std::string stranded = png("stranded.png");
  bool called = false;
  cache->addImageAsync(stranded, [&](Texture2D*) { called = true; });
  EXPECT_NE(cache->addImage(stranded), nullptr);
  // Loading the file directly does not answer the queued request.
  EXPECT_FALSE(called);
}

TEST_F(TextureCacheTest, RequestsAfterTheLoaderStoppedAreNeverServed) {
  const std::string path = png("late.png");
  bool called = false;
  cache->addImageAsync(path, [&](Texture2D*) {});  // starts the loader
  framesUntil([&] { return cache->getTextureForKey(path) != nullptr; });
  cache->waitForQuit();
  cache->addImageAsync(png("never.png"), [&](Texture2D*) { called = true; });
  // An absence cannot be waited for, so five frames give a wrongly served request the chance to
  // show itself.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(called);
}

TEST_F(TextureCacheTest, AlphaSuffixIsClassWide) {
  EXPECT_EQ(TextureCache::getETC1AlphaFileSuffix(), "@alpha");
  TextureCache::setETC1AlphaFileSuffix("@a");
  EXPECT_EQ(TextureCache::getETC1AlphaFileSuffix(), "@a");
  // The suffix is static and outlasts this test's cache, so the default is put back for the tests
  // that run later in the process.
  TextureCache::setETC1AlphaFileSuffix("@alpha");
  // A PNG with a companion beside it gets no alpha texture: only ETC does.
  const std::string path = png("plain.png");
  // The companion's name is the full file name with the suffix appended, extension included.
  png("plain.png@alpha");
  Texture2D* texture = cache->addImage(path);
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(texture->hasAlphaTexture());
}

}  // namespace
