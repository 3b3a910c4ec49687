// The standard buttons of the base scene: their look, z-order and first
// position, the taps the base scene wires itself, and the status panel.
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventKeyboard.h"
#include "engine/base/EventListenerKeyboard.h"
#include "engine/ui/Scale9Sprite.h"
#include "platform/Capture.h"
#include "platform/Platform.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "translation/Tr.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// Builds the buttons and the status panel that a scene keeps on its root layer. Small helpers
// assemble a node from a disc, an icon and a caption, and a create or init method wraps it in a
// PEButton, puts it on its slot and records the result as homePosition. Showing and hiding then
// mostly means moving a button between that home and a parked height, so homes must be set before
// anything is shown. Several getters build their button on first use. The play button's corner
// shift is shared state that the scrap and build buttons read for their own place.
constexpr int kButtonZOrder = 1003;
// Buttons at this order lie over those at 1003 where slots overlap: the language button sits 24
// points from the bottom right corner, inside the play button's disc around 40, and the close
// button shares its slot with hint and like.
constexpr int kTopButtonZOrder = 1004;
constexpr int kStatusPanelZOrder = 1002;
constexpr float kPlaySize = 70;
const engine::Color3B kIconTint(128, 218, 195);

// A sprite of the sheet, or an empty node when the image is missing, so a
// button keeps its shape with an incomplete sheet.
engine::Node* image(const std::string& name) {
  // Callers position, scale and tint the result without a null check, so this must never return
  // null.
  if (engine::Sprite* sprite = createSprite(name)) return sprite;
  return engine::Node::create();
}

// The node is returned after it has been added, so the caller can still scale or tint it.
engine::Node* addImage(engine::Node* parent, const std::string& name, const engine::Vec2& position) {
  engine::Node* node = image(name);
  node->setPosition(position);
  parent->addChild(node);
  return node;
}

// The fixed size stands for the button whatever its pictures measure; a disc may reach past it
// without changing the size the layout works with.
engine::Node* squareNode(float size) {
  engine::Node* node = engine::Node::create();
  node->setContentSize(engine::Size(size, size));
  return node;
}

void addCaption(engine::Node* parent, const std::string& text, int fontSize, const engine::Color3B& color,
                const engine::Vec2& position) {
  // A label that cannot be made is left out, and the button goes without its text.
  if (engine::Label* caption = PELabel::create(text, fontSize)) {
    caption->setColor(color);
    caption->setPosition(position);
    parent->addChild(caption);
  }
}

// One of the four play-area buttons: a 70 × 70 disc of the colour under the icon.
PEButton* createPlayAreaButton(const engine::Color3B& color, engine::Node* icon, const engine::Vec2& iconCentre) {
  engine::Node* node = squareNode(kPlaySize);
  engine::Node* disc = image("tolva_button_white.png");
  const engine::Size discSize = disc->getContentSize();
  // The empty node that replaces a missing image has no size, and the divisions below would then
  // be by zero. An image 140 points wide gets a scale of 70 / 140 = 0.5.
  if (discSize.width > 0 && discSize.height > 0) {
    disc->setScaleX(kPlaySize / discSize.width);
    disc->setScaleY(kPlaySize / discSize.height);
  }
  disc->setColor(color);
  // Hung by its top left corner at (0, 70), the disc covers the 70-point node exactly.
  disc->setAnchorPoint(engine::Vec2(0, 1));
  disc->setPosition(0, kPlaySize);
  node->addChild(disc);
  icon->setPosition(iconCentre);
  // The icon is added after the disc, so it is drawn on top of it.
  node->addChild(icon);
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

PEButton* createPlayIconButton(const engine::Color3B& color, const std::string& iconName) {
  engine::Node* icon = image(iconName);
  scaleToWidth(icon, 22);
  // The icon sits 4 points right of and 2 above the disc's middle, which is (35, 35).
  return createPlayAreaButton(color, icon, engine::Vec2(39, 37));
}

// A 60-point button on a white disc with an icon and a caption, as hint and like.
engine::Node* captionedDiscNode(const engine::Color3B* tint) {
  engine::Node* node = squareNode(60);
  engine::Node* disc = image("tolva_button_white.png");
  // At 74 points and anchored bottom left, the disc reaches 14 points past the 60-point node on
  // the right and at the top, toward the corner where hint and like sit.
  scaleToWidth(disc, 74);
  // Without a tint the disc keeps the image's own colour; the like button uses it that way.
  if (tint != nullptr) disc->setColor(*tint);
  disc->setAnchorPoint(engine::Vec2(0, 0));
  disc->setPosition(0, 0);
  node->addChild(disc);
  return node;
}

PEButton* createScrapLikeButton(const std::string& iconName) {
  engine::Node* node = squareNode(60);
  engine::Node* disc = addImage(node, "tolva_button_white.png", engine::Vec2(30, 30));
  scaleToWidth(disc, 60);
  engine::Node* icon = addImage(node, iconName, engine::Vec2(30, 33));
  scaleToWidth(icon, 42);
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

// There is no square node here: the tinted icon is itself the button's node, so the button is as
// large as the icon.
PEButton* createIconButton(const std::string& imageName) {
  engine::Node* icon = image(imageName);
  scaleToWidth(icon, 24);
  icon->setColor(kIconTint);
  return PEButton::create(icon, engine::Vec2(0.5f, 0.5f));
}

}  // namespace

// Hiding changes only the height; the button stays among the root's children and its visible flag
// is untouched. The layout code takes a y below zero as the sign of a hidden button, so kParkedY
// has to stay negative. Showing needs a homePosition that has already been set.
void PEBaseScene::showButton(PEButton* button, bool shown) {
  if (button == nullptr) return;
  if (shown) {
    button->setPosition(button->homePosition);
  } else {
    button->setPositionY(kParkedY);
  }
}

// The order matters: placeButton measures the button through its parent, so the button joins the
// root layer first, and homePosition is read last because placeButton may have moved the button
// off the given slot. The button must not be null.
void PEBaseScene::addStandardButton(PEButton* button, int zOrder, const engine::Vec2& position) {
  button->setLocalZOrder(zOrder);
  button->consumesTouch = true;
  getRootLayer()->addChild(button);
  button->setPosition(position);
  placeButton(button);
  button->homePosition = button->getPosition();
}

// The two arguments work independently. An empty action leaves the stored action and the key
// listener as they are, and a null button makes this method build the standard one.
bool PEBaseScene::initBackButton(const std::function<void()>& action, PEButton* button) {
  if (action) {
    backAction = action;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The previous listener goes first; otherwise renewing the action would leave two listeners
    // registered for the same key.
    if (backKeyListener != nullptr) dispatcher->removeEventListener(backKeyListener);
    backKeyListener = engine::EventListenerKeyboard::create();
    // The handler reads backAction when the key is released rather than holding a copy, so it runs
    // whatever action is stored by then. Other keys pass through; for Escape the event stops here.
    backKeyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
      if (code != engine::EventKeyboard::KeyCode::KEY_ESCAPE) return;
      if (backAction) backAction();
      event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(backKeyListener, this);
  }

  if (button == nullptr) {
    engine::Node* node = squareNode(50);
    engine::Node* disc = image("tolva_button_white.png");
    scaleToHeight(disc, 64);
    disc->setColor(getButtonColor());
    // Anchored by its top right corner at (50, 50), the 64-point disc reaches 14 points past the
    // node on the left and at the bottom, into the window's corner.
    disc->setAnchorPoint(engine::Vec2(1, 1));
    disc->setPosition(50, 50);
    node->addChild(disc);
    engine::Node* arrow = addImage(node, "home_button_arrow.png", engine::Vec2(21, 23));
    scaleToWidth(arrow, 25);
    button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  }
  backButton = button;
  // The tap takes the Escape key's road, so the screen's back listener and an
  // open dialog's close handling see one and the same event.
  button->onTap = [](PEButton*) {
    // The false marks the key as released, which is the event the listener above waits for.
    engine::EventKeyboard released(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&released);
  };
  button->consumesTouch = true;
  // A button handed in again (a screen renewing its back action) is already
  // on the root layer; adding it twice would list it twice among the children.
  if (button->getParent() != getRootLayer()) {
    // The old parent may hold the last reference, and removing the button would then destroy it.
    // The extra reference bridges the gap until the root layer holds the button.
    button->retain();
    button->removeFromParent();
    getRootLayer()->addChild(button, kButtonZOrder);
    button->release();
  } else {
    button->setLocalZOrder(kButtonZOrder);
  }
  button->setPosition(25, 25);
  const engine::Vec2 shift = placeButton(button);
  // A push to the left comes back as a negative shift and is stored as a positive distance. With
  // an 800-point column centred in a 1000-point window the button moves by -100, and touchMargin
  // becomes 100.
  if (shift.x < 0) button->touchMargin = -shift.x;
  button->homePosition = button->getPosition();
  return true;
}

PEButton* PEBaseScene::getBackButton() {
  // With no action given, this builds the button without registering an Escape listener.
  if (backButton == nullptr) initBackButton(nullptr, nullptr);
  return backButton;
}

bool PEBaseScene::initCloseButton() {
  engine::Node* icon = image("tolva_dialog_close.png");
  scaleToWidth(icon, 40);
  closeButton = PEButton::create(icon, engine::Vec2(0.5f, 0.5f));
  closeButton->onTap = [](PEButton*) { platform::quitApplication(); };
  // The long press is reserved; it does nothing yet.
  closeButton->longPressMillis = 3000;
  const engine::Size root = getRootLayer()->getContentSize();
  addStandardButton(closeButton, kTopButtonZOrder, engine::Vec2(root.width - 30, root.height - 30));
  return true;
}

bool PEBaseScene::createHintButton() {
  const engine::Color3B tint(2, 182, 135);
  engine::Node* node = captionedDiscNode(&tint);
  engine::Node* icon = addImage(node, "tolva_icon_movie.png", engine::Vec2(33, 39));
  scaleToWidth(icon, 36);
  addCaption(node, tr("Hint"), 10, engine::Color3B(45, 71, 62), engine::Vec2(33, 33));
  hintButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  const engine::Size root = getRootLayer()->getContentSize();
  addStandardButton(hintButton, kButtonZOrder, engine::Vec2(root.width - 30, root.height - 30));
  showButton(hintButton, true);
  hintButton->setVisible(true);
  return true;
}

PEButton* PEBaseScene::getHintButton() {
  if (hintButton == nullptr) createHintButton();
  return hintButton;
}

void PEBaseScene::setHintButtonVisible(bool visible) {
  // The getter builds the button if need be, so even a call that hides it creates it first, and
  // the next line can use hintButton directly.
  showButton(getHintButton(), visible);
  hintButton->setVisible(visible);
}

bool PEBaseScene::createPlayAreaButtons() {
  const engine::Size root = getRootLayer()->getContentSize();
  // Play and stop share this slot, so only one of them may be at home at a time; setPlaying keeps
  // it so.
  const engine::Vec2 slot(root.width - 40, 40);

  playButton = createPlayIconButton(engine::Color3B(48, 185, 217), "tolva_button_play.png");
  playButton->setLocalZOrder(kButtonZOrder);
  playButton->consumesTouch = true;
  getRootLayer()->addChild(playButton);
  playButton->setPosition(slot);
  // The play button repeats the steps of addStandardButton by hand because it also needs the
  // corner offset, which that method does not pass on. layoutScrapButtons uses the stored x part.
  engine::Vec2 cornerOffset;
  placeButton(playButton, &cornerOffset);
  playButtonCornerShift = cornerOffset.x;
  playButton->homePosition = playButton->getPosition();

  auto* square = engine::Sprite::create();
  // The stop icon needs no image: a sprite without a texture but with a 24 × 24 rect is drawn as a
  // plain square.
  square->setTextureRect(engine::Rect(0, 0, 24, 24));
  square->setColor(engine::Color3B::WHITE);
  stopButton = createPlayAreaButton(engine::Color3B(250, 126, 104), square, engine::Vec2(35, 37));
  stopButton->muted = true;
  addStandardButton(stopButton, kButtonZOrder, slot);

  stepButton = createPlayIconButton(engine::Color3B(48, 185, 217), "tolva_button_step.png");
  // Step at 200, resume at 120 and play at 40 stand 80 points apart, which leaves 10 points
  // between the 70-point discs.
  addStandardButton(stepButton, kButtonZOrder, engine::Vec2(root.width - 40, 200));
  resumeButton = createPlayIconButton(engine::Color3B(48, 185, 217), "tolva_button_play.png");
  addStandardButton(resumeButton, kButtonZOrder, engine::Vec2(root.width - 40, 120));

  showButton(playButton, true);
  // All homes are set by now, so parking loses nothing and a later showButton finds the slot
  // again. The parked buttons are still flagged visible; only their height keeps them out of
  // sight.
  for (PEButton* parked : {stopButton, stepButton, resumeButton}) showButton(parked, false);
  for (PEButton* button : {playButton, stopButton, stepButton, resumeButton}) button->setVisible(true);
  return true;
}

PEButton* PEBaseScene::getPlayButton() {
  // The four play-area buttons are made together, so a missing one means the whole set has yet to
  // be built. Asking for one of them creates them all.
  if (playButton == nullptr) createPlayAreaButtons();
  return playButton;
}

PEButton* PEBaseScene::getStopButton() {
  if (stopButton == nullptr) createPlayAreaButtons();
  return stopButton;
}

PEButton* PEBaseScene::getStepButton() {
  if (stepButton == nullptr) createPlayAreaButtons();
  return stepButton;
}

PEButton* PEBaseScene::getResumeButton() {
  if (resumeButton == nullptr) createPlayAreaButtons();
  return resumeButton;
}

// Swaps play and stop in their common slot. Step and resume are parked whichever way the state
// goes, so a caller that wants them must show them after this call.
void PEBaseScene::setPlaying(bool running) {
  if (playButton == nullptr || stopButton == nullptr) createPlayAreaButtons();
  showButton(playButton, !running);
  showButton(stopButton, running);
  showButton(stepButton, false);
  showButton(resumeButton, false);
}

bool PEBaseScene::createScrapButtons() {
  scrapButton = createScrapLikeButton("program_icon_scrap.png");
  buildButton = createScrapLikeButton("program_icon_build.png");
  for (PEButton* button : {scrapButton, buildButton}) {
    button->setLocalZOrder(kButtonZOrder);
    button->consumesTouch = true;
    getRootLayer()->addChild(button);
  }
  // These two skip addStandardButton and its push toward the window's edge. Their homes come from
  // this call, which must run before they are shown, since showing moves a button to its
  // homePosition.
  layoutScrapButtons();
  setScrapButtonsVisible(true);
  return true;
}

PEButton* PEBaseScene::getScrapButton() {
  if (scrapButton == nullptr) createScrapButtons();
  return scrapButton;
}

PEButton* PEBaseScene::getBuildButton() {
  if (buildButton == nullptr) createScrapButtons();
  return buildButton;
}

void PEBaseScene::layoutScrapButtons() {
  if (scrapButton == nullptr || buildButton == nullptr) return;
  // Scrap and build stay left of the play area inside the 800-point column;
  // they do not follow the play button out to a wide window's edge.
  const float c = playButtonCornerShift;
  // A button 60 points high gets y = 60 / 2 + 5 = 35, which leaves 5 points below it.
  const float y = scrapButton->getContentSize().height / 2 + 5;
  // Read before the new positions overwrite the height, the only sign that the pair is parked. The
  // scrap button answers for both, as the two are shown and hidden together.
  const bool hidden = scrapButton->getPositionY() < 0;
  // In an 800-point column the play button's slot is at 760, so scrap stands 80 and build 150
  // points left of it. Adding the corner shift keeps these distances when a display corner moves
  // the play button.
  scrapButton->setPosition(c + 680, y);
  buildButton->setPosition(c + 610, y);
  scrapButton->homePosition = scrapButton->getPosition();
  buildButton->homePosition = buildButton->getPosition();
  // The homes already hold the new slots, so parking the pair again only restores the hidden
  // state.
  if (hidden) {
    showButton(scrapButton, false);
    showButton(buildButton, false);
  }
}

void PEBaseScene::setScrapButtonsVisible(bool visible) {
  for (PEButton* button : {scrapButton, buildButton}) {
    // Unlike setHintButtonVisible, this creates nothing: before the buttons exist the call has no
    // effect.
    if (button == nullptr) continue;
    showButton(button, visible);
    button->setVisible(visible);
  }
}

bool PEBaseScene::initLanguageButton() {
  languageButton = createIconButton("ic_language_white_36dp.png");
  languageButton->onTap = [this](PEButton*) { showLanguageMenu(); };
  addStandardButton(languageButton, kTopButtonZOrder, engine::Vec2(getRootLayer()->getContentSize().width - 24, 24));
  showButton(languageButton, true);
  languageButton->setVisible(true);
  return true;
}

bool PEBaseScene::initCloudButtons() {
  // Without a default server neither cloud button is made. The refresh and the layout both accept
  // the null pointers that remain.
  if (!Settings::getInstance()->hasDefaultServer()) return false;
  // The slot is 36 points left of the language button, as the tuning button is 36 points above it.
  const engine::Vec2 slot(getRootLayer()->getContentSize().width - 60, 24);
  cloudOnButton = createIconButton("ic_cloud_queue_white_36dp.png");
  addStandardButton(cloudOnButton, kTopButtonZOrder, slot);
  cloudOffButton = createIconButton("ic_cloud_off_white_36dp.png");
  addStandardButton(cloudOffButton, kTopButtonZOrder, slot);
  for (PEButton* button : {cloudOnButton, cloudOffButton}) {
    button->onTap = [this](PEButton*) { showCloudMenu(); };
  }
  // Both buttons need their homes by now, because this sends one of them home and parks the other
  // in the shared slot.
  refreshCloudButtons();
  return true;
}

void PEBaseScene::refreshCloudButtons() {
  if (cloudOnButton == nullptr || cloudOffButton == nullptr) return;
  // Zero and negative values both count as off.
  const bool useCloud = Settings::getInstance()->useCloud > 0;
  showButton(cloudOnButton, useCloud);
  showButton(cloudOffButton, !useCloud);
}

bool PEBaseScene::initTuningButton() {
  tuningButton = createIconButton("ic_settings_white_36dp.png");
  tuningButton->onTap = [this](PEButton*) { showTuningMenu(); };
  addStandardButton(tuningButton, kTopButtonZOrder, engine::Vec2(getRootLayer()->getContentSize().width - 24, 60));
  showButton(tuningButton, true);
  tuningButton->setVisible(true);
  return true;
}

PEButton* PEBaseScene::createScreenRecordButton(const std::string& imageName, const std::string& caption,
                                                const engine::Color3B& captionColor) {
  engine::Node* node = squareNode(44);
  engine::Node* picture = addImage(node, imageName, engine::Vec2(22, 22));
  scaleToHeight(picture, 44);
  // The caption's height is a third of the 44-point button, about 14.7 points from the bottom.
  addCaption(node, caption, 8, captionColor, engine::Vec2(22, 44.0f / 3));
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->consumesTouch = true;
  return button;
}

bool PEBaseScene::createScreenRecordButtons() {
  // Where the platform cannot capture the screen nothing is built, and the two getters can then
  // return null; their callers have to check.
  if (!platform::canCapture(PECaptureTypeScreen)) return false;
  screenRecordStopButton =
      createScreenRecordButton("program_button_screen_record_stop.png", tr("Stop"), engine::Color3B::WHITE);
  // The slot is worked out from the hint or like button present at this moment. One created later
  // moves the record buttons only when the layout next runs.
  addStandardButton(screenRecordStopButton, kTopButtonZOrder, screenRecordSlot());
  screenRecordStartButton =
      createScreenRecordButton("program_button_screen_record_start.png", tr("Screen"), engine::Color3B(255, 190, 90));
  addStandardButton(screenRecordStartButton, kTopButtonZOrder, screenRecordSlot());
  screenRecordStopButton->setVisible(true);
  screenRecordStartButton->setVisible(true);
  return true;
}

PEButton* PEBaseScene::getScreenRecordStartButton() {
  if (screenRecordStartButton == nullptr) createScreenRecordButtons();
  return screenRecordStartButton;
}

PEButton* PEBaseScene::getScreenRecordStopButton() {
  if (screenRecordStopButton == nullptr) createScreenRecordButtons();
  return screenRecordStopButton;
}

bool PEBaseScene::createLikeButton() {
  engine::Node* node = captionedDiscNode(nullptr);
  // The heart images are white for the code to tint: on the white disc they
  // take the caption's colour.
  const engine::Color3B heart(255, 86, 107);
  engine::Node* off = addImage(node, "program_icon_like_off.png", engine::Vec2(33, 39));
  scaleToWidth(off, 24);
  off->setColor(heart);
  off->setTag(kLikeOffIconTag);
  engine::Node* on = addImage(node, "program_icon_like_on.png", engine::Vec2(33, 39));
  // The second heart takes the first one's scale factor rather than a width of its own, so two
  // images of equal size match exactly.
  on->setScale(off->getScale());
  on->setColor(heart);
  // The tags let other code find the two hearts among the node's children.
  on->setTag(kLikeOnIconTag);
  addCaption(node, tr("Like"), 10, heart, engine::Vec2(33, 18));
  likeButton = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  const engine::Size root = getRootLayer()->getContentSize();
  addStandardButton(likeButton, kButtonZOrder, engine::Vec2(root.width - 30, root.height - 30));
  likeButton->setVisible(true);
  likeButton->setEnabled(true);
  return true;
}

PEButton* PEBaseScene::getLikeButton() {
  if (likeButton == nullptr) createLikeButton();
  return likeButton;
}

bool PEBaseScene::createStatusPanel(const std::string& iconName) {
  const float f = AppDelegate::getInstance()->getResourceScaleFactor();
  statusPanel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), 180, 64);
  // The anchor counts for the position only with this switched off. placeStatusPanel sets the
  // panel's top left corner and relies on it.
  statusPanel->setIgnoreAnchorPointForPosition(false);
  statusPanel->setAnchorPoint(engine::Vec2(0, 1));
  statusPanel->setLocalZOrder(kStatusPanelZOrder);
  getRootLayer()->addChild(statusPanel);

  engine::Node* bars[2] = {nullptr, nullptr};
  // The panel is 64 points high, so 48 and 16 are the middles of its upper and lower halves.
  const float barY[2] = {48, 16};
  for (int i = 0; i < 2; ++i) {
    engine::Node* bar = createScale9Sprite("home_status_child.png");
    if (bar == nullptr) bar = engine::Node::create();
    // The bar is sized in resource pixels and scaled back, so it measures 164 × 25 points at any
    // factor. With f = 2 it is 328 × 50 at a scale of 0.5. The line added to it below is
    // multiplied by f for the same reason and ends up 2 points high.
    bar->setContentSize(engine::Size(164 * f, 25 * f));
    bar->setScale(1 / f);
    bar->setColor(engine::Color3B(237, 232, 219));
    bar->setAnchorPoint(engine::Vec2(0, 0.5f));
    bar->setPosition(10, barY[i]);
    bar->addChild(engine::LayerColor::create(engine::Color4B(128, 128, 128, 255), 164 * f, 2 * f));
    statusPanel->addChild(bar);
    bars[i] = bar;
  }
  statusFirstBar = bars[0];
  statusSecondBar = bars[1];

  statusNumberLabel = PELabel::create(" ", 20, engine::Size(154, 20), 2, 1);
  statusNumberLabel->setColor(engine::Color3B(30, 40, 34));
  // Anchored at its right edge, the number ends at x = 144 on the lower bar, level with the icon.
  statusNumberLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
  statusNumberLabel->setPosition(144, 16);
  statusPanel->addChild(statusNumberLabel);

  statusIcon = image(iconName.empty() ? "star_small.png" : iconName);
  scaleToHeight(statusIcon, 17.5f);
  // Puts the icon's left edge at x = 20 whatever its width. A 35 × 35 image is scaled by 0.5 to
  // 17.5 points, so its centre goes to 17.5 / 2 + 20 = 28.75.
  statusIcon->setPosition(statusIcon->getContentSize().width * statusIcon->getScaleX() / 2 + 20, 16);
  statusPanel->addChild(statusIcon);

  placeStatusPanel();
  statusPanel->setVisible(true);
  return true;
}
