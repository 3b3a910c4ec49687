/*
 * Builds a text document page and hangs two buttons under its text, inside the same scrolling
 * column. The base init must run first, since the buttons' position is worked out from the column
 * and scroll extent it leaves behind; the extent is then enlarged so that they can be scrolled
 * into view. Each button makes its page only when tapped and pushes it over this one.
 */
#include "shell/AgreementSceneBeforeSharing.h"

#include <functional>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "settings/SettingSceneAbout.h"
#include "shell/AgreementScene.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace {

const engine::Color3B kTextColor(30, 40, 34);
constexpr float kButtonHeight = 40.0f;
constexpr int kButtonFontSize = 20;
// The buttons' centre line lies this far below the document's end.
constexpr float kButtonDrop = 40.0f;

}  // namespace

engine::Scene* AgreementSceneBeforeSharing::createScene() {
  return makePageScene<AgreementSceneBeforeSharing>();
}

bool AgreementSceneBeforeSharing::init() {
  if (!SettingSceneAbout::init(tr("Terms"), "before-sharing", false)) return false;
  PEScrollingLayer* column = scrollingLayer;
  if (column == nullptr) return true;
  const float width = column->getContentSize().width;
  // Without a document the base page sets no extent: the buttons then start
  // the column.
  const engine::Rect extent = column->getScrollRect();
  const float end = extent.size.height;
  // Positions below the column's top are negative: a document 500 high puts the centre at -540,
  // the buttons cover -520 to -560, and the extent becomes 560, just reaching their lower edge.
  const float centre = -end - kButtonDrop;

  struct Choice {
    const char* image;
    std::string text;
    float x;
    PEButton** kept;
    std::function<engine::Scene*()> page;
  };
  const Choice choices[] = {
      {"project_text_tos.png", tr("Terms of Service"), width / 4, &termsButton_,
       [] { return AgreementScene::createScene("", {"tos"}); }},
      {"project_text_rule.png", tr("Rules"), width * 3 / 4, &rulesButton_,
       [] { return SettingSceneAbout::createScene("", "guideline", false); }},
  };
  for (const Choice& choice : choices) {
    PEButton* button =
        PEButton::createWithText(engine::Size(width / 3, kButtonHeight), choice.image, kButtonFontSize,
                                 choice.text, engine::Color3B::WHITE, kTextColor);
    if (button == nullptr) continue;
    button->setPosition(choice.x, centre);
    button->consumesTouch = true;
    // Copied into the handler, because the choices array is gone once init returns while taps come
    // later.
    const std::function<engine::Scene*()> open = choice.page;
    button->onTap = [open](PEButton*) {
      if (engine::Scene* scene = open()) engine::Director::getInstance()->pushScene(scene);
    };
    column->innerNode->addChild(button);
    *choice.kept = button;
  }
  column->setScrollRect(engine::Rect(extent.origin.x, extent.origin.y, extent.size.width,
                                     end + kButtonDrop + kButtonHeight / 2));
  return true;
}
