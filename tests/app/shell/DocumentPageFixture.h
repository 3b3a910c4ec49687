// Document pages pushed over a plain screen in the full window: opening one,
// the three ways of closing it, and screenshots at its top and after Page Down
// in both languages.
#pragma once

#include <functional>
#include <string>

#include "app/ui/FullWindowSceneFixture.h"

namespace uitest {

class DocumentPageTest : public FullWindowSceneTest {
 protected:
  // Makes the page's scene and pushes it over the running screen (a plain one
  // when none runs, made first: a frame drains what is autoreleased), and
  // returns the page, null when it is not of that class.
  template <typename Page>
  Page* push(const std::function<engine::Scene*()>& make) {
    if (PEBaseScene::getRunningBaseScene() == nullptr) runScreen();
    engine::Scene* made = make();
    director->pushScene(made);
    frames(3);
    return dynamic_cast<Page*>(PEBaseScene::fromScene(made));
  }

  // Opens the page three times over a plain screen and closes it by its box's
  // close button, by Escape and by a tap at `outside` (a design point beside
  // the box); each time only the screen below is left.
  void expectEachWayOfClosingPops(const std::function<PEBaseScene*()>& open, const Vec2& outside) {
    TestScreen* under = runScreen();
    struct Leave {
      const char* how;
      std::function<void(PEBaseScene*)> act;
    };
    const Leave leaves[] = {
        {"close button", [this](PEBaseScene* page) { tapNode(page->dialogBox->closeButton); }},
        {"Escape", [this](PEBaseScene*) { key(engine::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"tap outside", [this, outside](PEBaseScene*) { tapAt(outside); }},
    };
    for (const Leave& leave : leaves) {
      SCOPED_TRACE(leave.how);
      PEBaseScene* page = open();
      ASSERT_NE(page, nullptr);
      ASSERT_NE(page->dialogBox, nullptr);
      ASSERT_EQ(director->getSceneCount(), 2u);
      leave.act(page);
      frames(3);
      EXPECT_EQ(director->getSceneCount(), 1u);
      EXPECT_EQ(PEBaseScene::getRunningBaseScene(), under);
    }
  }

  // "<name>_top" and "<name>_page_down" in English and Japanese, each of a
  // newly opened page, the second after one Page Down and `settle` frames.
  void topAndPageDownScreenshots(const std::string& name, const std::function<void()>& open, int settle,
                                 const std::function<void(engine::LanguageType)>& check) {
    runScreen();
    const auto show = [this, &open, settle](bool pageDown) {
      if (director->getSceneCount() > 1) director->popScene();
      frames(2);
      open();
      if (pageDown) {
        key(engine::EventKeyboard::KeyCode::KEY_PAGE_DOWN);
        frames(settle);
      }
    };
    screenshotsInBothLanguages(
        name + "_top", [&] { show(false); }, check);
    screenshotsInBothLanguages(
        name + "_page_down", [&] { show(true); }, check);
  }
};

}  // namespace uitest
