#include "settings/SettingSceneAbout.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "settings/Settings.h"
#include "settings/TextDocumentRows.h"
#include "ui/PEDialogBox.h"
#include "ui/PEScrollingLayer.h"

namespace {

// The page box leaves this much of the window around it when first shown; a
// later layout (a resize, a return to the page) leaves half as much.
constexpr float kFirstMargin = 60.0f;
constexpr float kLaterMargin = 30.0f;

}  // namespace

engine::Scene* SettingSceneAbout::createScene(const std::string& title, const std::string& document, bool logo) {
  engine::Scene* scene = engine::Scene::create();
  if (scene == nullptr) return nullptr;
  auto* page = new SettingSceneAbout();
  if (page->init(title, document, logo)) {
    page->autorelease();
    scene->addChild(page);
  } else {
    delete page;
  }
  return scene;
}

SettingSceneAbout::~SettingSceneAbout() {
  // The page is going already: its box must pop no scene on the way out
  // (the director may be tearing its stack down). Dismissing again does
  // nothing more; afterwards the box may go.
  if (dialogBox != nullptr) dialogBox->onDismiss = nullptr;
  endDialog();
  if (heldBox_ != nullptr) heldBox_->release();
}

bool SettingSceneAbout::init(const std::string& title, const std::string& document, bool logo) {
  if (!PEBaseScene::init(Settings::getDesignSize())) return false;
  PEDialogBox* box = openDocumentBox(this, engine::Size(kFirstMargin, kFirstMargin), title, scrollingLayer);
  if (box == nullptr) return true;
  heldBox_ = box;
  heldBox_->retain();
  if (scrollingLayer == nullptr) return true;
  engine::Layer* root = getRootLayer();

  float y = 0;
  if (logo) {
    const float height = addDocumentLogo(scrollingLayer);
    if (height > 0) y = -height - 25;
  }

  const std::string text = engine::FileUtils::getInstance()->getStringFromFile(textDocumentPath(document));
  if (text.empty()) return true;
  for (const TextDocumentRow& row : parseTextDocument(text)) addTextDocumentRow(row, scrollingLayer, y, root);
  scrollingLayer->setScrollRect(engine::Rect(0, 0, 0, -y));
  return true;
}

void SettingSceneAbout::relayout() {
  PEBaseScene::relayout();
  fitDocumentBox(getRootLayer(), dialogBox, scrollingLayer, kLaterMargin);
}
