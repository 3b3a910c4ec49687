// A tiny game made by a child past every level: a new work's cat and a dog
// made from a picture file (the new character's image-file button, the file
// panel answering with a picture the flow drew), made smaller with the wheel
// and put on the stage from the character list. The cat walks when the right
// arrow key goes down and says "Hello!" when hit; the dog, when hit, starts a
// note, adds one to its score and says the score. Every block comes out of
// the palette where it is drawn. Play, the arrow key through the window's own
// key entry point until the cat walks into the dog: both balloons and the
// score. Saved on the way home, opened again from My stuff: the same game,
// the score going on from where it was.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/flows/FlowFixture.h"
#include "blocks/PEBlock.h"
#include "blocks/PEBlockKind.h"
#include "blocks/PEBlockPickerLayer.h"
#include "character_editor/PECharacterEditor.h"
#include "character_editor/PECharacterPickerLayer.h"
#include "editor/PEProgramEditor.h"
#include "editor/ProgrammingScene.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "projects/PEProjectRef.h"
#include "script/PEInputType.h"
#include "script/PEValue.h"
#include "script/PEVariable.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEStage.h"
#include "support/StandInCamera.h"
#include "support/TestEnvironment.h"
#include "ui/PEScrollingLayer.h"

namespace flowtest {
namespace {

// A round brown face of 160 × 160 pixels on a clear ground, as PNG bytes.
std::string dogPicture() {
  const int size = 160;
  std::string raw;
  for (int y = 0; y < size; ++y) {
    raw += '\0';
    for (int x = 0; x < size; ++x) {
      const int dx = x - size / 2;
      const int dy = y - size / 2;
      const bool face = dx * dx + dy * dy < 70 * 70;
      const bool eye = (dx + 25) * (dx + 25) + (dy + 15) * (dy + 15) < 64 ||
                       (dx - 25) * (dx - 25) + (dy + 15) * (dy + 15) < 64;
      const unsigned char pixel[4] = {
          static_cast<unsigned char>(eye ? 20 : 170), static_cast<unsigned char>(eye ? 20 : 110),
          static_cast<unsigned char>(eye ? 20 : 60), static_cast<unsigned char>(face ? 255 : 0)};
      raw.append(reinterpret_cast<const char*>(pixel), 4);
    }
  }
  const auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string body = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
  };
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
           static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  const std::string header = be32(size) + be32(size) + std::string{8, 6, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
         chunk("IEND", "");
}

class TinyGameFlowTest : public FlowTest {
 protected:
  ProgrammingScene* scene() const { return dynamic_cast<ProgrammingScene*>(screen()); }
  PEProgramEditor* editor() const { return scene() != nullptr ? scene()->editor : nullptr; }

  // A point of a block, from its top-left corner, in window pixels.
  Vec2 onBlock(PEBlock* block, const Vec2& offset) const {
    const engine::Node* frame = block->getSprite(PEBlock::FRAME_SPRITE);
    const engine::Node* holder = frame != nullptr ? frame->getParent() : nullptr;
    const Vec2 at(block->getX() + offset.x, block->getY() + offset.y);
    return input->toPixels(holder != nullptr ? holder->convertToWorldSpace(at) : at);
  }
  // Where a block is picked up: just inside its left edge, half way down.
  Vec2 grip(PEBlock* block) const { return onBlock(block, Vec2(9, -block->getHeight() / 2)); }

  // The palette's block of that name, shown inside the window: its tab is
  // chosen, and the palette turned with the wheel until the block is in view.
  PEBlock* fromPalette(int category, const std::string& name) {
    return fromPalette(category, [&name](PEBlock* block) { return block->getName() == name; });
  }
  PEBlock* fromPalette(int category, const std::function<bool(PEBlock*)>& wanted) {
    PEBlockPickerLayer* palette = editor()->getBlockPicker();
    if (palette == nullptr) return nullptr;
    if (palette->currentCategory != category) {
      PEButton* tab = palette->getTabButton(category);
      if (tab == nullptr) return nullptr;
      clickButton(tab, PEBlock::getCategoryName(category));
      frames(10);
    }
    for (int turn = 0; turn < 30; ++turn) {
      for (PEBlock* block : palette->getShownList()) {
        if (!wanted(block)) continue;
        const Vec2 at = grip(block);
        if (at.y > 120 && at.y < 740) return block;
        input->wheel(input->centreOf(palette->blocksArea), at.y > 740 ? -8 : 8);
        frames(5);
        break;
      }
    }
    return nullptr;
  }

  // The names of the blocks the palette shows, for a failure's message.
  std::string shownNames() const {
    std::string names;
    for (PEBlock* block : editor()->getBlockPicker()->getShownList()) names += block->getName() + " ";
    return names;
  }

  // The last block of the script under the hat.
  static PEBlock* lastOf(PEBlock* hat) {
    PEBlock* last = hat;
    while (last->getNext() != nullptr) last = last->getNext();
    return last;
  }

  // A block out of the palette dropped under the script's last block; the
  // block it became, or null when it did not snap there.
  PEBlock* addUnder(PEBlock* hat, int category, const std::string& name) {
    PEBlock* from = fromPalette(category, name);
    EXPECT_NE(from, nullptr) << "the palette does not show " << name;
    if (from == nullptr) return nullptr;
    PEBlock* last = lastOf(hat);
    const Vec2 start = grip(from);
    const Vec2 target = onBlock(last, Vec2(9, -last->getHeight() - from->getHeight() / 2));
    dragPixels(start, target, 16);
    frames(10);
    PEBlock* added = last->getNext();
    EXPECT_TRUE(added != nullptr && added->getName() == name) << name << " did not snap under the script";
    return added != nullptr && added->getName() == name ? added : nullptr;
  }

  // A hat out of the palette dropped on the canvas at a share of its size.
  PEBlock* newScript(PECharacter* character, const std::string& name, const Vec2& share) {
    PEBlock* from = fromPalette(PEBlock::MESSAGE, name);
    EXPECT_NE(from, nullptr) << "the palette does not show " << name << " among " << shownNames();
    if (from == nullptr) return nullptr;
    const size_t before = character->getPrograms().size();
    const Shown canvas = describe(editor()->getScriptsCanvas(), "canvas");
    dragPixels(grip(from), Vec2(canvas.left + canvas.width * share.x, canvas.top + canvas.height * share.y),
               16);
    frames(10);
    EXPECT_EQ(character->getPrograms().size(), before + 1) << name << " did not land on the canvas";
    PEBlock* hat = nullptr;
    for (PEBlock* program : character->getPrograms()) {
      if (program->getName() == name && program->getNext() == nullptr) hat = program;
    }
    return hat;
  }

  // The value slots of a block's line, in their order.
  static std::vector<PEBlock*> slotsOf(PEBlock* block) {
    std::vector<PEBlock*> slots;
    for (PEBlock* argument = block->getArgumentLine(); argument != nullptr; argument = argument->getNext()) {
      if (argument->getKind() == static_cast<int>(PEBlockKind::VALUE)) slots.push_back(argument);
    }
    return slots;
  }
  // The block's slot of that input type (the order of the slots follows the
  // language's word order), or null.
  static PEBlock* slotOf(PEBlock* block, PEInputType type) {
    for (PEBlock* slot : slotsOf(block)) {
      if (slot->getValue() != nullptr && slot->getValue()->getInputType() == type) return slot;
    }
    return nullptr;
  }
  // Where a slot is pressed: its middle.
  Vec2 middleOf(PEBlock* slot) const {
    return onBlock(slot, Vec2(slot->getWidth() / 2, -slot->getHeight() / 2));
  }

  // The palette's score variable dropped into the slot.
  void scoreInto(PEBlock* slot) {
    PEBlock* score = fromPalette(PEBlock::NEW, [this](PEBlock* block) {
      return block->getVariable() != nullptr && block->getVariable()->getLabel() == scoreName;
    });
    ASSERT_NE(score, nullptr) << "the palette does not show the score";
    // Carried by its middle and let go over the middle of the slot, as a
    // child covers the slot with it.
    dragPixels(middleOf(score), middleOf(slot), 16);
    frames(10);
  }

  // A new number typed into a number slot on the on-screen keys.
  void typeNumber(PEBlock* slot, const std::string& number) {
    const std::string old = slot->getValue() != nullptr ? slot->getValue()->getText() : "";
    clickAt(middleOf(slot));
    ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << "no keyboard for the number\n" << report();
    frames(10);
    for (size_t i = 0; i < old.size() + 2; ++i) input->key(GLFW_KEY_BACKSPACE);
    frame();
    for (char digit : number) click("key", std::string(1, digit));
    click("key", tr("OK"));
    ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
    frames(10);
  }

  // The character's scripts, from its entry in the list.
  void openScripts(PECharacter* character) {
    if (editor()->getEditingState() != 0) closeScripts();
    engine::Node* entry = editor()->getCharacterPicker()->getCharacterNode(character);
    ASSERT_NE(entry, nullptr) << character->getName() << " is not in the list";
    clickAt(input->centreOf(entry));
    ASSERT_TRUE(until([&] { return editor()->getEditingState() == 1; }, 5)) << "the scripts do not open";
    frames(20);
    ASSERT_EQ(editor()->getCurrentCharacter(), character);
  }
  void closeScripts() {
    clickButton(editor()->getCloseButton(), "close");
    ASSERT_TRUE(until([&] { return editor()->getEditingState() == 0; }, 5)) << "the scripts do not close";
    frames(10);
  }

  // A stage point in window pixels.
  Vec2 onStage(const Vec2& point) const {
    return input->toPixels(editor()->stage->convertToWorldSpace(point));
  }
  // The instance's middle in window pixels.
  Vec2 middleOf(PEInstance* instance) const { return input->centreOf(instance->getSprite()); }

  static PEInstance* onlyInstance(PECharacter* character) {
    return character->getInstances().size() == 1 ? *character->getInstances().begin() : nullptr;
  }
  static std::string variable(PEInstance* instance, const std::string& name) {
    PEValue* value = instance != nullptr ? instance->getVariableValue(name) : nullptr;
    return value != nullptr ? value->getText() : "<none>";
  }

  // The label showing the text closest to the point, in window pixels; an
  // empty one when no label shows it.
  Shown balloonNear(const std::string& text, const Vec2& point) const {
    Shown best;
    for (const Shown& s : shown()) {
      if (s.kind != "label" || s.text != text) continue;
      if (!best || s.centre().distance(point) < best.centre().distance(point)) best = s;
    }
    return best;
  }

  // Play, then the right arrow key through the window until the cat's
  // balloon shows: how many presses it took, or -1.
  int playAndWalkIntoTheDog(PECharacter* cat, PECharacter* dog, const std::string& shot) {
    clickButton(scene()->getPlayButton(), "Play");
    if (!loaded()) {
      ADD_FAILURE() << "Play stays behind Loading\n" << report();
      return -1;
    }
    frames(20);
    EXPECT_EQ(editor()->runMode, PEProgramEditor::RUN_PLAY);
    PEInstance* walker = onlyInstance(cat);
    PEInstance* other = onlyInstance(dog);
    if (walker == nullptr || other == nullptr) {
      ADD_FAILURE() << "the cat and the dog each have one instance";
      return -1;
    }
    const float start = walker->getX();
    for (int presses = 1; presses <= 20; ++presses) {
      input->key(GLFW_KEY_RIGHT);
      frames(6);
      EXPECT_NEAR(walker->getX(), start + 20.0f * presses, 0.01f)
          << "the right arrow moves the cat 20 points";
      if (showsText(greeting)) {
        frames(10);
        screenshot(shot);
        return presses;
      }
    }
    screenshot(shot);
    ADD_FAILURE() << "the cat walked " << walker->getX() - start << " points to the dog at " << other->getX()
                  << " and nobody said anything\n"
                  << report();
    return -1;
  }

  // Both balloons over their characters: "Hello!" over the cat, the score
  // over the dog, and the dog's score that.
  void expectBalloons(PECharacter* cat, PECharacter* dog, const std::string& score) {
    PEInstance* walker = onlyInstance(cat);
    PEInstance* other = onlyInstance(dog);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(other, nullptr);
    const Shown hello = balloonNear(greeting, middleOf(walker));
    ASSERT_TRUE(hello) << "the cat says nothing\n" << report();
    const Shown said = balloonNear(score, middleOf(other));
    ASSERT_TRUE(said) << "the dog does not say " << score << "\n" << report();
    EXPECT_LT(hello.centre().distance(middleOf(walker)), hello.centre().distance(middleOf(other)))
        << greeting << " is said over the dog";
    EXPECT_LT(said.centre().distance(middleOf(other)), said.centre().distance(middleOf(walker)))
        << "the score is said over the cat";
    // The variable the child named is known by its definition's name.
    std::string name;
    for (PEBlock* definition : dog->getDefinitions()) {
      if (definition->getVariable() != nullptr && definition->getVariable()->getLabel() == scoreName) {
        name = definition->getName().substr(definition->getName().rfind('$', 0) == 0 ? 1 : 0);
      }
    }
    ASSERT_FALSE(name.empty()) << "the dog has no score";
    EXPECT_EQ(variable(other, name), score);
  }

  std::string greeting = "Hello!";
  // What the child names the dog's score.
  std::string scoreName = "score";
};

TEST_P(TinyGameFlowTest, ACatWalksIntoADogFromAPictureFileAndBothSpeak) {
  setFlowName("tiny-game");
  const std::string player = japanese() ? "ひなた" : "hinata";
  launchToHome(player);
  if (HasFatalFailure()) return;
  // A child past every level: every block is offered.
  app->getCurrentUser()->setLessonNo(999);
  startNewWork("");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  PEProgramEditor* work = editor();
  PECharacter* cat = nullptr;
  for (PECharacter* character : work->getCharacters()) {
    if (!character->isBackdrop()) cat = character;
  }
  ASSERT_NE(cat, nullptr) << "a new work without its cat";
  screenshot("new-work");

  // A new character from a picture file: the list's add button opens the
  // pose editor, whose image-file button asks the file panel.
  const std::string folder = halcytest::makeTemporaryFolder("tiny-game");
  const std::string picture = folder + "dog.png";
  std::ofstream(picture, std::ios::binary) << dogPicture();
  ::setenv("HALCY_OPEN_PANEL",
           halcytest::writeStandInPanel(folder, "FLOW_PANEL_ANSWER", "FLOW_PANEL_STATUS").c_str(), 1);
  ::setenv("FLOW_PANEL_ANSWER", picture.c_str(), 1);
  clickButton(work->getCharacterPicker()->getAddButton(), "add");
  ASSERT_TRUE(arrive("CharacterEditorScene")) << screenName();
  auto* painting = findNode<PECharacterEditor>();
  ASSERT_NE(painting, nullptr) << report();
  clickButton(painting->getButton(PECharacterEditor::PICTURE_TAG), "image file");
  const bool picked = until([&] { return find("button", tr("OK")).enabled; }, 10);
  ::unsetenv("HALCY_OPEN_PANEL");
  ASSERT_TRUE(picked) << "the picture file does not reach the pose editor\n" << report();
  frames(20);
  screenshot("dog-picture");
  click("button", tr("OK"));
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  work = editor();
  PECharacter* dog = nullptr;
  for (PECharacter* character : work->getCharacters()) {
    if (!character->isBackdrop() && character != cat) dog = character;
  }
  ASSERT_NE(dog, nullptr) << "the new character is not in the work";

  // Out of the list onto the stage, right of the cat, and made half its size
  // with the wheel.
  PEInstance* catOnStage = onlyInstance(cat);
  ASSERT_NE(catOnStage, nullptr);
  const Vec2 dogPlace(catOnStage->getX() + 220, catOnStage->getY());
  engine::Node* entry = work->getCharacterPicker()->getCharacterNode(dog);
  ASSERT_NE(entry, nullptr);
  dragPixels(input->centreOf(entry), onStage(dogPlace), 20);
  frames(10);
  PEInstance* dogOnStage = onlyInstance(dog);
  ASSERT_NE(dogOnStage, nullptr) << "the dog did not land on the stage";
  const float dogScale = dogOnStage->getScaleX();
  input->wheel(middleOf(dogOnStage), 1);
  frames(5);
  EXPECT_FLOAT_EQ(dogOnStage->getScaleX(), dogScale - 0.5f) << "the wheel over the dog";
  screenshot("cat-and-dog");

  // The cat: the right arrow walks it 20 points; a hit makes it say "Hello!".
  openScripts(cat);
  if (HasFatalFailure()) return;
  PEBlock* keyHat = newScript(cat, "~onKeyPressed", Vec2(0.15f, 0.15f));
  ASSERT_NE(keyHat, nullptr);
  PEBlock* keySlot = slotOf(keyHat, PEInputType::KEY);
  ASSERT_NE(keySlot, nullptr);
  clickAt(middleOf(keySlot));
  ASSERT_TRUE(until(
      [&] { return static_cast<bool>(find("item", tr("RightArrow"))) || showsText(tr("RightArrow")); }, 5))
      << "no key list\n"
      << report();
  frames(10);
  screenshot("keys");
  Shown right = find("item", tr("RightArrow"));
  if (!right) right = find("label", tr("RightArrow"));
  ASSERT_TRUE(right) << report();
  click(right);
  frames(10);
  EXPECT_EQ(slotOf(keyHat, PEInputType::KEY)->getValue()->getText(), "@keycode:RightArrow");
  PEBlock* move = addUnder(keyHat, PEBlock::MOTION, "@forwardN");
  ASSERT_NE(move, nullptr);
  ASSERT_NE(slotOf(move, PEInputType::NUMBER), nullptr);
  typeNumber(slotOf(move, PEInputType::NUMBER), "20");
  if (HasFatalFailure()) return;
  PEBlock* catHit = newScript(cat, "~onHitEnter", Vec2(0.15f, 0.55f));
  ASSERT_NE(catHit, nullptr);
  PEBlock* hello = addUnder(catHit, PEBlock::CHARACTER, "@say");
  ASSERT_NE(hello, nullptr);
  // What the say block says unless changed, in the child's language.
  ASSERT_NE(slotOf(hello, PEInputType::TEXT), nullptr);
  greeting = slotOf(hello, PEInputType::TEXT)->getValue()->getText();
  EXPECT_FALSE(greeting.empty());
  screenshot("cat-scripts");
  closeScripts();
  if (HasFatalFailure()) return;

  // The dog: a score of its own; a hit starts a note, adds one to the score
  // and says it.
  openScripts(dog);
  if (HasFatalFailure()) return;
  PEBlock* newVariable = fromPalette(PEBlock::NEW, "defineVariable");
  ASSERT_NE(newVariable, nullptr) << "no new variable in the palette";
  const Shown canvas = describe(work->getScriptsCanvas(), "canvas");
  dragPixels(grip(newVariable), Vec2(canvas.left + canvas.width * 0.5f, canvas.top + canvas.height * 0.3f),
             16);
  ASSERT_TRUE(until([&] { return !dialogs().empty(); }, 5)) << "no variable dialog\n" << report();
  frames(20);
  screenshot("variable-dialog");
  // The new variable's block shows the suggested name; tapped, it takes the
  // keys: the name is rubbed out and the child's own typed.
  const Shown suggested = find("label", tr("Variable"), true);
  ASSERT_TRUE(suggested) << "the variable dialog shows no name\n" << report();
  click(suggested);
  ASSERT_TRUE(until([&] { return !keys().empty(); }, 5)) << report();
  frames(10);
  screenshot("name-keyboard");
  for (int i = 0; i < 20; ++i) input->key(GLFW_KEY_BACKSPACE);
  // On the on-screen keys: "score", or "てん" on the Japanese ones.
  scoreName = japanese() ? "てん" : "score";
  for (const std::string& letter : japanese() ? std::vector<std::string>{"て", "ん"}
                                              : std::vector<std::string>{"s", "c", "o", "r", "e"}) {
    click("key", letter);
  }
  click("key", tr("OK"));
  ASSERT_TRUE(until([&] { return keys().empty(); }, 5)) << report();
  frames(5);
  click("button", tr("OK"), true);
  ASSERT_TRUE(until([&] { return dialogs().empty(); }, 5)) << report();
  frames(10);
  PEBlock* dogHit = newScript(dog, "~onHitEnter", Vec2(0.15f, 0.15f));
  ASSERT_NE(dogHit, nullptr);
  ASSERT_NE(addUnder(dogHit, PEBlock::MUSIC, "@playNote"), nullptr);
  PEBlock* add = addUnder(dogHit, PEBlock::OPERATOR, "@addToVariable");
  ASSERT_NE(add, nullptr);
  ASSERT_NE(slotOf(add, PEInputType::VARIABLE), nullptr);
  scoreInto(slotOf(add, PEInputType::VARIABLE));
  if (HasFatalFailure()) return;
  PEBlock* say = addUnder(dogHit, PEBlock::CHARACTER, "@say");
  ASSERT_NE(say, nullptr);
  ASSERT_NE(slotOf(say, PEInputType::TEXT), nullptr);
  scoreInto(slotOf(say, PEInputType::TEXT));
  if (HasFatalFailure()) return;
  screenshot("dog-scripts");
  closeScripts();
  if (HasFatalFailure()) return;

  // Play: the cat walks into the dog on the right arrow; both speak.
  const int presses = playAndWalkIntoTheDog(cat, dog, "hit");
  ASSERT_GT(presses, 0);
  expectBalloons(cat, dog, "1");
  if (HasFatalFailure()) return;
  clickButton(scene()->getStopButton(), "Stop");
  frames(10);
  EXPECT_EQ(work->runMode, PEProgramEditor::RUN_STOPPED);

  // Home saves the work; the file holds both characters' scripts.
  const int projectId = scene()->project->id;
  const std::string projectFolder = app->getProjectFolder(projectId, "projects");
  for (int i = 0; i < 3 && screenName() == "ProgrammingScene"; ++i) {
    clickButton(scene()->getBackButton(), "Back");
    frames(20);
  }
  ASSERT_TRUE(arrive("HomeSceneMine")) << screenName();
  const std::string saved = readFile(app->getProjectJsonPath(projectFolder));
  for (const std::string& call :
       {std::string("~onKeyPressed"), std::string("@keycode:RightArrow"), std::string("~onHitEnter"),
        std::string("@playNote"), std::string("@addToVariable"), scoreName, greeting}) {
    EXPECT_NE(saved.find(call), std::string::npos) << call << " is not in the saved work";
  }
  screenshot("my-stuff");

  // Opened again: the same game; the score goes on from 1.
  Shown card;
  const std::string workName = japanese() ? "プロジェクト1" : "project1";
  ASSERT_TRUE(until([&] { return static_cast<bool>(card = find("label", workName)); }, 10)) << report();
  click(card);
  ASSERT_TRUE(arrive("ProgrammingScene")) << screenName();
  ASSERT_EQ(scene()->project->id, projectId);
  cat = nullptr;
  dog = nullptr;
  work = editor();
  for (PECharacter* character : work->getCharacters()) {
    if (character->isBackdrop()) continue;
    (cat == nullptr ? cat : dog) = character;
  }
  ASSERT_NE(dog, nullptr) << "the reopened work lost a character";
  if (!onlyInstance(cat) || onlyInstance(cat)->getX() > onlyInstance(dog)->getX()) std::swap(cat, dog);
  screenshot("reopened");
  ASSERT_GT(playAndWalkIntoTheDog(cat, dog, "hit-again"), 0);
  expectBalloons(cat, dog, "2");
  clickButton(scene()->getStopButton(), "Stop");
  frames(10);
}

INSTANTIATE_TEST_SUITE_P(Languages, TinyGameFlowTest, ::testing::Values("en", "ja"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace flowtest
