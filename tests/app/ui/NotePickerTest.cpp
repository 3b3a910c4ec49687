// The note picker in a window: the octave and labels setNote shows, the keys
// it lights, the arrows at the ends of the range, a drag across the keys, and
// preloading the octave with and without a pending completion.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ScreenFixture.h"
#include "engine/2d/Label.h"
#include "sound/PEAudio.h"
#include "sound/PENotePicker.h"
#include "sound/PESynthesizer.h"
#include "ui/PEButton.h"

namespace uitest {
namespace {

const Size kPickerSize(700, 250);
const engine::Color3B kSelected(183, 214, 251);
const engine::Color3B kDark(30, 40, 34);

class NotePickerTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    screen = std::make_unique<Screen>(host);
    PESynthesizer::init();
    picker = PENotePicker::create(kPickerSize, screen.get());
    ASSERT_NE(picker, nullptr);
    picker->setAnchorPoint(Vec2(0.5f, 0.5f));
    picker->setPosition(kWidth / 2.0f, kHeight / 2.0f - 40);
    content->addChild(picker);
    picker->setOnChanged([this](int note) { changes.push_back(note); });
  }
  void TearDown() override {
    PENotePicker::workerStarter = defaultStarter;
    runWorkers();
    // Hand-offs of workers still running come back before the window goes.
    for (int i = 0; i < 2000 && picker != nullptr && picker->getReferenceCount() > 1; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frame();
    }
    ScreenTest::TearDown();
    screen.reset();
  }

  // The notes the played effects are rendered for, from their cache paths.
  static std::vector<int> playedNotes() {
    std::vector<int> notes;
    for (const PEAudio::EffectRequest& request : PEAudio::takeRequests()) {
      const size_t end = request.path.rfind('/');
      const size_t start = request.path.rfind('/', end - 1);
      notes.push_back(std::stoi(request.path.substr(start + 1, end - start - 1)));
    }
    return notes;
  }
  Vec2 keyPoint(int tag) const {
    for (engine::ui::Scale9Sprite* key : picker->getKeys()) {
      if (key->getTag() == tag) {
        const engine::Rect box = key->getBoundingBox();
        // Low on white keys, so no black key lies over the point.
        const float y = tag % 12 == 1 || tag % 12 == 3 || tag % 12 == 6 || tag % 12 == 8 || tag % 12 == 10
                            ? box.getMidY()
                            : box.getMinY() + 10;
        return picker->convertToWorldSpace(Vec2(box.getMidX(), y));
      }
    }
    ADD_FAILURE() << "no key " << tag;
    return Vec2();
  }
  void tapAt(const Vec2& point) {
    began(point);
    frame();
    ended(point);
    frame();
  }
  std::vector<int> selectedTags() const {
    std::vector<int> tags;
    for (engine::ui::Scale9Sprite* key : picker->getKeys()) {
      if (key->getColor() == kSelected) tags.push_back(key->getTag());
    }
    return tags;
  }
  // Runs the work the picker handed to its worker on this thread, then the
  // hand-off on the next frame.
  void runWorkers() {
    std::vector<std::function<void()>> work;
    work.swap(started);
    for (auto& job : work) job();
    frame();
  }
  void captureWorkers() {
    PENotePicker::workerStarter = [this](std::function<void()> work) { started.push_back(std::move(work)); };
  }

  std::function<void(std::function<void()>)> defaultStarter = PENotePicker::workerStarter;
  std::unique_ptr<Screen> screen;
  PENotePicker* picker = nullptr;
  std::vector<int> changes;
  std::vector<std::function<void()>> started;
};

TEST_F(NotePickerTest, SetNoteShowsTheOctaveLightsTheKeyAndAnswersTheClampedNote) {
  captureWorkers();
  EXPECT_TRUE(selectedTags().empty()) << "no key is lit before a note is set";
  for (engine::ui::Scale9Sprite* key : picker->getKeys()) {
    const bool black = key->getPositionY() > kPickerSize.height / 2;
    EXPECT_EQ(key->getColor(), black ? kDark : engine::Color3B::WHITE) << key->getTag();
  }
  const struct {
    int given, answered, base, tag;
    const char *low, *high, *selected;
  } cases[] = {
      {60, 60, 60, 0, "C (60)", "C (72)", "C (60)"},
      {120, 120, 108, 12, "C (108)", "C (120)", "C (120)"},
      {5, 12, 12, 0, "C (12)", "C (24)", "C (12)"},
      {200, 120, 108, 12, "C (108)", "C (120)", "C (120)"},
      {64, 64, 60, 4, "C (60)", "C (72)", "E (64)"},
      {61, 61, 60, 1, "C (60)", "C (72)", "C# (61)"},
      {119, 119, 108, 11, "C (108)", "C (120)", "B (119)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(picker->setNote(c.given), c.answered);
    EXPECT_EQ(picker->getNote(), c.answered);
    EXPECT_EQ(picker->getBaseNote(), c.base);
    EXPECT_EQ(picker->getLowLabel()->getString(), c.low);
    EXPECT_EQ(picker->getHighLabel()->getString(), c.high);
    EXPECT_EQ(picker->getNoteLabel()->getString(), c.selected);
    EXPECT_EQ(selectedTags(), std::vector<int>{c.tag});
  }
  // Setting a note neither plays it nor tells the callback.
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(PEAudio::takeRequests().empty());

  // The lit key shows on screen: the leftmost at 60, the rightmost at 120.
  for (int note : {60, 120}) {
    picker->setNote(note);
    runWorkers();
    frame();
    const Vec2 point = keyPoint(note == 120 ? 12 : 0);
    const Rgb lit = pixel(static_cast<int>(point.x), static_cast<int>(point.y) + 40);
    EXPECT_GT(lit.b, lit.r + 30) << note << " " << lit;
    const Vec2 other = keyPoint(note == 120 ? 0 : 12);
    const Rgb white = pixel(static_cast<int>(other.x), static_cast<int>(other.y) + 40);
    EXPECT_GT(white.r, 200) << white;
    EXPECT_GT(white.g, 200) << white;
  }
  picker->setNote(64);
  runWorkers();
  screenshot("note-picker");
}

TEST_F(NotePickerTest, TheArrowsMoveAnOctaveWithinTheRangeAndPlayTheMovedNote) {
  captureWorkers();
  const struct {
    int note;
    PEButton* (PENotePicker::*arrow)() const;
    int base, played;
  } cases[] = {
      {64, &PENotePicker::getDownButton, 48, 52},  {64, &PENotePicker::getUpButton, 72, 76},
      {110, &PENotePicker::getUpButton, 108, 110}, {120, &PENotePicker::getUpButton, 108, 120},
      {14, &PENotePicker::getDownButton, 12, 14},  {24, &PENotePicker::getDownButton, 12, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    picker->setNote(c.note);
    // The modal loading dialog keeps touches away until the octave is rendered.
    runWorkers();
    const std::vector<int> lit = selectedTags();
    changes.clear();
    PEAudio::takeRequests();
    PEButton* arrow = (picker->*c.arrow)();
    tapAt(arrow->getParent()->convertToWorldSpace(arrow->getPosition()));
    EXPECT_EQ(picker->getBaseNote(), c.base);
    EXPECT_EQ(picker->getNote(), c.played);
    EXPECT_EQ(changes, std::vector<int>{c.played});
    EXPECT_EQ(playedNotes(), std::vector<int>{c.played});
    EXPECT_EQ(picker->getLowLabel()->getString(), PENotePicker::getNoteName(c.base));
    EXPECT_EQ(picker->getHighLabel()->getString(), PENotePicker::getNoteName(c.base + 12));
    EXPECT_EQ(picker->getNoteLabel()->getString(), PENotePicker::getNoteName(c.played));
    EXPECT_EQ(selectedTags(), lit) << "the key colours stay";
    runWorkers();
  }
}

TEST_F(NotePickerTest, TappingAndDraggingPlayEachKeyEnteredOnce) {
  captureWorkers();
  picker->setNote(60);
  runWorkers();
  PEAudio::takeRequests();
  // The touch begins on the key already selected: it plays again.
  began(keyPoint(0));
  frame();
  EXPECT_EQ(playedNotes(), std::vector<int>{60});
  EXPECT_EQ(changes, std::vector<int>{60});
  // Moving within that key plays nothing; entering the next plays it once.
  moved(keyPoint(0) + Vec2(3, 5));
  frame();
  moved(keyPoint(2));
  frame();
  moved(keyPoint(2) + Vec2(0, 8));
  frame();
  EXPECT_EQ(playedNotes(), std::vector<int>{62});
  // A black key lies over the white ones.
  moved(keyPoint(3));
  frame();
  ended(keyPoint(3));
  frame();
  EXPECT_EQ(playedNotes(), std::vector<int>{63});
  EXPECT_EQ(changes, (std::vector<int>{60, 62, 63}));
  EXPECT_EQ(selectedTags(), std::vector<int>{3});
  EXPECT_EQ(picker->getNoteLabel()->getString(), "D# (63)");

  // A touch beside the keys is not the picker's.
  began(picker->convertToWorldSpace(Vec2(kPickerSize.width / 2, 5)));
  frame();
  ended(picker->convertToWorldSpace(Vec2(kPickerSize.width / 2, 5)));
  frame();
  EXPECT_TRUE(playedNotes().empty());
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(NotePickerTest, PreloadingRendersTheOctaveBehindTheLoadingDialog) {
  captureWorkers();
  int first = 0, second = 0, third = 0;
  frame();
  const uint32_t held = picker->getReferenceCount();
  picker->setNote(36);
  ASSERT_EQ(started.size(), 1u) << "the octave 36..48 is not rendered yet";
  EXPECT_NE(screen->loadingDialogBox, nullptr);
  EXPECT_FALSE(picker->hasPendingCompletion()) << "setNote's preload leaves nothing pending";
  picker->preloadNotes([&] { ++first; });
  ASSERT_EQ(started.size(), 2u);
  EXPECT_TRUE(picker->hasPendingCompletion());
  picker->preloadNotes([&] { ++second; });
  EXPECT_EQ(started.size(), 2u) << "dropped while the first completion is pending";
  // The workers keep the picker alive even when it leaves the screen.
  picker->retain();
  picker->removeFromParent();
  EXPECT_EQ(picker->getReferenceCount(), held + 2);
  runWorkers();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(picker->hasPendingCompletion());
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  EXPECT_EQ(picker->getReferenceCount(), held) << "the test's own reference alone";
  for (int note = 36; note <= 48; ++note)
    EXPECT_TRUE(PESynthesizer::isNoteReady("01-piano", static_cast<float>(note), 0.5f)) << note;

  // With the octave rendered the completion runs at once, without a dialog.
  picker->preloadNotes([&] { ++third; });
  EXPECT_EQ(third, 1);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(screen->loadingDialogBox, nullptr);
  content->addChild(picker);
  picker->release();
  frames(2);
  EXPECT_EQ(second, 0);
}

TEST_F(NotePickerTest, AHandOffAfterItsHostHasGoneLeavesTheNextHostsDialogsAlone) {
  captureWorkers();
  bool done = false;
  picker->setNote(96);
  picker->preloadNotes([&] { done = true; });
  ASSERT_EQ(started.size(), 2u);
  ASSERT_NE(screen->loadingDialogBox, nullptr);
  // The host's screen closes while the workers run; a new screen, likely in
  // the very same memory, shows a loading dialog of its own.
  screen.reset();
  screen = std::make_unique<Screen>(host);
  ASSERT_TRUE(screen->beginLoadingDialog("Saving"));
  PEDialogBox* ownDialog = screen->loadingDialogBox;
  runWorkers();
  EXPECT_TRUE(done) << "the completion still runs";
  EXPECT_EQ(screen->loadingDialogBox, ownDialog) << "the picker closed a dialog of a host it never had";
  screen->endLoadingDialog();
}

TEST_F(NotePickerTest, APreloadOnAWorkerThreadHandsItsCompletionToTheMainThread) {
  picker->setNote(84);
  bool done = false;
  const std::thread::id main = std::this_thread::get_id();
  std::thread::id ranOn;
  picker->preloadNotes([&] {
    done = true;
    ranOn = std::this_thread::get_id();
  });
  for (int i = 0; i < 2000 && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    frame();
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(ranOn, main);
  EXPECT_TRUE(PESynthesizer::isNoteReady("01-piano", 96, 0.5f));
}

}  // namespace
}  // namespace uitest
