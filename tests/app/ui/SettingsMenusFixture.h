// The base scene's settings menus in the 1280 × 800 window: a screen with the
// language, cloud and tuning buttons that rebuilds itself on reload as the
// welcome screens do, resources of the test's own laid over the bundle's,
// and helpers that find and tap the forms' rows, list rows and buttons.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BaseSceneFixture.h"
#include "FormRows.h"
#include "engine/2d/Label.h"
#include "engine/2d/MenuItem.h"
#include "platform/DefaultsStore.h"
#include "platform/Platform.h"
#include "support/MoCatalogue.h"
#include "translation/I18nUtils.h"
#include "ui/PEInputBox.h"
#include "ui/PEKeyboard.h"
#include "ui/PEKeyboardButton.h"
#include "ui/PEScrollingLayer.h"
#include "ui/PESelectBox.h"
#include "ui/PESelectBoxItem.h"

namespace uitest {

// A screen with the three small icon buttons. Its reload replaces it with a
// new one, unless the test asks it to keep itself.
class MenuScreen : public PEBaseScene {
 public:
  static MenuScreen* make() {
    auto* screen = new MenuScreen();
    if (!screen->init(Size::ZERO)) {
      delete screen;
      return nullptr;
    }
    screen->autorelease();
    return screen;
  }
  bool init(const Size& size) override {
    if (!PEBaseScene::init(size)) return false;
    initLanguageButton();
    initCloudButtons();
    initTuningButton();
    return true;
  }
  std::string getClassName() override { return "MenuScreen"; }
  engine::Color4B getBackgroundColor() override { return {40, 40, 120, 255}; }
  void reload() override {
    ++reloads;
    if (replaceOnReload) engine::Director::getInstance()->replaceScene(PEBaseScene::createScene(make()));
  }

  inline static int reloads = 0;
  inline static bool replaceOnReload = true;
};

class SettingsMenusTest : public BaseSceneTest {
 protected:
  Size windowSize() const override { return Size(1280, 800); }
  Size designSize() const override { return AppDelegate::designResolutionFor(1280, 800); }

  void SetUp() override {
    BaseSceneTest::SetUp();
    if (HasFatalFailure()) return;
    halcytest::startSettingsWith(R"({"apiBaseUrl":"https://api.example.test/","useCloud":1})");
    AppDelegate::getInstance()->setCurrentUser("menus");
    overlay = platform::getApplicationSupportPath("") + "/overlay/";
    platform::createDirectories(overlay + "text");
    platform::createDirectories(overlay + "lang");
    engine::FileUtils::getInstance()->setSearchPaths({overlay, resourcesFolder()});
    MenuScreen::reloads = 0;
    MenuScreen::replaceOnReload = true;
  }
  void TearDown() override {
    PESelectBox::close();
    PEKeyboard::dismissCurrent(0);
    frame();
    PEBaseScene::fontFamiliesSource = nullptr;
    Settings::getInstance()->clearFontItems();
    AppDelegate::getInstance()->setLanguage(engine::LanguageType::ENGLISH);
    I18N::I18nUtils::getInstance()->removeAllMO();
    AppDelegate::getInstance()->setCurrentResourceScaleFactor(2.0f);
    AppDelegate::getInstance()->clearUsers();
    BaseSceneTest::TearDown();
  }

  MenuScreen* runMenuScreen() {
    MenuScreen* screen = MenuScreen::make();
    director->replaceScene(PEBaseScene::createScene(screen));
    frames(2);
    return screen;
  }
  static MenuScreen* running() { return dynamic_cast<MenuScreen*>(PEBaseScene::getRunningBaseScene()); }

  void writeOverlay(const std::string& name, const std::string& bytes) {
    std::ofstream(overlay + name, std::ios::binary | std::ios::trunc) << bytes;
  }

  static std::string catalogue(std::vector<std::pair<std::string, std::string>> pairs) {
    return halcytest::moCatalogue(std::move(pairs));
  }

  // What the defaults file holds under the key, read again from disk.
  static std::string storedText(const std::string& key) {
    platform::DefaultsStore::resetStandard();
    std::string text;
    return platform::DefaultsStore::standard().read(key, text) ? text : "<none>";
  }
  static float storedFloat(const std::string& key) {
    platform::DefaultsStore::resetStandard();
    float value = -1;
    return platform::DefaultsStore::standard().read(key, value) ? value : -1.0f;
  }

  static PEDialogBox* latestBox() {
    return PEDialogBox::openDialogBoxes.empty() ? nullptr : PEDialogBox::openDialogBoxes.back();
  }
  static PEButton* okButtonOf(PEDialogBox* box) {
    for (engine::Node* child : box->contentLayer->getChildren()) {
      if (auto* button = dynamic_cast<PEButton*>(child)) return button;
    }
    return nullptr;
  }
  // The window's pixels are design points enlarged to fill it.
  Vec2 toWindow(const Vec2& p) const {
    const engine::Rect port = view->getViewPortRect();
    return Vec2(port.origin.x + p.x * view->getScaleX(), port.origin.y + p.y * view->getScaleY());
  }
  void touch(const Vec2& p) { tap(toWindow(p), nextTouch++); }
  void touchNode(const engine::Node* node) { touch(worldCentre(node)); }

  // The rows of the open select box, top first.
  static std::vector<PESelectBoxItem*> listRows() {
    std::vector<PESelectBoxItem*> rows;
    PESelectBox* list = PESelectBox::getCurrent();
    if (list == nullptr) return rows;
    for (engine::Node* child : list->getScrollingLayer()->innerNode->getChildren()) {
      if (auto* row = dynamic_cast<PESelectBoxItem*>(child)) rows.push_back(row);
    }
    return rows;
  }
  // Taps the open list's row of that value; false when it has none.
  bool chooseRow(const std::string& value) {
    for (PESelectBoxItem* row : listRows()) {
      if (row->getValue() != value) continue;
      const Size s = row->getContentSize();
      touch(row->convertToWorldSpace(Vec2(s.width / 2, -s.height / 2)));
      frame();
      return true;
    }
    return false;
  }
  void press(engine::EventKeyboard::KeyCode code) {
    engine::EventKeyboard pressed(code, true);
    director->getEventDispatcher()->dispatchEvent(&pressed);
  }

  // Types the characters by tapping their keys on the open keyboard's panel.
  void typeOnKeys(const std::string& text) {
    for (char c : text) {
      PEKeyboard* keyboard = PEKeyboard::getCurrent();
      ASSERT_NE(keyboard, nullptr);
      ASSERT_NE(keyboard->getPanel(), nullptr);
      PEKeyboardButton* key = nullptr;
      for (engine::Node* child : keyboard->getPanel()->getChildren()) {
        auto* button = dynamic_cast<PEKeyboardButton*>(child);
        if (button != nullptr && button->m_kind == PEKeyboardButton::CHARACTER &&
            button->m_text == std::string(1, c)) {
          key = button;
        }
      }
      ASSERT_NE(key, nullptr) << "no key " << c;
      touch(key->getParent()->convertToWorldSpace(key->getPosition() + Vec2(key->m_size.width / 2, 22)));
    }
  }

  // The first node under the root with that tag whose type is T.
  template <class T>
  static T* findTagged(engine::Node* root, int tag) {
    if (auto* node = dynamic_cast<T*>(root); node != nullptr && root->getTag() == tag) return node;
    for (engine::Node* child : root->getChildren()) {
      if (T* found = findTagged<T>(child, tag)) return found;
    }
    return nullptr;
  }

  std::string overlay;
  int nextTouch = 100;
};

}  // namespace uitest
