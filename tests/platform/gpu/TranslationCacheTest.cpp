#include "platform/gpu/TranslationCache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gpu/TranslationCacheEntry.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kGlsl = "void main() { gl_FragColor = vec4(1.0); }";
constexpr const char* kTranslated = "// translated\nvoid main() {}\n";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class TranslationCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/halcy-xlat-XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

TEST_F(TranslationCacheTest, StoredTextIsFoundPerStageAndSource) {
  mtl::TranslationCache cache((folder / "shaders").string());
  EXPECT_FALSE(cache.load(1, kGlsl));
  ASSERT_TRUE(cache.store(1, kGlsl, kTranslated));
  EXPECT_EQ(cache.load(1, kGlsl), std::optional<std::string>(kTranslated));
  // Another stage or another text is another entry.
  EXPECT_FALSE(cache.load(0, kGlsl));
  EXPECT_FALSE(cache.load(1, std::string(kGlsl) + " "));
  // A second cache on the same folder, as the next run, finds it too.
  EXPECT_EQ(mtl::TranslationCache((folder / "shaders").string()).load(1, kGlsl),
            std::optional<std::string>(kTranslated));
}

TEST_F(TranslationCacheTest, DamagedEntriesReadAsMissesAndAreRewritten) {
  mtl::TranslationCache cache(folder.string());
  ASSERT_TRUE(cache.store(0, kGlsl, kTranslated));
  const std::string path = cache.pathOf(0, kGlsl);
  const std::string good = readFile(path);
  ASSERT_FALSE(good.empty());

  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x20;
  std::string otherSource = mtl::encodeTranslationCacheEntry(
      {0, mtl::TranslationCache::translatorVersion(), "void main() {}"}, kTranslated);
  std::string stale = mtl::encodeTranslationCacheEntry(
      {0, mtl::TranslationCache::translatorVersion() + 1, kGlsl}, kTranslated);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 3)},
      {"a byte changed", flipped},
      {"trailing bytes", good + "x"},
      {"another source text", otherSource},
      {"another translator version", stale},
      {"random text", "not a cache entry at all"},
  };
  for (const auto& c : cases) {
    writeFile(path, c.bytes);
    EXPECT_FALSE(cache.load(0, kGlsl)) << c.what;
    // The caller translates again and stores: the entry is sound once more.
    ASSERT_TRUE(cache.store(0, kGlsl, kTranslated)) << c.what;
    EXPECT_EQ(cache.load(0, kGlsl), std::optional<std::string>(kTranslated)) << c.what;
  }
}

TEST_F(TranslationCacheTest, WithoutFolderNothingIsKept) {
  mtl::TranslationCache cache("");
  EXPECT_FALSE(cache.store(0, kGlsl, kTranslated));
  EXPECT_FALSE(cache.load(0, kGlsl));
  // A folder that cannot be made fails the store, not the caller.
  writeFile((folder / "file").string(), "x");
  mtl::TranslationCache blocked((folder / "file" / "shaders").string());
  EXPECT_FALSE(blocked.store(0, kGlsl, kTranslated));
  EXPECT_FALSE(blocked.load(0, kGlsl));
}

}  // namespace
