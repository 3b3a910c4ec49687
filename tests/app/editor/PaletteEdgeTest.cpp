// The palette of a new work in the 1280 × 800 window, for a teacher (with the
// chooser beside it) and for a student, both at the highest level, in English
// and in Japanese: each category tab tapped in turn, every block it shows is
// drawn whole inside the palette's visible width (labels, values and pickers
// included), at the palette's first width and after the pull tab has widened
// it, and the canvas starts where the palette ends however the pull tab and
// the tabs leave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "settings/Settings.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Rect;
using engine::Vec2;

struct Palette {
  const char* what;
  int role;
  bool japanese;
};

void PrintTo(const Palette& palette, std::ostream* out) { *out << palette.what; }

// The world box of what a node draws, its visible children included.
void uniteDrawn(const engine::Node* node, Rect& box, bool& any) {
  if (!node->isVisible()) return;
  const Rect own = worldBox(node);
  if (own.size.width > 0 && own.size.height > 0) {
    box = any ? box.unionWithRect(own) : own;
    any = true;
  }
  for (const engine::Node* child : node->getChildren()) uniteDrawn(child, box, any);
}

// The world box of everything a palette block draws: its sprites and those of
// the reporters in its header.
Rect drawnBox(PEBlock* block) {
  Rect box;
  bool any = false;
  std::vector<PEBlock*> parts{block};
  while (!parts.empty()) {
    PEBlock* part = parts.back();
    parts.pop_back();
    part->forEachPart([&](engine::Node* node) { uniteDrawn(node, box, any); },
                      [&](PEBlock* inner) { parts.push_back(inner); });
  }
  return box;
}

class PaletteEdgeTest : public ShippedLibrarySceneTest, public ::testing::WithParamInterface<Palette> {
 protected:
  void SetUp() override {
    ShippedLibrarySceneTest::SetUp();
    useFreshPlayer(std::string("palette-edge-") + GetParam().what);
    Settings::destroyInstance();
    setRole(GetParam().role);
    AppDelegate::getInstance()->getCurrentUser()->setLessonNo(999);
    AppDelegate::getInstance()->setLanguage(GetParam().japanese ? engine::LanguageType::JAPANESE
                                                                : engine::LanguageType::ENGLISH);
  }

  void TearDown() override {
    ShippedLibrarySceneTest::TearDown();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    Settings::destroyInstance();
  }

  // The right edge of what the palette shows, in world coordinates.
  float visibleRight() const {
    const PEBlockPickerLayer* palette = editor->getBlockPicker();
    return worldBox(palette->blocksArea).getMaxX();
  }

  // The scripts canvas begins at the palette's visible edge: no band between
  // them, nothing of the palette under the canvas.
  void expectCanvasMeetsPalette(const std::string& when) {
    EXPECT_NEAR(worldBox(editor->getScriptsCanvas()).getMinX(), visibleRight(), 0.5f) << when;
  }

  // Every block the palette shows is drawn inside its block column.
  void expectShownBlocksInside(const std::string& when) {
    PEBlockPickerLayer* palette = editor->getBlockPicker();
    const Rect column = worldBox(palette->blocksArea);
    ASSERT_FALSE(palette->getShownList().empty()) << when;
    for (PEBlock* block : palette->getShownList()) {
      const Rect box = drawnBox(block);
      EXPECT_GE(box.getMinX(), column.getMinX() - 0.5f) << when << ": " << block->getName();
      EXPECT_LE(box.getMaxX(), column.getMaxX() + 0.5f)
          << when << ": " << block->getName() << " (" << PEBlock::getCategoryName(block->getCategory())
          << ") draws " << box.size.width << " wide from x " << box.getMinX() << ", past the palette's edge at "
          << column.getMaxX();
    }
  }

  // Taps every category tab in turn and checks every block it shows and the
  // canvas beside it; the Music tab and the Message tab, with the widest
  // blocks, are kept as screenshots.
  void checkEveryTab(const std::string& when) {
    PEBlockPickerLayer* palette = editor->getBlockPicker();
    const Rect tabs = worldBox(palette->tabBar);
    int tapped = 0;
    for (int category = PEBlock::INTERNAL; category <= PEBlock::MUSIC; ++category) {
      PEButton* tab = palette->getTabButton(category);
      if (tab == nullptr) continue;
      const std::string name = PEBlock::getCategoryName(category);
      const Vec2 at = tab->getParent()->convertToWorldSpace(tab->getPosition());
      ASSERT_TRUE(tabs.containsPoint(at)) << when << ": the " << name << " tab lies outside its column";
      tap(at);
      frames(2);
      ASSERT_EQ(palette->currentCategory, category == PEBlock::VARIABLE ? PEBlock::NEW : category)
          << when << ": tapping the " << name << " tab";
      ++tapped;
      expectShownBlocksInside(when + ", " + name);
      expectCanvasMeetsPalette(when + ", " + name);
      if (category == PEBlock::MUSIC || category == PEBlock::MESSAGE) {
        screenshot(std::string("palette-edge-") + GetParam().what + "-" + when + "-" + name);
      }
    }
    // Music, Motion and the rest: the tabs are in use.
    EXPECT_GE(tapped, 8) << when;
  }

  // Drags the canvas's pull tab sideways by dx through the window; answers
  // where the finger let go, which the palette's edge follows.
  float pullTabBy(float dx) {
    const Rect handle = worldBox(editor->getPullTab());
    const Vec2 from(handle.getMidX(), handle.getMidY());
    drag(from, from + Vec2(dx, 0));
    frames(2);
    return from.x + dx;
  }
};

TEST_P(PaletteEdgeTest, EveryBlockOfEveryTabLiesInsideThePalette) {
  openShippedProject(10000300, "projects", true);
  ASSERT_NE(editor, nullptr);
  PECharacter* character = editor->findCharacter(10000304);
  ASSERT_NE(character, nullptr);
  tapInList(character);
  settle();
  ASSERT_EQ(editor->getEditingState(), 1);
  frames(2);
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette, nullptr);
  // A teacher's palette comes with the chooser of the blocks it offers.
  ASSERT_EQ(editor->getBlockChooser() != nullptr, GetParam().role != 0);
  ASSERT_NE(palette->getTabButton(PEBlock::MUSIC), nullptr) << "no Music tab";

  expectCanvasMeetsPalette("default");
  checkEveryTab("default");
  if (HasFatalFailure()) return;

  const float first = visibleRight();
  const float widened = pullTabBy(120);
  ASSERT_GT(visibleRight(), first + 100) << "the pull tab does not widen the palette";
  EXPECT_NEAR(visibleRight(), widened, 0.5f) << "the palette's edge is not under the finger";
  expectCanvasMeetsPalette("widened");
  expectShownBlocksInside("widened");
  screenshot(std::string("palette-edge-") + GetParam().what + "-widened-Music");
  // A tab chosen then lays the palette out at its first width again, the
  // canvas beside it.
  checkEveryTab("after-widening");
  if (HasFatalFailure()) return;
  EXPECT_NEAR(visibleRight(), first, 0.5f);

  // Narrowed below its first width the palette cuts its blocks off at its
  // edge; the canvas still begins there.
  const float narrowed = pullTabBy(-120);
  ASSERT_LT(visibleRight(), first - 40) << "the pull tab does not narrow the palette";
  EXPECT_NEAR(visibleRight(), narrowed, 0.5f) << "the palette's edge is not under the finger";
  expectCanvasMeetsPalette("narrowed");
}

// Every tab title stands on one line inside its tab, right of its icon, at
// the font scales a window can have (1, this window's automatic one, 2): by
// the label's size, and by the title's ink read back from the tab's pixels.
TEST_P(PaletteEdgeTest, EveryTabTitleStandsOnOneLineInsideItsTab) {
  openShippedProject(10000300, "projects", true);
  ASSERT_NE(editor, nullptr);
  const float automatic = AppDelegate::autoFontScaleFactorFor(engine::Size(1280, 800), 1);
  for (const float factor : {1.0f, automatic, 2.0f}) {
    const std::string when = "font scale " + std::to_string(factor);
    SCOPED_TRACE(when);
    AppDelegate::getInstance()->setCurrentFontScaleFactor(factor);
    closeScene();
    openScene();
    ASSERT_NE(editor, nullptr);
    PECharacter* character = editor->findCharacter(10000304);
    ASSERT_NE(character, nullptr);
    tapInList(character);
    settle();
    PEBlockPickerLayer* palette = editor->getBlockPicker();
    ASSERT_NE(palette, nullptr);
    director->requestRedraw();
    frames(2);
    const Rect column = worldBox(palette->tabBar);
    const float lineHeight = PELabel::measure(PELabel::create("Ag", 12)).height;
    int checked = 0;
    for (int category = PEBlock::INTERNAL; category <= PEBlock::MUSIC; ++category) {
      PEButton* tab = palette->getTabButton(category);
      if (tab == nullptr || tab->getNode() == nullptr) continue;
      const std::string name = PEBlock::getCategoryName(category);
      engine::Label* title = nullptr;
      engine::Node* icon = nullptr;
      for (engine::Node* child : tab->getNode()->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
          title = label;
        } else {
          icon = child;
        }
      }
      ASSERT_NE(title, nullptr) << name;
      const Rect tabBox = worldBox(tab->getNode());
      const Rect titleBox = worldBox(title);
      EXPECT_EQ(title->getStringNumLines(), 1) << name << ": \"" << title->getString() << "\" breaks";
      EXPECT_LE(titleBox.size.height, lineHeight + 0.5f) << name;
      EXPECT_LE(titleBox.getMaxX(), tabBox.getMaxX() - 2) << name << " runs to the tab's edge";
      if (icon != nullptr) {
        EXPECT_GE(titleBox.getMinX(), worldBox(icon).getMaxX()) << name << " covers its icon";
      }
      EXPECT_GE(PELabel::getFontSize(title, true), 9) << name << " is shrunk past reading";
      if (!column.containsPoint(Vec2(tabBox.getMidX(), tabBox.getMinY())) ||
          !column.containsPoint(Vec2(tabBox.getMidX(), tabBox.getMaxY()))) {
        continue;
      }
      // The title's ink: the dark pixels right of the icon in the tab's row,
      // up to the blocks' margin beyond its edge.
      const Vec2 topLeft = toPixels(Vec2(titleBox.getMinX(), tabBox.getMaxY()));
      const Vec2 bottomRight = toPixels(Vec2(tabBox.getMaxX() + 6, tabBox.getMinY()));
      int inkTop = 1 << 20;
      int inkBottom = -1;
      int inkRight = -1;
      for (int y = static_cast<int>(topLeft.y) + 1; y < static_cast<int>(bottomRight.y) - 1; ++y) {
        for (int x = static_cast<int>(topLeft.x); x < static_cast<int>(bottomRight.x); ++x) {
          const uitest::Rgb c = pixel(x, frameHeight - 1 - y);
          if (c.r < 0 || c.r > 110 || c.g > 110 || c.b > 110) continue;
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y);
          inkRight = std::max(inkRight, x);
        }
      }
      ASSERT_GE(inkBottom, 0) << name << ": no title drawn in its tab";
      const float scale = view->getScaleY();
      EXPECT_LE(static_cast<float>(inkBottom - inkTop + 1), lineHeight * scale)
          << name << ": the title's ink spans " << inkBottom - inkTop + 1 << " pixels, more than a line of "
          << lineHeight * scale;
      EXPECT_LE(static_cast<float>(inkRight), toPixels(Vec2(tabBox.getMaxX(), 0)).x)
          << name << ": the title's ink runs past its tab";
      ++checked;
    }
    EXPECT_GE(checked, 8) << "tabs shown whole in the column";
    screenshot(std::string("palette-tab-titles-") + GetParam().what + "-" +
               std::to_string(static_cast<int>(factor * 10)));
  }
  AppDelegate::getInstance()->setCurrentFontScaleFactor(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteEdgeTest,
                         ::testing::Values(Palette{"TeacherEnglish", 1, false}, Palette{"TeacherJapanese", 1, true},
                                           Palette{"StudentEnglish", 0, false},
                                           Palette{"StudentJapanese", 0, true}),
                         [](const ::testing::TestParamInfo<Palette>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace editortest
