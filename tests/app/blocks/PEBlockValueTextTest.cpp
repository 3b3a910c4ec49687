#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "BlockFixture.h"
#include "editor/PEProgramEditor.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "sound/PESound.h"
#include "stage/PECharacter.h"

namespace {

using blocktest::BlockTest;

class PEBlockValueTextTest : public BlockTest {
 protected:
  // The listener manager lives on between tests: it is made before leaks are counted.
  void SetUp() override {
    PEListenerManager::getInstance();
    BlockTest::SetUp();
  }

  // A VALUE block whose input type is set before its text, as the editor does.
  PEBlock* typedValue(PEInputType type, const std::string& text) {
    PEBlock* block = value("");
    block->getValue()->setInputType(type);
    block->getValue()->setText(text);
    return block;
  }

  // An editor whose current character has the sound 7 "Bark" and the definition
  // "def1" labelled "jump", and which knows the project 20000005 as "Picnic".
  void openEditor() {
    editor.emplace();
    PECharacter* cat = PECharacter::create(10000001, "Cat");
    cat->setSound(PESound::create("", 7, "Bark", true));
    PEBlock* definition = PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION);
    definition->setName("def1");
    PEBlock* label = PEBlock::create(PEBlockKind::LABEL, PEBlock::MOTION);
    label->setLabelText("jump");
    definition->appendArgument(label);
    cat->addDefinition(definition, false);
    editor->addCharacter(cat);
    editor->setCurrentCharacter(cat);
    project = PEProjectRef::create(20000005, "Picnic");
    project->retain();
    editor->getProjects()[20000005] = project;
    PEObject::drainAutoreleasePool();
  }

  void TearDown() override {
    editor.reset();
    if (project != nullptr) project->release();
    BlockTest::TearDown();
  }

  std::optional<PEProgramEditor> editor;
  PEProjectRef* project = nullptr;
};

TEST_F(PEBlockValueTextTest, LiteralsNotesAndDefinitionsShowTheirNames) {
  struct Case {
    PEInputType type;
    const char* text;
    bool withEditor;
    std::string shown;
  };
  const Case cases[] = {
      {PEInputType::TEXT, "hello", false, "hello"},
      {PEInputType::KEY, "@keycode:a", false, "a"},
      {PEInputType::KEY, "@keycode:nosuchkey", false, PEValue::keyCodeDisplayName(0)},
      {PEInputType::PROJECT, "@project:20000005", false, ""},
      {PEInputType::PROJECT, "@project:20000005", true, PEValue::projectDisplayName(20000005, "Picnic")},
      {PEInputType::SOUND, "@sound:7", false, ""},
      {PEInputType::SOUND, "@sound:7", true, "Bark"},
      {PEInputType::SOUND, "@sound:8", true, ""},
      // Notes are named by the bundle's list of pitch classes.
      {PEInputType::NOTE, "60", false, "C (60)"},
      {PEInputType::NOTE, "61.9", false, "C# (61)"},
      {PEInputType::BLOCK, "def1", false, "def1"},
      {PEInputType::BLOCK, "def1", true, "jump"},
      {PEInputType::BLOCK, "def2", true, ""},
  };
  for (bool withEditor : {false, true}) {
    if (withEditor) openEditor();
    for (const Case& c : cases) {
      if (c.withEditor != withEditor) continue;
      SCOPED_TRACE(c.text);
      EXPECT_EQ(typedValue(c.type, c.text)->getDisplayText(), c.shown);
    }
  }
  // The project name really comes from the editor's table.
  EXPECT_NE(PEValue::projectDisplayName(20000005, "Picnic").find("Picnic"), std::string::npos);
}

TEST_F(PEBlockValueTextTest, MessageTextIsDarkOnlyWhileTheMessageIsInUse) {
  PEBlock* used = typedValue(PEInputType::MESSAGE, "valueTextHello");
  EXPECT_TRUE(PEListenerManager::getInstance()->hasMessageName("valueTextHello"));
  EXPECT_TRUE(used->isValueTextDark());
  // Typed afterwards, the text was never registered as a message in use.
  PEBlock* stale = value("valueTextNobody");
  stale->getValue()->setInputType(PEInputType::MESSAGE);
  EXPECT_FALSE(stale->isValueTextDark());

  struct Case {
    PEInputType type;
    const char* text;
    bool dark;
  };
  const Case cases[] = {
      {PEInputType::TEXT, "x", true},           {PEInputType::CHARACTER, "@character:1", false},
      {PEInputType::POSE, "@pose:1", false},    {PEInputType::VARIABLE, "v", false},
      {PEInputType::SOUND, "@sound:7", true},   {PEInputType::SOUND, "bark", false},
      {PEInputType::PROJECT, "@project:5", true}, {PEInputType::PROJECT, "5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(typedValue(c.type, c.text)->isValueTextDark(), c.dark);
  }
}

}  // namespace
