// The editor of a backdrop pose, shown in a pose tab of the pose editor when
// the edited character is the project's backdrop.
//
// The child takes a photo or picks an image file, frames it on a canvas that
// shows the stage at 0.64 of its size (dragging pans, pinching and the wheel
// zoom), flips and rotates it in quarter turns, sets its brightness, renames
// the pose and sets its quality. OK stores the framing into the pose (the image
// point at the canvas centre becomes the pose's anchor, the zoom ÷ 0.64 its
// scale) and writes a new image on the task pool; the completion comes back to
// the main thread, refreshes the pose's texture and tells the program editor.
// A save whose files cannot be written keeps the editor on the picture,
// unsaved, puts the pose back as it was, says "Could not save:" and why, and
// runs onSaveFailed instead of onSaved. Everything but the image write runs
// on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "character_editor/CharacterEditorLayer.h"
#include "platform/Capture.h"
#include "stage/PEPoseImage.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEDialogHelper.h"
#include "ui/PEScrollingLayerDelegate.h"

class PEButton;
class PECharacter;
class PEDialogBox;
class PEImage;
class PEInputBox;
class PEScrollingLayer;
class PESeekBar;
namespace engine {
class Ref;
class Sprite;
}  // namespace engine

class PEStageEditor : public CharacterEditorLayer,
                      public PEScrollingLayerDelegate,
                      public PEButtonDelegate,
                      public PECameraDelegate,
                      public PEDialogHelper {
 public:
  // Button tags, and the tags of the confirmation menus' items.
  enum Tag : int32_t {
    DELETE_TAG = kDeleteTag,
    CAMERA_TAG = 1201,
    ALBUM_TAG = 1202,
    MOVE_TAG = 1204,
    FLIP_TAG = 1205,
    ROTATE_TAG = 1210,
    OK_TAG = kOkTag,
    SETTINGS_TAG = 1349,
    ICON_HOLDER_TAG = 1217,
    YES_TAG = 1322,
    NO_TAG = 1323,
  };
  // The canvas shows the stage at this fraction of its size.
  static constexpr double kCanvasScale = 0.64;

  // Neither is retained: the pose tab keeps both alive. Autoreleased.
  static PEStageEditor* create(PECharacter* character, PEPoseImage* pose);
  ~PEStageEditor() override;

  bool saveAsync() override;
  void init(engine::Layer* rootLayer, engine::Layer* contentLayer, const engine::Size& size) override;
  void resize(const engine::Size& size) override;
  void onCameraImage(const std::string& path, bool flag) override;
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onButtonTapped(PEButton* button) override;
  engine::Layer* getContentLayer() override { return contentLayer; }
  engine::Layer* getRootLayer() override { return rootLayer; }

  // Decodes the file onto the canvas, centred at the canvas zoom; false (and
  // the canvas unchanged) when it cannot.
  bool loadCanvasImage(const std::string& path, bool adjustLevels, bool evictCached);
  void onBrightnessChanged(float value);
  void startCapture(int type, float width, float height);
  void beginSettingsDialog();

  // Read by the pose editor and by tests.
  PEScrollingLayer* getScrollingLayer() const { return scrollingLayer; }
  engine::Sprite* getCanvasSprite() const { return canvasSprite; }
  PESeekBar* getBrightnessBar() const { return brightnessBar; }
  PEInputBox* getNameBox() const { return nameBox; }
  PEDialogBox* getSettingsDialog() const { return settingsDialog; }
  PEInputBox* getQualityBox() const { return qualityBox; }
  PEInputBox* getResourceBox() const { return resourceBox; }
  PEButton* getSettingsOkButton() const { return settingsOkButton; }
  PEImage* getImage() const { return image; }
  float getBrightness() const { return brightness; }
  float getQuality() const { return quality; }
  bool isImageUnchanged() const { return imageUnchanged; }
  const std::string& getCapturedImagePath() const { return capturedImagePath; }
  // The last save's image write failed.
  bool didLastSaveFail() const { return lastSaveFailed; }

  // Replaces the task that writes a saved image (and quantises it), for tests
  // that make the write fail; an empty function restores the real one. The
  // task answers whether the file was written.
  using ImageWriter = std::function<bool(PEImage* image, const std::string& path)>;
  static void setImageWriterForTesting(ImageWriter writer);
  // Makes the start of the write fail, as when the task pool cannot be had.
  static void setWriteStartFailsForTesting(bool fails);

 protected:
  PEStageEditor(PECharacter* character, PEPoseImage* pose);

 private:
  void initCanvas();
  void initMenuButtons();
  void initCaptureButtons();
  void initToolButtons();
  PEButton* makeToolButton(const std::string& imageName, int32_t tag, bool enabled, float size);
  void applyProtection(bool isProtected);
  void placeNodes();
  void launchCamera(float width, float height);
  void finishCountUp_();
  void countDown_();
  // The image write's end; error is its errno when it failed.
  void onWriteFinished(bool written, int error);
  void noteFailedWrite();
  void afterDelay(const std::function<void()>& function);
  static void dismissTopDialog();

  PECharacter* character;
  PEPoseImage* pose;
  engine::Layer* rootLayer = nullptr;
  engine::Layer* contentLayer = nullptr;
  PEScrollingLayer* scrollingLayer = nullptr;
  engine::Sprite* canvasSprite = nullptr;
  float brightness = 1.0f;
  bool imageUnchanged = true;
  std::string capturedImagePath;
  PEImage* image = nullptr;
  int captureType = PECaptureTypePhoto;
  engine::Node* canvasNode = nullptr;
  engine::Node* capturePanel = nullptr;
  engine::Node* toolPanel = nullptr;
  PESeekBar* brightnessBar = nullptr;
  float quality = 1.0f;

  PEInputBox* nameBox = nullptr;
  PEDialogBox* settingsDialog = nullptr;
  PEInputBox* qualityBox = nullptr;
  PEInputBox* resourceBox = nullptr;
  PEButton* settingsOkButton = nullptr;
  bool lastSaveFailed = false;
  // A file of the running save could not be written: its error number, or
  // -1 when the writer named none.
  int saveError = 0;
  // The pose as it was before the running save: a save that fails puts it back.
  PEPoseImage::EditedFields poseBefore;
  // The settings dialog changed the pose's resource, but its metadata file
  // could not be written: the next save writes it.
  bool resourceUnsaved = false;
};
