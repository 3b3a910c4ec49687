// The sound editor's work behind its buttons: recording with the level meter,
// importing, the waveform and its cache, the trim marks, playback and saving.
#include <algorithm>
#include <filesystem>
#include <memory>

#include "bridge/PEVoiceBridge.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sequence.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Touch.h"
#include "platform/Platform.h"
#include "sound/PESound.h"
#include "sound/PESoundEditor.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PELog.h"
#include "utils/PEPathUtils.h"

namespace {

const engine::Color4F kWaveColour(2 / 255.0f, 185 / 255.0f, 135 / 255.0f, 1);

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool isFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

// ---- Holding the editor across answers ----

void PESoundEditor::post(std::function<void()> function) {
  // The reference is taken when the work is queued and given back after it ran or was skipped, so
  // `this` stays valid in between. The parent is tested when the work runs, not when it is queued.
  retain();
  engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(
      [this, function = std::move(function)] {
        if (getParent() != nullptr) function();
        release();
      });
}

// Pairs with the retain() made just before the request went out. It may drop the last reference,
// so a delegate method calls it as its final step.
void PESoundEditor::releaseRequest() { release(); }

// ---- Waveform ----

std::string PESoundEditor::getSourcePath() const {
  // A file not saved yet wins over the sound's own recording, and that wins over its resource.
  // With none on disk the recording path still comes back, so a caller has to test it with
  // isFile().
  if (!pendingSourcePath.empty()) return pendingSourcePath;
  if (isFile(sound->getRecordingPath())) return sound->getRecordingPath();
  if (isFile(sound->getResourcePath())) return sound->getResourcePath();
  return sound->getRecordingPath();
}

void PESoundEditor::showSamples(const std::string& path) {
  // With no file to read, the waveform is emptied and just its middle line is drawn, with no
  // worker started.
  if (!isFile(path)) {
    waveform.clear();
    drawWaveform({}, waveform.minimum, waveform.maximum);
    return;
  }
  // From here the dialog stays open until drawWaveform() closes it, so every answer for an editor
  // still in its parent has to end there.
  if (!beginLoadingDialog(tr("Loading"))) return;
  // The cache belongs to the sound's own two files. A pending recording or import has other
  // samples, so it must not be shown from the cache.
  const bool cached = path == sound->getRecordingPath() || path == sound->getResourcePath();
  const std::string cachePath = sound->getMetadataPath();
  const bool readable = canReadSamples;
  // The worker reads into a waveform of its own; only the main thread touches
  // the editor, and the editor stays alive until then.
  retain();
  workerStarter([this, path, cached, cachePath, readable] {
    auto read = std::make_shared<PESoundWaveform>();
    // A cache that loads but is not marked decoded counts as a miss, and the file is read again if
    // reading is possible.
    const bool fromCache = cached && read->loadJson(cachePath) && read->decoded;
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread([this, path, read, fromCache,
                                                                                    readable] {
      if (getParent() == nullptr) {
        release();
        return;
      }
      if (!fromCache && readable) {
        // The reader answers once, on the main thread; the editor waits for it.
        retain();
        // Asks for one value per unit of waveform width. The drawing then happens in
        // onReadSamples(), not here.
        readSoundSamples(path, this, static_cast<unsigned>(kWaveformWidth), 0, -1);
      } else {
        waveform = *read;
        drawWaveform(waveform.samples, waveform.minimum, waveform.maximum);
      }
      // Gives back the worker's reference. A pending sample read has its own, taken above, so the
      // editor outlives this call.
      release();
    });
    platform::onBackgroundThreadEnd();
  });
}

void PESoundEditor::onReadSamples(const float* values, unsigned count, float minimum, float maximum) {
  auto read = std::make_shared<PESoundWaveform>();
  // Null values become an empty envelope, whatever the count says. The posted function captures
  // this waveform and not the caller's pointer.
  read->setEnvelope(values, values != nullptr ? count : 0, minimum, maximum);
  post([this, read] {
    waveform = *read;
    // While there are unsaved edits the samples may come from a pending file, so the sound's cache
    // is left alone; finishSave() writes it once the file is the sound's own.
    if (!edited) waveform.saveJson(sound->getMetadataPath(), sound->getResource());
    drawWaveform(waveform.samples, waveform.minimum, waveform.maximum);
  });
  releaseRequest();
}

void PESoundEditor::drawWaveform(const std::vector<float>& values, float minimum, float maximum) {
  // Ends the dialog begun in showSamples(). Callers that opened none, such as startRecording(),
  // pass through here too.
  endLoadingDialog();
  waveformDrawing->clear();
  waveformDrawing->drawSegment(engine::Vec2(0, kWaveformHeight / 2),
                               engine::Vec2(kWaveformWidth - 1, kWaveformHeight / 2), 1, kWaveColour);
  bars = PESoundWaveform::bars(values, minimum, maximum);
  for (const engine::Rect& bar : bars) {
    const engine::Vec2 corners[4] = {engine::Vec2(bar.getMinX(), bar.getMinY()),
                                     engine::Vec2(bar.getMaxX(), bar.getMinY()),
                                     engine::Vec2(bar.getMaxX(), bar.getMaxY()),
                                     engine::Vec2(bar.getMinX(), bar.getMaxY())};
    waveformDrawing->drawPolygon(corners, 4, kWaveColour, 0, kWaveColour);
  }
}

// ---- Marks and cursor ----

float PESoundEditor::startX() const { return startHandle->getPositionX(); }

// The start mark is the left edge of its handle, but the end mark is the right edge, hence the
// added handle width. setEndMark() subtracts the same width.
float PESoundEditor::endX() const { return endHandle->getPositionX() + PESoundWaveform::kHandleWidth; }

// Marks are stored just as handle positions, and times are derived from them. With a duration of 8
// s, a start handle a quarter of the way across gives 2 s; with a duration of 0 both times are 0.
float PESoundEditor::getStartTime() const { return duration * startX() / kWaveformWidth; }

float PESoundEditor::getEndTime() const { return duration * endX() / kWaveformWidth; }

// The shades are moved, not resized, so this has to follow every change of a handle's position.
void PESoundEditor::updateShades() {
  leftShade->setPosition(engine::Vec2(startX() - kWaveformWidth, -kWaveformHeight));
  rightShade->setPosition(engine::Vec2(endX(), -kWaveformHeight));
}

void PESoundEditor::showSelection() {
  selectionLabel->setString(PESound::formatDuration(getEndTime() - getStartTime()));
}

void PESoundEditor::setStartMark(float seconds) {
  // The handle moves first because the shades, the cursor and the label all read its position. The
  // cursor then takes getStartTime() rather than the argument, so it stands where the handle
  // really landed.
  startHandle->setPositionX(PESoundWaveform::startMarkX(seconds, duration));
  updateShades();
  setPlaybackCursor(getStartTime());
  showSelection();
}

void PESoundEditor::setEndMark(float seconds) {
  endHandle->setPositionX(PESoundWaveform::endMarkX(seconds, duration) - PESoundWaveform::kHandleWidth);
  updateShades();
  setPlaybackCursor(getStartTime());
  showSelection();
}

bool PESoundEditor::setPlaybackCursor(float seconds) {
  // The cursor is made on first use and lives in the same node as the handles, so their x
  // positions compare directly.
  if (playbackCursor == nullptr) {
    playbackCursor = engine::Sprite::create();
    playbackCursor->setTextureRect(engine::Rect(0, 0, 2, kWaveformHeight - 1));
    playbackCursor->setColor(engine::Color3B(30, 40, 34));
    playbackCursor->setPosition(engine::Vec2(0, -kWaveformHeight / 2));
    waveformArea->innerNode->addChild(playbackCursor);
  }
  // Without a duration there is nothing to divide by; the cursor rests at the left and never
  // reports the end.
  if (duration <= 0) {
    playbackCursor->setPositionX(0);
    return false;
  }
  // The cursor is held between the marks. With 10 s of sound and marks at 2 s and 6 s, 1 s is
  // drawn at 2 s and gives false, while 7 s is drawn at 6 s and gives true.
  float x = std::min(seconds / duration * kWaveformWidth, endX());
  x = std::max(x, startX());
  playbackCursor->setPositionX(x);
  return x >= endX();
}

void PESoundEditor::resetMarks() {
  startHandle->setPositionX(0);
  // Puts endX() exactly at kWaveformWidth, the full selection that save() takes as nothing to
  // trim. The label and the cursor are left to the caller.
  endHandle->setPositionX(kWaveformWidth - PESoundWaveform::kHandleWidth);
  updateShades();
}

engine::Node* PESoundEditor::hitTrimHandle(const engine::Vec2& point) const {
  for (engine::Node* handle : {startHandle, endHandle}) {
    const engine::Rect box = handle->getBoundingBox();
    // The touch area grows around the handle's centre to make it easier to grab: a handle 10 wide
    // answers across 36. Where the two areas overlap, the start handle is tested first and wins.
    const float w = box.size.width * 3.6f;
    const float h = box.size.height * 1.2f;
    const engine::Rect grown(box.getMidX() - w / 2, box.getMidY() - h / 2, w, h);
    if (grown.containsPoint(point)) return handle;
  }
  return nullptr;
}

bool PESoundEditor::onTouchBegan(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  if (!startHandle->isVisible() || !endHandle->isVisible()) return false;
  // A miss stores null, which makes the following move and end events return false as well.
  draggedHandle = hitTrimHandle(waveformArea->innerNode->convertTouchToNodeSpace(touch));
  return draggedHandle != nullptr;
}

bool PESoundEditor::onTouchMoved(PEScrollingLayer* /*layer*/, engine::Touch* touch) {
  if (draggedHandle == nullptr) return false;
  const float x = waveformArea->innerNode->convertTouchToNodeSpace(touch).x;
  if (draggedHandle == startHandle) {
    startHandle->setPositionX(PESoundWaveform::dragStartHandle(x, endHandle->getPositionX()));
  } else {
    endHandle->setPositionX(PESoundWaveform::dragEndHandle(x, startHandle->getPositionX()));
  }
  updateShades();
  setPlaybackCursor(getStartTime());
  showSelection();
  return true;
}

bool PESoundEditor::onTouchEnded(PEScrollingLayer* /*layer*/, engine::Touch* /*touch*/) {
  if (draggedHandle == nullptr) return false;
  // The sound counts as edited when a held handle is let go, not on each move. A touch that hit no
  // handle has already returned above.
  setEdited(true);
  setPlaybackCursor(getStartTime());
  showSelection();
  draggedHandle = nullptr;
  return true;
}

// ---- Recording ----

void PESoundEditor::hideLevelSegments() {
  for (engine::Node* segment : levelSegments) segment->setVisible(false);
}

void PESoundEditor::startRecording() {
  if (recording) return;
  // Has to be taken before the lines below reset the duration, the marks and the waveform.
  beforeRecording = {waveform, duration, startHandle->getPositionX(), endHandle->getPositionX(), edited};
  stopRequested = false;
  duration = 0;
  durationLabel->setString(PESound::formatDuration(0));
  resetMarks();
  selectionLabel->setString(PESound::formatDuration(0));
  setPlaybackCursor(0);
  waveform.clear();
  drawWaveform({}, waveform.minimum, waveform.maximum);
  // The recorder answers once (also when it cannot start); the editor waits.
  retain();
  startVoiceRecording(scratchRecordingPath(), this, kInterval);
  setEdited(true);
  setRecording(true);
}

void PESoundEditor::onRecordInterval(float levelDB, float level) {
  PELog("@@@ %s(%.2f, %.2f)", "onRecordInterval", levelDB, level);
  // Meter levels are gathered only when samples cannot be read from a file.
  if (!canReadSamples) waveform.addLevel(level);
  const int lit = PESoundWaveform::litSegments(levelDB);
  // Shows the first `lit` segments and hides the rest: 3 shows indexes 0 to 2, and 0 hides them
  // all.
  for (size_t i = 0; i < levelSegments.size(); ++i) levelSegments[i]->setVisible(static_cast<int>(i) < lit);
  // The running time is counted in callbacks, so 20 of them at 0.05 s make 1 s. takeFile()
  // replaces this estimate with the duration of the finished file.
  duration += kInterval;
  durationLabel->setString(PESound::formatDuration(duration));
}

void PESoundEditor::stopRecording() {
  // If the dialog does not open, the method returns with the recording still running.
  if (!beginLoadingDialog(tr("Loading"))) return;
  // Set before the recorder is told to stop, so that its answer already finds it.
  stopRequested = true;
  // The recorder writes the file away from the main thread and answers in
  // onRecordComplete, which closes the dialog.
  stopVoiceRecording();
}

void PESoundEditor::onRecordComplete(const std::string& path) {
  PELog("@@@ %s(%s)", "onRecordComplete", path.c_str());
  // Once the editor has left its parent only the flag is reset; the nodes and the sound are not
  // touched.
  if (getParent() == nullptr) {
    recording = false;
  } else if (!isFile(path)) {
    hideLevelSegments();
    showAsBeforeRecording();
    setRecording(false);
    // Refused at its start: there is no input to record from.
    if (!stopRequested) {
      beginDialog(400, "", 24, tr("There is no microphone."), 20, 0, [this](int) { endDialog(); }, {"OK"});
    }
  } else {
    takeFile(path);
  }
  endLoadingDialog();
  releaseRequest();
}

void PESoundEditor::showAsBeforeRecording() {
  waveform = beforeRecording.waveform;
  // The duration comes back before the selection and the cursor are refreshed, since both are
  // worked out from it.
  duration = beforeRecording.duration;
  durationLabel->setString(PESound::formatDuration(duration));
  startHandle->setPositionX(beforeRecording.startHandleX);
  endHandle->setPositionX(beforeRecording.endHandleX);
  updateShades();
  showSelection();
  setPlaybackCursor(getStartTime());
  drawWaveform(waveform.samples, waveform.minimum, waveform.maximum);
  // Undoes the setEdited(true) of startRecording(), unless there were edits before the recording
  // began.
  setEdited(beforeRecording.edited);
}

void PESoundEditor::takeFile(const std::string& path) {
  keepTimestamps = false;
  // The file is only remembered here. The sound takes it over in save(), and until then
  // getSourcePath() prefers it.
  pendingSourcePath = path;
  // The leading :: reaches the bridge function, which the member of the same name would otherwise
  // hide.
  canTrim = ::canTrimSound(path);
  duration = getSoundDuration(path);
  durationLabel->setString(PESound::formatDuration(duration));
  resetMarks();
  showSelection();
  setPlaybackCursor(0);
  hideLevelSegments();
  if (!canReadSamples) waveform.resampleLevels(static_cast<int>(kWaveformWidth));
  // Posted so that it runs after onRecordComplete() has closed the dialog of stopRecording();
  // called directly, it would begin its own while that one is still open.
  post([this, path] { showSamples(path); });
  setRecording(false);
  setEdited(true);
}

void PESoundEditor::onPickFile(const std::string& path) {
  if (getParent() != nullptr && isFile(path)) {
    // The file's name is taken only while the sound still has its default name, so a name the user
    // chose is kept.
    if (sound->getName() == PESound::defaultName(sound->getId())) {
      sound->setName(getFileName(path));
      nameBox->setText(sound->getName());
    }
    takeFile(path);
  }
  releaseRequest();
}

// ---- Playback ----

void PESoundEditor::startPlayback() {
  if (playing || !isFile(getSourcePath())) return;
  if (!beginLoadingDialog(tr("Loading"))) return;
  PELog("startTime=%.2f endTime=%.2f", getStartTime(), getEndTime());
  // `playing` stays false until the delayed action runs, so disabling the controls covers that
  // gap.
  disableControls();
  // The action goes with the editor, so it never runs for one that has gone.
  runAction(engine::Sequence::create(
      engine::DelayTime::create(0.01f), engine::CallFunc::create([this] {
        std::string file = getSourcePath();
        double start = getStartTime();
        double end = getEndTime();
        playbackOffset = 0;
        // With no unsaved edits the trimmed copy is played. Its time 0 is the start mark, so the
        // start moves into playbackOffset and the copy is played from its own beginning.
        if (!edited && isFile(sound->getEditedPath())) {
          file = sound->getEditedPath();
          playbackOffset = static_cast<float>(start);
          start = 0;
          end = -1;
        }
        // The player answers once; the editor waits for it.
        retain();
        startVoicePlayback(file, this, kInterval, start, end);
        setPlaying(true);
        endLoadingDialog();
      }),
      nullptr));
}

void PESoundEditor::onPlaybackInterval(float position) {
  // Turns a position in the trimmed copy into one on the full waveform: with the start mark at 2
  // s, 0.5 s in the copy becomes 2.5 s, and the label below shows 0.5 s.
  const float t = playbackOffset > 0 ? position + playbackOffset : position;
  PELog("@@@ %s(%.2f)", "onPlaybackInterval", t);
  selectionLabel->setString(PESound::formatDuration(t - getStartTime()));
  // Reaching the end mark stops the player; the cursor and label are put back in
  // onPlaybackComplete().
  if (setPlaybackCursor(t)) stopVoicePlayback();
}

void PESoundEditor::onPlaybackComplete() {
  PELog("@@@ %s()", "onPlaybackComplete");
  if (getParent() != nullptr) {
    setPlaybackCursor(getStartTime());
    showSelection();
    PEButton* stop = getButton(kStopTag);
    // The repeat is posted so that setPlaying(false) below comes first; startPlayback() returns at
    // once while `playing` is true.
    if (sound->bgm && sound->loop && stop != nullptr && stop->isEnabled()) post([this] { startPlayback(); });
    setPlaying(false);
  }
  releaseRequest();
}

// ---- Saving ----

bool PESoundEditor::save() {
  // A save whose export still runs has not finished: another would export
  // the same files again while the first reads them.
  if (!edited || exporting) return false;
  // The import comes before the trim because trimSound() and finishSave() work from the sound's
  // recording path, not from the pending file.
  if (!pendingSourcePath.empty() && isFile(pendingSourcePath)) {
    platform::logEvent("tap_sound_editor_save_resource:" + pendingSourcePath);
    const std::string source = pendingSourcePath;
    const bool imported = sound->importFile(source);
    sound->applyResourceName("");
    // The scratch recording holds a child's voice: once it is the sound's own
    // file it is not kept a second time.
    if (imported && source == scratchRecordingPath()) platform::removeFile(source);
  }
  // Trims only when the marks enclose less than the whole width. With the handles at the two ends
  // the difference equals kWaveformWidth, and the sound is kept whole.
  if (canTrim && kWaveformWidth > endX() - startX()) {
    sound->trimStart = getStartTime();
    sound->trimEnd = getEndTime();
    // Set before the export starts; while it is true, save() refuses another save and canClose()
    // answers false. finishSave() clears it.
    exporting = true;
    // The export answers once; the editor waits for it.
    retain();
    trimSound(sound->getRecordingPath(), sound->getEditedPath(), this, sound->trimStart, sound->trimEnd);
  } else {
    sound->discardEdits();
    finishSave(sound->getRecordingPath());
  }
  // True means the save was taken on, not that it succeeded: an export may still be running and
  // can fail later. Success is reported through onSaved.
  return true;
}

void PESoundEditor::onTrimComplete(const std::string& path) {
  finishSave(path);
  releaseRequest();
}

void PESoundEditor::finishSave(const std::string& path) {
  exporting = false;
  if (getParent() == nullptr) return;
  // From here getSourcePath() falls back to the sound's own files, also after a failed export,
  // because the import was already done in save().
  pendingSourcePath.clear();
  sound->markDurationsStale();
  if (path.empty()) {
    // A failed export leaves no trimmed copy: marks pointing at it would
    // claim a save that did not happen. The edits stay for another try.
    sound->discardEdits();
    setEdited(true);
    if (PEProgramEditor* editor = PEProgramEditor::getInstance())
      editor->onSoundUpdated(character, sound, keepTimestamps);
    beginErrorDialog(tr("Error"), tr("Save: failed"), [this](int) { endErrorDialog(); }, {tr("OK")});
    return;
  }
  // The waveform on show now describes the sound's own file, so it can become its cache.
  waveform.saveJson(sound->getMetadataPath(), sound->getResource());
  setEdited(false);
  // Posted, so the listeners run after save() or onTrimComplete() has returned, and not at all if
  // the editor leaves its parent first.
  post([this] {
    if (PEProgramEditor* editor = PEProgramEditor::getInstance())
      editor->onSoundUpdated(character, sound, keepTimestamps);
    if (onSaved) onSaved();
  });
}
