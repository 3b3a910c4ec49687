// A running program opens another project ("@openProject" with a project
// literal) in the programming scene of a 1280 × 800 window, against the API
// test server: the switch on the next frame and Play carried over, the
// question within the second of opening, the failures, the update of a shared
// local project shared first, and Stop and leaving while a request waits.
#include <set>
#include <string>
#include <vector>

#include "app/editor/EditorOnlineFixture.h"
#include "app/utils/SystemLogCapture.h"
#include "engine/2d/Label.h"
#include "support/BuiltinDefinitions.h"
#include "translation/Tr.h"
#include "ui/PEDialogBox.h"

namespace editortest {
namespace {

using halcytest::builtinDefinition;

// Cat opens the project when the bell rings, then notes that she went on.
std::string opening(const std::string& literal) {
  return program("~onBell", R"({"call":"@openProject","callArgs":[")" + literal + R"("]},)" + setting("after", 1));
}

class ProgrammingSceneOpenProjectTest : public EditorOnlineTest {
 protected:
  // Opens the fixture project whose cat opens the literal when the bell rings.
  void openWith(const std::string& literal, bool dogToo = false) {
    fixture.programs = {{kCatId, {builtinDefinition("@openProject", 1, false), opening(literal)}},
                        {kDogId, {}}};
    if (dogToo) fixture.programs[kDogId] = {builtinDefinition("@openProject", 1, false), opening(literal)};
    fixture.write();
    writeOtherProject();
    openScene();
  }

  // The bell rings; its listener runs in the frame's pass.
  void ring() {
    ASSERT_TRUE(PEListenerManager::getInstance()->postEvent("~onBell", catInstance(), {}));
    for (int i = 0; i < 3 && !asked(); ++i) frame();
  }
  // The request reached the editor: it waits, was answered by a dialog, or
  // ordered the switch (then a new editor exists).
  bool asked() const {
    return scene->editor != editor || editor->getPendingOpenProject() != nullptr || editor->dialogBox != nullptr;
  }

  std::string dialogTitle() const { return editor->dialogBox ? editor->dialogBox->titleLabel->getString() : ""; }
  std::string dialogMessage() const {
    return editor->dialogBox ? editor->dialogBox->messageLabel->getString() : "";
  }
  // The processor of the bell that waits on the request, or null.
  PEProcessor* waiting() const { return editor->getPendingOpenProcessor(); }
  bool wentOn() const { return variable(catInstance(), "after") == 1; }
};

struct RunCase {
  const char* name;
  bool play;
  int runMode;
};

TEST_F(ProgrammingSceneOpenProjectTest, ALocalProjectOpensOnTheNextFrameAndPlayCarriesOver) {
  const RunCase cases[] = {
      {"after Play", true, PEProgramEditor::RUN_PLAY},
      {"after a tapped chain", false, PEProgramEditor::RUN_STOPPED},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    setMockTime(kOpenedAt);
    openWith("@project:" + std::to_string(kOtherProjectId));
    later();
    if (c.play) {
      tap(scene->getPlayButton());
      frames(2);
      ASSERT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY);
    } else {
      editor->startPlay(PEProgramEditor::RUN_TAPPED_BLOCK);
    }
    ring();
    // The request and the switch happen in the same after-draw pass.
    EXPECT_EQ(scene->nextProjectId, 0);
    ASSERT_EQ(scene->project->id, kOtherProjectId);
    ASSERT_NE(scene->editor, nullptr);
    EXPECT_EQ(scene->editor->getProject()->id, kOtherProjectId);
    EXPECT_EQ(scene->editor->runMode, c.runMode);
    EXPECT_FALSE(scene->playAfterOpen);
    frames(3);
    EXPECT_EQ(ProgrammingScene::sharedObject(), scene);
  }
}

struct AnswerCase {
  const char* name;
  int button;  // 0 Yes, 1 No, -1 the dialog's stop button
  bool switched;
  bool wentOn;
};

TEST_F(ProgrammingSceneOpenProjectTest, WithinTheSecondOfOpeningTheChildIsAsked) {
  const AnswerCase cases[] = {
      {"Yes", 0, true, false},
      {"No", 1, false, true},
      {"stop", -1, false, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    setMockTime(kOpenedAt);
    openWith("@project:" + std::to_string(kOtherProjectId));
    tap(scene->getPlayButton());
    frames(2);
    ring();
    ASSERT_NE(editor->dialogBox, nullptr);
    EXPECT_EQ(dialogTitle(), "Open");
    EXPECT_EQ(dialogMessage(), "Are you sure to open My \"Other\"?");
    ASSERT_NE(waiting(), nullptr);
    EXPECT_TRUE(waiting()->isWaiting());
    frames(10);
    if (c.button == 0) screenshot("open-project-question");
    // The clock stands still: only the answer moves the request on.
    if (c.button >= 0) {
      tap(dialogButtons(editor->dialogBox)[static_cast<size_t>(c.button)]);
    } else {
      ASSERT_NE(editor->dialogBox->stopButton, nullptr);
      tap(editor->dialogBox->stopButton);
    }
    frames(3);
    EXPECT_EQ(scene->project->id, c.switched ? kOtherProjectId : kProjectId);
    editor = scene->editor;
    EXPECT_EQ(editor->dialogBox, nullptr);
    EXPECT_EQ(editor->getPendingOpenProject(), nullptr);
    if (c.switched) {
      EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_PLAY) << "Play carries over";
      continue;
    }
    EXPECT_EQ(wentOn(), c.wentOn);
    if (c.button < 0) {
      EXPECT_EQ(editor->runMode, PEProgramEditor::RUN_STOPPED);
      EXPECT_TRUE(PEProcessor::getLiveProcessors().empty()) << "every program stopped";
    }
  }
}

TEST_F(ProgrammingSceneOpenProjectTest, TheQuestionAndTheFailureInJapanese) {
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::JAPANESE);
  openWith("@project:" + std::to_string(kOtherProjectId));
  ring();
  ASSERT_NE(editor->dialogBox, nullptr);
  EXPECT_EQ(dialogTitle(), tr("Open"));
  EXPECT_NE(dialogTitle(), "Open");
  frames(10);
  screenshot("open-project-question-ja");
  tap(dialogButtons(editor->dialogBox)[1]);
  frames(3);
  closeScene();
  openWith("@project:20000009");
  later();
  ring();
  ASSERT_NE(editor->dialogBox, nullptr);
  EXPECT_EQ(dialogTitle(), tr("Error"));
  frames(10);
  screenshot("open-project-failed-ja");
  tap(dialogButtons(editor->dialogBox)[0]);
  frames(3);
  EXPECT_TRUE(wentOn());
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(ProgrammingSceneOpenProjectTest, ASecondRequestWhileOneIsPendingIsSkipped) {
  halcytest::SystemLogCapture log;
  PELog_SetEnabled(true);
  // Dog asks as well, in the same pass as the cat.
  openWith("@project:" + std::to_string(kOtherProjectId), true);
  ASSERT_TRUE(PEListenerManager::getInstance()->postEvent("~onBell", nullptr, {}));
  frame();
  ASSERT_NE(editor->dialogBox, nullptr) << "the first request asks";
  ASSERT_NE(waiting(), nullptr);
  PELog_SetEnabled(false);
  EXPECT_EQ(log.count("skip open project"), 1u);
  tap(dialogButtons(editor->dialogBox)[1]);
  frames(2);
  EXPECT_EQ(editor->getPendingOpenProject(), nullptr);
}

struct FailureCase {
  const char* name;
  std::string literal;
  bool signedIn;
  bool allowSharing;
  const char* message;
};

TEST_F(ProgrammingSceneOpenProjectTest, FailuresAreShownAndTheProgramGoesOnAfterOK) {
  const FailureCase cases[] = {
      {"missing folder", "@project:20000009", true, true, "Failed to open My \"project9\""},
      {"signed out", "@project:30000101", false, true, "Failed to open Shared \"project101\""},
      {"sharing not allowed", "@project:30000101", true, false, "Failed to open Shared \"project101\""},
      // The server holds no such work: its download fails.
      {"download", "@project:30000101", true, true, "Failed to open Shared \"project101\""},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (scene != nullptr) closeScene();
    signIn(c.signedIn, c.allowSharing);
    setMockTime(kOpenedAt);
    openWith(c.literal);
    later();
    ring();
    // A download ends with the server's reply, on a later frame.
    ASSERT_TRUE(framesUntil([this] { return editor->dialogBox != nullptr; }));
    EXPECT_EQ(dialogTitle(), "Error");
    EXPECT_EQ(dialogMessage(), c.message);
    EXPECT_FALSE(wentOn());
    ASSERT_NE(waiting(), nullptr);
    if (std::string(c.name) == "missing folder") {
      frames(10);
      screenshot("open-project-failed");
    }
    tap(dialogButtons(editor->dialogBox)[0]);
    frames(3);
    EXPECT_EQ(editor->dialogBox, nullptr);
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_TRUE(wentOn());
    EXPECT_EQ(scene->project->id, kProjectId);
  }
}

// The current project is a local copy of a shared work whose update is shared
// before another work opens.
class SharedLocalProjectTest : public ProgrammingSceneOpenProjectTest {
 protected:
  void openSharedLocal(const halcytest::ApiReply* shareReply) {
    if (shareReply != nullptr) server.script("POST", "/api/v1/works/share/*", *shareReply);
    project->sharedProjectId = 30000101;
    openWith("@project:30000102");
    later();
    // A change of this visit, saved.
    catInstance()->setPositionX(catInstance()->getX() + 7);
    ASSERT_TRUE(editor->saveProject());
    ASSERT_TRUE(editor->savedOnce);
    server.clearJournal();
    ring();
  }
  size_t shares() const { return requestsTo("/works/share/"); }
};

TEST_F(SharedLocalProjectTest, TheUpdateIsSharedBeforeTheSwitch) {
  openSharedLocal(nullptr);
  ASSERT_NE(editor->loadingDialogBox, nullptr);
  EXPECT_EQ(editor->loadingDialogBox->messageLabel ? editor->loadingDialogBox->messageLabel->getString() : "",
            "Sharing");
  ASSERT_NE(waiting(), nullptr);
  EXPECT_TRUE(waiting()->isWaiting());
  EXPECT_FALSE(editor->savedOnce);
  frames(2);
  screenshot("open-project-sharing");
  ASSERT_TRUE(framesUntil([this] { return editor->loadingDialogBox == nullptr; }));
  EXPECT_EQ(shares(), 1u);
  // Then the work is fetched: the server holds no such work, so it fails.
  ASSERT_TRUE(framesUntil([this] { return editor->dialogBox != nullptr; }));
  EXPECT_EQ(dialogMessage(), "Failed to open Shared \"project102\"");
  tap(dialogButtons(editor->dialogBox)[0]);
  frames(2);
  EXPECT_TRUE(wentOn());
}

TEST_F(SharedLocalProjectTest, AFailedShareStillGoesOnToTheSwitch) {
  const halcytest::ApiReply failed = halcytest::ApiReply::json(R"({"error":"busy"})", 500);
  openSharedLocal(&failed);
  ASSERT_TRUE(framesUntil([this] { return editor->loadingDialogBox == nullptr; }));
  EXPECT_EQ(shares(), 1u);
  ASSERT_TRUE(framesUntil([this] { return editor->dialogBox != nullptr; }))
      << "the request went on after the failed share";
  EXPECT_EQ(dialogTitle(), "Error");
}

TEST_F(SharedLocalProjectTest, StopDropsTheRequestAndTheLateShareTouchesNothing) {
  halcytest::ApiReply late = halcytest::ApiReply::json(R"({"id":"30000101","project_token":"t"})");
  late.statusDelay = std::chrono::milliseconds(600);
  openSharedLocal(&late);
  ASSERT_NE(waiting(), nullptr);
  PEProcessor* processor = waiting();
  processor->retain();
  scene->getStopButton()->tap();
  EXPECT_EQ(editor->getPendingOpenProject(), nullptr);
  EXPECT_FALSE(processor->isWaiting());
  processor->release();
  ASSERT_TRUE(framesUntil([this] { return shares() == 1 && editor->loadingDialogBox == nullptr; }));
  frames(5);
  EXPECT_EQ(editor->dialogBox, nullptr) << "no failure of a request that was dropped";
  EXPECT_EQ(scene->project->id, kProjectId);
  EXPECT_EQ(scene->nextProjectId, 0);
}

TEST_F(SharedLocalProjectTest, LeavingDuringSharingLeavesAndTheLateAnswerTouchesNothing) {
  halcytest::ApiReply late = halcytest::ApiReply::json(R"({"id":"30000101","project_token":"t"})");
  late.statusDelay = std::chrono::milliseconds(600);
  openSharedLocal(&late);
  ASSERT_NE(editor->loadingDialogBox, nullptr);
  scene->getBackButton()->tap();
  ASSERT_TRUE(framesUntil([] { return ProgrammingScene::sharedObject() == nullptr; }));
  scene = nullptr;
  editor = nullptr;
  EXPECT_EQ(PEProgramEditor::getInstance(), nullptr);
  ASSERT_TRUE(framesUntil([this] { return shares() == 1; }));
  // The answer arrives on a later frame; nothing of the old editor is reached.
  frames(30);
  EXPECT_EQ(PEProgramEditor::getInstance(), nullptr);
}

}  // namespace
}  // namespace editortest
