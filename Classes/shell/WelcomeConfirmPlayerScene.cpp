#include "shell/WelcomeConfirmPlayerScene.h"

#include <algorithm>

#include "engine/2d/Label.h"
#include "engine/2d/TransitionFade.h"
#include "engine/base/Director.h"
#include "home/HomeScene.h"
#include "online/PEUser.h"
#include "settings/SettingSceneLimit.h"
#include "settings/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/WelcomeExistingPlayerScene.h"
#include "translation/Tr.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kFace(237, 232, 219);
const engine::Color3B kDark(30, 40, 34);
const engine::Color3B kDeclineFace(83, 95, 96);
const engine::Size kNameBoxSize(470, 60);
const engine::Size kButtonSize(200, 60);
// The vertical gap between the screen's rows.
constexpr float kGap = 36;

// The height a line takes on screen, whether it came out as a picture or as text.
float drawnHeight(engine::Node* node) {
  if (auto* label = dynamic_cast<engine::Label*>(node)) return PELabel::measure(label).height;
  return node->getContentSize().height * node->getScaleY();
}

// A white line of the picture, or of the text when there is no such picture,
// hanging from its top centre.
engine::Node* addLine(engine::Node* parent, const std::string& image, int height, const std::string& text,
                      float x, float top) {
  engine::Node* line = PELabel::createImageOrText(image, height, text, height);
  line->setColor(engine::Color3B::WHITE);
  line->setAnchorPoint(engine::Vec2(0.5f, 1));
  line->setPosition(x, top);
  parent->addChild(line);
  return line;
}

}  // namespace

engine::Scene* WelcomeConfirmPlayerScene::createScene() {
  return createSceneOf(new WelcomeConfirmPlayerScene());
}

bool WelcomeConfirmPlayerScene::init() {
  if (!WelcomeScene::init()) return false;
  engine::Layer* content = getContentLayer();
  const engine::Size size = content->getContentSize();
  const float x = size.width / 2;

  initBackButton(
      [] { engine::Director::getInstance()->replaceScene(WelcomeExistingPlayerScene::createScene()); });

  const float firstTop = size.height - kGap;
  engine::Node* first =
      addLine(content, "welcome_text_parent1.png", 23, tr("Check with your parents/teacher!"), x, firstTop);

  const float captionTop = firstTop - drawnHeight(first) - kGap;
  engine::Label* caption = PELabel::create(tr("Nickname"), 20);
  caption->setColor(engine::Color3B::WHITE);
  caption->setAnchorPoint(engine::Vec2(0.5f, 1));
  caption->setPosition(x, captionTop);
  content->addChild(caption);

  // Below the caption as drawn: its line is taller than its font size, and a
  // box only 20 points lower would cover the caption's lower part.
  const float boxY = captionTop - std::max(20.0f, PELabel::measure(caption).height) - kGap;
  engine::Node* box = createScale9SpriteOfSize("tolva_button_radius16.png", kNameBoxSize);
  box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  box->setPosition(x, boxY);
  content->addChild(box);

  engine::Label* name =
      PELabel::create(AppDelegate::getInstance()->getCurrentUserName(), 30, kNameBoxSize, 1, 1);
  name->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  name->setColor(kDark);
  name->setPosition(x, boxY);
  content->addChild(name);

  const float secondTop = boxY - kNameBoxSize.height - kGap;
  engine::Node* second = addLine(content, "welcome_text_parent2.png", 24,
                                 tr("Would you like to check the settings?"), x, secondTop);

  const float buttonsY = secondTop - drawnHeight(second) - 20 - kButtonSize.height / 2;
  yesButton_ = PEButton::createWithText(kButtonSize, "welcome_text_yes.png", 26, tr("Yes"), kFace, kDark);
  yesButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  yesButton_->setPosition(x - 120, buttonsY);
  yesButton_->onTap = [this](PEButton*) { onYes(); };
  content->addChild(yesButton_);
  noButton_ = PEButton::createWithText(kButtonSize, "welcome_text_no.png", 26, tr("No"), kDeclineFace,
                                       engine::Color3B::WHITE);
  noButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  noButton_->setPosition(x + 120, buttonsY);
  noButton_->onTap = [this](PEButton*) { onNo(); };
  content->addChild(noButton_);
  return true;
}

void WelcomeConfirmPlayerScene::onYes() {
  AppDelegate* app = AppDelegate::getInstance();
  app->getUser(app->getCurrentUserName())->setAllowTieUp(Settings::getInstance()->allowTieUp > 0 ? 1 : 0);
  engine::Scene* limits = SettingSceneLimit::createScene();
  if (limits == nullptr) return;
  if (PEBaseScene* page = PEBaseScene::fromScene(limits)) page->setNextScene(HomeScene::createScene());
  engine::Director::getInstance()->replaceScene(limits);
}

void WelcomeConfirmPlayerScene::onNo() {
  engine::Scene* home = HomeScene::createScene();
  if (home == nullptr) return;
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, home, kFace));
}
