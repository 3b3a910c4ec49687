/*
 * Exercises reading and writing property lists, both through the file service and through the two
 * free functions that work on bytes in memory. XML inputs are wrapped by a small helper, and
 * binary inputs are assembled object by object by a small builder class. The tests fix which value
 * type each element gives, what is lost in a round trip, and what callers see on failure: an empty
 * container from the readers, false from the writers and from readPropertyList. Files go into the
 * fixture's resources and scratch folders.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "FileTestSupport.h"
#include "engine/platform/PropertyList.h"
#include "platform/Platform.h"

namespace engine {
namespace {

using testing::FileServiceTest;
using testing::readFile;
using testing::writeFile;

using PropertyListTest = FileServiceTest;

// The body must be one complete root element, already escaped, because it is pasted between the
// plist tags unchanged. Tests use that to pass broken bodies inside a valid frame.
std::string plist(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" +
         body + "</plist>\n";
}

TEST_F(PropertyListTest, ReadsEachXmlElementAsItsValue) {
  writeFile(resources + "kinds.plist", plist(R"(<dict>
    <key>integer</key><integer>5</integer>
    <key>negative</key><integer>-12</integer>
    <key>wide</key><integer>4294967301</integer>
    <key>real</key><real>2.5</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>date</key><date>2020-01-01T00:00:00Z</date>
    <key>data</key><data>AAEC</data>
    <key>text</key><string>  a &amp; b &lt;c&gt; caf&#233;  </string>
    <key>empty</key><string/>
    <key>list</key><array><integer>1</integer><string>two</string></array>
    <key>nested</key><dict><key>k</key><real>-0.5</real></dict>
  </dict>)"));
  ValueMap map = files->getValueMapFromFile("kinds.plist");
  // Twelve keys includes date and data: elements without a matching value type keep their key and
  // hold a null.
  ASSERT_EQ(map.size(), 12u);
  // An empty text means that only the type is compared in the loop. The wide row is 4294967301 =
  // 2^32 + 5, so its low 32 bits read as 5.
  struct Case {
    const char* key;
    Value::Type type;
    std::string text;
  } cases[] = {
      {"integer", Value::Type::INTEGER, "5"},
      {"negative", Value::Type::INTEGER, "-12"},
      // Only the signed 32-bit view of an integer is kept.
      {"wide", Value::Type::INTEGER, "5"},
      {"real", Value::Type::DOUBLE, ""},
      {"yes", Value::Type::BOOLEAN, "true"},
      {"no", Value::Type::BOOLEAN, "false"},
      {"date", Value::Type::NONE, ""},
      {"data", Value::Type::NONE, ""},
      {"text", Value::Type::STRING, "  a & b <c> caf\xC3\xA9  "},
      {"empty", Value::Type::STRING, ""},
      {"list", Value::Type::VECTOR, ""},
      {"nested", Value::Type::MAP, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map[c.key].getType(), c.type) << c.key;
    if (!c.text.empty()) {
      EXPECT_EQ(map[c.key].asString(), c.text) << c.key;
    }
  }
  EXPECT_EQ(map["list"].asValueVector(), (ValueVector{Value(1), Value("two")}));
  EXPECT_EQ(map["real"].asDouble(), 2.5);
  EXPECT_EQ(map["nested"].asValueMap().at("k").asDouble(), -0.5);
}

// A failed read and an empty list look the same to callers of these methods, since both give an
// empty container. One bad entry empties the whole result; nothing read before it is kept.
TEST_F(PropertyListTest, MalformedOrMisshapenListsGiveEmptyResults) {
  struct Case {
    const char* label;
    std::string contents;
  } cases[] = {
      {"not xml", "this is not a property list"},
      {"array root", plist("<array><integer>1</integer></array>")},
      {"key without value", plist("<dict><key>a</key></dict>")},
      {"bad integer", plist("<dict><key>a</key><integer>12x</integer></dict>")},
      {"bad real", plist("<dict><key>a</key><real>two</real></dict>")},
      {"unknown element", plist("<dict><key>a</key><banana/></dict>")},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    writeFile(resources + "bad.plist", c.contents);
    // Each turn rewrites the same file name, so paths remembered from the turn before are dropped
    // before the file is looked up again.
    files->clearPathCaches();
    EXPECT_TRUE(files->getValueMapFromFile("bad.plist").empty()) << c.label;
    // The same bytes must fail in the same way without a file. For the last row the size passed is
    // 0.
    EXPECT_TRUE(files->getValueMapFromData(c.contents.data(), static_cast<int>(c.contents.size())).empty())
        << c.label;
  }
  EXPECT_TRUE(files->getValueMapFromFile("missing.plist").empty());
}

TEST_F(PropertyListTest, ReadsVectorsOnlyFromArrayRoots) {
  writeFile(resources + "list.plist", plist("<array><integer>1</integer><true/><date>x</date></array>"));
  writeFile(resources + "dict.plist", plist("<dict><key>a</key><integer>1</integer></dict>"));
  // The date keeps its place in the array as a null, so the indexes of later elements would not
  // shift.
  EXPECT_EQ(files->getValueVectorFromFile("list.plist"), (ValueVector{Value(1), Value(true), Value()}));
  // A dictionary root is not wrapped into a one-element vector; a root of the other kind counts as
  // a failed read.
  EXPECT_TRUE(files->getValueVectorFromFile("dict.plist").empty());
  EXPECT_TRUE(files->getValueVectorFromFile("missing.plist").empty());
}

// Values come back as the reading table makes them of what the writing table wrote.
TEST_F(PropertyListTest, RoundTripsThroughTheConversionTables) {
  // Pairs a value with what it turns into after one write and one read. The unsigned row wraps to
  // 3000000000 - 4294967296 = -1294967296. For 0.1f the expected double is 0.1 itself, while plain
  // widening would give about 0.1000000015.
  struct Case {
    const char* label;
    Value written;
    Value read;
  } cases[] = {
      {"string", Value("caf\xC3\xA9 <&> \"q\""), Value("caf\xC3\xA9 <&> \"q\"")},
      {"empty string", Value(""), Value("")},
      {"integer", Value(-42), Value(-42)},
      {"byte", Value(static_cast<unsigned char>(200)), Value(200)},
      {"unsigned", Value(7u), Value(7)},
      {"large unsigned wraps", Value(3000000000u), Value(static_cast<int>(3000000000u - 4294967296u))},
      {"float becomes double", Value(0.1f), Value(0.1)},
      {"double", Value(0.1), Value(0.1)},
      {"tiny double", Value(1e-300), Value(1e-300)},
      {"true", Value(true), Value(true)},
      {"false", Value(false), Value(false)},
      {"vector", Value(ValueVector{Value(1), Value("a")}), Value(ValueVector{Value(1), Value("a")})},
      {"map", Value(ValueMap{{"k", Value(2.5)}}), Value(ValueMap{{"k", Value(2.5)}})},
  };
  ValueMap written;
  ValueMap expected;
  // All rows travel in a single map, with the label as key, so labels must be unique.
  for (const Case& c : cases) {
    written[c.label] = c.written;
    expected[c.label] = c.read;
  }
  std::string path = scratch + "round.plist";
  ASSERT_TRUE(files->writeValueMapToFile(written, path));
  ValueMap read = files->getValueMapFromFile(path);
  for (const Case& c : cases) {
    // Indexing adds a null under a key that is missing, so a lost row shows up here as a wrong
    // type and not in the size check below, which is there for extra keys.
    EXPECT_EQ(read[c.label].getType(), c.read.getType()) << c.label;
    EXPECT_EQ(read[c.label], c.read) << c.label;
  }
  EXPECT_EQ(read.size(), expected.size());

  // Nests a map in a vector and a vector in that map, so both writers have to recurse into each
  // other's container.
  ValueVector vector{Value(1), Value(ValueMap{{"inner", Value(ValueVector{Value(true)})}}), Value("x")};
  // Reuses the path of the map written above: the new list has to replace the old file, and the
  // read after it must not return earlier contents.
  ASSERT_TRUE(files->writeValueVectorToFile(vector, path));
  EXPECT_EQ(files->getValueVectorFromFile(path), vector);
}

TEST_F(PropertyListTest, WritesAnXmlPropertyListOfVersionOne) {
  std::string path = scratch + "out.plist";
  ValueMap map{{"b", Value(1)}, {"a", Value("x")}};
  ASSERT_TRUE(files->writeDictionaryToFile(map, path));
  std::string text = readFile(path);
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // test for a prefix.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
  EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
  EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
  // Keys come out sorted, so equal maps give equal files.
  EXPECT_LT(text.find("<key>a</key>"), text.find("<key>b</key>"));
}

TEST_F(PropertyListTest, NonFiniteRealsUseThePlatformSpellings) {
  std::string xml;
  // Calls the writer directly and gets the XML in a string, so the exact spelling can be searched
  // without a file.
  ASSERT_TRUE(writePropertyListXml(Value(ValueVector{Value(INFINITY), Value(-INFINITY), Value(NAN)}), &xml));
  EXPECT_NE(xml.find("<real>+infinity</real>"), std::string::npos);
  EXPECT_NE(xml.find("<real>-infinity</real>"), std::string::npos);
  EXPECT_NE(xml.find("<real>nan</real>"), std::string::npos);
  Value read;
  // The reader has to accept the same three spellings, or a list holding such reals could be
  // written but not read back.
  ASSERT_TRUE(readPropertyList(xml.data(), xml.size(), &read));
  EXPECT_TRUE(std::isinf(read.asValueVector()[0].asDouble()));
  EXPECT_LT(read.asValueVector()[1].asDouble(), 0);
  // NaN is unequal even to itself, so it can't be checked with a comparison.
  EXPECT_TRUE(std::isnan(read.asValueVector()[2].asDouble()));
}

// The map writer changes its argument. Nulls are removed from the caller's map at every depth
// shown here, also inside vectors, where the later elements move up: [1, null, [null, 2]] becomes
// [1, [2]].
TEST_F(PropertyListTest, WritingAMapDropsItsNullsInPlace) {
  ValueMap map{{"keep", Value(1)},
               {"gone", Value()},
               {"nested", Value(ValueMap{{"gone", Value()}, {"kept", Value(true)}})},
               {"list", Value(ValueVector{Value(1), Value(), Value(ValueVector{Value(), Value(2)})})}};
  std::string path = scratch + "nulls.plist";
  ASSERT_TRUE(files->writeValueMapToFile(map, path));
  ValueMap cleaned{{"keep", Value(1)},
                   {"nested", Value(ValueMap{{"kept", Value(true)}})},
                   {"list", Value(ValueVector{Value(1), Value(ValueVector{Value(2)})})}};
  // Compares the caller's own map, not the file, to show that the removal is visible after the
  // call.
  EXPECT_EQ(map, cleaned);
  EXPECT_EQ(files->getValueMapFromFile(path), cleaned);
}

// Each failing write has to leave the target as it was, so the old contents must survive until the
// new list is known to be expressible. A null at the top of a vector is an error here, whereas the
// map writer removes nulls found inside its map.
TEST_F(PropertyListTest, WritesThatCannotBeExpressedFailAndKeepTheOldFile) {
  std::string path = scratch + "kept.plist";
  writeFile(path, "old");
  // Dictionary keys in a property list are text, which leaves no form for a map keyed by integers.
  ValueMapIntKey intKeys{{1, Value(1)}};
  struct Case {
    const char* label;
    // The lambdas capture by reference and run in the loop below, while path, intKeys and the
    // fixture are still alive.
    std::function<bool()> write;
  } cases[] = {
      {"null element",
       [&] {
         return files->writeValueVectorToFile({Value(1), Value()}, path);
       }},
      {"integer-keyed map in a vector",
       [&] { return files->writeValueVectorToFile({Value(intKeys)}, path); }},
      {"integer-keyed map in a map",
       [&] {
         // The map writer edits what it is given, so it gets a named map; the vector writer above
         // takes a braced temporary.
         ValueMap map{{"k", Value(intKeys)}};
         return files->writeValueMapToFile(map, path);
       }},
      {"text that is not UTF-8",
       [&] {
         // The byte FF cannot occur in UTF-8 at all.
         ValueMap map{{"k", Value("bad \xFF byte")}};
         return files->writeValueMapToFile(map, path);
       }},
      {"key that is not UTF-8",
       [&] {
         // C3 opens a two-byte sequence, and here the key ends before the second byte.
         ValueMap map{{"bad \xC3", Value(1)}};
         return files->writeValueMapToFile(map, path);
       }},
      {"missing folder",
       [&] {
         ValueMap map{{"k", Value(1)}};
         return files->writeValueMapToFile(map, scratch + "no/such/out.plist");
       }},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.write()) << c.label;
    EXPECT_EQ(readFile(path), "old") << c.label;
  }
}

// A small writer of the binary encoding: one-byte offsets and references.
class BinaryPlist {
 public:
  // Returns the index of the new object, which later objects use to refer to it. Parts are
  // therefore added before the containers that hold them, and an index must fit in one byte.
  uint8_t add(std::initializer_list<uint8_t> bytes) {
    objects.emplace_back(bytes);
    return static_cast<uint8_t>(objects.size() - 1);
  }
  // Lays out the 8-byte header, the objects, one offset byte for each object and a 32-byte
  // trailer. Every offset, including that of the table itself, must stay at or below 255, since
  // larger values would be cut to their low byte.
  std::string build(uint8_t top) const {
    std::string out = "bplist00";
    std::vector<uint8_t> offsets;
    for (const auto& object : objects) {
      // Taken before the object is appended, so it marks the object's first byte; the first offset
      // is 8, just after the header.
      offsets.push_back(static_cast<uint8_t>(out.size()));
      out.append(object.begin(), object.end());
    }
    size_t tableOffset = out.size();
    out.append(offsets.begin(), offsets.end());
    std::string trailer(32, '\0');
    // Bytes 6 and 7 give the width of an offset and of a reference. The object count, the root's
    // index and the table's position are 8-byte big-endian numbers, so only their last bytes, 15,
    // 23 and 31, are set.
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<char>(objects.size());
    trailer[23] = static_cast<char>(top);
    trailer[31] = static_cast<char>(tableOffset);
    return out + trailer;
  }
  std::vector<std::vector<uint8_t>> objects;
};

TEST_F(PropertyListTest, ReadsTheBinaryEncoding) {
  BinaryPlist list;
  uint8_t keyInt = list.add({0x53, 'i', 'n', 't'});
  uint8_t keyFloat = list.add({0x51, 'f'});
  uint8_t keyDouble = list.add({0x51, 'd'});
  uint8_t keyTrue = list.add({0x51, 't'});
  uint8_t keyText = list.add({0x51, 's'});
  uint8_t keyList = list.add({0x51, 'l'});
  uint8_t keyDate = list.add({0x51, 'w'});
  uint8_t five = list.add({0x10, 5});
  uint8_t floatHalf = list.add({0x22, 0x3F, 0x00, 0x00, 0x00});
  uint8_t doubleTwo = list.add({0x23, 0x40, 0x00, 0, 0, 0, 0, 0, 0});
  uint8_t yes = list.add({0x09});
  // "é€" in UTF-16, big-endian.
  uint8_t text = list.add({0x62, 0x00, 0xE9, 0x20, 0xAC});
  // This integer is 2^32 + 7 and is expected as 7 below: the binary reader keeps the low 32 bits,
  // as the XML reader does.
  uint8_t wide = list.add({0x13, 0, 0, 0, 1, 0, 0, 0, 7});
  uint8_t array = list.add({0xA2, five, wide});
  uint8_t date = list.add({0x33, 0, 0, 0, 0, 0, 0, 0, 0});
  // The seven key references come first, then the seven value references in the same order, so
  // entry i pairs key i with reference 7 + i.
  uint8_t dict = list.add({0xD7, keyInt, keyFloat, keyDouble, keyTrue, keyText, keyList, keyDate, five,
                           floatHalf, doubleTwo, yes, text, array, date});
  std::string bytes = list.build(dict);

  ValueMap map = files->getValueMapFromData(bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_EQ(map.size(), 7u);
  EXPECT_EQ(map["int"], Value(5));
  // A four-byte real stays a FLOAT in the binary form, while a real read from XML is a DOUBLE.
  EXPECT_EQ(map["f"].getType(), Value::Type::FLOAT);
  EXPECT_EQ(map["f"].asFloat(), 0.5f);
  EXPECT_EQ(map["d"], Value(2.0));
  EXPECT_EQ(map["t"], Value(true));
  EXPECT_EQ(map["s"], Value("\xC3\xA9\xE2\x82\xAC"));
  EXPECT_EQ(map["l"], Value(ValueVector{Value(5), Value(7)}));
  // The date key is present with a null value, and it is part of the count of seven above.
  EXPECT_TRUE(map["w"].isNull());

  // The same objects serve again with the array as root; only the root index in the trailer
  // differs.
  writeFile(resources + "binary.plist", list.build(array));
  EXPECT_EQ(files->getValueVectorFromFile("binary.plist"), (ValueVector{Value(5), Value(7)}));
}

TEST_F(PropertyListTest, RefusesBrokenBinaryLists) {
  struct Case {
    const char* label;
    std::string bytes;
  } cases[4];
  {
    // An array that contains itself.
    BinaryPlist list;
    // The only element of object 0 refers to index 0, so following references without a check
    // would recurse without end.
    list.add({0xA1, 0});
    cases[0] = {"cycle", list.build(0)};
  }
  {
    // A reference past the end of the object table.
    BinaryPlist list;
    // With one object in the table, 0 is the only valid index.
    list.add({0xA1, 9});
    cases[1] = {"bad reference", list.build(0)};
  }
  {
    // A string that claims more bytes than the file has.
    BinaryPlist list;
    // The length claimed is 255 while a single character follows.
    list.add({0x5F, 0x10, 0xFF, 'a'});
    cases[2] = {"long string", list.build(0)};
  }
  {
    // UTF-16 text holding half of a surrogate pair.
    BinaryPlist list;
    list.add({0x61, 0xD8, 0x00});
    cases[3] = {"lone surrogate", list.build(0)};
  }
  for (const Case& c : cases) {
    Value root;
    EXPECT_FALSE(readPropertyList(c.bytes.data(), c.bytes.size(), &root)) << c.label;
  }
  // Nine bytes have a good header but no room for the 32-byte trailer, so the size has to be
  // checked before the trailer is read.
  std::string truncated = "bplist00\x08";
  Value root;
  EXPECT_FALSE(readPropertyList(truncated.data(), truncated.size(), &root));
}

// Arrays nested `levels` deep, each holding the next one twice, around a single
// true value: 3 bytes an array, 2^levels values once every reference is expanded.
std::string doublingArrays(int levels) {
  // The offset table starts at 9 + 3 * levels, which must fit in one byte, so levels can be at
  // most 82.
  BinaryPlist list;
  uint8_t inner = list.add({0x09});
  for (int i = 0; i < levels; ++i) inner = list.add({0xA2, inner, inner});
  return list.build(inner);
}

// Counts a vector as one value plus everything in it. A full doubling tree of n levels gives
// 2^(n+1) - 1, and a map counts as one, since its contents are not visited.
size_t countValues(const Value& value) {
  size_t count = 1;
  if (value.getType() == Value::Type::VECTOR) {
    for (const Value& item : value.asValueVector()) count += countValues(item);
  }
  return count;
}

TEST_F(PropertyListTest, SharedObjectsExpandOnlyWithinABudgetSetByTheFileSize) {
  // The 206-byte file that asked for about 2^41 values.
  const std::string exploding = doublingArrays(41);
  // 8 header bytes, 1 for the true value, 41 * 3 for the arrays, 42 offsets and 32 trailer bytes
  // make 206.
  ASSERT_EQ(exploding.size(), 206u);
  // Starts as 5, not null, so that a result cleared by the refused read would be noticed.
  Value root(5);
  EXPECT_FALSE(readPropertyList(exploding.data(), exploding.size(), &root));
  EXPECT_EQ(root, Value(5)) << "a refused list leaves the result alone";

  // Modest sharing, as writers that share repeated keys and values produce, still reads.
  const std::string shared = doublingArrays(8);
  // This file has 8 + 1 + 24 + 9 + 32 = 74 bytes and expands to 2^9 - 1 = 511 values, so a tighter
  // budget must still allow that ratio.
  ASSERT_TRUE(readPropertyList(shared.data(), shared.size(), &root));
  EXPECT_EQ(countValues(root), 511u);
}

TEST_F(PropertyListTest, WritablePathIsTheApplicationDataFolderUntilSet) {
  // The default has to be read before setWritablePath is called, which replaces it for this
  // service.
  std::string path = files->getWritablePath();
  EXPECT_EQ(path, platform::dataDirectory());
  EXPECT_EQ(path.back(), '/');
  EXPECT_TRUE(std::filesystem::is_directory(path));
  files->setWritablePath("/custom/place");
  // The path comes back exactly as set: no slash is appended, unlike the default, which ends in
  // one.
  EXPECT_EQ(files->getWritablePath(), "/custom/place");
}

}  // namespace
}  // namespace engine
