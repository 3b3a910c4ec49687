// The sound editor: one sound of one character in a sound tab. The user
// records from the microphone, imports a file, plays the sound between two
// trim marks dragged on its waveform, switches it between effect and music,
// sets looping, renames it, deletes it and saves.
//
// Every request to the voice services (recording, playback, sample reading,
// trimming, file picking) holds a reference to the editor until it is
// answered, and the waveform worker holds one until its result is back on the
// main thread: the scene may close meanwhile. An answer for an editor that has
// left its parent is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bridge/PEPlaybackDelegate.h"
#include "bridge/PEReadSamplesDelegate.h"
#include "bridge/PERecordDelegate.h"
#include "bridge/PETrimDelegate.h"
#include "platform/Capture.h"
#include "sound/PESoundWaveform.h"
#include "sound/SoundEditorLayer.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEScrollingLayerDelegate.h"

class PEButton;
class PECharacter;
class PEInputBox;
class PEScrollingLayer;
class PESound;
namespace engine {
class DrawNode;
class Label;
class LayerColor;
class MenuItemToggle;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class PESoundEditor : public SoundEditorLayer,
                      public PEScrollingLayerDelegate,
                      public PEButtonDelegate,
                      public PERecordDelegate,
                      public PEPlaybackDelegate,
                      public PEReadSamplesDelegate,
                      public PETrimDelegate,
                      public PEPickFileDelegate,
                      public PEDialogHelper {
 public:
  enum Tag : int32_t {
    kPlayTag = 1102,
    kStopTag = 1103,
    kDeleteTag = 1133,
    kImportTag = 1203,
    kOkTag = 1212,
    kRecordTag = 1213,
    kBgmTag = 1214,
    kEffectTag = 1215,
    kLoopTag = 1216,
    kYesTag = 1322,
    kNoTag = 1323,
  };
  static constexpr float kWaveformWidth = PESoundWaveform::kWidth;
  static constexpr float kWaveformHeight = PESoundWaveform::kHeight;
  static constexpr float kInterval = 0.05f;
  // The kind of file the import picks: "m4a", "mp3" and "wav".
  static constexpr int kSoundFileKind = 100;

  // Starts the waveform workers; tests swap it to run the work when they choose.
  static std::function<void(std::function<void()>)> workerStarter;
  // The scratch file every recording goes to, in the data root.
  static std::string scratchRecordingPath();

  // Built with new by the sound tab, which owns it (reference count 1).
  PESoundEditor(PECharacter* character, PESound* sound);

  // ---- SoundEditorLayer ----
  bool save() override;
  void init(engine::Layer* rootLayer, engine::Layer* parentLayer, const engine::Size& size) override;
  bool isEdited() override { return edited; }
  bool canClose() override { return !recording && !exporting; }
  void onEnter() override;

  // ---- Hooks and delegates ----
  void resize(const engine::Size& size) override;
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onRecordInterval(float levelDB, float level) override;
  void onRecordComplete(const std::string& path) override;
  void onPlaybackInterval(float position) override;
  void onPlaybackComplete() override;
  void onReadSamples(const float* values, unsigned count, float minimum, float maximum) override;
  void onTrimComplete(const std::string& path) override;
  void onPickFile(const std::string& path) override;
  void onButtonTapped(PEButton* button) override;
  engine::Layer* getContentLayer() override { return parentLayer; }
  engine::Layer* getRootLayer() override { return rootLayer; }

  // ---- Controls ----
  void setPlaying(bool value);
  void setRecording(bool value);
  void setEdited(bool value);
  void disableControls();
  void setBgm(bool value);
  void setLoop(bool value);
  void onMenuItemTapped(engine::Ref* sender);

  // ---- Recording, playback and the waveform ----
  std::string getSourcePath() const;
  void showSamples(const std::string& path);
  void drawWaveform(const std::vector<float>& values, float minimum, float maximum);
  void setStartMark(float seconds);
  void setEndMark(float seconds);
  // True when the cursor stands at the end mark.
  bool setPlaybackCursor(float seconds);
  void startRecording();
  void stopRecording();
  void startPlayback();
  float getStartTime() const;
  float getEndTime() const;

  // ---- For the tab, the scene and tests ----
  PESound* getSound() const { return sound; }
  PEButton* getButton(int32_t tag) const;
  engine::MenuItemToggle* getToggle(int32_t tag) const;
  engine::Layer* getInnerLayer() const { return innerLayer; }
  engine::Node* getCanvas() const { return canvas; }
  engine::Node* getPlayColumn() const { return playColumn; }
  PEInputBox* getNameBox() const { return nameBox; }
  PEScrollingLayer* getWaveformArea() const { return waveformArea; }
  engine::Node* getStartHandle() const { return startHandle; }
  engine::Node* getEndHandle() const { return endHandle; }
  engine::LayerColor* getLeftShade() const { return leftShade; }
  engine::LayerColor* getRightShade() const { return rightShade; }
  engine::Sprite* getPlaybackCursor() const { return playbackCursor; }
  engine::DrawNode* getWaveformDrawing() const { return waveformDrawing; }
  engine::Label* getDurationLabel() const { return durationLabel; }
  engine::Label* getSelectionLabel() const { return selectionLabel; }
  const std::vector<engine::Node*>& getLevelSegments() const { return levelSegments; }
  const PESoundWaveform& getWaveform() const { return waveform; }
  // The bars last drawn, in the drawing's own space.
  const std::vector<engine::Rect>& getBars() const { return bars; }
  const std::string& getPendingSourcePath() const { return pendingSourcePath; }
  float getDuration() const { return duration; }
  bool isPlaying() const { return playing; }
  bool isRecording() const { return recording; }
  bool isExporting() const { return exporting; }
  bool keepsTimestamps() const { return keepTimestamps; }
  bool canTrimSound() const { return canTrim; }

 private:
  ~PESoundEditor() override;

  void initCanvas();
  void initWaveform();
  void initLevelMeter();
  void initTimeLabels();
  void initPlayButtons();
  void initKindPanel();
  void initActionButtons();
  void layoutChildren();
  // The enabling while playing or recording (busy) or after it: Play also
  // needs something to play, Record a microphone.
  void enableControls(bool busy, bool playable, bool canRecord);
  PEButton* createButton(const engine::Color3B& background, engine::Node* icon, const std::string& label,
                         int32_t tag, float size);
  engine::MenuItemToggle* createToggle(int32_t tag, engine::Node* off, engine::Node* on,
                                       engine::Node* offDisabled, engine::Node* onDisabled);
  engine::Node* createTrimHandle(bool start);
  engine::Node* hitTrimHandle(const engine::Vec2& point) const;
  void confirm(const std::string& message, const std::function<void(bool)>& answer);
  void runSave();
  void onNameEdited();
  void updateShades();
  void showSelection();
  void hideLevelSegments();
  void resetMarks();
  void takeFile(const std::string& path);
  void showAsBeforeRecording();
  // Runs the function on the main thread with the editor held until then;
  // it is skipped when the editor has left its parent.
  void post(std::function<void()> function);
  // The answer to a request that held the editor.
  void releaseRequest();
  void finishSave(const std::string& path);
  float startX() const;
  float endX() const;

  PECharacter* character;
  PESound* sound;
  std::vector<engine::Node*> levelSegments;
  PESoundWaveform waveform;
  bool canReadSamples = false;
  engine::Layer* rootLayer = nullptr;
  engine::Layer* parentLayer = nullptr;
  engine::Layer* innerLayer = nullptr;
  engine::Node* canvas = nullptr;
  engine::Node* playColumn = nullptr;
  engine::Label* durationLabel = nullptr;
  engine::Label* selectionLabel = nullptr;
  PEInputBox* nameBox = nullptr;
  bool keepTimestamps = true;
  bool edited = false;
  bool playing = false;
  bool recording = false;
  bool exporting = false;
  bool canTrim = false;
  bool canPickSounds = false;
  std::string pendingSourcePath;
  engine::Sprite* playbackCursor = nullptr;
  engine::Node* startHandle = nullptr;
  engine::LayerColor* leftShade = nullptr;
  engine::Node* endHandle = nullptr;
  engine::LayerColor* rightShade = nullptr;
  engine::Node* draggedHandle = nullptr;
  PEScrollingLayer* waveformArea = nullptr;
  engine::Node* frame = nullptr;
  float duration = 0;
  engine::DrawNode* waveformDrawing = nullptr;
  std::vector<engine::Rect> bars;
  float playbackOffset = 0;
  // What the editor showed when a recording started: shown again when the
  // recorder brings no file back, so a failed recording leaves nothing to save.
  struct Shown {
    PESoundWaveform waveform;
    float duration = 0;
    float startHandleX = 0;
    float endHandleX = 0;
    bool edited = false;
  };
  Shown beforeRecording;
  // The child stopped the recording (the recorder was not refused at its start).
  bool stopRequested = false;
  std::map<int32_t, PEButton*> buttons;
  std::map<int32_t, engine::MenuItemToggle*> toggles;
};
