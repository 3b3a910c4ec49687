// The sound editor's media work against the real voice services: recording
// from a WAV through the stand-in capture source (this machine has no
// microphone), the waveform from the sample reader and its cache, dragging
// the trim marks, saving with and without a trim (the trimmed file checked
// with ffprobe), a failing trim, importing through the stand-in file panel,
// a looping music sound, and the editor leaving while its work runs.
#include <picojson.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "SoundEditorFixture.h"
#include "engine/2d/MenuItem.h"
#include "engine/audio/VoiceTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "shell/AppDelegate.h"
#include "support/StandInCamera.h"
#include "translation/Tr.h"
#include "ui/PEInputBox.h"

namespace soundeditortest {
namespace {

using Tag = PESoundEditor::Tag;

// Reads the file byte for byte, so it can be compared with what was written. A file that cannot be
// opened gives an empty string.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The length comes from the file itself and not from what the editor reports. With no duration
// field the result is -1, which no expected length here comes near, so the comparison fails.
double probedSeconds(const std::string& path) {
  const auto fields = audiotest::probe(path);
  auto found = fields.find("duration");
  return found == fields.end() ? -1 : std::atof(found->second.c_str());
}

class SoundEditorMediaTest : public SoundEditorTest {
 protected:
  // The reader makes one level per whole column-wide slice of the sound; what
  // is left over may make one more.
  static void expectColumns(size_t count) {
    // The canvas is 500 columns wide, and the remainder may add one, hence 501.
    EXPECT_LE(count, 501u);
    EXPECT_GE(count, 490u);
  }
  // Returns with the recording still running, so a test can look at that state before it calls
  // stop. The sound must have no voice, since Record would then ask about overwriting and the
  // check after the tap would fail. A failed ASSERT leaves only this helper, not the calling test.
  void record(double seconds) {
    // The recorder takes 44.1 kHz, as a microphone gives it.
    feed = audiotest::CaptureFeed::fromWav(
        audiotest::writeWav(folder + "mic.wav", static_cast<uint32_t>(seconds * 44100), 1, 44100));
    // The feed has to be in place before Record is tapped, and it stays in use after this helper
    // returns because the fixture holds it.
    capture = std::make_unique<audiotest::ScopedCaptureFeed>(feed);
    tapButton(Tag::kRecordTag);
    ASSERT_TRUE(editor->isRecording());
    // The recorder starts on a later frame and reports levels on frames.
    ASSERT_TRUE(framesUntil([this] { return feed->waitUntilDrained(std::chrono::milliseconds(0)); }));
    frames(10);
  }
  void stop() {
    tapButton(Tag::kStopTag);
    // The tap only asks for the stop; the recording flag falls on a later frame.
    ASSERT_TRUE(framesUntil([this] { return !editor->isRecording(); }));
    settle();
  }
  void save() {
    tapButton(Tag::kOkTag);
    // Either outcome ends the wait, so a failed save does not have to run into the limit. The
    // caller has to check which of the two it was.
    ASSERT_TRUE(framesUntil([this] { return !editor->isEdited() || editor->errorDialogBox != nullptr; }));
    settle();
  }

  // Kept beside the scoped object so that a test can ask whether all samples have been read.
  std::shared_ptr<audiotest::CaptureFeed> feed;
  std::unique_ptr<audiotest::ScopedCaptureFeed> capture;
};

TEST_F(SoundEditorMediaTest, ARecordingIsShownSavedIntoTheSoundAndTheScratchFileGoes) {
  open();
  record(1.5);
  EXPECT_TRUE(editor->isEdited());
  EXPECT_FALSE(editor->getButton(Tag::kOkTag)->isEnabled()) << "not while recording";
  EXPECT_TRUE(editor->getButton(Tag::kStopTag)->isEnabled());
  EXPECT_GT(editor->getDuration(), 0.0f) << "the running time counts up";

  // The meter lights a segment per 10 dB above -80.
  struct Level {
    float db;
    int lit;
  };
  // The lit count is the level plus 80, divided by 10 and rounded down: -35.5 gives 44.5 and so 4
  // segments, 0 gives 8. At -120 the result would be negative and stays at 0; 20 gives 10.
  for (const Level& level : std::vector<Level>{{-35.5f, 4}, {0, 8}, {-80, 0}, {-120, 0}, {20, 10}}) {
    // The level is handed in directly. No frame runs before the segments are counted, so the
    // recorder cannot report a level of its own in between.
    editor->onRecordInterval(level.db, 0.5f);
    int visible = 0;
    for (size_t i = 0; i < editor->getLevelSegments().size(); ++i) {
      if (editor->getLevelSegments()[i]->isVisible()) {
        ++visible;
        // Together with the count below, this proves that the lit segments have no gap: for 4 they
        // must be exactly the indexes 0 to 3.
        EXPECT_LT(static_cast<int>(i), level.lit) << "lit from the bottom";
      }
    }
    EXPECT_EQ(visible, level.lit) << level.db;
  }

  stop();
  const std::string scratch = PESoundEditor::scratchRecordingPath();
  // Until the save, the recording exists only as a pending scratch file; the sound itself is not
  // touched yet.
  EXPECT_EQ(editor->getPendingSourcePath(), scratch);
  ASSERT_TRUE(exists(scratch));
  EXPECT_NEAR(editor->getDuration(), 1.5, 0.1);
  EXPECT_FALSE(editor->keepsTimestamps());
  for (engine::Node* segment : editor->getLevelSegments()) EXPECT_FALSE(segment->isVisible());
  // The envelope is read by separate work, so the duration can be known some frames before the
  // samples are there.
  ASSERT_TRUE(framesUntil([this] { return editor->getWaveform().decoded; }));
  expectColumns(editor->getWaveform().samples.size());
  EXPECT_FALSE(editor->getBars().empty());
  EXPECT_TRUE(editor->getButton(Tag::kOkTag)->isEnabled());
  EXPECT_TRUE(editor->getButton(Tag::kPlayTag)->isEnabled());
  EXPECT_FALSE(exists(sound->getMetadataPath())) << "an edited sound's envelope waits for the save";
  frames(2);
  screenshot("sound-editor-recorded");

  save();
  EXPECT_FALSE(editor->isEdited());
  EXPECT_EQ(saved, 1);
  ASSERT_TRUE(exists(sound->getRecordingPath()));
  EXPECT_NEAR(probedSeconds(sound->getRecordingPath()), 1.5, 0.1);
  EXPECT_FALSE(exists(scratch)) << "the child's voice is not kept twice";
  EXPECT_FALSE(exists(sound->getEditedPath()));
  // A start of 0 with an end of -1 stands for the whole sound, which needs no trimmed copy.
  EXPECT_EQ(sound->trimStart, 0);
  EXPECT_EQ(sound->trimEnd, -1);
  ASSERT_EQ(reportedChanges(), 1u);
  EXPECT_FALSE(programEditor->keepReviewStatus) << "a new recording";
  EXPECT_GT(sound->updatedAt, 0);
  // The cache holds the envelope shown, read from the file.
  PESoundWaveform cache;
  ASSERT_TRUE(cache.loadJson(sound->getMetadataPath()));
  EXPECT_TRUE(cache.decoded);
  // The values are compared exactly, so writing the cache and loading it again must not change any
  // of them.
  EXPECT_EQ(cache.samples, editor->getWaveform().samples);
  EXPECT_EQ(editor->getPendingSourcePath(), "");
}

TEST_F(SoundEditorMediaTest, ARecordingNotSavedLeavesTheSoundAloneAndTheScratchFileInPlace) {
  open();
  record(0.5);
  stop();
  // Closing without OK is the step under test: nothing is copied into the sound and no change is
  // reported.
  close();
  EXPECT_TRUE(exists(PESoundEditor::scratchRecordingPath())) << "until the next recording replaces it";
  EXPECT_FALSE(exists(sound->getRecordingPath()));
  EXPECT_EQ(reportedChanges(), 0u);
}

TEST_F(SoundEditorMediaTest, WithoutAMicrophoneRecordingSaysSoAndLeavesTheSoundAsItWas) {
  // A new sound in English, and in Japanese one with a voice that the child
  // agrees to overwrite.
  struct Case {
    bool voiced;
    engine::LanguageType language;
    const char* message;
  };
  // The new sound has to come first, because both rounds use the same sound and giveVoice leaves a
  // file in it.
  for (const Case& c : std::vector<Case>{{false, engine::LanguageType::ENGLISH, "There is no microphone."},
                                          {true, engine::LanguageType::JAPANESE, "マイクがありません。"}}) {
    const bool voiced = c.voiced;
    SCOPED_TRACE(voiced ? "voiced" : "new");
    AppDelegate::getInstance()->setLanguage(c.language);
    if (voiced) giveVoice(2.0);
    open();
    // What the editor shows is noted before the attempt, so that the failure can be checked
    // against it further down.
    const float duration = editor->getDuration();
    const std::string durationText = editor->getDurationLabel()->getString();
    const std::vector<engine::Rect> bars = editor->getBars();
    const float start = editor->getStartHandle()->getPositionX();
    const float end = editor->getEndHandle()->getPositionX();
    EXPECT_EQ(bars.empty(), !voiced);

    // The input refuses to open, as with no input device at all.
    feed = std::make_shared<audiotest::CaptureFeed>(std::vector<int16_t>(), false);
    capture = std::make_unique<audiotest::ScopedCaptureFeed>(feed);
    tapButton(Tag::kRecordTag);
    if (voiced) {
      // The question is looked up through tr, since this round runs in Japanese. A sound without a
      // voice is not asked about and starts at once.
      ASSERT_EQ(latestMessage(), tr("Are you sure you want to overwrite this sound?"));
      engine::MenuItem* yes = nullptr;
      std::function<void(engine::Node*)> find = [&](engine::Node* node) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(node); item != nullptr && item->getTag() == Tag::kYesTag) {
          yes = item;
        }
        for (engine::Node* child : node->getChildren()) find(child);
      };
      find(PEDialogBox::openDialogBoxes.back());
      ASSERT_NE(yes, nullptr);
      yes->activate();
      frame();
    }
    // The editor enters the recording state first and learns of the refusal on a later frame, so
    // both states have to be seen in turn.
    ASSERT_TRUE(editor->isRecording());
    ASSERT_TRUE(framesUntil([this] { return !editor->isRecording(); }));
    frames(2);
    screenshot(std::string("sound-editor-no-microphone-") + (voiced ? "voiced" : "new"));
    EXPECT_EQ(latestMessage(), c.message);
    EXPECT_EQ(editor->getPendingSourcePath(), "");
    EXPECT_FALSE(editor->isEdited());
    EXPECT_FALSE(editor->getButton(Tag::kOkTag)->isEnabled()) << "nothing to save";
    EXPECT_TRUE(editor->getButton(Tag::kRecordTag)->isEnabled());
    EXPECT_EQ(editor->getButton(Tag::kPlayTag)->isEnabled(), voiced);
    EXPECT_FLOAT_EQ(editor->getDuration(), duration);
    EXPECT_EQ(editor->getDurationLabel()->getString(), durationText);
    EXPECT_EQ(editor->getBars().size(), bars.size()) << "the waveform shown before";
    EXPECT_FLOAT_EQ(editor->getStartHandle()->getPositionX(), start);
    EXPECT_FLOAT_EQ(editor->getEndHandle()->getPositionX(), end);

    // The dialog's one button closes it; the sound is left as it was.
    ASSERT_EQ(editor->dialogBox, PEDialogBox::openDialogBoxes.back());
    PEButton* ok = nullptr;
    for (engine::Node* child : editor->dialogBox->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) ok = button;
    }
    ASSERT_NE(ok, nullptr);
    // This is a tap at the button's place on screen, so it also shows that the button can be
    // reached.
    tap(worldOf(ok));
    frames(2);
    EXPECT_EQ(editor->dialogBox, nullptr);
    // Calling save directly goes past the disabled OK button, so the refusal has to come from save
    // itself.
    EXPECT_FALSE(editor->save()) << "no empty recording is saved as the sound";
    close();
    EXPECT_EQ(exists(sound->getRecordingPath()), voiced);
    EXPECT_EQ(reportedChanges(), 0u);
    // The refusing input is removed at the end of the round, so it does not stay in place for what
    // follows.
    capture.reset();
  }
  AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
}

TEST_F(SoundEditorMediaTest, ANarrowerSelectionIsTrimmedIntoTheEditedFileAndTheFullOneRemovesIt) {
  giveVoice(2.0);
  open();
  // The measured length is used from here on instead of 2.0, because the file may be up to 0.1 s
  // off and the marks are fractions of its real length.
  const float duration = editor->getDuration();
  ASSERT_NEAR(duration, 2.0, 0.1);
  EXPECT_FALSE(editor->getButton(Tag::kOkTag)->isEnabled()) << "nothing to save after opening";

  // The end mark to the middle; the start mark cannot pass it.
  dragHandle(editor->getEndHandle(), 230);
  // The end handle stands 20 points to the left of its mark, so 230 puts the mark at 250, the
  // middle of the 500 points.
  EXPECT_NEAR(editor->getEndHandle()->getPositionX(), 230, 0.01);
  EXPECT_TRUE(editor->isEdited());
  EXPECT_TRUE(editor->getButton(Tag::kOkTag)->isEnabled());
  dragHandle(editor->getStartHandle(), 400);
  // The start handle stands on its mark and stops one point before the end mark: 250 - 1 = 249.
  EXPECT_NEAR(editor->getStartHandle()->getPositionX(), 249, 0.01) << "at least a point stays selected";
  dragHandle(editor->getStartHandle(), 100);
  EXPECT_NEAR(editor->getStartHandle()->getPositionX(), 100, 0.01);
  // The left shade is moved by the start mark less the canvas width, 100 - 500 = -400, and the
  // right shade begins at the end mark, 250.
  EXPECT_NEAR(editor->getLeftShade()->getPositionX(), -400, 0.01);
  EXPECT_NEAR(editor->getRightShade()->getPositionX(), 250, 0.01);
  EXPECT_EQ(editor->getRightShade()->getPositionY(), -250);
  EXPECT_NEAR(editor->getPlaybackCursor()->getPositionX(), 100, 0.01);
  EXPECT_EQ(editor->getSelectionLabel()->getString(),
            PESound::formatDuration(editor->getEndTime() - editor->getStartTime()));
  // The marks are 250 - 100 = 150 points apart, which is 0.3 of the length, or about 0.6 s here.
  EXPECT_NEAR(editor->getEndTime() - editor->getStartTime(), duration * 150 / 500, 1e-3);

  tapButton(Tag::kOkTag);
  // The export is caught while it runs, because the two refusals below apply only during that
  // time.
  ASSERT_TRUE(framesUntil([this] { return editor->isExporting(); }));
  EXPECT_FALSE(editor->save()) << "a second save waits for the export";
  EXPECT_FALSE(editor->canClose());
  ASSERT_TRUE(framesUntil([this] { return !editor->isExporting(); }));
  settle();
  EXPECT_FALSE(editor->isEdited());
  EXPECT_EQ(saved, 1);
  // The marks are stored in seconds of the full voice: 100 of 500 points is 0.2 of the length and
  // 250 of 500 is 0.5.
  EXPECT_NEAR(sound->trimStart, duration * 0.2, 1e-3);
  EXPECT_NEAR(sound->trimEnd, duration * 0.5, 1e-3);
  ASSERT_TRUE(exists(sound->getEditedPath()));
  EXPECT_NEAR(probedSeconds(sound->getEditedPath()), duration * 0.3, 0.08);
  EXPECT_GT(reportedChanges(), 0u);
  EXPECT_TRUE(programEditor->keepReviewStatus) << "no new recording was taken";
  EXPECT_EQ(sound->updatedAt, 0);

  // Both marks back at the ends: the trimmed copy goes.
  dragHandle(editor->getStartHandle(), 0);
  // With the 20 points of the handle this puts the end mark at 500, the right edge, so the
  // selection is the full length again.
  dragHandle(editor->getEndHandle(), 480);
  EXPECT_NEAR(editor->getEndHandle()->getPositionX(), 480, 0.01);
  save();
  EXPECT_EQ(saved, 2);
  EXPECT_FALSE(exists(sound->getEditedPath()));
  EXPECT_EQ(sound->trimStart, 0);
  EXPECT_EQ(sound->trimEnd, -1);
}

TEST_F(SoundEditorMediaTest, AFailedTrimDiscardsTheMarksAndKeepsTheEdits) {
  giveVoice(2.0);
  // An earlier trimmed copy that the failed save must not leave behind.
  writeTone(sound->getEditedPath(), 0.5);
  // These marks belong to the earlier copy, so the sound opens as one that has already been
  // trimmed.
  sound->trimStart = 0.5f;
  sound->trimEnd = 1.0f;
  open();
  // The end mark goes to 320 of 500, still short of the full length, so saving has to run an
  // export.
  dragHandle(editor->getEndHandle(), 300);
  // The voice file is damaged before the export reads it.
  audiotest::writeBytes(sound->getRecordingPath(), "not a sound");
  // The editor opened while the file was still good and already has its length and marks, so it is
  // the export that meets the damage.
  tapButton(Tag::kOkTag);
  ASSERT_TRUE(framesUntil([this] { return editor->errorDialogBox != nullptr; }));
  EXPECT_EQ(latestMessage(), "Save: failed");
  EXPECT_FALSE(editor->isExporting());
  EXPECT_TRUE(editor->isEdited()) << "the edits wait for another try";
  // The marks stored in the sound go back to the full length along with the removed copy, so they
  // cannot point to a trimmed file that is gone.
  EXPECT_EQ(sound->trimStart, 0);
  EXPECT_EQ(sound->trimEnd, -1);
  EXPECT_FALSE(exists(sound->getEditedPath()));
  EXPECT_EQ(saved, 0);
}

TEST_F(SoundEditorMediaTest, TheCacheIsDrawnWhenDecodedAndReadAgainOtherwise) {
  giveVoice(1.0);
  struct Case {
    const char* cache;
    bool rewritten;
  };
  // The first cache is complete. The others lack the decoded flag, hold an element that is no
  // number, or are an array where an object is expected; each of these leads to a fresh reading of
  // the voice.
  const std::vector<Case> cases = {
      {R"({"samples":[1,2,3],"decoded":1})", false},
      {R"({"samples":[1,2,3]})", true},
      {R"({"samples":[1,{}],"decoded":1})", true},
      {R"([1,2,3])", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cache);
    // The cache is written before the editor opens, as that is when it is looked at.
    audiotest::writeBytes(sound->getMetadataPath(), c.cache);
    open();
    ASSERT_TRUE(framesUntil([this] { return editor->getWaveform().decoded; }));
    frames(2);
    if (c.rewritten) {
      // The three values of a rejected cache would fail this range, so the samples must come from
      // the voice.
      expectColumns(editor->getWaveform().samples.size());
      PESoundWaveform cache;
      ASSERT_TRUE(cache.loadJson(sound->getMetadataPath()));
      EXPECT_TRUE(cache.decoded);
      EXPECT_EQ(cache.samples, editor->getWaveform().samples);
    } else {
      EXPECT_EQ(editor->getWaveform().samples, (std::vector<float>{1, 2, 3}));
      EXPECT_EQ(readText(sound->getMetadataPath()), c.cache) << "drawn from the cache, not read again";
      // Three samples give two bars, because 1 is the lowest value and is left out.
      ASSERT_EQ(editor->getBars().size(), 2u) << "the lowest value draws no bar";
      // The samples share the canvas width, so three of them make each bar 500 / 3, about 166.67
      // points wide.
      EXPECT_NEAR(editor->getBars()[0].size.width, 500.0f / 3, 1e-3);
    }
    close();
  }
}

TEST_F(SoundEditorMediaTest, ImportingRenamesADefaultNamedSoundAndTakesTheFile) {
  const std::string drum = writeTone(folder + "drum.wav", 0.8);
  ::setenv("HALCY_OPEN_PANEL", halcytest::writeStandInPanel(folder, "PANEL_ANSWER", "PANEL_STATUS").c_str(), 1);
  ::setenv("PANEL_ARGUMENTS", (folder + "arguments").c_str(), 1);
  ::setenv("PANEL_ANSWER", drum.c_str(), 1);
  ::setenv("PANEL_STATUS", "0", 1);
  open();
  tapButton(Tag::kImportTag);
  ASSERT_TRUE(framesUntil([this] { return !editor->getPendingSourcePath().empty(); }));
  settle();
  // The sound still had its default name, so it takes the file's name, extension included.
  EXPECT_EQ(sound->getName(), "drum.wav");
  EXPECT_EQ(editor->getNameBox()->getText(), "drum.wav");
  EXPECT_EQ(editor->getPendingSourcePath(), drum);
  EXPECT_NEAR(editor->getDuration(), 0.8, 0.05);
  save();
  // The file is copied into the sound's folder as voice and keeps its own extension.
  EXPECT_TRUE(exists(sound->getFolder() + "/voice.wav"));
  EXPECT_TRUE(exists(drum)) << "a picked file is the user's own";

  // A sound with a name of its own keeps it.
  sound->setName("Beat");
  ::setenv("PANEL_ANSWER", writeTone(folder + "snare.wav", 0.4).c_str(), 1);
  tapButton(Tag::kImportTag);
  // The save above emptied the pending path. Otherwise this wait would end at once on the first
  // file, before the second one was taken.
  ASSERT_TRUE(framesUntil([this] { return !editor->getPendingSourcePath().empty(); }));
  settle();
  EXPECT_EQ(sound->getName(), "Beat");
  // A cancelled panel changes nothing.
  save();
  ::setenv("PANEL_STATUS", "1", 1);
  tapButton(Tag::kImportTag);
  // A cancelled panel gives no event to wait for, so a fixed number of frames leaves time for an
  // unwanted import to show up.
  frames(30);
  EXPECT_EQ(editor->getPendingSourcePath(), "");
  EXPECT_FALSE(editor->isEdited());
  ::unsetenv("HALCY_OPEN_PANEL");
}

TEST_F(SoundEditorMediaTest, ALoopingMusicSoundPlaysAgainUntilStop) {
  giveVoice(0.3);
  // Both flags are set, because a loop applies only to music and not to an effect.
  sound->bgm = true;
  sound->loop = true;
  open();
  tapButton(Tag::kPlayTag);
  ASSERT_TRUE(framesUntil([this] { return editor->isPlaying(); }));
  // Reaching the end mark ends the play and starts the next.
  ASSERT_TRUE(framesUntil([this] { return !editor->isPlaying(); }));
  // Three waits are needed, for playing, the short pause at the end mark and playing again; the
  // first alone would also pass for a sound that plays once.
  ASSERT_TRUE(framesUntil([this] { return editor->isPlaying(); }));
  EXPECT_FALSE(editor->getButton(Tag::kOkTag)->isEnabled());
  tapButton(Tag::kStopTag);
  ASSERT_TRUE(framesUntil([this] { return !editor->isPlaying(); }));
  // A restart comes some frames after a play has ended, so the test runs on before it decides that
  // the loop is over.
  frames(60);
  EXPECT_FALSE(editor->isPlaying()) << "Stop ends the loop";
  EXPECT_TRUE(editor->getButton(Tag::kPlayTag)->isEnabled());
  EXPECT_FLOAT_EQ(editor->getPlaybackCursor()->getPositionX(), 0);
}

TEST_F(SoundEditorMediaTest, AnEditorThatLeavesWhileItsWorkRunsDropsTheResults) {
  giveVoice(1.0);
  // The waveform worker: run after the editor has left.
  PESoundEditor::workerStarter = [this](std::function<void()> work) { started.push_back(std::move(work)); };
  open(Size(kWidth, kHeight), false);
  // The starter only collects the work, so the waveform reading has been asked for but has not
  // begun when the editor leaves.
  ASSERT_EQ(started.size(), 1u);
  // Leaving the parent gives up its reference, so the test takes one of its own to look at the
  // editor afterwards.
  editor->retain();
  editor->removeFromParent();
  // The work runs here, after the editor has left, so the order does not depend on the timing of a
  // thread.
  for (auto& work : started) work();
  started.clear();
  frames(5);
  EXPECT_TRUE(editor->getWaveform().samples.empty()) << "dropped";
  EXPECT_FALSE(exists(sound->getMetadataPath()));
  EXPECT_EQ(editor->getReferenceCount(), 2u) << "the worker let go";
  // The editor goes back under its parent before the test gives up its reference, so there is an
  // owner throughout and close finds it where it expects it.
  content->addChild(editor);
  editor->release();
  // The usual starter has to be back before the next open, or that editor's work would be
  // collected and never run.
  PESoundEditor::workerStarter = defaultStarter;
  close();

  // The recorder stopped by the leaving editor, for a sound without a file.
  std::filesystem::remove(sound->getRecordingPath());
  // The voice file was removed behind the sound's back, so the lengths it remembers have to be
  // dropped before the editor opens again.
  sound->markDurationsStale();
  open();
  record(0.5);
  editor->retain();
  // The editor leaves in the middle of the recording, without a tap on Stop.
  editor->removeFromParent();
  // Held by the tab and by the test once the recorder has answered.
  ASSERT_TRUE(framesUntil([this] { return !editor->isRecording() && editor->getReferenceCount() == 2; }));
  EXPECT_EQ(editor->loadingDialogBox, nullptr);
  EXPECT_EQ(editor->getPendingSourcePath(), "") << "the recording is not taken by an editor that left";
  EXPECT_FALSE(exists(sound->getRecordingPath()));
  content->addChild(editor);
  editor->release();
}

}  // namespace
}  // namespace soundeditortest
