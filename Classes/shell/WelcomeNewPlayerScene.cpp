/*
 * Builds the nickname screen from the top down and takes a typed name to a signed-in user. Closing
 * the keyboard runs checkNickname, which writes the cleaned name back into the box and decides
 * whether OK is enabled. confirm then reads the name from the box, creates the user and passes it
 * to startWithUser, whose action opens the confirmation screen.
 */
#include "shell/WelcomeNewPlayerScene.h"

#include "engine/2d/Label.h"
#include "engine/base/Director.h"
#include "online/PEUser.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeConfirmPlayerScene.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "translation/I18nFormat.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEInputBox.h"
#include "ui/PELabel.h"
#include "utils/PEPathUtils.h"
#include "utils/PEStringUtils.h"

namespace {

const engine::Color3B kFace(237, 232, 219);
const engine::Color3B kDark(30, 40, 34);
const engine::Size kBoxSize(470, 60);
const engine::Size kOkSize(235, 60);
constexpr float kBoxLeft = 30;

}  // namespace

engine::Scene* WelcomeNewPlayerScene::createScene() { return createSceneOf(new WelcomeNewPlayerScene()); }

// Replaces the base class's reload, which would go back to the start screen.
void WelcomeNewPlayerScene::reload() { engine::Director::getInstance()->replaceScene(createScene()); }

std::string WelcomeNewPlayerScene::cleanNickname(const std::string& text) {
  // Trimming comes last, so spaces laid bare by a removed character go too: "/ Ann" becomes " Ann"
  // and then "Ann".
  return PEInputBox::trimText(sanitizeFileName(text));
}

bool WelcomeNewPlayerScene::isUsableNickname(const std::string& name) {
  if (name.empty() || utf8Length(name) > kMaxNicknameLength) return false;
  // One character other than a dot is enough: ".a" passes, ".." does not.
  return name.find_first_not_of('.') != std::string::npos;
}

bool WelcomeNewPlayerScene::init() {
  if (!WelcomeScene::init()) return false;
  engine::Layer* content = getContentLayer();
  const engine::Size size = content->getContentSize();
  const float w = size.width;
  const float h = size.height;

  // Without any user the player list would have nobody to offer, so there is no way back to it.
  if (PEUser::hasAnyUser()) {
    initBackButton(
        [] { engine::Director::getInstance()->replaceScene(WelcomeExistingPlayerScene::createScene()); });
  }

  engine::Label* heading = PELabel::create(tr("Choose a nickname"), 24, engine::Size::ZERO, 0, 0);
  heading->setColor(engine::Color3B::WHITE);
  heading->setPosition(w / 2, h - 124);
  content->addChild(heading);
  // The heading is centred on its position, so half its measured height leads to its lower edge.
  // Translations differ in height, hence everything below is placed from measured sizes.
  const float headingBottom = h - 124 - PELabel::measure(heading).height / 2;

  engine::Label* note = PELabel::create(
      tr("Use it to manage your work inside the application.\nPlease do not include personal information."),
      16, engine::Size::ZERO, 1, 0);
  note->setColor(engine::Color3B::WHITE);
  note->setAnchorPoint(engine::Vec2(0.5f, 1));
  note->setPosition(w / 2, headingBottom - 16);
  content->addChild(note);
  const float noteBottom = headingBottom - 16 - PELabel::measure(note).height;

  nicknameBox_ = PEInputBox::create(getRootLayer(), content, kBoxSize, 30, "", nullptr);
  nicknameBox_->setTextMargins(30, 30);
  nicknameBox_->setAnchorPoint(engine::Vec2(0, 1));
  nicknameBox_->setPosition(kBoxLeft, noteBottom - 24);
  nicknameBox_->setPlaceholder(tr("Nickname"));
  nicknameBox_->maxLength = kMaxNicknameLength;
  content->addChild(nicknameBox_);

  okButton_ = PEButton::createWithText(kOkSize, "welcome_text_ok.png", 23, tr("OK"), kFace, kDark);
  okButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // The button is placed by its centre: x = 30 + 470 + 117.5 + 30 = 647.5, which leaves 30 between
  // it and the box. Its y is the box's middle, as the box hangs from its top edge.
  okButton_->setPosition(kBoxLeft + kBoxSize.width + kOkSize.width / 2 + 30,
                         noteBottom - 24 - kBoxSize.height / 2);
  // Stays off until the first check of a typed name.
  okButton_->setEnabled(false);
  okButton_->onTap = [this](PEButton*) { confirm(); };
  content->addChild(okButton_);

  nicknameBox_->onKeyboardDismissed = [this] { checkNickname(); };

  initLanguageButton();
  initCloudButtons();
  return true;
}

void WelcomeNewPlayerScene::checkNickname() {
  const std::string name = cleanNickname(nicknameBox_->getText());
  nicknameBox_->setText(name);
  if (PEUser::exists(name)) {
    okButton_->setEnabled(false);
    beginDialog(400, "", 24, I18N::format(tr("%s1 already exists").c_str(), name.c_str()), 20, 0,
                [this](int) { endDialog(); }, {"OK"});
    return;
  }
  // Decided anew at each check, so emptying the box turns OK off again.
  okButton_->setEnabled(isUsableNickname(name));
}

void WelcomeNewPlayerScene::confirm() {
  // A second tap while the first is on its way finds the loading dialog open.
  if (!okButton_->isEnabled() || !beginLoadingDialog(tr("Loading"))) return;
  // A player that cannot be kept is not made at all: the screen stays with
  // the name typed, and says why.
  if (const int error = AppDelegate::getInstance()->createUser(nicknameBox_->getText())) {
    // The loading dialog goes first, so the child can change the name and tap OK again.
    endLoadingDialog();
    beginSaveFailureDialog(error);
    return;
  }
  startWithUser(nicknameBox_->getText(), [] {
    engine::Director::getInstance()->replaceScene(WelcomeConfirmPlayerScene::createScene());
  });
}
