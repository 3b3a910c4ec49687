// The committed sprite sheets read through the engine's frame cache: every
// frame the application names is in both sheets, the 2x frames are exactly
// twice the 1x ones, and every nine-slice centre lies inside its frame. The
// run also leaves a contact sheet of every frame for review by eye.
#include "support/TestEnvironment.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../utils/PngFiles.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "support/ApplicationSources.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/SpriteFixture.h"
#include "utils/PESpriteFrameNames.h"
#include "utils/PESpriteUtils.h"
#include "support/BuildPaths.h"

namespace {

const std::string kResources = halcytest::sourceDirectory() + "/Resources/";
const std::string kSheet2x = "spritesheet/spritesheet-tolva.plist";
const std::string kSheet1x = "spritesheet/spritesheet-tolva-1x.plist";

struct FrameBox {
  int x, y, width, height;
};

class SpriteSheetsTest : public scenetest::SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPathsAsGiven();
    engine::FileUtils::getInstance()->setSearchPaths({kResources});
  }

  void TearDown() override {
    engine::SpriteFrameCache::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    setResourceScaleFactor(2.0f);
    SpriteTest::TearDown();
  }

  // The frame names a sheet's property list holds, read without the cache.
  static std::set<std::string> namesInSheet(const std::string& sheet) {
    engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(kResources + sheet);
    std::set<std::string> names;
    for (const auto& entry : root["frames"].asValueMap()) names.insert(entry.first);
    return names;
  }

  // Loads one sheet alone into the cache and returns the pixel box of every
  // application frame; a missing frame fails the test.
  std::map<std::string, FrameBox> loadSheet(const std::string& sheet) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFrames();
    cache->addSpriteFramesWithFile(sheet);
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    std::map<std::string, FrameBox> boxes;
    for (const std::string& name : getSpriteFrameNames()) {
      engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
      EXPECT_NE(frame, nullptr) << name << " is missing from " << sheet;
      if (frame == nullptr) continue;
      const engine::Rect& rect = frame->getRectInPixels();
      EXPECT_FALSE(frame->isRotated()) << name;
      EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(rect.size)) << name << " is trimmed in " << sheet;
      boxes[name] = {static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y),
                     static_cast<int>(rect.size.width), static_cast<int>(rect.size.height)};
    }
    return boxes;
  }

  std::vector<std::string> savedSearchPaths_;
};

TEST_F(SpriteSheetsTest, BothSheetsHoldExactlyTheApplicationsFramesAtTwoScales) {
  const std::vector<std::string>& names = getSpriteFrameNames();
  ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
  const std::set<std::string> wanted(names.begin(), names.end());
  EXPECT_EQ(namesInSheet(kSheet1x), wanted);
  EXPECT_EQ(namesInSheet(kSheet2x), wanted);
  for (const std::string& textImage : getTextImageNames()) {
    EXPECT_EQ(wanted.count(textImage), 0u) << textImage << " would hide the translated text";
  }

  const std::map<std::string, FrameBox> small = loadSheet(kSheet1x);
  const std::map<std::string, FrameBox> large = loadSheet(kSheet2x);
  ASSERT_EQ(small.size(), names.size());
  ASSERT_EQ(large.size(), names.size());
  for (const std::string& name : names) {
    const FrameBox& one = small.at(name);
    const FrameBox& two = large.at(name);
    EXPECT_GT(one.width, 0) << name;
    EXPECT_GT(one.height, 0) << name;
    EXPECT_EQ(two.width, 2 * one.width) << name;
    EXPECT_EQ(two.height, 2 * one.height) << name;
  }
}

TEST_F(SpriteSheetsTest, NamesBuiltFromPartsAreInTheList) {
  const std::vector<std::string>& names = getSpriteFrameNames();
  auto listed = [&](const std::string& name) { return std::binary_search(names.begin(), names.end(), name); };
  ASSERT_EQ(getCourseColourNames().size(), 7u);
  for (const std::string& colour : getCourseColourNames()) {
    for (const std::string& name :
         {"mascot_" + colour + ".png", "mascot_face_" + colour + ".png", "home_mascot_" + colour + "1.png",
          "mascot_right_walk_" + colour + "1.png", "mascot_right_walk_" + colour + "2.png",
          "course_icon_" + colour + ".png", "course_small_icon_" + colour + ".png",
          "sample_icon_" + colour + ".png"}) {
      EXPECT_TRUE(listed(name)) << name;
    }
  }
  for (const char* category : {"Message", "Flow", "Motion", "Angle", "Character", "Operator", "Sensing",
                               "Variable", "New", "Pen", "Music"}) {
    EXPECT_TRUE(listed(std::string("program_tab_") + category + ".png")) << category;
  }
}

// Whole image names written in the application's source must be frames of the
// list, so a screen never asks the sheets for a name they lack. Names built from
// parts are covered above; the logo is a file of the sprites folder, a
// project folder's picture is a file of that folder, and a work's QR code is
// saved as a file.
TEST(SpriteFrameNamesTest, EveryImageNameInTheApplicationsSourceIsInTheList) {
  const std::vector<std::string>& names = getSpriteFrameNames();
  std::set<std::string> allowed(names.begin(), names.end());
  allowed.insert(getTextImageNames().begin(), getTextImageNames().end());
  allowed.insert({"logo.png", "logo-en.png", "logo-ja.png", "thumbnail.png", "qr.png"});
  const std::regex literal("\"([A-Za-z][A-Za-z0-9_-]*\\.png)\"");
  int found = 0;
  halcytest::forEachApplicationSource([&](const std::string& path, const std::string& source) {
    if (std::filesystem::path(path).filename() == "PESpriteFrameNames.cpp") return;
    for (std::sregex_iterator match(source.begin(), source.end(), literal), end; match != end; ++match) {
      // The tail of a name joined from parts ("prefix" + colour + "1.png") is not a name.
      const size_t before = source.find_last_not_of(" \t\n", static_cast<size_t>(match->position(0)) - 1);
      if (before != std::string::npos && source[before] == '+') continue;
      // Comments name files of other kinds (a pose's "image.png").
      const size_t lineStart = source.rfind('\n', static_cast<size_t>(match->position(0)));
      const size_t from = lineStart == std::string::npos ? 0 : lineStart;
      if (source.substr(from, static_cast<size_t>(match->position(0)) - from).find("//") != std::string::npos) continue;
      ++found;
      EXPECT_EQ(allowed.count((*match)[1].str()), 1u) << (*match)[1].str() << " in " << path;
    }
  });
  EXPECT_GT(found, 0);
}

TEST_F(SpriteSheetsTest, EveryNineSliceCentreLiesInsideItsFrameAtBothScales) {
  const std::vector<std::string> table = getCapInsetImageNames();
  ASSERT_EQ(table.size(), 30u);
  struct Scale {
    const char* sheet;
    float factor;
  };
  for (const Scale& scale : {Scale{kSheet1x.c_str(), 1.0f}, Scale{kSheet2x.c_str(), 2.0f}}) {
    SCOPED_TRACE(scale.sheet);
    const std::map<std::string, FrameBox> boxes = loadSheet(scale.sheet);
    setResourceScaleFactor(scale.factor);
    for (const std::string& name : table) {
      ASSERT_EQ(boxes.count(name), 1u) << name;
      const FrameBox& box = boxes.at(name);
      engine::Rect insets;
      ASSERT_TRUE(getCapInsets(name, scale.factor, &insets)) << name;
      EXPECT_GE(insets.origin.x, 0) << name;
      EXPECT_GE(insets.origin.y, 0) << name;
      EXPECT_GT(insets.size.width, 0) << name;
      EXPECT_GT(insets.size.height, 0) << name;
      EXPECT_LE(insets.origin.x + insets.size.width, static_cast<float>(box.width)) << name;
      EXPECT_LE(insets.origin.y + insets.size.height, static_cast<float>(box.height)) << name;
      EXPECT_NE(createScale9Sprite(name), nullptr) << name;
    }
  }
}

TEST_F(SpriteSheetsTest, ColourPickerDialAndLogoLoad) {
  const std::string picker = "extensions/ControlColourPickerSpriteSheet.plist";
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile(picker);
  ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(picker));
  for (const char* name : {"menuColourPanelBackground.png", "huePickerBackground.png", "colourPickerBackground.png",
                           "colourPickerOverlay.png", "colourPickerShadow.png", "colourPicker.png"}) {
    EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name;
  }
  // The square's saturation box starts 35 points in and is half the image wide, so
  // it has to fit inside the image; the hue ring holds the square.
  const float square = cache->getSpriteFrameByName("colourPickerBackground.png")->getOriginalSizeInPixels().width;
  EXPECT_LE(35 + square / 2, square);
  EXPECT_GT(cache->getSpriteFrameByName("huePickerBackground.png")->getOriginalSizeInPixels().width, square);

  for (const char* file : {"extensions/potentiometerTrack.png", "extensions/potentiometerProgress.png",
                           "extensions/potentiometerButton.png"}) {
    EXPECT_NE(engine::Sprite::create(file), nullptr) << file;
  }

  // The logo comes from the sprites folder of the scale in use, at twice the size
  // in the full set.
  setResourceScaleFactor(1.0f);
  engine::Sprite* small = createLogoSprite();
  setResourceScaleFactor(2.0f);
  engine::Sprite* large = createLogoSprite();
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_FLOAT_EQ(large->getContentSize().width, 2 * small->getContentSize().width);
  EXPECT_FLOAT_EQ(large->getContentSize().height, 2 * small->getContentSize().height);
}

// Copies a frame's pixels over the contact sheet at (x, y), blended over its
// grey ground so white shapes show.
void blit(const std::vector<uint8_t>& sheet, int sheetWidth, const FrameBox& box, std::vector<uint8_t>* out,
          int outWidth, int x, int y) {
  for (int row = 0; row < box.height; ++row) {
    for (int col = 0; col < box.width; ++col) {
      const uint8_t* from = &sheet[(static_cast<size_t>(box.y + row) * sheetWidth + box.x + col) * 4];
      uint8_t* to = &(*out)[(static_cast<size_t>(y + row) * outWidth + x + col) * 4];
      for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>((from[c] * from[3] + to[c] * (255 - from[3])) / 255);
    }
  }
}

bool hasInk(const std::vector<uint8_t>& sheet, int sheetWidth, const FrameBox& box) {
  for (int row = 0; row < box.height; ++row) {
    for (int col = 0; col < box.width; ++col) {
      if (sheet[(static_cast<size_t>(box.y + row) * sheetWidth + box.x + col) * 4 + 3] != 0) return true;
    }
  }
  return false;
}

TEST_F(SpriteSheetsTest, EveryFrameHasPixelsAndAContactSheetIsWritten) {
  const std::map<std::string, FrameBox> small = loadSheet(kSheet1x);
  const std::map<std::string, FrameBox> large = loadSheet(kSheet2x);
  int width1 = 0, height1 = 0, width2 = 0, height2 = 0;
  const std::vector<uint8_t> pixels1 = halcytest::readRgbaPng(kResources + "spritesheet/spritesheet-tolva-1x.png",
                                                              &width1, &height1);
  const std::vector<uint8_t> pixels2 = halcytest::readRgbaPng(kResources + "spritesheet/spritesheet-tolva.png",
                                                              &width2, &height2);
  ASSERT_FALSE(pixels1.empty());
  ASSERT_FALSE(pixels2.empty());
  EXPECT_EQ(width2, 2 * width1);
  EXPECT_EQ(height2, 2 * height1);

  // Each frame's 1x image followed by its 2x image, in name order, on rows 2048 wide.
  constexpr int kWidth = 2048;
  constexpr int kGap = 6;
  struct Place {
    std::string name;
    int x, y;
  };
  std::vector<Place> places;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const std::string& name : getSpriteFrameNames()) {
    const FrameBox& one = small.at(name);
    const FrameBox& two = large.at(name);
    ASSERT_LE(one.x + one.width, width1) << name;
    ASSERT_LE(one.y + one.height, height1) << name;
    ASSERT_LE(two.x + two.width, width2) << name;
    ASSERT_LE(two.y + two.height, height2) << name;
    EXPECT_TRUE(hasInk(pixels1, width1, one)) << name << " is blank at 1x";
    EXPECT_TRUE(hasInk(pixels2, width2, two)) << name << " is blank at 2x";
    const int cell = one.width + kGap + two.width + 2 * kGap;
    if (x + cell > kWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    places.push_back({name, x, y});
    x += cell;
    rowHeight = std::max(rowHeight, two.height);
  }
  const int height = y + rowHeight + kGap;
  std::vector<uint8_t> contact(static_cast<size_t>(kWidth) * height * 4);
  for (size_t i = 0; i < contact.size(); i += 4) {
    contact[i] = contact[i + 1] = contact[i + 2] = 96;
    contact[i + 3] = 255;
  }
  for (const Place& place : places) {
    const FrameBox& one = small.at(place.name);
    blit(pixels1, width1, one, &contact, kWidth, place.x, place.y);
    blit(pixels2, width2, large.at(place.name), &contact, kWidth, place.x + one.width + kGap, place.y);
  }
  mkdir(HALCY_ARTIFACT_DIR, 0755);
  EXPECT_TRUE(halcytest::writeRgbaPng(std::string(HALCY_ARTIFACT_DIR) + "/resources-contact-sheet.png", kWidth,
                                      height, contact));
}

}  // namespace
