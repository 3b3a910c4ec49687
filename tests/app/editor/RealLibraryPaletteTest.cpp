// The programming scene's palette with the include library the application
// ships, offering every name of the content levels (the teachers' ones too),
// as a student's palette shows a project's list of blocks in the
// 1280 × 800 window, in English and in Japanese: every block of every tab
// fits its column whole, blocks never cover each other, and the Motion tab is
// kept as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "settings/Settings.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Rect;
using engine::Vec2;

struct Language {
  bool japanese;
  const char* screenshot;
};

// Names the parameter in test names, which must stay the same from build to build.
void PrintTo(const Language& language, std::ostream* out) { *out << (language.japanese ? "Japanese" : "English"); }

class RealLibraryPaletteTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    AppDelegate::getInstance()->setLanguage(GetParam().japanese ? engine::LanguageType::JAPANESE
                                                                : engine::LanguageType::ENGLISH);
  }

  void TearDown() override {
    ShippedLibrarySceneTest::TearDown();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
  }

  // The palette offers every name the content levels have, the teachers'
  // group included, as the project's list of shown blocks names them.
  PEBlockPickerLayer* openWithEveryLesson() {
    picojson::array names;
    for (const std::string& name : Settings::getAllowedNames(999, 1)) names.emplace_back(name);
    fixture.attributes = "\"showblocks\":" + picojson::value(names).serialize();
    open();
    openCodeView(cat);
    PEBlockPickerLayer* palette = editor->getBlockPicker();
    if (palette != nullptr) palette->setCharacter(cat, false);
    return palette;
  }
};

TEST_P(RealLibraryPaletteTest, EveryTabShowsItsBlocksWholeInsideTheColumn) {
  PEBlockPickerLayer* palette = openWithEveryLesson();
  ASSERT_NE(palette, nullptr);
  // The real library's blocks, not the stand-in's: one of its own functions.
  ASSERT_NE(cat->findDefinition("angleUp"), nullptr);
  int shown = 0;
  for (int category = PEBlock::MESSAGE; category <= PEBlock::MUSIC; ++category) {
    if (category == PEBlock::VARIABLE) continue;
    palette->currentCategory = category;
    palette->refresh(false);
    frames(2);
    // Many blocks: the tabs are in use and only the category's blocks show.
    ASSERT_GT(palette->tabBar->getContentSize().width, 0);
    const Rect column = worldBox(palette->blocksArea);
    std::vector<Rect> boxes;
    for (PEBlock* block : palette->getShownList()) {
      ++shown;
      engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
      ASSERT_NE(frame, nullptr) << block->getName();
      const Rect box = worldBox(frame);
      EXPECT_GE(box.getMinX(), column.getMinX() - 0.5f) << block->getName();
      EXPECT_LE(box.getMaxX(), column.getMaxX() + 0.5f) << block->getName() << " is " << box.size.width
                                                        << " wide in a column of " << column.size.width;
      for (const Rect& other : boxes) {
        const float cover = std::min(box.getMaxY(), other.getMaxY()) - std::max(box.getMinY(), other.getMinY());
        EXPECT_LE(cover, 0.5f) << block->getName() << " covers the block above it";
      }
      boxes.push_back(box);
    }
    // Motion is the tab the pictures show; the others are kept for review.
    const std::string name = GetParam().screenshot;
    screenshot(category == PEBlock::MOTION ? name : name + "-" + PEBlock::getCategoryName(category));
  }
  // Every block the student is offered is shown under one of the tabs.
  EXPECT_EQ(shown, static_cast<int>(palette->getShownSet().size()));
}

INSTANTIATE_TEST_SUITE_P(Languages, RealLibraryPaletteTest,
                         ::testing::Values(Language{false, "palette-real-library-en"},
                                           Language{true, "palette-real-library-ja"}),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(info.param.japanese ? "Japanese" : "English");
                         });

}  // namespace
}  // namespace editortest
