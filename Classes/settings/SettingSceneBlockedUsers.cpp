/*
 * Builds a page with a title at the top and the list of blocked users under it, and places both
 * again on a relayout. The list's height is derived from the title's lower edge, so the title is
 * always positioned first. A reload swaps in a newly built page instead of updating the list in
 * place.
 */
#include "settings/SettingSceneBlockedUsers.h"

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "settings/SettingSelectorBlockedUsers.h"
#include "settings/Settings.h"
#include "shell/PageScene.h"
#include "translation/Tr.h"
#include "ui/PELabel.h"

namespace {

const engine::Color4B kTextColor(30, 40, 34, 255);
// The title's distance from the top when built, and after a relayout; the
// list starts this far below the title.
constexpr float kFirstTitleTop = 30;
constexpr float kLaterTitleTop = 20;
constexpr float kListGap = 20;

}  // namespace

engine::Scene* SettingSceneBlockedUsers::createScene() { return makePageScene<SettingSceneBlockedUsers>(); }

bool SettingSceneBlockedUsers::init() {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  const engine::Size content = contentLayer->getContentSize();
  initBackButton([] { engine::Director::getInstance()->popScene(); });

  titleLabel = PELabel::create(tr("Blocked Users"), 20, engine::Size::ZERO, 0, 0);
  titleLabel->setTextColor(kTextColor);
  const float titleHeight = PELabel::measure(titleLabel).height;
  titleLabel->setPosition(content.width / 2, content.height - titleHeight / 2 - kFirstTitleTop);
  contentLayer->addChild(titleLabel);

  // The edge is only right once the label is placed. With a label 24 high in a content 600 high,
  // the centre lies at 558, the edge at 546, and the list gets 526.
  const engine::Size listSize(getContentSize().width, titleLabel->getBoundingBox().getMinY() - kListGap);
  selector = SettingSelectorBlockedUsers::create(getRootLayer(), contentLayer, listSize);
  return selector != nullptr;
}

void SettingSceneBlockedUsers::reload() { engine::Director::getInstance()->replaceScene(createScene()); }

void SettingSceneBlockedUsers::relayout() {
  layoutForRootSize();
  // Read after layoutForRootSize, which may have changed it. Without a title the list takes the
  // whole content.
  const engine::Size content = contentLayer->getContentSize();
  engine::Size listSize = content;
  if (titleLabel != nullptr) {
    const float titleHeight = PELabel::measure(titleLabel).height;
    titleLabel->setPosition(content.width / 2, content.height - titleHeight / 2 - kLaterTitleTop);
    listSize.height = titleLabel->getBoundingBox().getMinY() - kListGap;
  }
  if (selector != nullptr) selector->resize(listSize);
}
