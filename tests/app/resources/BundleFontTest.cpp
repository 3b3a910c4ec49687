// The bundle font as the build lays it out beside the executable: the bold
// M+ face under the application's font name, its licence beside it, and a
// glyph for every character the keyboard layouts and the text documents show.
#include "support/TestEnvironment.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include "support/BuildPaths.h"

namespace {

const std::string kBuilt = HALCY_BUILD_RESOURCES_DIR;
const std::string kSource = halcytest::sourceDirectory() + "/Resources/";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The code points of UTF-8 text; a malformed sequence fails the test.
std::set<char32_t> codePoints(const std::string& text, const std::string& where) {
  std::set<char32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      ADD_FAILURE() << "malformed UTF-8 in " << where << " at byte " << i;
      return points;
    }
    char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.insert(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

class BundleFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    ASSERT_EQ(FT_New_Face(library_, (kBuilt + "font/rounded-x-mplus-1p-bold.ttf").c_str(), 0, &face_), 0);
  }
  void TearDown() override {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

TEST_F(BundleFontTest, IsTheBoldMPlusFaceWithItsLicence) {
  EXPECT_STREQ(face_->family_name, "M PLUS 1");
  EXPECT_STREQ(face_->style_name, "Bold");
  const std::string licence = readFile(kBuilt + "font/LICENSE-mplus.txt");
  EXPECT_NE(licence.find("Open Font License"), std::string::npos);
  EXPECT_NE(readFile(kSource + "LICENSES").find("rounded-x-mplus-1p-bold.ttf"), std::string::npos);
}

TEST_F(BundleFontTest, HasAGlyphForEveryCharacterOfTheLayoutsAndDocuments) {
  std::set<std::string> files;
  for (const char* folder : {"keyboard", "text"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kSource + folder)) {
      if (entry.path().extension() == ".json") files.insert(entry.path().string());
    }
  }
  ASSERT_GE(files.size(), 30u);
  // The faces the key table writes as text.
  std::set<char32_t> wanted = codePoints("AaOK", "key faces");
  for (const std::string& file : files) {
    const std::set<char32_t> points = codePoints(readFile(file), file);
    wanted.insert(points.begin(), points.end());
  }
  for (char32_t point : wanted) {
    if (point < 0x20) continue;
    EXPECT_NE(FT_Get_Char_Index(face_, point), 0u) << "no glyph for U+" << std::hex << static_cast<uint32_t>(point);
  }
}

}  // namespace
