/*
 * Checks that a PEProgramEditor is what getInstance returns for as long as it lives, that building
 * one sets the last pose id back to 10000000, and that destroying it empties the text size cache
 * and lets its characters go.
 */
#include <gtest/gtest.h>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"

namespace {

TEST(PEProgramEditorTest, OneEditorFindsItsCharactersAndRestartsPoseIds) {
  EXPECT_EQ(PEProgramEditor::getInstance(), nullptr);
  PEPoseImage::setLastId(10000042);
  PEBlock::getTextSizeCache()["x"] = engine::Size(1, 1);
  {
    PEProgramEditor editor;
    EXPECT_EQ(PEProgramEditor::getInstance(), &editor);
    EXPECT_EQ(PEPoseImage::getLastId(), 10000000);
    PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, "");
    PECharacter* cat = PECharacter::create(10000001, "Cat");
    editor.addCharacter(backdrop);
    editor.addCharacter(cat);
    // After this drain the editor's list is what keeps both characters alive, so the lookups below
    // also show that addCharacter holds a reference.
    PEObject::drainAutoreleasePool();
    EXPECT_EQ(editor.findCharacter(10000001), cat);
    EXPECT_EQ(editor.findCharacter(1), backdrop);
    EXPECT_EQ(editor.findCharacter(7), nullptr);
    editor.setCurrentCharacter(cat);
    EXPECT_EQ(editor.getCurrentCharacter(), cat);
    EXPECT_TRUE(editor.getProjects().empty());
  }
  EXPECT_EQ(PEProgramEditor::getInstance(), nullptr);
  EXPECT_TRUE(PEBlock::getTextSizeCache().empty());
  // The editor's list held the characters' last references.
  EXPECT_EQ(PECharacter::getCharacterById(10000001), nullptr);
}

}  // namespace
