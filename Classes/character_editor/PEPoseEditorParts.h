// The parts both pose editors build alike: the canvas with its name box,
// frame, scrolling checkerboard and crosshair; the icon buttons of the tool
// panels; the OK and trash buttons; and the question before a pose is deleted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/math/Size.h"

class PEButton;
class PEButtonDelegate;
class PECharacter;
class PEInputBox;
class PEPoseImage;
class PEScrollingLayer;
class PEScrollingLayerDelegate;
namespace engine {
class Layer;
class Node;
}  // namespace engine

class PEPoseEditorParts {
 public:
  // The tag of the node that holds a tool button's icon.
  static constexpr int32_t kIconHolderTag = 1217;
  // The items of the delete question.
  static constexpr int32_t kYesTag = 1322;
  static constexpr int32_t kNoTag = 1323;

  struct Canvas {
    PEInputBox* nameBox = nullptr;
    PEScrollingLayer* scroller = nullptr;
  };

  // Fills the canvas node (window width × height, plus 44 points for the name
  // box above it): the pose's name box, the frame, the scroller with the
  // checkerboard, and the crosshair through the window's centre. Without a
  // character (the backdrop editor) the pose takes the name as it is typed;
  // with one, when the keyboard closes, and the character's first pose's new
  // name also names a character that still has its default name.
  static Canvas buildCanvas(engine::Node* canvasNode, engine::Layer* rootLayer, engine::Layer* parentLayer,
                            PEPoseImage* pose, const engine::Size& window, PEScrollingLayerDelegate* delegate,
                            PECharacter* character = nullptr);
  // The pose takes the typed name (empty: its default name); see buildCanvas
  // for the character.
  static void commitPoseName(PEPoseImage* pose, PECharacter* character, const std::string& text);
  // At a save, before any picture is written: the metadata file beside the
  // pictures, where a newly captured picture stands for no bundle picture and
  // a resource name the settings dialog could not write (`unsaved`) is
  // written now. False, with errno set, when the file cannot be written.
  static bool writeMetadataAtSave(PEPoseImage* pose, bool captured, bool& unsaved);
  // A panel of the size, anchored at its top centre, with the title in the
  // dark text colour at the top, its top edge at titleTop.
  static engine::Node* makePanel(const engine::Size& size, const std::string& title, int fontSize,
                                 float titleTop);
  // A square button of the given side on a white background with the icon on it.
  static PEButton* makeToolButton(const std::string& imageName, int32_t tag, float side,
                                  PEButtonDelegate* delegate);
  // Enables the button and shows its icon full or faint.
  static void setToolButtonEnabled(PEButton* button, bool enabled);
  // The green OK button and the disabled trash button.
  static PEButton* makeOkButton(int32_t tag);
  static PEButton* makeTrashButton(int32_t tag);
  // Asks on the root layer whether to delete the pose; Yes plays the breaking
  // sound and runs onYes. Any answer closes the question.
  static void confirmDelete(engine::Layer* rootLayer, void* owner, const std::function<void()>& onYes);
  // Asks the question on the root layer with a red Yes and a dark No in that
  // many columns; any answer closes it at once, and Yes then runs onYes.
  // The gear button that opens the pose settings.
  static PEButton* makeSettingsButton(int32_t tag);
  // The "Choose a picture" panel (180 × 110) with the camera and picture-file
  // buttons; each is enabled only where that capture is possible, the camera
  // only with a camera attached.
  static engine::Node* makeCapturePanel(int titleFontSize, int32_t cameraTag, int32_t fileTag,
                                        PEButtonDelegate* delegate, std::map<int32_t, PEButton*>& buttons);
  static bool canUseCamera();
  // The capture kind asked of the platform for the editor's kind: the
  // customised camera's photo or movie when the current user chose it.
  static int captureKindFor(int captureType);
  // The quality text as a number within [1, 3]; text that is no number counts as 0.
  static double clampedQuality(const std::string& text);
  // The quality as a decimal text without trailing zeros.
  static std::string qualityText(double value);
  // The current user's role: 0 student, 1 teacher, 2 developer.
  static int currentRole();

  static void askYesNo(engine::Layer* rootLayer, void* owner, const std::string& message, int columns,
                       const std::function<void()>& onYes);
};
