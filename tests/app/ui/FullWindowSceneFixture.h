// Whole screens in a 1280 × 800 window (the design resolution 800 × 500, the
// full image set), as a child sees them: taps at nodes' positions through the
// window, the interface language switched, and a screenshot of each screen in
// English and Japanese.
#pragma once

#include <functional>
#include <string>

#include "BaseSceneFixture.h"
#include "translation/I18nUtils.h"

namespace uitest {

class FullWindowSceneTest : public BaseSceneTest {
 protected:
  Size windowSize() const override { return Size(1280, 800); }
  Size designSize() const override { return AppDelegate::designResolutionFor(1280, 800); }

  void TearDown() override {
    useLanguage(engine::LanguageType::ENGLISH);
    AppDelegate::getInstance()->clearUsers();
    BaseSceneTest::TearDown();
  }

  // The language of the texts from now on: the catalogue is loaded or dropped.
  static void useLanguage(engine::LanguageType language) {
    AppDelegate* app = AppDelegate::getInstance();
    app->setLanguage(language);
  }

  // A point of the design resolution in window pixels, which the window's
  // touch entry points take.
  Vec2 toWindow(const Vec2& design) const {
    return Vec2(design.x * view->getScaleX(), design.y * view->getScaleY());
  }
  void tapAt(const Vec2& design, int id = 1) {
    began(toWindow(design), id);
    frame();
    ended(toWindow(design), id);
    frames(2);
  }
  void tapNode(const engine::Node* node, int id = 1) { tapAt(worldCentre(node), id); }
  // A finger held on the node for that many frames, then lifted.
  void pressNode(const engine::Node* node, int heldFrames, int id = 1) {
    const Vec2 at = toWindow(worldCentre(node));
    began(at, id);
    frames(heldFrames);
    ended(at, id);
    frames(2);
  }

  // A pixel of the last frame at a point of the design resolution.
  Rgb designPixel(const Vec2& design) const {
    const Vec2 p = toWindow(design);
    return pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  // Builds the screen in English and in Japanese, each time running it and
  // keeping a screenshot "<name>_en" and "<name>_ja"; the check runs on each.
  void screenshotsInBothLanguages(const std::string& name, const std::function<void()>& show,
                                  const std::function<void(engine::LanguageType)>& check = nullptr) {
    for (engine::LanguageType language : {engine::LanguageType::ENGLISH, engine::LanguageType::JAPANESE}) {
      useLanguage(language);
      show();
      frames(30);
      if (check) check(language);
      screenshot(name + (language == engine::LanguageType::JAPANESE ? "_ja" : "_en"));
    }
    useLanguage(engine::LanguageType::ENGLISH);
  }
};

}  // namespace uitest
