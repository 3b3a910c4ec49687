// The screen in which a child edits and runs the programs of one project.
//
// It hosts one program editor, owns the scene-level buttons (back, Play, Stop,
// Step, Continue and the optional take-apart, restore, hint-movie, like and
// recording buttons) and, after every drawn frame while it is entered, runs one
// interpreter pass over the running programs within a 14 ms budget. It also
// decides where the application goes when it closes. At most one lives at a
// time. Its implementation is split between ProgrammingScene.cpp (life,
// buttons, closing) and ProgrammingScenePass.cpp (the interpreter pass).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "interpreter/PEInterpreterPass.h"
#include "platform/Capture.h"
#include "ui/PEBaseScene.h"

namespace engine {
class EventListenerCustom;
class Scene;
}  // namespace engine
class PEProgramEditor;
class PEProjectRef;
class PEStage;

class ProgrammingScene : public PEBaseScene, public PEMovieDelegate {
 public:
  using Clock = std::function<int64_t()>;
  static constexpr int64_t kBudgetMillis = PEInterpreterPass::kBudgetMillis;
  static constexpr int kPlayButtonTag = 1102;
  static constexpr int kStopButtonTag = 1103;
  static constexpr int kStepButtonTag = 1104;
  static constexpr int kContinueButtonTag = 1105;

  // The live scene, or null.
  static ProgrammingScene* sharedObject();
  // An engine scene with a physics world without gravity, holding a new
  // programming scene for the project. A scene whose project cannot be loaded
  // is still made; it leaves on its first drawn frame.
  static engine::Scene* createScene(PEProjectRef* project);
  static ProgrammingScene* create(PEProjectRef* project);
  ~ProgrammingScene() override;

  void onEnter() override;
  void onExit() override;
  void update(float delta) override;
  bool init() override;
  std::string getClassName() override { return "ProgrammingScene"; }
  std::string getTitle() override;
  void reload() override;
  void onParentalControlChanged() override { parentalControlChanged = true; }
  void relayout() override;
  void onUnlock() override;
  engine::Color4B getBackgroundColor() override { return getContentColor(); }
  engine::Color4B getContentColor() override { return {237, 237, 237, 255}; }

  void onMovieClosed() override;
  void onMovieStarted(const std::string& path) override;
  void onMovieCompleted(const std::string& /*path*/) override {}

  // Asks the scene to leave on its next drawn frame; a shared work with
  // changes asks first whether to share the update.
  void setWillFinish(bool askShare, bool keepReviewStatus);
  void shareAndFinish(bool keepReviewStatus);
  // The like button: the server hears the like (or its withdrawal) and the
  // icon follows its answer.
  void toggleLike();
  bool hasHintButton() const { return hintButton != nullptr; }
  void hookDrawScene(bool hook);
  void setCaptureMode(bool on);
  PEStage* getStage() const;
  bool isHooked() const { return afterDrawListener != nullptr; }
  // Takes the programs apart and reports the number of pieces.
  void scrapPrograms();
  void startScreenRecording();
  void stopScreenRecording(bool showLoading);

  // One interpreter pass: due frame timers, every queued event turned into
  // processors, rounds of steps while some processor can go on and no more
  // than `budget` milliseconds of the clock have passed since before the
  // events (the clock read in groups of fast rounds, as `PEInterpreterPass`
  // does), then the script objects' pool. Answers the number of rounds.
  static int executionPass(int64_t budget, const Clock& clock);
  // The clock of the passes; wall-clock milliseconds unless a test sets one.
  static void setClock(Clock clock);

  PEProjectRef* project = nullptr;
  PEProgramEditor* editor = nullptr;
  bool willFinish = false;
  bool captureMode = false;
  int nextProjectId = 0;
  bool playAfterOpen = false;
  bool parentalControlChanged = false;
  // The scene has saved its project and is replacing itself with the next
  // scene: a switch it asks for itself then needs no further save.
  bool isLeaving() const { return leaving; }

 private:
  explicit ProgrammingScene(PEProjectRef* project);
  void initPlayButtons();
  void initScrapButtons();
  void initMovieButtons();
  void initLikeButton();
  void initScreenRecordButtons();
  void onBeforeDrawScene();
  void onAfterDrawScene();
  void executionThreadMain(int64_t budget);
  void backToHomeSelector();
  void rebuildEditor();
  // Hides (playing) or shows the buttons that must not be used during a run.
  void setRunButtonsHidden(bool hidden);
  void back();
  void showScrapDialog();
  void showRestoreDialog();

  engine::EventListenerCustom* beforeDrawListener = nullptr;
  engine::EventListenerCustom* afterDrawListener = nullptr;
  // The scene has asked to be replaced; it does so once.
  bool leaving = false;
  // The share-update question is open.
  bool askingShare = false;
  bool keepReviewStatus = true;
};
