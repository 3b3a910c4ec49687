/*
 * Builds the parts that project tiles are put together from. Each function returns a new node or
 * adds one to the node it is given, and no state is kept between calls. Missing images are
 * tolerated: the part is left out or null is returned, so callers have to check the buttons they
 * get. Buttons reach their project through the user object set on them, and the strip's button is
 * found again by its tag.
 */
#include "selectors/ProjectTile.h"

#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "ui/PEButton.h"
#include "utils/PESpriteUtils.h"

namespace {

const engine::Color3B kDark(30, 40, 34);
const engine::Color3B kGreen(2, 182, 135);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kIconGrey(98, 105, 101);
constexpr int kStripButtonTag = 1;
constexpr float kIconTouchMargin = 20.0f;

}  // namespace

const engine::Color3B& ProjectTile::darkText() { return kDark; }

engine::Node* ProjectTile::createFramed(float width, float height) {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(width, height));
  // Lets a fade of the tile carry over to its frame and the other children.
  node->setCascadeOpacityEnabled(true);
  if (engine::Node* frame = createScale9SpriteOfSize("tolva_frame_project.png", engine::Size(width + 4, height + 4))) {
    // The frame is 4 larger each way but sits 2 lower, so the extra height falls below the node:
    // for a 200 x 150 tile it spans -2 to 202 across and -4 to 150 upwards.
    frame->setPosition(width / 2, height / 2 - 2);
    node->addChild(frame);
  }
  return node;
}

void ProjectTile::addThumbnail(engine::Node* node, PEProjectRef* project, bool fitTall) {
  const std::string path = HomeProjectSelector::thumbnailPathOf(project);
  // Having no picture is an ordinary case, so the file is looked for before a sprite is made from
  // it.
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return;
  engine::Sprite* picture = engine::Sprite::create(path);
  if (picture == nullptr) return;
  const engine::Size size = node->getContentSize();
  const engine::Size own = picture->getContentSize();
  // A square picture goes by width. In a 100 x 80 node, a 60 x 120 picture becomes 40 x 80 with
  // fitTall, but 100 x 200 without it.
  if (fitTall && own.height > own.width) {
    scaleToHeight(picture, size.height);
  } else {
    scaleToWidth(picture, size.width);
  }
  // Anchored at its top edge, so a picture higher than the node overhangs at the bottom and its
  // top stays in view.
  picture->setAnchorPoint(engine::Vec2(0.5f, 1));
  picture->setPosition(size.width / 2, size.height);
  node->addChild(picture);
}

engine::Node* ProjectTile::createStrip(float width, const std::string& text, bool filled, bool enabled,
                                       const std::function<void()>& onTap) {
  auto* strip = engine::Node::create();
  strip->setContentSize(engine::Size(width, kStripHeight));
  strip->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  const float buttonWidth = width >= 200 ? 130 : 110;
  PEButton* button = PEButton::createWithText(engine::Size(buttonWidth, kStripButtonHeight), "", kStripFontSize, text,
                                              filled ? kGreen : kWhite, filled ? kWhite : kGreen);
  // The caller still gets a strip of the right size; stripButton then returns null for it.
  if (button == nullptr) return strip;
  button->setTag(kStripButtonTag);
  button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  button->setPosition(buttonWidth / 2, kStripButtonHeight / 2);
  // A disabled button shows dimmed.
  button->setEnabled(enabled);
  // The wrapper allows an empty onTap: calling an empty std::function would throw.
  button->onTap = [onTap](PEButton*) {
    if (onTap) onTap();
  };
  strip->addChild(button);
  return strip;
}

PEButton* ProjectTile::stripButton(engine::Node* strip) {
  return strip != nullptr ? dynamic_cast<PEButton*>(strip->getChildByTag(kStripButtonTag)) : nullptr;
}

const engine::Color3B& ProjectTile::iconGrey() { return kIconGrey; }

PEButton* ProjectTile::createIconButton(const std::string& iconName, float width, PEProjectRef* project,
                                        const engine::Vec2& position, bool tinted) {
  engine::Sprite* icon = createSprite(iconName);
  if (icon == nullptr) return nullptr;
  // The tint multiplies the image's own colours, so only a white icon comes out as exactly this
  // grey.
  if (tinted) icon->setColor(kIconGrey);
  scaleToWidth(icon, width);
  auto* holder = engine::Node::create();
  // The content size ignores scale, so the shown size is worked out here: a 44 x 40 icon scaled to
  // width 22 gives a 22 x 20 holder. Without this the button would take the unscaled image's size.
  const engine::Size shown(icon->getContentSize().width * icon->getScaleX(),
                           icon->getContentSize().height * icon->getScaleY());
  holder->setContentSize(shown);
  icon->setPosition(shown.width / 2, shown.height / 2);
  holder->addChild(icon);
  holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  PEButton* button = PEButton::create(holder, engine::Vec2(0.5f, 0.5f));
  if (button == nullptr) return nullptr;
  button->touchMargin = kIconTouchMargin;
  button->setPosition(position);
  // A tap handler receives just the button, so the project travels with it. The button is returned
  // without a parent, and adding it is up to the caller.
  button->setUserObject(project);
  return button;
}

PEButton* ProjectTile::addSettingsButton(engine::Node* node, HomeProjectSelector* list, PEProjectRef* project,
                                         const engine::Vec2& position) {
  PEButton* button = createIconButton("project_icon_settings.png", 22, project, position);
  if (button == nullptr) return nullptr;
  // The list is held as a plain pointer, so it must outlive the button's use.
  button->onTap = [list](PEButton* tapped) { list->onButtonTappedSettings(tapped); };
  node->addChild(button);
  return button;
}
