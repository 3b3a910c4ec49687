// The settings menu: its rows, chosen by what the installation, the network
// and the current user allow, the grid that shows them and what each row
// opens.
#include "settings/SettingScene.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerKeyboard.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "online/PEUserBlockReportManager.h"
#include "platform/Platform.h"
#include "projects/PENoticeManager.h"
#include "settings/SettingSceneAbout.h"
#include "settings/SettingSceneBlockedUsers.h"
#include "settings/SettingSceneLimit.h"
#include "settings/SettingSceneNotice.h"
#include "settings/Settings.h"
#include "shell/AgreementScene.h"
#include "shell/AppDelegate.h"
#include "shell/LicensesScene.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"
#include "ui/PEMenu.h"
#include "ui/PEScrollingLayer.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
const engine::Size kItemSize(320, 60);
constexpr int kColumns = 2;
constexpr int kFontSize = 20;
constexpr float kSpacing = 10;

// The title's distance from the top, and the grid's from the title and from
// the bottom.
constexpr float kTitleTop = 20;
// Taken off the list's height for both of its margins: kGridBottom uses 20 of these 40 points when
// it raises the list, and the other 20 stay free under the title.
constexpr float kGridGap = 40;
constexpr float kGridBottom = 20;

// N_ only marks a label for translation; tr looks it up here, each time a row is made. Rows
// already built therefore keep their old language until currentRows runs again.
DialogMenuItem row(const char* label, int tag) { return DialogMenuItem{tr(label), kTextColor, tag, 0}; }

}  // namespace

engine::Scene* SettingScene::createScene() { return makePageScene<SettingScene>(); }

// The order of the pushes is the order on the grid. Nine rows do not depend on any condition,
// which fills five lines of the two columns; the others are added where their conditions hold at
// the moment of the call, so the result is a snapshot that does not follow later changes.
std::vector<DialogMenuItem> SettingScene::currentRows() {
  const Settings* settings = Settings::getInstance();
  PEUser* user = AppDelegate::getInstance()->getCurrentUser();
  // Read once, so that the rows that need the network are all decided by the same answer.
  const bool online = platform::isNetworkConnected();
  const bool spaces = settings->isSpaceEnabled() && online;
  // Without a user both managers stay null, and the notice and blocked users rows are left out by
  // the null tests below.
  PENoticeManager* notices = user != nullptr ? user->getNoticeManager() : nullptr;
  PEUserBlockReportManager* blocks = user != nullptr ? user->getUserBlockReportManager() : nullptr;

  std::vector<DialogMenuItem> rows = {row(N_("About"), kRowAbout), row(N_("FAQ"), kRowFaq),
                                      row(N_("Settings"), kRowSettings)};
  if (spaces) {
    rows.push_back(row(N_("Manage Spaces"), kRowManageSpaces));
    rows.push_back(row(N_("Parental Control"), kRowParentalControl));
  }
  // Unlike the two space rows, this one also needs a signed-in user.
  if (user != nullptr && user->isSignedIn() && settings->isClassroomEnabled() && online) {
    rows.push_back(row(N_("Link with Google Classroom"), kRowClassroom));
  }
  rows.push_back(row(N_("Language"), kRowLanguage));
  if (settings->getAllowChangeFont()) rows.push_back(row(N_("Font"), kRowFont));
  // Counts all notices, read ones included, so the row stays when everything has been read; the
  // badge on it counts the unread ones alone.
  if (notices != nullptr && notices->countNotices(PENoticeTargetAll, "") != 0)
    rows.push_back(row(N_("Notice"), kRowNotice));
  if (settings->hasSupportMail()) rows.push_back(row(N_("Inquiry"), kRowInquiry));
  for (const DialogMenuItem& always :
       {row(N_("Terms of Service"), kRowTerms), row(N_("Privacy Policy"), kRowPrivacy),
        row(N_("Rules"), kRowRules), row(N_("LICENSE"), kRowLicense),
        row(N_("Clear cache"), kRowClearCache)}) {
    rows.push_back(always);
  }
  if (blocks != nullptr && blocks->countBlockedUsers() > 0)
    rows.push_back(row(N_("Blocked Users"), kRowBlockedUsers));
  return rows;
}

SettingScene::~SettingScene() {
  // The listener's callback captures this page, so it must not outlive it.
  if (keyboardListener != nullptr && _eventDispatcher != nullptr)
    _eventDispatcher->removeEventListener(keyboardListener);
  // The registration dialog's dismissal clears a field of this page: it runs
  // while the page is still whole, not from the base scene's tear-down.
  endDialog();
}

bool SettingScene::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  // Built for the window as every later entry lays it out: built for the
  // design size, the menu would stand lower on its first entry, its last row
  // cut off, than after coming back from a page.
  layoutForRootSize();
  // Read after layoutForRootSize, since the title and the list are both placed from this size.
  const engine::Size size = contentLayer->getContentSize();
  // Replaces this scene with a newly made home scene instead of popping back to an earlier one.
  initBackButton([] { engine::Director::getInstance()->replaceScene(HomeScene::createScene()); });

  titleLabel = PELabel::create(tr("Parents") + " / " + tr("Teachers"), kFontSize, engine::Size::ZERO, 0, 0);
  titleLabel->setTextColor(engine::Color4B(kTextColor, 255));
  const float titleHeight = PELabel::measure(titleLabel).height;
  titleLabel->setPosition(size.width / 2, size.height - titleHeight / 2 - kTitleTop);
  contentLayer->addChild(titleLabel);

  const int alignLeft = 0;
  menu = PEMenu::create(
      currentRows(), [this](engine::Ref* sender) { onMenuTapped(sender); }, kColumns, kItemSize, alignLeft,
      kFontSize, kSpacing);
  // A failed menu fails the whole page, as a failed scrolling layer does further down: the code
  // after each uses it without another test.
  if (menu == nullptr) return false;
  if (PEUser* user = AppDelegate::getInstance()->getCurrentUser()) {
    if (PENoticeManager* notices = user->getNoticeManager()) {
      // Has to follow the creation of the menu, because setBadge looks the row up in it. When
      // there is no notice row, the lookup finds nothing and the call has no effect.
      setBadge(kRowNotice, notices->countUnread(PENoticeTargetAll, ""));
    }
  }

  const engine::Size grid = menu->getContentSize();
  // With content 600 high and a title 24 high, the title's centre stands at 568 and its lower edge
  // at 556, which leaves a list height of 516.
  const float height = titleLabel->getBoundingBox().getMinY() - kGridGap;
  scrollingLayer = PEScrollingLayer::create(0, size.width, height);
  if (scrollingLayer == nullptr) return false;
  scrollingLayer->setScrollRect(engine::Rect(0, 0, grid.width, grid.height));
  scrollingLayer->horizontalScrollEnabled = false;
  // A grid that fits into the view has nothing to scroll to.
  scrollingLayer->verticalScrollEnabled = grid.height > height;
  // The inner node's origin is put at the top of the view and the menu hangs below it. With a view
  // 516 high and a grid 350 high, the menu reaches from 166 up to 516, so a short grid sits at the
  // top and a tall one runs out at the bottom.
  scrollingLayer->innerNode->setPosition(0, height);
  menu->setAnchorPoint(engine::Vec2(0.5f, 0));
  menu->setPosition(size.width / 2, -grid.height);
  scrollingLayer->innerNode->addChild(menu);
  scrollingLayer->delegate = this;
  scrollingLayer->setPosition(0, kGridBottom);
  contentLayer->addChild(scrollingLayer);
  arrowScrollHeight = height;

  initNavigator();
  updateNavigator();

  keyboardListener = engine::EventListenerKeyboard::create();
  keyboardListener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event*) {
    onScrollKey(static_cast<int>(code));
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(keyboardListener, this);
  return true;
}

// Goes through createScene and init again, so the rows, their labels and the badge are all worked
// out anew. Replacing the scene keeps the scene stack at the same depth.
void SettingScene::reload() { engine::Director::getInstance()->replaceScene(createScene()); }

void SettingScene::relayout() {
  layoutForRootSize();
  const engine::Size size = contentLayer->getContentSize();
  // The null tests here and below allow a layout before init has built these parts, or after init
  // stopped halfway.
  if (titleLabel != nullptr) {
    titleLabel->setPosition(size.width / 2,
                            size.height - PELabel::measure(titleLabel).height / 2 - kTitleTop);
  }
  if (scrollingLayer != nullptr && titleLabel != nullptr) {
    // In a very low window the title's lower edge may stand at 30, which would give -10; the list
    // then gets height 0 instead of a negative one.
    const float height = std::max(0.0f, titleLabel->getBoundingBox().getMinY() - kGridGap);
    scrollingLayer->resize(engine::Size(size.width, height));
    // The menu hangs from the inner node, so moving that node to the new height brings the menu's
    // top to the top of the resized view.
    scrollingLayer->innerNode->setPosition(0, height);
    scrollingLayer->verticalScrollEnabled = menu != nullptr && menu->getContentSize().height > height;
  }
  updateNavigator();
}

// Does nothing when the menu has no row of that tag, so callers need not know which rows are
// shown. A count of 0 takes the badge away.
void SettingScene::setBadge(int tag, int count) {
  if (menu == nullptr) return;
  engine::Node* item = menu->getChildByTag(tag);
  if (item == nullptr) return;
  if (count == 0) {
    if (engine::Node* badge = item->getChildByTag(kBadgeTag)) badge->removeFromParent();
    return;
  }
  engine::Node* badge = createStatusBadge(std::to_string(count), 8);
  if (badge == nullptr) return;
  // On a row 60 high, a badge of 20 by 20 gets its centre at (0, 55) and so reaches 10 points past
  // the left edge and 5 above the top. The left edge stays at -10 for every width: a longer number
  // grows to the right.
  const float itemHeight = item->getContentSize().height * item->getScaleY();
  const float badgeWidth = badge->getContentSize().width * badge->getScaleX();
  const float badgeHeight = badge->getContentSize().height * badge->getScaleY();
  // Over the row's top left corner, sticking out to the left and above.
  badge->setPosition(badgeWidth / 2 - 10, itemHeight - badgeHeight / 2 + 5);
  // The tag is how a later call with count 0 finds the badge to remove.
  badge->setTag(kBadgeTag);
  item->addChild(badge);
}

// Hides the scrolling list alone; the title is a child of contentLayer and stays in view.
void SettingScene::setGridVisible(bool visible) {
  if (scrollingLayer != nullptr) scrollingLayer->setVisible(visible);
  updateNavigator();
}

// Pushing keeps this page on the stack underneath, to be shown again when the new scene is popped.
// A scene that could not be made is ignored, and the menu stays.
void SettingScene::openPage(engine::Scene* scene) {
  if (scene != nullptr) engine::Director::getInstance()->pushScene(scene);
}

void SettingScene::onMenuTapped(engine::Ref* sender) {
  const auto* item = dynamic_cast<engine::Node*>(sender);
  if (item == nullptr) return;
  Settings* settings = Settings::getInstance();
  // The tag given in currentRows is the sole link between a row and its action, so rows can change
  // places freely, but a new row needs a case here or its tap does nothing.
  switch (item->getTag()) {
    case kRowAbout:
      // The Japanese site has the fuller page; elsewhere, and offline, the
      // page of the application's own.
      if (AppDelegate::getInstance()->getCurrentLanguage() == engine::LanguageType::JAPANESE &&
          settings->isWebEnabled() && platform::isNetworkConnected()) {
        platform::openUrl(settings->webUrl);
      } else {
        openPage(SettingSceneAbout::createScene(tr("About"), "about", true));
      }
      break;
    case kRowFaq:
      openPage(SettingSceneAbout::createScene(tr("FAQ"), "faq", false));
      break;
    case kRowSettings:
      openPage(SettingSceneLimit::createScene());
      break;
    case kRowManageSpaces:
      platform::openUrl(settings->spaceUrl);
      break;
    case kRowParentalControl:
      showParentalControlDialog();
      break;
    case kRowClassroom:
      onMenuTappedGoogleClassroom();
      break;
    case kRowLanguage:
      onMenuTappedLanguage();
      break;
    case kRowFont:
      showFontMenu();
      break;
    case kRowNotice:
      // The page marks every notice read as it opens.
      openPage(SettingSceneNotice::createScene());
      // Cleared by hand because this page waits under the notice page and is not built again when
      // the user comes back.
      setBadge(kRowNotice, 0);
      break;
    case kRowInquiry:
      onMenuTappedSupport();
      break;
    case kRowTerms:
      openPage(AgreementScene::createScene("", {"tos"}));
      break;
    case kRowPrivacy:
      openPage(AgreementScene::createScene("", {"privacy"}));
      break;
    case kRowRules:
      openPage(SettingSceneAbout::createScene("", "guideline", false));
      break;
    case kRowLicense:
      openPage(LicensesScene::createScene());
      break;
    case kRowClearCache:
      onMenuTappedClearCache();
      break;
    case kRowBlockedUsers:
      openPage(SettingSceneBlockedUsers::createScene());
      break;
    default:
      break;
  }
}

// The base scene's language pop-up: choosing a language reloads this screen,
// which builds every row again in the new language.
void SettingScene::onMenuTappedLanguage() { showLanguageMenu(); }
