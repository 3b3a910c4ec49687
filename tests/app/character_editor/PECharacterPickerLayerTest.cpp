// The character list in a real window: the strip's exact layout, selection
// without and with the delegate, taps, scrolls and drags driven by synthetic
// touches, and the drop area.
#include <gtest/gtest.h>

#include "app/character_editor/CharacterListFixture.h"
#include "engine/2d/Label.h"
#include "sound/PEAudio.h"
#include "ui/PEButton.h"

namespace listtest {
namespace {

// The header bars of the list, top down: their y and their title.
std::vector<std::pair<float, std::string>> headerBars(PECharacterPickerLayer* list) {
  std::vector<std::pair<float, std::string>> bars;
  for (engine::Node* child : list->innerNode->getChildren()) {
    auto* bar = dynamic_cast<engine::LayerColor*>(child);
    if (bar == nullptr || child->getTag() == PECharacterPickerLayer::kHighlightTag) continue;
    std::string title;
    for (engine::Node* inside : bar->getChildren()) {
      if (auto* label = dynamic_cast<engine::Label*>(inside)) title = label->getString();
    }
    bars.emplace_back(bar->getPositionY(), title);
  }
  std::sort(bars.begin(), bars.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return bars;
}

TEST_F(CharacterListTest, FixtureProjectIsLaidOutExactlyAndTheFirstSpriteSelected) {
  loadFixture();
  // W = 80, M = 15: S = 50 and G = 30.
  EXPECT_EQ(list->getItemSize(), 50);
  const std::vector<std::pair<float, std::string>> expectedBars = {{-15, "Backdrop"}, {-110, "Sprite"}};
  EXPECT_EQ(headerBars(list), expectedBars);
  EXPECT_EQ(backdrop->listPosition, Vec2(40, -55));
  EXPECT_EQ(cat->listPosition, Vec2(40, -150));
  EXPECT_EQ(dog->listPosition, Vec2(40, -230));
  EXPECT_EQ(list->getCharacterNode(ghost), nullptr);
  EXPECT_EQ(list->getShownCharacters().size(), 3u);
  EXPECT_EQ(list->getOwnedCharacters().size(), 4u);
  EXPECT_EQ(list->getAddButton()->getPosition(), Vec2(40, -310));
  EXPECT_TRUE(list->getAddButton()->isVisible());
  EXPECT_TRUE(list->getAddButton()->isEnabled());
  // (G + S/2) - (bottom - W): 55 + 310.
  EXPECT_EQ(list->getScrollRect().size.height, 365);
  EXPECT_TRUE(list->verticalScrollEnabled);
  EXPECT_EQ(list->getSelectedCharacter(), cat);
  EXPECT_TRUE(recorder.calls.empty());
  engine::Node* highlight = list->innerNode->getChildByTag(PECharacterPickerLayer::kHighlightTag);
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->getPosition(), cat->listPosition);
  EXPECT_EQ(list->getNextCharacterId(), 10000004);
  EXPECT_TRUE(list->containsCharacter(ghost));
  EXPECT_EQ(list->findCharacterByName("Ghost"), ghost);
  // The drop area is made hidden and shown once however often it is asked.
  EXPECT_FALSE(list->getDropArea()->isVisible());
  EXPECT_EQ(list->getDropArea()->getContentSize(), engine::Size(80, 431));

  frames(2);
  screenshot("character_list");
  // The strip's pixels: the grey header, the backdrop's blue, the highlighted cat's orange.
  const auto at = [this](const Vec2& content) {
    const Vec2 world = list->innerNode->convertToWorldSpace(content);
    return pixel(static_cast<int>(world.x), static_cast<int>(world.y));
  };
  EXPECT_EQ(at(Vec2(5, -7)), (uitest::Rgb{102, 102, 102}));
  EXPECT_EQ(at(backdrop->listPosition), (uitest::Rgb{120, 180, 240}));
  EXPECT_EQ(at(cat->listPosition), (uitest::Rgb{240, 140, 40}));
  EXPECT_EQ(at(dog->listPosition), (uitest::Rgb{90, 60, 40}));
}

TEST_F(CharacterListTest, BackdropOnlyProjectShowsBothBarsAndTheAddButtonBelow) {
  backdrop = makeCharacter(PECharacter::kBackdropId, "Stage", 120, 180, 240, true);
  list->addCharacter(backdrop, false);
  list->setAddButtonVisible(true);
  frames(2);
  const std::vector<std::pair<float, std::string>> expectedBars = {{-15, "Backdrop"}, {-110, "Sprite"}};
  EXPECT_EQ(headerBars(list), expectedBars);
  // The "Sprite" bar's top lies G/2 under the icon's bottom edge.
  EXPECT_EQ(-110 + 15, backdrop->listPosition.y - 25 - 15);
  EXPECT_EQ(list->getAddButton()->getPosition(), Vec2(40, -55 - 15 - 80));
  EXPECT_EQ(list->getSelectedCharacter(), backdrop);
  // A sprite added later takes the backdrop's place as the selected one.
  cat = makeCharacter(10000001, "Cat", 240, 140, 40);
  list->addCharacter(cat, false);
  EXPECT_EQ(cat->listPosition, Vec2(40, -150));
  EXPECT_EQ(list->getSelectedCharacter(), cat);
  EXPECT_TRUE(recorder.calls.empty());
  frames(2);
  screenshot("character_list_backdrop_then_sprite");
}

TEST_F(CharacterListTest, TouchesSelectScrollAndDragAsTheyMove) {
  loadFixture();
  PEAudio::takeRequests();
  // A tap within S/2 of the dog's centre selects it and tells the delegate.
  tapAt(entryAt(dog) + Vec2(20, -20));
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].what, "select");
  EXPECT_EQ(recorder.calls[0].character, dog);
  EXPECT_EQ(list->getSelectedCharacter(), dog);
  bool connected = false;
  for (const auto& request : PEAudio::takeRequests()) connected = connected || request.path == "se/connected.m4a";
  EXPECT_TRUE(connected);
  // Beyond S/2 away is outside the entry.
  recorder.calls.clear();
  tapAt(entryAt(cat) + Vec2(26, 0));
  EXPECT_TRUE(recorder.calls.empty());

  // Moving more than S up only scrolls the list.
  recorder.calls.clear();
  drag(entryAt(cat), entryAt(cat) + Vec2(0, 60));
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(list->getSelectedCharacter(), dog);
  EXPECT_FALSE(recorder.scrolls.empty());
  EXPECT_EQ(recorder.scrolls.back(), dog);
  frames(60);

  // Moving at most S still selects.
  drag(entryAt(cat), entryAt(cat) + Vec2(0, -20), 2);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].what, "select");
  EXPECT_EQ(recorder.calls[0].character, cat);
  frames(60);

  // Moving right past the strip drags the dog and drops it at the last point.
  recorder.calls.clear();
  const Vec2 drop(300, 200);
  drag(entryAt(dog), drop);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_EQ(recorder.calls[0].what, "drag");
  EXPECT_EQ(recorder.calls[0].character, dog);
  EXPECT_EQ(recorder.calls[1].what, "drop");
  EXPECT_EQ(recorder.calls[1].character, dog);
  EXPECT_NEAR(recorder.calls[1].point.x, drop.x, 0.5f);
  EXPECT_NEAR(recorder.calls[1].point.y, drop.y, 0.5f);
  EXPECT_EQ(list->getSelectedCharacter(), dog);
  EXPECT_EQ(list->getDraggedCharacter(), nullptr);
}

TEST_F(CharacterListTest, NoDragForTheBackdropAFixedSpriteOfAStudentWhileRunningOrLocked) {
  loadFixture();
  struct Case {
    const char* what;
    bool useBackdrop;
    bool fixed;
    int role;
    bool running;
    bool locked;
    bool drags;
  } cases[] = {
      {"sprite", false, false, 0, false, false, true},
      {"backdrop", true, false, 2, false, false, false},
      {"fixed sprite of a student", false, true, 0, false, false, false},
      {"fixed sprite of a teacher", false, true, 1, false, false, true},
      {"running", false, false, 2, true, false, false},
      {"locked", false, false, 2, false, true, false},
  };
  for (const Case& c : cases) {
    setRole(c.role);
    cat->noManualMove = c.fixed;
    editor->runMode = c.running ? PEProgramEditor::RUN_PLAY : PEProgramEditor::RUN_STOPPED;
    editor->lock = c.locked;
    recorder.calls.clear();
    PECharacter* touched = c.useBackdrop ? backdrop : cat;
    drag(entryAt(touched), Vec2(300, entryAt(touched).y));
    bool dragged = false;
    for (const auto& call : recorder.calls) dragged = dragged || call.what == "drag" || call.what == "drop";
    EXPECT_EQ(dragged, c.drags) << c.what;
    frames(30);
  }
}

TEST_F(CharacterListTest, DisabledListStartsNoTouchesAndDimsItsEntries) {
  loadFixture();
  list->setEnabled(false);
  EXPECT_EQ(list->getCharacterNode(cat)->getOpacity(), 60);
  EXPECT_FALSE(list->getAddButton()->isEnabled());
  tapAt(entryAt(dog));
  EXPECT_TRUE(recorder.calls.empty());
  list->setEnabled(true);
  EXPECT_EQ(list->getCharacterNode(cat)->getOpacity(), 255);
  list->setAddButtonEnabled(false);
  EXPECT_FALSE(list->getAddButton()->isEnabled());
  // chooseCharacter is a selection the delegate hears of.
  list->chooseCharacter(dog);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].character, dog);
  list->selectCharacter(nullptr);
  EXPECT_EQ(list->innerNode->getChildByTag(PECharacterPickerLayer::kHighlightTag), nullptr);
  EXPECT_EQ(list->getCharacterNode(nullptr), nullptr);
}

TEST_F(CharacterListTest, DropAreaShowsOnceAndFollowsTheListHeight) {
  loadFixture();
  list->setDropAreaVisible(true);
  list->setDropAreaVisible(true);
  EXPECT_TRUE(list->getDropArea()->isVisible());
  frames(2);
  screenshot("character_list_drop_area");
  // The dark area over the white strip: (51, 57, 54) at 200 of 255 over white.
  const Vec2 white = list->innerNode->convertToWorldSpace(Vec2(5, -275));
  const uitest::Rgb shaded = pixel(static_cast<int>(white.x), static_cast<int>(white.y));
  EXPECT_NEAR(shaded.r, 95, 3);
  EXPECT_NEAR(shaded.g, 100, 3);
  EXPECT_NEAR(shaded.b, 98, 3);
  list->setDropAreaVisible(false);
  EXPECT_FALSE(list->getDropArea()->isVisible());
  // A lower list keeps its scroll place; a higher one goes back to the top.
  list->setListHeight(200);
  EXPECT_EQ(list->getContentSize(), engine::Size(80, 200));
  EXPECT_EQ(list->getDropArea()->getContentSize(), engine::Size(80, 200));
  EXPECT_EQ(list->innerNode->getPositionY(), 300);
  EXPECT_TRUE(list->verticalScrollEnabled);
  list->setListHeight(400);
  EXPECT_EQ(list->innerNode->getPositionY(), 400);
  EXPECT_FALSE(list->verticalScrollEnabled);
}

}  // namespace
}  // namespace listtest
