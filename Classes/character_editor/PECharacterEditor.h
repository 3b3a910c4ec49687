// The painting editor of one pose of an ordinary character, shown in a pose
// tab of the pose editor.
//
// The pose's picture lies on a checkerboard canvas that scrolls and zooms;
// the point under the crosshair becomes the pose's anchor and the zoom the
// saved picture's size. Four tools (move, eraser, magic eraser, magic pen)
// and three one-tap actions (flip, rotate, brightness) edit the picture; OK
// saves it as the pose's files and fields. Main thread only, but for the
// palette reduction of the saved stage picture.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "character_editor/CharacterEditorLayer.h"
#include "character_editor/PEPaintingStroke.h"
#include "ui/PEButtonDelegate.h"
#include "ui/PEDialogHelper.h"
#include "platform/Capture.h"
#include "stage/PEPoseImage.h"
#include "ui/PEScrollingLayerDelegate.h"

class PEButton;
class PECharacter;
class PEDialogBox;
class PEImage;
class PEInputBox;
class PEScrollingLayer;
class PESeekBar;
namespace engine {
class DrawNode;
namespace ui {
class Scale9Sprite;
}  // namespace ui
class Ref;
class Sprite;
}  // namespace engine

class PECharacterEditor : public CharacterEditorLayer,
                          public PEScrollingLayerDelegate,
                          public PEButtonDelegate,
                          public PECameraDelegate,
                          public PEDialogHelper {
 public:
  enum Tag : int32_t {
    DELETE_TAG = kDeleteTag,
    CAMERA_TAG = 1201,
    PICTURE_TAG = 1202,
    MOVE_TAG = 1204,
    FLIP_TAG = 1205,
    ERASER_TAG = 1206,
    MAGIC_ERASER_TAG = 1207,
    MAGIC_PEN_TAG = 1208,
    ROTATE_TAG = 1210,
    OK_TAG = kOkTag,
    SETTINGS_TAG = 1349,
  };
  // The name of the hint balloon on the flip button's highlight.
  static constexpr const char* kSpeechName = "speech";
  // Below this lesson a new picture points the child to the flip button.
  static constexpr int kFlipHintLessons = 20;
  // The canvas window, in points.
  static constexpr float kCanvasWidth = 320;
  static constexpr float kCanvasHeight = 300;

  // Neither is retained: the pose tab keeps both alive. Autoreleased.
  static PECharacterEditor* create(PECharacter* character, PEPoseImage* pose);
  ~PECharacterEditor() override;

  bool saveAsync() override;
  void init(engine::Layer* rootLayer, engine::Layer* parentLayer, const engine::Size& size) override;
  void resize(const engine::Size& size) override;
  void onCameraImage(const std::string& path, bool adjust) override;
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onSecondTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onButtonTapped(PEButton* button) override;
  engine::Layer* getContentLayer() override { return parentLayer; }
  engine::Layer* getRootLayer() override { return rootLayer; }

  // Loads the picture file as the working and reference pictures, centred on
  // the canvas, auto-levelled when asked and read past the texture cache when
  // evict is set; on any failure the previous picture stays and false is returned.
  bool loadPicture(const std::string& path, bool adjust = false, bool evict = false);
  void onBrightnessChanged(float value);

  // A new picture from the camera (1) or an image file (2); over a picture
  // the child is asked first.
  void startCapture(int type);
  void launchCamera();
  // Frames the flip button in red with a balloon that goes by itself.
  void annotateFlipButton();
  // The rotation style, collision shape, quality and (for developers) the
  // bundle picture the pose stands for.
  void beginSettingsDialog();
  // The outline drawn for the hit shape: the triangles turn with the editor's rotation.
  static int outlineShapeFor(int hitShape, float editorRotation);

  // Read by the pose editor and by tests.
  PEScrollingLayer* getScrollingLayer() const { return canvasScroller; }
  engine::Sprite* getCanvasSprite() const { return canvasSprite; }
  PEImage* getWorkingImage() const { return workingImage; }
  PEImage* getReferenceImage() const { return referenceImage; }
  const PEPixelTools::Box& getBox() const { return box; }
  int getTool() const { return stroke.tool; }
  float getEditorRotation() const { return editorRotation; }
  float getBrightness() const { return brightness; }
  int getPendingWrites() const { return pendingWrites; }
  float getQuality() const { return quality; }
  int32_t getHitShape() const { return hitShape; }
  bool getCanFlipX() const { return canFlipX; }
  bool getAutoRotate() const { return autoRotate; }
  int getCaptureType() const { return captureType; }
  bool isPictureUnchanged() const { return pictureUnchanged; }
  engine::DrawNode* getOutline() const { return outline; }
  engine::ui::Scale9Sprite* getFlipHighlight() const { return flipHighlight; }
  PEInputBox* getNameBox() const { return nameBox; }
  // The open settings dialog and its boxes, null while it is closed.
  struct SettingsDialog {
    PEDialogBox* box = nullptr;
    PEInputBox* rotation = nullptr;
    PEInputBox* shape = nullptr;
    PEInputBox* quality = nullptr;
    PEInputBox* resource = nullptr;
    PEButton* ok = nullptr;
  };
  const SettingsDialog& getSettingsDialog() const { return settingsDialog; }
  // Marks the picture as captured, as a capture that loaded does.
  void setCapturedPath(const std::string& path) { capturedPath = path; }

 protected:
  PECharacterEditor(PECharacter* character, PEPoseImage* pose);

 private:
  void initCanvas();
  void initMenuButtons();
  void initToolPanel();
  void applySettings();
  void afterDelay(float seconds, const std::function<void()>& function);
  void applyProtection(bool isProtected);
  void selectTool(int32_t tag);
  void refreshTexture();
  void redrawOutline();
  void apply(const PEPaintingStroke::Effect& effect);
  PEPixelTools::Cell cellOf(engine::Touch* touch) const;
  // False when the touch is not painted; owned tells whether the editor keeps it.
  bool guardTouch(bool* owned) const;
  void cropToWindow();
  engine::Vec2 anchorOfCrosshair() const;
  void finishCountUp_();
  void finishStep_();

  PECharacter* character;
  PEPoseImage* pose;
  engine::Layer* rootLayer = nullptr;
  engine::Layer* parentLayer = nullptr;
  PEScrollingLayer* canvasScroller = nullptr;
  engine::Sprite* canvasSprite = nullptr;
  PEImage* workingImage = nullptr;
  PEImage* referenceImage = nullptr;
  PEPaintingStroke stroke;
  float brightness = 1.0f;
  float editorRotation = 0.0f;
  float quality = 1.0f;
  engine::DrawNode* outline = nullptr;
  std::string capturedPath;
  bool pictureUnchanged = true;
  int width = 0;
  int height = 0;
  PEPixelTools::Box box;
  int32_t hitShape = 0;
  engine::Node* canvasNode = nullptr;
  engine::Node* toolPanel = nullptr;
  engine::Node* capturePanel = nullptr;
  engine::ui::Scale9Sprite* flipHighlight = nullptr;
  bool canFlipX = true;
  bool autoRotate = false;
  int captureType = PECaptureTypePhoto;
  SettingsDialog settingsDialog;
  // The "Saving" box, held while a save runs.
  PEDialogBox* savingDialog = nullptr;
  // A file of the running save could not be written: its error number, or
  // -1 when the writer named none.
  int saveError = 0;
  void noteFailedWrite();
  // The pose as it was before the running save: a save that fails puts it back.
  PEPoseImage::EditedFields poseBefore;
  // The settings dialog changed the pose's resource, but its metadata file
  // could not be written: the next save writes it.
  bool resourceUnsaved = false;
  PESeekBar* brightnessBar = nullptr;
  PEInputBox* nameBox = nullptr;
};
