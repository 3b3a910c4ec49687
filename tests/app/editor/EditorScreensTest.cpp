// The editor's screens as a child sees them in a 1280 × 800 window: no two
// buttons on top of each other, captions inside their boxes and readable on
// what lies under them, nothing cut off at the window's edges, and the
// definition dialog's header and lists readable, with the include library
// the application ships. Each screen is kept as a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"

namespace editortest {
namespace {

using engine::Rect;
using engine::Vec2;

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
         std::to_string(r.size.width) + " x " + std::to_string(r.size.height) + ")";
}

// How far two boxes cover each other, in design units along each axis.
Vec2 overlap(const Rect& a, const Rect& b) {
  return Vec2(std::max(0.0f, std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX())),
              std::max(0.0f, std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY())));
}

bool inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
  return inner.getMinX() >= outer.getMinX() - slack && inner.getMinY() >= outer.getMinY() - slack &&
         inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

double luminance(const uitest::Rgb& c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const uitest::Rgb& a, const uitest::Rgb& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

engine::Node* findByTag(engine::Node* node, int tag) {
  if (node->getTag() == tag) return node;
  for (engine::Node* child : node->getChildren()) {
    if (engine::Node* found = findByTag(child, tag)) return found;
  }
  return nullptr;
}

class EditorScreensTest : public ShippedLibrarySceneTest {
 protected:
  Rect window() const { return Rect(Vec2::ZERO, designSize()); }

  // The most frequent colour (to 16 levels a channel) in a box of the
  // presented frame: for a caption's box, the ground it is written on.
  uitest::Rgb groundUnder(const Rect& box) {
    std::map<std::tuple<int, int, int>, int> counts;
    std::map<std::tuple<int, int, int>, uitest::Rgb> examples;
    const int x0 = static_cast<int>(box.getMinX() * view->getScaleX());
    const int x1 = static_cast<int>(box.getMaxX() * view->getScaleX());
    const int y0 = static_cast<int>(box.getMinY() * view->getScaleY());
    const int y1 = static_cast<int>(box.getMaxY() * view->getScaleY());
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uitest::Rgb c = pixel(x, y);
        const auto key = std::make_tuple(c.r / 16, c.g / 16, c.b / 16);
        ++counts[key];
        examples[key] = c;
      }
    }
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return best == counts.end() ? uitest::Rgb{0, 0, 0} : examples[best->first];
  }

  // The caption is at least `height` units high and stands out from its ground.
  void expectReadable(engine::Label* caption, float height) {
    ASSERT_NE(caption, nullptr);
    const Rect box = worldBox(caption);
    EXPECT_GE(box.size.height, height) << caption->getString();
    const engine::Color3B ink = caption->getDisplayedColor();
    const uitest::Rgb ground = groundUnder(box);
    EXPECT_GE(contrast(uitest::Rgb{ink.r, ink.g, ink.b}, ground), 3.0)
        << caption->getString() << " on " << ground;
  }

  static engine::Label* captionOf(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label;
    for (engine::Node* child : node->getChildren()) {
      if (engine::Label* found = captionOf(child)) return found;
    }
    return nullptr;
  }

  // No two of the buttons cover each other, and each caption lies inside its
  // button.
  static void expectApart(const std::vector<std::pair<std::string, engine::Node*>>& buttons) {
    for (size_t i = 0; i < buttons.size(); ++i) {
      ASSERT_NE(buttons[i].second, nullptr) << buttons[i].first;
      const Rect a = worldBox(buttons[i].second);
      if (engine::Label* caption = captionOf(buttons[i].second)) {
        EXPECT_TRUE(inside(worldBox(caption), a)) << buttons[i].first << " " << describe(worldBox(caption));
      }
      for (size_t j = i + 1; j < buttons.size(); ++j) {
        const Vec2 both = overlap(a, worldBox(buttons[j].second));
        EXPECT_TRUE(both.x <= 0 || both.y <= 0)
            << buttons[i].first << " " << describe(a) << " covers " << buttons[j].first << " "
            << describe(worldBox(buttons[j].second));
      }
    }
  }
};

TEST_F(EditorScreensTest, TheStageViewKeepsTheNameTabTheButtonsAndTheirCaptionsInSight) {
  open();
  frames(3);
  screenshot("editor-stage");
  // The tab may hang over the bottom edge, but the name stays in the window.
  engine::Node* tab = editor->getNameNode();
  ASSERT_NE(tab, nullptr);
  engine::Label* name = captionOf(tab);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getString(), "Fixture");
  EXPECT_TRUE(inside(worldBox(name), window())) << describe(worldBox(name));
  EXPECT_TRUE(inside(worldBox(name), worldBox(tab))) << describe(worldBox(name));
  // The back button's arrow is whole, though its disc hangs over the corner.
  PEButton* back = scene->getBackButton();
  ASSERT_FALSE(back->getChildren().empty());
  for (engine::Node* part : back->getChildren().at(0)->getChildren()) {
    if (part->getContentSize().width < 40) {
      EXPECT_TRUE(inside(worldBox(part), window())) << describe(worldBox(part));
    }
  }
  expectApart({{"back", back},
               {"name tab", tab},
               {"play", scene->getPlayButton()},
               {"screen", scene->getScreenRecordStartButton()}});
  for (engine::Node* button : {static_cast<engine::Node*>(scene->getPlayButton()),
                               static_cast<engine::Node*>(scene->getScreenRecordStartButton())}) {
    EXPECT_TRUE(inside(worldBox(button), window())) << describe(worldBox(button));
  }
  // The recording button's caption reads on the disc under it.
  expectReadable(captionOf(scene->getScreenRecordStartButton()), 10);
}

TEST_F(EditorScreensTest, TheCodeViewKeepsItsHistoryButtonsClearOfTheSceneButtonsAndTheirCaptionsReadable) {
  open();
  openCodeView(cat);
  frames(3);
  screenshot("editor-code-view");

  PEButton* undo = editor->getUndoButton();
  PEButton* redo = editor->getRedoButton();
  expectApart({{"close", editor->getCloseButton()},
               {"undo", undo},
               {"redo", redo},
               {"screen", scene->getScreenRecordStartButton()},
               {"play", scene->getPlayButton()}});
  // The history captions are large enough to read, on the canvas's dim ground.
  for (PEButton* button : {undo, redo}) {
    button->setEnabled(true);
  }
  frames(2);
  expectReadable(captionOf(undo), 10);
  expectReadable(captionOf(redo), 10);
}

TEST_F(EditorScreensTest, TheCodeViewKeepsTheButtonStripWholeAndThePaletteBlocksClearOfThePullTab) {
  // A child's palette offers the shipped library's blocks the project names,
  // in one column without tabs.
  setRole(0);
  offerFixtureBlocks();
  open();
  openCodeView(cat);
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  palette->setCharacter(cat, false);
  palette->refresh(false);
  frames(3);
  screenshot("editor-code-view-palette");
  ASSERT_EQ(palette->tabBar->getContentSize().width, 0);
  ASSERT_FALSE(palette->getShownList().empty());

  // The Picture, Sound and settings buttons lie whole inside their strip,
  // with their captions inside them, and the canvas starts right of them.
  const Rect strip = worldBox(editor->getButtonLayer());
  const Rect canvas = worldBox(editor->getScriptsCanvas());
  expectApart({{"picture", editor->getPictureButton()},
               {"sound", editor->getSoundButton()},
               {"settings", editor->getSettingsButton()}});
  for (PEButton* button : {editor->getPictureButton(), editor->getSoundButton(), editor->getSettingsButton()}) {
    EXPECT_TRUE(inside(worldBox(button), strip)) << describe(worldBox(button)) << " in " << describe(strip);
    const Vec2 both = overlap(worldBox(button), canvas);
    EXPECT_TRUE(both.x <= 0 || both.y <= 0) << describe(worldBox(button)) << " under " << describe(canvas);
  }
  EXPECT_EQ(captionOf(editor->getSoundButton())->getString(), "Sound");

  // Each block of the palette ends inside its column, clear of the pull tab.
  const Rect column = worldBox(palette->blocksArea);
  const Rect pullTab = worldBox(editor->getPullTab());
  for (PEBlock* block : palette->getShownList()) {
    engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    ASSERT_NE(frame, nullptr) << block->getName();
    const Rect box = worldBox(frame);
    EXPECT_LE(box.getMaxX(), column.getMaxX() + 0.5f) << block->getName() << " " << describe(box);
    const Vec2 both = overlap(box, pullTab);
    EXPECT_TRUE(both.x <= 0 || both.y <= 0) << block->getName() << " " << describe(box) << " under the pull tab "
                                            << describe(pullTab);
  }
}

TEST_F(EditorScreensTest, TheDefinitionDialogKeepsItsHeaderOffTheEdgeAndItsListsOnAPanel) {
  setRole(2);
  open();
  openCodeView(cat);
  editor->beginBlockDialogCreate(static_cast<int>(PEBlockKind::ACTION));
  frame();
  ASSERT_NE(editor->blockDialog, nullptr);
  PEBlock* definition = editor->getBlockDialogDefinition();
  ASSERT_NE(definition, nullptr);
  for (int tag : {1110, 1112, 1112, 1111}) {
    engine::Node* entry = findByTag(editor->blockDialog->contentLayer, tag);
    ASSERT_NE(entry, nullptr) << tag;
    tap(entry->getParent()->convertToWorldSpace(entry->getPosition()));
  }
  frames(3);
  screenshot("editor-definition-dialog");

  // The header keeps off the dialog's edge, with its parts' delete buttons.
  const Rect dialog = worldBox(editor->blockDialog->frameLayer);
  engine::Node* header = definition->getSprite(PEBlock::FRAME_SPRITE);
  ASSERT_NE(header, nullptr);
  EXPECT_GE(worldBox(header).getMinX(), dialog.getMinX() + 8) << describe(worldBox(header));
  for (PEBlock* part = definition->getArgumentLine(); part != nullptr; part = part->getNext()) {
    engine::Node* cross = part->getSprite(PEBlock::DELETE_BUTTON_SPRITE);
    ASSERT_NE(cross, nullptr);
    ASSERT_FALSE(cross->getChildren().empty());
    EXPECT_TRUE(inside(worldBox(cross->getChildren().at(0)), dialog)) << describe(worldBox(cross));
    // The cross leaves the part's text ("Label", "Number", "Text") uncovered.
    engine::Label* caption = nullptr;
    for (PEBlock::SpriteSlot slot : {PEBlock::LABEL_SPRITE, PEBlock::FRAME_SPRITE}) {
      engine::Node* sprite = part->getSprite(slot);
      if (caption == nullptr && sprite != nullptr) caption = captionOf(sprite);
    }
    ASSERT_NE(caption, nullptr);
    const Vec2 both = overlap(worldBox(cross->getChildren().at(0)), worldBox(caption));
    EXPECT_TRUE(both.x <= 0 || both.y <= 0) << caption->getString() << " " << describe(worldBox(caption))
                                            << " under " << describe(worldBox(cross->getChildren().at(0)));
  }

  // The group list opens on a white panel over the "+" entries.
  engine::Node* groupRow = findByTag(editor->blockDialog->contentLayer, PEProgramEditor::kGroupRowTag);
  ASSERT_NE(groupRow, nullptr);
  auto* groupButton = dynamic_cast<PEButton*>(groupRow);
  ASSERT_NE(groupButton, nullptr);
  groupButton->tap();
  frames(3);
  PESelectBox* box = PESelectBox::getCurrent();
  ASSERT_NE(box, nullptr);
  screenshot("editor-definition-group");
  const Rect list = worldBox(box->getContentLayer());
  EXPECT_TRUE(inside(list, window())) << describe(list);
  int panelPixels = 0;
  int samples = 0;
  for (int i = 1; i < 10; ++i) {
    const float y = list.getMinY() + list.size.height * static_cast<float>(i) / 10.0f;
    const uitest::Rgb c =
        pixel(static_cast<int>((list.getMaxX() - 3) * view->getScaleX()), static_cast<int>(y * view->getScaleY()));
    panelPixels += c.r > 235 && c.g > 235 && c.b > 235 ? 1 : 0;
    ++samples;
  }
  EXPECT_EQ(panelPixels, samples);
  PESelectBox::close();
  frame();
}

}  // namespace
}  // namespace editortest
