// "@pressKey" names and letter case on a stage that plays or does not, the
// labels of "@dialog"'s buttons, and the label inputs an instance refuses,
// whose scripts go on at once.
#include "app/interpreter/DeviceBuiltinsFixture.h"
#include "interpreter/builtins/PEDialogBuiltins.h"
#include "script/PEListenerManager.h"
#include "script/PEMessageQueueItem.h"
#include "stage/PEStage.h"

namespace interpretertest {
namespace {

// Adds a stage to the device fixture for the key test; the other tests never create one and leave
// peStage null.
class PEDialogBuiltinsTest : public DeviceBuiltinsTest {
 protected:
  // Runs even when an ASSERT ends a test early, so the stage's reference is given back here rather
  // than in the test body. The stage goes before the base fixture takes down what it set up.
  void TearDown() override {
    if (peStage) {
      peStage->removeAllChildren();
      peStage->release();
    }
    DeviceBuiltinsTest::TearDown();
  }

  // The names of the queued events, emptying the queue.
  static std::vector<std::string> takeEvents() {
    std::vector<std::string> names;
    // The popped item belongs to the caller, hence the delete after its name is copied. The loop
    // ends when popEvent gives null, which leaves the queue empty for the next key.
    while (PEMessageQueueItem* item = PEListenerManager::getInstance()->popEvent()) {
      names.push_back(item->getName());
      delete item;
    }
    return names;
  }

  // Owned through the retain that follows its creation; TearDown gives that reference back.
  PEStage* peStage = nullptr;
};

TEST_F(PEDialogBuiltinsTest, PressKeyPostsTheKeysEventsOnlyWhilePlaying) {
  // The handler is empty because the script itself does nothing here: it only provides a processor
  // to hand to the built-in.
  load(listener("~onStart", ""));
  peStage = PEStage::create(nullptr, engine::Size(800, 431));
  peStage->retain();
  PEProcessor* processor = start();
  PEBuiltinTable& table = PEProcessor::getBuiltinTable();
  auto press = [&](const std::string& key) {
    std::vector<PEValue*> args{PEBuiltinArguments::text(key)};
    // The built-in is called straight from the table with no frame. It gives null whether or not
    // it posts anything, so the event queue is the only evidence of what it did.
    EXPECT_EQ(table.at("@pressKey")(processor, "@pressKey", args, nullptr), nullptr);
  };
  press("a");
  EXPECT_TRUE(takeEvents().empty()) << "the stage is not playing";

  peStage->setRunning(true);
  // A single letter is folded to lower case, so "A" posts the event of "a". Names are matched as
  // written: "Space" works with or without its prefix, while "space" and "@keycode:A" post
  // nothing.
  const struct {
    const char* key;
    const char* event;  // null: nothing is posted
  } cases[] = {{"a", "~onKeyPressed:@keycode:a"},
               {"A", "~onKeyPressed:@keycode:a"},
               {"7", "~onKeyPressed:@keycode:7"},
               {"-", "~onKeyPressed:@keycode:-"},
               {"Space", "~onKeyPressed:@keycode:Space"},
               {"@keycode:Space", "~onKeyPressed:@keycode:Space"},
               {"@keycode:LeftArrow", "~onKeyPressed:@keycode:LeftArrow"},
               {"@keycode:A", nullptr},
               {"space", nullptr},
               {"Any", nullptr},
               {"", nullptr},
               {"Enter", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    press(c.key);
    const std::vector<std::string> events = takeEvents();
    if (c.event == nullptr) {
      EXPECT_TRUE(events.empty());
    } else {
      // Two events are posted for each accepted key, and their order matters: the one for any key
      // comes first, then the key's own.
      EXPECT_EQ(events, (std::vector<std::string>{"~onKeyPressed:@keycode:Any", c.event}));
    }
  }
  peStage->setRunning(false);
}

TEST_F(PEDialogBuiltinsTest, ButtonLabelsFromArraysYesNoAndEverythingElse) {
  // In an array, numbers become texts and non-empty texts are kept, while empty texts, truth
  // values, null, lists and objects are dropped. [2.5,true,null,[1],{"a":1},"Stop"] thus leaves
  // "2.5" and "Stop". If nothing is left, or the value is neither an array nor exactly "YES_NO",
  // there is a single "OK".
  const struct {
    const char* buttons;
    std::vector<std::string> labels;
  } cases[] = {{R"([1,"","Go"])", {"1", "Go"}},
               {R"([2.5,true,null,[1],{"a":1},"Stop"])", {"2.5", "Stop"}},
               {"[]", {"OK"}},
               {R"([""])", {"OK"}},
               {R"("YES_NO")", {"Yes", "No"}},
               {R"("yes_no")", {"OK"}},
               {"3", {"OK"}},
               {R"({"a":"b"})", {"OK"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.buttons);
    picojson::value json;
    picojson::parse(json, std::string(c.buttons));
    EXPECT_EQ(PEDialogBuiltins::buttonLabels(json), c.labels);
  }
}

TEST_F(PEDialogBuiltinsTest, WithoutAnEditorTheDialogDoesNothing) {
  loadDevice({{"@dialog", 4}}, {}, listener("~onStart", noteCall("@dialog", R"("300","T","M","YES_NO")")));
  // The editor is taken away after loading but before the start, so the script meets its absence
  // when it calls "@dialog". The noted value is then an empty text, and no tap is needed to get
  // there.
  editor.reset();
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{""});
  editor = std::make_unique<PEProgramEditor>();
}

TEST_F(PEDialogBuiltinsTest, ADialogTheHelperRefusesNeitherWaitsNorGivesAValue) {
  // This dialog occupies the host first, so the script's own is refused. The note arriving without
  // any tap shows that the script did not wait.
  ASSERT_TRUE(host->beginDialog("Busy", "", [](int) {}, {"OK"}));
  loadDevice({{"@dialog", 4}}, {}, listener("~onStart", noteCall("@dialog", R"("300","T","M","YES_NO")")));
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{""});
}

TEST_F(PEDialogBuiltinsTest, TheTappedIndexIsTheValueAndAStoppedScriptIsLeftAlone) {
  // The first note takes the call's value and the second reads "$_dialog", so both ways of getting
  // the answer are checked. Indices count from 0: with "YES_NO", button 1 is "No", and both notes
  // read "1".
  loadDevice({{"@dialog", 4}}, {},
             listener("~onStart", noteCall("@dialog", R"("50","Title","Message","YES_NO")") + "," +
                                      R"({"call":"@note","callArgs":["$_dialog"]})"));
  PEProcessor* processor = start();
  runPasses();
  EXPECT_TRUE(processor->isWaiting());
  ASSERT_NE(host->dialogBox, nullptr);
  EXPECT_EQ(dialogTitle(), "Title");
  tapDialogButton(1);
  runPasses();
  EXPECT_EQ(notes, (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(host->dialogBox, nullptr);

  PEProcessor* stopped = start();
  runPasses();
  // Keeps the processor alive past its stop, so that its reference count can still be read after
  // the dialog is answered.
  stopped->retain();
  stopped->stop();
  runPasses();
  tapDialogButton(0);
  // Still the two notes of the first run: tapping a button of a stopped script's dialog adds none.
  EXPECT_EQ(notes.size(), 2u);
  EXPECT_EQ(stopped->getRefCount(), 1u) << "the dialog gave its hold back";
  stopped->release();
}

TEST_F(PEDialogBuiltinsTest, LabelInputsTheInstanceRefusesGoOnAtOnce) {
  // The choices are an empty text, so there is nothing to pick from.
  loadDevice({}, {{"@enterLabel", 2}, {"@selectLabel", 3}},
             listener("~onStart", call("@selectLabel", R"("","@color:ff0000","20")") + "," +
                                      call("@note", R"("chosen")")));
  // Nothing to choose: the label is cleared and nobody waits.
  instance->labelText = "old";
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"chosen"});
  EXPECT_EQ(instance->labelText, "");
  unload();

  loadDevice({}, {{"@enterLabel", 2}},
             listener("~onStart", call("@enterLabel", R"("@color:0000ff","30")") + "," + call("@note", R"("typed")")));
  // An input already pending on the instance: the second is refused.
  int earlier = 0;
  instance->inputCallback = [&earlier](const std::string&) { ++earlier; };
  start();
  runPasses();
  EXPECT_EQ(notes, std::vector<std::string>{"typed"});
  EXPECT_NE(logText().find("waiting preceding input"), std::string::npos);
  // The callback refers to the local counter, so it is taken off the instance before the counter
  // goes out of scope.
  instance->inputCallback = nullptr;
  // Refusing the second input must not answer the first one.
  EXPECT_EQ(earlier, 0);
}

}  // namespace
}  // namespace interpretertest
