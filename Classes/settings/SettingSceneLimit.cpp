#include "settings/SettingSceneLimit.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "online/PEUser.h"
#include "settings/SettingScannedCodes.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEDialogBox.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PELabel.h"
#include "ui/PESettingsForm.h"
#include "utils/PENumberUtils.h"

namespace {

constexpr float kBoxHeight = 400.0f;
// Without a server there are no sharing and application id rows.
constexpr float kOfflineBoxHeight = 340.0f;
constexpr float kValueWidth = 128.0f;
constexpr float kValueHeight = 50.0f;
constexpr float kAppIdWidth = 320.0f;
constexpr float kAppIdX = 180.0f;
constexpr int kAppIdFontSize = 14;
constexpr int kNumberLength = 3;
constexpr int kAppIdLength = 255;
// The application id row stands apart from the rows above it.
constexpr float kAppIdGap = 90.0f;
constexpr int kLowestLevel = 1;
const engine::Color3B kUnitColor(30, 40, 34);
constexpr float kUnitGap = 4.0f;
constexpr int kHighestLevel = 999;

std::string yesOrNo(bool yes) { return yes ? tr("Yes") : tr("No"); }

// A number box of at most three digits whose text is put right when the
// keyboard closes.
void makeNormalizedNumberBox(PEInputBox* box, std::string (*normalize)(const std::string&)) {
  box->keyboardKind = PEKeyboard::NUMBER;
  box->maxLength = kNumberLength;
  box->onKeyboardDismissed = [box, normalize] { box->setText(normalize(box->getText())); };
}

// The time limit box takes minutes: its unit follows the row's label, and
// while the box shows "Unlimited" the keyboard opens on an empty text (the
// word stays as the placeholder), so typed digits become the new limit
// instead of being added to the word. The unit is the box's own node, so the
// form's rows stay one label and one box each.
void makeMinutesBox(PEInputBox* box, const engine::Label* rowLabel) {
  const std::string unlimited = tr("Unlimited");
  box->setPlaceholder(unlimited);
  box->onTap = [box, unlimited] {
    if (box->getText() == unlimited) box->setText("");
    box->openKeyboard();
  };
  engine::Label* unit = PELabel::create(tr("(minutes)"), PESettingsForm::kFontSize);
  if (unit == nullptr) return;
  unit->setColor(kUnitColor);
  unit->setAnchorPoint(engine::Vec2(0, 0.5f));
  const float labelEnd = rowLabel->getBoundingBox().getMaxX();
  const float boxStart = box->getBoundingBox().getMinX();
  unit->setPosition(labelEnd + kUnitGap - boxStart, box->getContentSize().height / 2);
  unit->setName(SettingSceneLimit::kMinutesLabelName);
  box->addChild(unit);
}

}  // namespace

engine::Scene* SettingSceneLimit::createScene() { return makePageScene<SettingSceneLimit>(); }

std::string SettingSceneLimit::normalizedTimeLimit(const std::string& text) {
  if (!isInteger(text)) return tr("Unlimited");
  const int minutes = toInt(text, 10);
  return minutes > 0 ? std::to_string(minutes) : tr("Unlimited");
}

std::string SettingSceneLimit::normalizedLevel(const std::string& text) {
  return std::to_string(std::clamp(toInt(text, 10), kLowestLevel, kHighestLevel));
}

bool SettingSceneLimit::init() {
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUserName().empty() ? nullptr : app->getCurrentUser();
  if (user == nullptr) return false;
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;

  Settings* settings = Settings::getInstance();
  const ParentalControl& imposed = settings->parentalControl;
  const bool online = settings->hasDefaultServer();
  PESettingsForm form(this, N_("Settings"), online ? kBoxHeight : kOfflineBoxHeight, "about-settings");
  if (form.box == nullptr) return true;
  holdPageBox(form.box);

  int row = 0;
  // A row's box, dimmed and deaf to taps while the server imposes its value.
  engine::Label* lastLabel = nullptr;
  auto addRow = [&](const char* label, const std::string& text, bool locked) {
    lastLabel = form.addLabel(row, label);
    PEInputBox* box = form.addValueBox(row++, kValueWidth, text);
    box->setEnabled(!locked, kLockedOpacity);
    return box;
  };
  timeLimitBox_ = addRow(N_("Time limit"), user->getTimeOverText(), imposed.timeOverInSec >= 0);
  makeNormalizedNumberBox(timeLimitBox_, normalizedTimeLimit);
  makeMinutesBox(timeLimitBox_, lastLabel);
  const std::vector<std::string> choices = {tr("Yes"), tr("No")};
  if (online) {
    sharingBox_ = addRow(N_("Allow sharing"), yesOrNo(user->isAllowSharing()), imposed.allowSharing >= 0);
    form.makeChoiceBox(sharingBox_, choices);
  }
  if (settings->hasSelectorType(COLLABORATION)) {
    tieUpBox_ = addRow(N_("Allow special content"), yesOrNo(user->isAllowTieUp()), imposed.allowTieUp >= 0);
    form.makeChoiceBox(tieUpBox_, choices);
  }
  if (settings->hasSelectorType(MINE)) {
    levelBox_ = addRow(N_("Level"), std::to_string(user->getLessonNo()), imposed.level >= 0);
    makeNormalizedNumberBox(levelBox_, normalizedLevel);
  }
  float height = PESettingsForm::kRowPitch * static_cast<float>(row);
  if (online) {
    const float y = PESettingsForm::rowY(row - 1) - kAppIdGap;
    form.addLabel(row, N_("App ID"))->setPositionY(y);
    appIdBox_ = PEInputBox::create(getRootLayer(), dialogBox->frameLayer,
                                   engine::Size(kAppIdWidth, kValueHeight), kAppIdFontSize,
                                   user->getAppId(), nullptr);
    appIdBox_->setTextMargins(10, 10);
    appIdBox_->maxLength = kAppIdLength;
    form.addToRow(row, appIdBox_, engine::Vec2(0, 0.5f), kAppIdX);
    appIdBox_->setPositionY(y);
    const bool locked = !imposed.appId.empty();
    appIdBox_->setEnabled(!locked, kLockedOpacity);
    if (!locked) enableScanBarcodeInDialog(appIdBox_);
    height = -y + PESettingsForm::kRowPitch / 2;
  }

  okButton_ = form.finish(row, [this](PEButton*) { onOk(); });
  // The application id row makes the column taller than whole rows.
  form.view->setScrollRect(engine::Rect(0, 0, 0, height));
  form.view->verticalScrollEnabled = height > form.view->getContentSize().height;
  return true;
}

void SettingSceneLimit::fillScannedCode(const std::string& code) { barcodeInputBox->setText(appIdOfScannedCode(code)); }

void SettingSceneLimit::onOk() {
  okButton_->setEnabled(false);
  AppDelegate* app = AppDelegate::getInstance();
  PEUser* user = app->getCurrentUser();
  if (user == nullptr) {
    leave();
    return;
  }
  if (storeRows(user)) return;
  if (appIdBox_ == nullptr) {
    leave();
    return;
  }
  const std::string typed = appIdBox_->getText();
  const std::string appId = typed.empty() ? Settings::getInstance()->defaultAppId : typed;
  if (appId == user->getAppId()) {
    leave();
    return;
  }
  changeAppId(user, appId, [this] { leave(); });
}

bool SettingSceneLimit::toldSaveFailure(int error) {
  if (error == 0) return false;
  // The page stays with what was typed, as the rows could not be kept.
  okButton_->setEnabled(true);
  beginSaveFailureDialog(error);
  return true;
}

bool SettingSceneLimit::storeRows(PEUser* user) {
  // Only what these rows' saves meet is told here.
  user->takeSaveError();
  Settings::getInstance()->takeSaveError();
  user->setTimeOverInMinutes(timeLimitBox_->getText());
  const std::string yes = tr("Yes");
  if (sharingBox_ != nullptr) user->setAllowSharing(sharingBox_->getText() == yes);
  if (tieUpBox_ != nullptr) {
    user->setAllowTieUp(tieUpBox_->getText() == yes ? 1 : 0);
    Settings::getInstance()->setAllowTieUp(user->isAllowTieUp() ? 1 : 0);
  }
  if (levelBox_ != nullptr) {
    user->setLessonNo(std::clamp(toInt(levelBox_->getText(), 10), kLowestLevel, kHighestLevel));
  }
  // After a failure the values are already in memory, and the setters find
  // nothing to change: the files are written again all the same.
  if (unsaved_) {
    user->save();
    Settings::getInstance()->save();
  }
  const int userError = user->takeSaveError();
  const int settingsError = Settings::getInstance()->takeSaveError();
  unsaved_ = toldSaveFailure(userError != 0 ? userError : settingsError);
  return unsaved_;
}

void SettingSceneLimit::changeAppId(PEUser* user, const std::string& appId, const std::function<void()>& done) {
  user->setAppId(appId);
  // Signed in again under an id that is not kept, the user would be back
  // under the old one at the next start.
  unsaved_ = toldSaveFailure(user->takeSaveError());
  if (unsaved_) return;
  beginLoadingDialog(tr("Loading"));
  // The account service answers on the main thread; the page is held until
  // the sign-in has answered, so the answer finds it standing.
  retain();
  user->signOut([this, user, done] {
    user->signIn([this, done](bool, const std::string&, const std::string&) {
      endLoadingDialog();
      done();
      release();
    });
  });
}

void SettingSceneLimit::goOn() {
  if (!replaceWithNextScene()) engine::Director::getInstance()->popScene();
}
