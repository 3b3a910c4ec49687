/*
 * Builds the widgets shared by the pose editors and holds the small rules behind their settings
 * and saves. The functions are static and keep no state between calls; what lasts lives in the
 * nodes, the pose and the character handed in. buildCanvas wires the name box so that typed text
 * reaches the pose, by way of commitPoseName when there is a character. makeCapturePanel builds on
 * makePanel and makeToolButton, and setToolButtonEnabled relies on the tagged icon holder that
 * makeToolButton puts inside each button.
 */
#include "character_editor/PEPoseEditorParts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Sprite.h"
#include "online/PEUser.h"
#include "platform/Capture.h"
#include "shell/AppDelegate.h"
#include "sound/PEAudio.h"
#include "editor/PEProgramEditor.h"
#include "stage/PECharacter.h"
#include "stage/PEPoseImage.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PENumberUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDark(30, 40, 34);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kRed(255, 0, 0);

}  // namespace

// The name box callbacks keep the raw pose and character pointers, so both must stay alive as long
// as the box can still report text or a closing keyboard.
PEPoseEditorParts::Canvas PEPoseEditorParts::buildCanvas(engine::Node* canvasNode, engine::Layer* rootLayer,
                                                         engine::Layer* parentLayer, PEPoseImage* pose,
                                                         const engine::Size& window,
                                                         PEScrollingLayerDelegate* delegate, PECharacter* character) {
  const float w = window.width;
  const float h = window.height;
  // The box is 36 high and hangs from the top of the 44 extra points: for a window 300 high it
  // fills 308 to 344, leaving a gap of 8 above the picture.
  canvasNode->setContentSize(engine::Size(w, h + 44));
  Canvas canvas;
  canvas.nameBox =
      PEInputBox::create(rootLayer, parentLayer, engine::Size(w, 36), 14, pose->getName(), nullptr);
  PEInputBox* nameBox = canvas.nameBox;
  nameBox->setTextMargins(10, 10);
  nameBox->setAnchorPoint(engine::Vec2(0, 1));
  nameBox->setPosition(engine::Vec2(0, h + 44));
  nameBox->maxLength = 50;
  nameBox->setEnabled(!pose->isProtected, 255);
  if (character == nullptr) {
    // The backdrop editor names the pose as it is typed.
    nameBox->onTextChanged = [pose](PEInputBox* box) {
      pose->setName(box->getText());
      // The pose may keep a name other than the one typed. The box is rewritten only when the two
      // differ, so ordinary typing is left undisturbed.
      if (box->getText() != pose->getName()) box->setText(pose->getName());
    };
  } else {
    // Taken when the keyboard closes, so that the box can be emptied while typing.
    nameBox->onKeyboardDismissed = [pose, character, nameBox] {
      commitPoseName(pose, character, nameBox->getText());
      nameBox->setText(pose->getName());
    };
  }
  canvasNode->addChild(nameBox);

  const float rs = getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* frame = createScale9Sprite("tolva_frame_project.png")) {
    frame->setScale(1 / rs);
    // The size is multiplied by rs and the node scaled by 1 / rs, so the frame keeps its size in
    // points at any resource scale: with w = 300 and rs = 2 it is 608 wide, drawn at half scale as
    // 304. Placed at (-2, -3), it reaches 2 points past the window at the left and right, 3 below
    // and 1 above.
    frame->setContentSize(engine::Size((w + 4) * rs, (h + 4) * rs));
    frame->setAnchorPoint(engine::Vec2::ZERO);
    frame->setPosition(engine::Vec2(-2, -3));
    canvasNode->addChild(frame);
  }

  canvas.scroller = PEScrollingLayer::create(0, w, h);
  canvas.scroller->delegate = delegate;
  canvas.scroller->bounceDisabled = true;
  canvas.scroller->setScrollRect(engine::Rect(0, 0, w, h));
  canvas.scroller->setPosition(engine::Vec2::ZERO);
  canvasNode->addChild(canvas.scroller);
  canvas.scroller->setBackground(
      createTiledSprite("bg_checker_16x16.png", engine::Size(w, h), engine::Color3B::WHITE, 255));

  // The crosshair marks the point that becomes the pose's anchor.
  for (const engine::Rect& line : {engine::Rect(0, 0, 1, h), engine::Rect(0, 0, w, 1)}) {
    engine::Sprite* guide = engine::Sprite::create();
    guide->setTextureRect(line);
    guide->setColor(kDark);
    guide->setOpacity(80);
    guide->setPosition(engine::Vec2(w / 2, h / 2));
    // The order of 1 keeps the crosshair above the scroller, whose contents move beneath it while
    // the lines stay at the window's centre.
    canvasNode->addChild(guide, 1);
  }
  return canvas;
}

engine::Node* PEPoseEditorParts::makePanel(const engine::Size& size, const std::string& title, int fontSize,
                                           float titleTop) {
  engine::Node* panel = engine::Node::create();
  panel->setContentSize(size);
  panel->setAnchorPoint(engine::Vec2(0.5f, 1));
  engine::Label* label = PELabel::create(title, fontSize);
  label->setColor(kDark);
  label->setAnchorPoint(engine::Vec2(0.5f, 1));
  label->setPosition(engine::Vec2(size.width / 2, titleTop));
  panel->addChild(label);
  return panel;
}

// The button has two layers that treat colour differently. The outer node passes its colour on to
// the white background, while the icon holder stops it, so tinting a selected tool leaves the icon
// dark.
PEButton* PEPoseEditorParts::makeToolButton(const std::string& imageName, int32_t tag, float s,
                                            PEButtonDelegate* delegate) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(s, s));
  node->setCascadeColorEnabled(true);
  const float rs = getResourceScaleFactor();
  if (engine::ui::Scale9Sprite* background = createScale9Sprite("program_button_white.png")) {
    background->setContentSize(engine::Size(s * rs, s * rs));
    background->setScale(1 / rs);
    background->setPosition(engine::Vec2(s / 2, s / 2));
    node->addChild(background);
  }
  engine::Node* holder = engine::Node::create();
  holder->setContentSize(engine::Size(s, s));
  // setToolButtonEnabled finds the icon by this tag; without it the icon would not fade.
  holder->setTag(kIconHolderTag);
  holder->setCascadeColorEnabled(false);
  // The icons are white glyphs: drawn dark, they show on the white face of
  // a tool and on the yellow one of the selected tool alike.
  engine::Sprite* icon = createSprite(imageName);
  icon->setColor(kDark);
  icon->setScale(1 / rs);
  icon->setPosition(engine::Vec2(s / 2, s / 2 - 1));
  holder->addChild(icon);
  node->addChild(holder);

  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->setTag(tag);
  button->delegate = delegate;
  return button;
}

void PEPoseEditorParts::setToolButtonEnabled(PEButton* button, bool enabled) {
  if (button == nullptr) return;
  button->setEnabled(enabled);
  engine::Node* holder =
      button->getNode() != nullptr ? button->getNode()->getChildByTag(kIconHolderTag) : nullptr;
  // A button not built by makeToolButton has no holder; its enabled state still changes, but
  // nothing is faded.
  if (holder == nullptr) return;
  for (engine::Node* icon : holder->getChildren()) icon->setOpacity(enabled ? 255 : 60);
}

// No delegate is set here, nor on the trash and settings buttons, so the caller attaches its own.
PEButton* PEPoseEditorParts::makeOkButton(int32_t tag) {
  PEButton* ok =
      PEButton::createWithText(engine::Size(140, 50), "", 24, tr("OK"), kGreen, engine::Color3B::WHITE);
  ok->setTag(tag);
  return ok;
}

PEButton* PEPoseEditorParts::makeTrashButton(int32_t tag) {
  engine::Sprite* trash = createSprite("program_button_trash.png");
  // Scales the image to 40 points wide, so one of 80 gets 0.5. The check avoids dividing by zero
  // when the image has no width.
  if (trash->getContentSize().width > 0) trash->setScale(40.0f / trash->getContentSize().width);
  PEButton* remove = PEButton::create(trash, engine::Vec2(0.5f, 0.5f));
  remove->setTag(tag);
  remove->setEnabled(false);
  return remove;
}

void PEPoseEditorParts::confirmDelete(engine::Layer* rootLayer, void* owner,
                                      const std::function<void()>& onYes) {
  // The callback is copied into the lambda because the answer comes after this function has
  // returned, when the caller's reference may be gone.
  PEDialogBox::createMenu(
      rootLayer, owner, "", tr("Are you sure you want to delete this pose?"),
      {{tr("Yes"), kRed, kYesTag, 0}, {tr("No"), kDark, kNoTag, 0}},
      [onYes](engine::Ref* item) {
        auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
        if (menuItem != nullptr && menuItem->getTag() == kYesTag) {
          PEAudio::playEffect("se/broken.m4a");
          // Runs while the question is still up, the reverse of askYesNo, which dismisses first.
          if (onYes) onYes();
        }
        PEDialogBox::dismissLatest(0);
      },
      2, engine::Size(140, 44));
}

void PEPoseEditorParts::askYesNo(engine::Layer* rootLayer, void* owner, const std::string& message, int columns,
                                 const std::function<void()>& onYes) {
  PEDialogBox::createMenu(
      rootLayer, owner, "", message, {{tr("Yes"), kRed, kYesTag, 0}, {tr("No"), kDark, kNoTag, 0}},
      [onYes](engine::Ref* item) {
        // Dismissed before onYes runs, so that a dialog opened by onYes is not the latest one when
        // this call is made.
        PEDialogBox::dismissLatest(0);
        auto* menuItem = dynamic_cast<engine::MenuItem*>(item);
        if (menuItem != nullptr && menuItem->getTag() == kYesTag && onYes) onYes();
      },
      columns, engine::Size(140, 44));
}

PEButton* PEPoseEditorParts::makeSettingsButton(int32_t tag) {
  engine::Node* gear = engine::Node::create();
  gear->setContentSize(engine::Size(40, 40));
  if (engine::Sprite* blank = createSprite("program_button_blank.png")) {
    blank->setColor(engine::Color3B::WHITE);
    if (blank->getContentSize().height > 0) blank->setScale(40.0f / blank->getContentSize().height);
    blank->setPosition(engine::Vec2(20, 20));
    gear->addChild(blank);
  }
  if (engine::Sprite* icon = createSprite("program_icon_settings.png")) {
    if (icon->getContentSize().height > 0) icon->setScale(20.0f / icon->getContentSize().height);
    // Sits 2 points above the centre of the 40-point face.
    icon->setPosition(engine::Vec2(20, 22));
    gear->addChild(icon);
  }
  PEButton* settings = PEButton::create(gear, engine::Vec2(0.5f, 0.5f));
  settings->setTag(tag);
  return settings;
}

bool PEPoseEditorParts::canUseCamera() {
  return platform::canCapture(PECaptureTypePhoto) && platform::hasCamera();
}

// Each button is also entered in the map under its tag, replacing an earlier entry with the same
// tag, so the caller can reach it later. The 70-point buttons centred at 45 and 135 span 10 to 80
// and 100 to 170 of the panel's 180.
engine::Node* PEPoseEditorParts::makeCapturePanel(int titleFontSize, int32_t cameraTag, int32_t fileTag,
                                                  PEButtonDelegate* delegate, std::map<int32_t, PEButton*>& buttons) {
  engine::Node* panel = makePanel(engine::Size(180, 110), tr("Choose a picture"), titleFontSize, 100);
  const struct {
    const char* image;
    int32_t tag;
    float x;
    bool enabled;
  } parts[] = {{"program_icon_camera.png", cameraTag, 45, canUseCamera()},
               {"program_icon_picture.png", fileTag, 135, platform::canCapture(PECaptureTypeImageFile)}};
  for (const auto& part : parts) {
    PEButton* button = makeToolButton(part.image, part.tag, 70, delegate);
    button->setPosition(engine::Vec2(part.x, 40));
    setToolButtonEnabled(button, part.enabled);
    buttons[part.tag] = button;
    panel->addChild(button);
  }
  return panel;
}

// Without a current user the plain kinds are used. Kinds other than photo and movie, such as the
// image file, pass through unchanged.
int PEPoseEditorParts::captureKindFor(int captureType) {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  const bool customised = user != nullptr && user->isUseCustomizedCamera();
  if (captureType == PECaptureTypePhoto) return customised ? PECaptureTypeCustomPhoto : PECaptureTypePhoto;
  if (captureType == PECaptureTypeMovie) return customised ? PECaptureTypeCustomMovie : PECaptureTypeMovie;
  return captureType;
}

double PEPoseEditorParts::clampedQuality(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  // strtod reads the leading number and ignores the rest: "2.5x" gives 2.5, "7" is cut to 3, and
  // "abc" gives 0, which is raised to 1. Infinity and NaN also end as 1; the finite test is needed
  // because clamp would let NaN through.
  return std::clamp(std::isfinite(value) ? value : 0.0, 1.0, 3.0);
}

std::string PEPoseEditorParts::qualityText(double value) {
  char text[32];
  // Prints six decimals for the trim to shorten: 1.5 becomes "1.500000", then "1.5".
  std::snprintf(text, sizeof text, "%f", value);
  return trimTrailingZeros(text);
}

int PEPoseEditorParts::currentRole() {
  const PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // With nobody signed in the role is 0, the same as a student's.
  return user != nullptr ? user->getRole() : 0;
}

// Writes nothing and succeeds when there is neither a new capture nor a pending resource name. A
// capture takes precedence: it stores an empty resource name even if another was waiting.
bool PEPoseEditorParts::writeMetadataAtSave(PEPoseImage* pose, bool captured, bool& unsaved) {
  if (!captured && !unsaved) return true;
  // Cleared first so that a value left by an earlier call is not taken for the cause of this
  // failure.
  errno = 0;
  if (!pose->setResource(captured ? "" : pose->getResource())) return false;
  // Reached only after a successful write; on failure the flag stays set and the next save tries
  // again.
  unsaved = false;
  return true;
}

void PEPoseEditorParts::commitPoseName(PEPoseImage* pose, PECharacter* character, const std::string& text) {
  pose->setName(text);
  // The emptiness test must come before front(), which is undefined on an empty list. Poses other
  // than the first never rename the character.
  if (character == nullptr || character->getPoseImages().empty() || character->getPoseImages().front() != pose) {
    return;
  }
  // Read back from the pose rather than taken from the text, since the pose may have settled on a
  // different name.
  const std::string& name = pose->getName();
  const std::string defaultName = character->isBackdrop() ? PECharacter::defaultBackdropName()
                                                          : PECharacter::defaultSpriteName(character->getId());
  // The rfind call tests for a prefix, so a name beginning with the translated "Pose", such as
  // "Pose 2", is not passed on. Otherwise the character is named once: typing "Cat" renames a
  // default-named character to "Cat", and a later "Dog" changes only the pose, because the
  // character no longer has its default name.
  if (name.rfind(tr("Pose"), 0) == 0 || character->getName() != defaultName) return;
  character->setName(name);
  if (PEProgramEditor* editor = PEProgramEditor::getInstance()) editor->refreshSelectedSpriteLabel();
}
