// The tab scenes' common part: the header column, the status area, the
// layout on entry and resize, and the round tool buttons.
#include "home/HomeTabScene.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/GLView.h"
#include "home/HomeSelector.h"
#include "home/HomeTab.h"
#include "online/PEUser.h"
#include "projects/PEProjectDatabase.h"
#include "shell/AppDelegate.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

// Shared by the tool buttons' captions and by the icons that ask for the dark tint.
const engine::Color3B kDarkText(30, 40, 34);
// The stars of the content shipped with the application: project ids up to this.
constexpr int kLastShippedProjectId = 19999999;

}  // namespace

// Leaves content null for the concrete scene to set. At a content width of 1000 the header gets
// 200 + (1000 - 800) * 0.5 = 300.
bool HomeTabScene::init() {
  if (!PEBaseScene::init()) return false;
  // The answer is not looked at, so a scene whose status panel cannot be made still opens.
  initStatus();
  const engine::Size size = contentLayer->getContentSize();
  const engine::Size headerSize(headerWidthFor(size.width), size.height);
  auto* header = new HomeTab(rootLayer, contentLayer);
  // Autorelease comes only after a successful init, so the failure path can delete the header
  // directly; deleting an object already in the pool would release it twice.
  if (!header->init(headerSize)) {
    delete header;
    return false;
  }
  header->autorelease();
  tab = header;
  return true;
}

bool HomeTabScene::initStatus() {
  if (!createStatusPanel("")) return false;
  setStatusTitle(AppDelegate::getInstance()->getCurrentUserName());
  PEProjectDatabase* projects = AppDelegate::getInstance()->getProjectDatabase();
  // Without a database the status shows 0 stars.
  setStatusNumber(projects != nullptr ? projects->countStarsInRange(0, kLastShippedProjectId) : 0);
  return true;
}

// Header and content share the capped width between them: at 800 they get 200 and 600. Content may
// still be null, since init does not set it.
void HomeTabScene::relayout() {
  engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
  if (view == nullptr) return;
  engine::Size size = view->getDesignResolutionSize();
  size.width = std::min(size.width, kRootWidth);
  layout(size);
  const float headerWidth = headerWidthFor(size.width);
  if (tab != nullptr) tab->resize(engine::Size(headerWidth, size.height));
  if (content != nullptr) content->resize(engine::Size(size.width - headerWidth, size.height));
}

// A picture or caption that cannot be made is left out, and the node keeps its 80 points
// regardless.
PEButton* HomeTabScene::addToolButton(const std::string& iconImage, bool darkIcon, const std::string& caption,
                                      float rightInset, const std::function<void(PEButton*)>& onTap) {
  const float side = kToolButtonSize;
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(side, side));
  if (engine::Sprite* disc = createSprite("tolva_button_white.png")) {
    scaleToWidth(disc, side);
    disc->setPosition(side / 2, side / 2);
    node->addChild(disc);
  }
  if (engine::Sprite* icon = createSprite(iconImage)) {
    scaleToWidth(icon, side * 0.4f);
    icon->setPosition(side / 2, side * 0.65f);
    if (darkIcon) icon->setColor(kDarkText);
    node->addChild(icon);
  }
  if (engine::Label* label = PELabel::create(caption, 10, engine::Size(50, 30), 1, 0)) {
    label->setColor(kDarkText);
    label->setPosition(side / 2, side * 0.28f);
    node->addChild(label);
  }
  PEButton* button = PEButton::create(node, engine::Vec2(0.5f, 0.5f));
  button->setPosition(contentLayer->getContentSize().width - rightInset, 45);
  rootLayer->addChild(button, kToolButtonZOrder);
  placeButton(button);
  // Taken after placeButton, so it records where that call left the button, not the position set
  // above.
  button->homePosition = button->getPosition();
  button->consumesTouch = true;
  button->onTap = onTap;
  return button;
}
