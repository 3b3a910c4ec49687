// The editor on a damaged installation: with the application font or the
// sprite sheet missing from the resources, the programming scene with its
// standard buttons, the palette with its tabs, the definition and value
// dialogs, the scene's own dialogs, the keyboard and the input boxes all open
// and close without ending the application, and the missing name is logged.
#include <dirent.h>
#include <unistd.h>

#include <string>

#include "app/editor/ValueEditorFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEMenu.h"
#include "ui/PESelectBox.h"
#include "utils/PELog.h"
#include "support/BuildPaths.h"

namespace editortest {
namespace {

struct Missing {
  const char* name;
  const char* entry;   // the entry of the resources folder left out
  const char* logged;  // a name the log must carry
};

void PrintTo(const Missing& missing, std::ostream* out) { *out << missing.name; }

class MissingResourcesTest : public ValueEditorTest, public ::testing::WithParamInterface<Missing> {
 protected:
  // A folder that holds every resource of the build but one, as a damaged or
  // tampered installation would.
  std::string resourcesFolder() const override {
    if (!folder_.empty()) return folder_;
    folder_ = halcytest::makeTemporaryFolder("resources");
    const std::string source = HALCY_BUILD_RESOURCES_DIR;
    DIR* dir = ::opendir(source.c_str());
    if (dir == nullptr) return folder_;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name == GetParam().entry) continue;
      if (::symlink((source + name).c_str(), (folder_ + name).c_str()) != 0) ADD_FAILURE() << name;
    }
    ::closedir(dir);
    return folder_;
  }

  void SetUp() override {
    ValueEditorTest::SetUp();
    PELog_SetEnabled(true);
  }
  void TearDown() override {
    PELog_SetEnabled(false);
    ValueEditorTest::TearDown();
  }

  static engine::Node* findByTag(engine::Node* node, int tag) {
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren()) {
      if (engine::Node* found = findByTag(child, tag)) return found;
    }
    return nullptr;
  }

  halcytest::SystemLogCapture log;
  mutable std::string folder_;
};

TEST_P(MissingResourcesTest, EveryScreenOfTheEditorOpensAndClosesAndTheMissingNameIsLogged) {
  const std::string name = GetParam().name;
  openValues();
  frames(2);
  screenshot("missing-" + name + "-code-view");

  // Every tab of the palette, shown in turn.
  PEBlockPickerLayer* palette = editor->getBlockPicker();
  ASSERT_NE(palette, nullptr);
  for (int category = 0; category < 12; ++category) {
    if (PEButton* tab = palette->getTabButton(category)) tap(tab);
  }
  frame();

  // The keyboard on a number, with a label or without one.
  PEBlock* number = slot(NUMBER);
  tapValue(number);
  PEKeyboard::open(PEKeyboard::NUMBER, editor, editor->getRootLayer(), editor->getContentLayer(), number,
                   dynamic_cast<engine::Label*>(number->getValueLabel()), nullptr);
  endTap();
  frames(4);
  PEKeyboard::dismissCurrent(0);
  frames(2);
  for (int kind : {0, PEKeyboard::kMultiLine, int{PEKeyboard::HIRAGANA}, int{PEKeyboard::LATIN_UPPER}}) {
    PEKeyboard::open(kind, nullptr, editor->getRootLayer(), editor->getContentLayer(), nullptr, nullptr, nullptr);
    frames(2);
    PEKeyboard::dismissCurrent(0);
    frames(2);
  }

  // The value dialogs, with their input boxes, and the choosers.
  using Opener = void (PEProgramEditor::*)();
  const struct {
    PickSlot slot;
    Opener open;
  } values[] = {{COLOR, &PEProgramEditor::onTouchEndedValueColor},
                {ANGLE, &PEProgramEditor::onTouchEndedValueAngle},
                {NOTE, &PEProgramEditor::onTouchEndedValueNote},
                {CHARACTER, &PEProgramEditor::onTouchEndedValueCharacter},
                {SELECT, &PEProgramEditor::onTouchEndedValueSelect},
                {BLOCK, &PEProgramEditor::onTouchEndedValueBlock}};
  for (const auto& value : values) {
    tapAndOpen(slot(value.slot), value.open);
    frames(2);
    PESelectBox::close();
    editor->endDialog();
    frames(2);
  }
  tapAndOpen(listener->getValueArgument(0), &PEProgramEditor::onTouchEndedValueMessage);
  frames(2);
  PESelectBox::close();
  editor->endDialog();
  frames(2);

  // The definition dialog with every part it offers.
  setRole(2);
  editor->beginBlockDialogCreate(static_cast<int>(PEBlockKind::ACTION));
  frame();
  ASSERT_NE(editor->blockDialog, nullptr);
  for (int tag : {1110, 1111, 1112, 1113, 1114}) {
    if (engine::Node* entry = findByTag(editor->blockDialog->contentLayer, tag)) {
      tap(entry->getParent()->convertToWorldSpace(entry->getPosition()));
    }
  }
  frames(2);
  screenshot("missing-" + name + "-definition-dialog");
  editor->endBlockDialog();
  frames(2);

  // An input box of its own, and the stage's question box.
  PEInputBox* box =
      PEInputBox::create(editor->getRootLayer(), editor->getContentLayer(), engine::Size(300, 40), 20, "typed", nullptr);
  ASSERT_NE(box, nullptr);
  editor->getContentLayer()->addChild(box);
  frame();
  box->removeFromParent();
  editor->stage->ask([](const std::string&) {});
  frames(2);
  editor->stage->dismissAsk();

  // The scene's own dialogs: a message, a text entry, an error and loading.
  EXPECT_TRUE(scene->beginDialog(400, "Separate", 24, "The program is taken apart.", 20, 0, nullptr, {"OK", "Later"}));
  EXPECT_TRUE(scene->beginErrorDialog("Error", "Something went wrong.", nullptr, {"OK"}));
  EXPECT_TRUE(scene->beginLoadingDialog("Loading"));
  frames(2);
  screenshot("missing-" + name + "-dialog");
  scene->endLoadingDialog();
  scene->endErrorDialog();
  scene->endDialog();
  EXPECT_TRUE(scene->editTextFieldDialog("Name", "Type a name", "Cat", "name", nullptr, 20));
  frames(2);
  scene->endDialog();
  frame();
  editor->onEditorClosed_();
  frames(2);
  screenshot("missing-" + name + "-stage");

  PELog_SetEnabled(false);
  const std::string text = log.text();
  EXPECT_NE(text.find(GetParam().logged), std::string::npos) << text.substr(0, 2000);
}

INSTANTIATE_TEST_SUITE_P(Resources, MissingResourcesTest,
                         ::testing::Values(Missing{"font", "font", "font/rounded-x-mplus-1p-bold.ttf"},
                                           Missing{"spritesheet", "spritesheet", ".png"}),
                         [](const ::testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace editortest
