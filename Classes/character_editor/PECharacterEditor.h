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
#include "ui/PEScrollingLayerDelegate.h"

class PEButton;
class PECharacter;
class PEImage;
class PEInputBox;
class PEPoseImage;
class PEScrollingLayer;
class PESeekBar;
namespace engine {
class DrawNode;
class Ref;
class Sprite;
}  // namespace engine

class PECharacterEditor : public CharacterEditorLayer,
                          public PEScrollingLayerDelegate,
                          public PEButtonDelegate,
                          public PEDialogHelper {
 public:
  enum Tag : int32_t {
    DELETE_TAG = 1133,
    MOVE_TAG = 1204,
    FLIP_TAG = 1205,
    ERASER_TAG = 1206,
    MAGIC_ERASER_TAG = 1207,
    MAGIC_PEN_TAG = 1208,
    ROTATE_TAG = 1210,
    OK_TAG = 1212,
  };
  // The canvas window, in points.
  static constexpr float kCanvasWidth = 320;
  static constexpr float kCanvasHeight = 300;

  // Neither is retained: the pose tab keeps both alive. Autoreleased.
  static PECharacterEditor* create(PECharacter* character, PEPoseImage* pose);
  ~PECharacterEditor() override;

  bool saveAsync() override;
  void init(engine::Layer* rootLayer, engine::Layer* parentLayer, const engine::Size& size) override;
  void setOnDelete(const std::function<void()>& callback) override;
  bool isEdited() override { return edited; }
  bool canClose() override { return pendingWrites == 0; }
  void resize(const engine::Size& size) override;
  bool onTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onSecondTouchBegan(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchMoved(PEScrollingLayer* layer, engine::Touch* touch) override;
  bool onTouchEnded(PEScrollingLayer* layer, engine::Touch* touch) override;
  void onButtonTapped(PEButton* button) override;
  engine::Layer* getContentLayer() override { return parentLayer; }
  engine::Layer* getRootLayer() override { return rootLayer; }

  // Loads the picture file as the working and reference pictures, centred on
  // the canvas; on any failure the previous picture stays and false is returned.
  bool loadPicture(const std::string& path);
  void onBrightnessChanged(float value);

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
  // Marks the picture as captured, as a capture that loaded does.
  void setCapturedPath(const std::string& path) { capturedPath = path; }

 protected:
  PECharacterEditor(PECharacter* character, PEPoseImage* pose);

 private:
  void initCanvas();
  void initMenuButtons();
  void initToolPanel();
  void applyProtection(bool isProtected);
  void setEdited(bool flag);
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
  bool edited = false;
  int width = 0;
  int height = 0;
  PEPixelTools::Box box;
  int pendingWrites = 0;
  int32_t hitShape = 0;
  engine::Node* canvasNode = nullptr;
  engine::Node* toolPanel = nullptr;
  PESeekBar* brightnessBar = nullptr;
  PEInputBox* nameBox = nullptr;
};
