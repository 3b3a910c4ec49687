#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Data.h"

namespace engine {
namespace {

Data filled(const std::string& text) {
  Data data;
  data.copy(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int64_t>(text.size()));
  return data;
}

std::string contents(const Data& data) {
  return std::string(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
}

TEST(DataTest, CopyConstructionGivesOwnBytesOrNothing) {
  Data source = filled("0123456789");
  Data copy(source);
  EXPECT_EQ(contents(copy), "0123456789");
  EXPECT_NE(copy.getBytes(), source.getBytes());

  Data empty;
  Data emptyCopy(empty);
  EXPECT_EQ(emptyCopy.getBytes(), nullptr);
  EXPECT_EQ(emptyCopy.getSize(), 0);

  // Bytes without a size count as nothing to copy.
  Data sizeless;
  sizeless.fastSet(static_cast<unsigned char*>(std::malloc(4)), 0);
  Data sizelessCopy(sizeless);
  EXPECT_EQ(sizelessCopy.getBytes(), nullptr);
}

TEST(DataTest, CopyAssignment) {
  struct Case {
    const char* label;
    std::string target;
    std::string source;
  };
  Case cases[] = {
      {"filled over filled", "0123456789", "abc"},
      {"filled over empty", "", "abc"},
      {"empty over filled clears the target", "0123456789", ""},
      {"empty over empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Data target = filled(c.target);
    Data source = filled(c.source);
    target = source;
    EXPECT_EQ(contents(target), c.source);
    EXPECT_EQ(target.isNull(), c.source.empty());
    if (c.source.empty()) {
      EXPECT_EQ(target.getBytes(), nullptr);
    }
    EXPECT_EQ(contents(source), c.source) << "the source is untouched";
  }
  Data self = filled("self");
  Data& alias = self;
  self = alias;
  EXPECT_EQ(contents(self), "self");
}

TEST(DataTest, CopyWithoutBytesChangesNothing) {
  Data data = filled("keep");
  unsigned char byte = 1;
  EXPECT_EQ(data.copy(&byte, 0), 0);
  EXPECT_EQ(data.copy(&byte, -3), 0);
  EXPECT_EQ(contents(data), "keep");
}

TEST(DataTest, CopyFromItsOwnBytes) {
  Data data = filled("0123456789");
  EXPECT_EQ(data.copy(data.getBytes() + 2, 3), 3);
  EXPECT_EQ(contents(data), "234");
  unsigned char* held = data.getBytes();
  EXPECT_EQ(data.copy(held, 2), 2);
  EXPECT_EQ(data.getBytes(), held) << "same pointer: only the size changes";
  EXPECT_EQ(contents(data), "23");
}

TEST(DataTest, MovesHandTheBlockOver) {
  Data source = filled("moved");
  unsigned char* block = source.getBytes();
  Data target(std::move(source));
  EXPECT_EQ(target.getBytes(), block);
  EXPECT_EQ(source.getBytes(), nullptr);
  EXPECT_EQ(source.getSize(), 0);

  Data other = filled("other");
  other = std::move(target);
  EXPECT_EQ(other.getBytes(), block);
  EXPECT_EQ(contents(other), "moved");
  EXPECT_TRUE(target.isNull());

  Data& alias = other;
  other = std::move(alias);
  EXPECT_EQ(contents(other), "moved") << "moving into itself changes nothing";
}

TEST(DataTest, FastSetAndTakeBuffer) {
  auto* block = static_cast<unsigned char*>(std::malloc(3));
  std::memcpy(block, "xyz", 3);
  Data data;
  data.fastSet(block, 3);
  EXPECT_EQ(data.getBytes(), block);
  EXPECT_FALSE(data.isNull());

  int64_t size = -1;
  unsigned char* taken = data.takeBuffer(&size);
  EXPECT_EQ(taken, block);
  EXPECT_EQ(size, 3);
  EXPECT_TRUE(data.isNull());
  EXPECT_EQ(data.getBytes(), nullptr);
  EXPECT_EQ(data.takeBuffer(nullptr), nullptr);
  std::free(taken);

  Data sizeless;
  sizeless.fastSet(static_cast<unsigned char*>(std::malloc(1)), 0);
  EXPECT_TRUE(sizeless.isNull());
  sizeless.clear();
  EXPECT_EQ(sizeless.getBytes(), nullptr);
  EXPECT_TRUE(Data::Null.isNull());
}

}  // namespace
}  // namespace engine
