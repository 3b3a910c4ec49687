/*
 * Builds the pieces of a project tile and adds each to the node it is given. The two image
 * functions differ only in the scaling step they hand to addImage, which does the rest; the icon
 * button scales and tints a sprite of its own and wraps it in a button. Where a piece is returned,
 * null means that it could not be made and nothing was added, so callers test the result before
 * using it.
 */
#include "selectors/ProjectTileParts.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "projects/PEProjectRef.h"
#include "selectors/HomeProjectSelector.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PESpriteUtils.h"

namespace {

constexpr float kIconWidth = 22.0f;
// Small icons are hard to hit: their touch area is this much wider and
// higher than the picture.
constexpr float kIconTouchMargin = 20.0f;

}  // namespace

const engine::Color3B ProjectTileParts::kDarkText(30, 40, 34);
const engine::Color3B ProjectTileParts::kGreyText(160, 160, 160);
const engine::Color3B ProjectTileParts::kIconGrey(130, 130, 130);
const engine::Color3B ProjectTileParts::kLikedPink(255, 86, 107);

void ProjectTileParts::addFrame(engine::Node* tile, const engine::Size& size, const engine::Vec2& centre) {
  engine::ui::Scale9Sprite* frame = createScale9SpriteOfSize("tolva_frame_project.png", size);
  frame->setPosition(centre);
  tile->addChild(frame);
}

engine::Sprite* ProjectTileParts::addThumbnail(engine::Node* tile, PEProjectRef* project,
                                               const engine::Vec2& topMiddle, float width, float fitTallToHeight) {
  const std::string path = HomeProjectSelector::thumbnailPathOf(project);
  // A project without a picture file ends here, before a sprite is asked for a path that does not
  // exist.
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return nullptr;
  engine::Sprite* picture = engine::Sprite::create(path);
  if (picture == nullptr) return nullptr;
  const engine::Size own = picture->getContentSize();
  // With a width of 80 and fitTallToHeight 100, a 300 by 400 picture is scaled by height to 100,
  // while a 400 by 300 or a square one is scaled by width to 80. Passing 0 sends pictures of every
  // shape down the width branch.
  if (fitTallToHeight > 0 && own.height > own.width) {
    scaleToHeight(picture, fitTallToHeight);
  } else {
    scaleToWidth(picture, width);
  }
  // The picture hangs down from the point, so pictures of different heights still line up along
  // their top edge.
  picture->setAnchorPoint(engine::Vec2(0.5f, 1));
  picture->setPosition(topMiddle);
  tile->addChild(picture);
  return picture;
}

engine::Label* ProjectTileParts::addLine(engine::Node* tile, const std::string& text, int fontSize, float width,
                                         const engine::Color3B& color, const engine::Vec2& anchor,
                                         const engine::Vec2& position) {
  engine::Label* label = PELabel::createTruncated(text, fontSize, width);
  if (label == nullptr) return nullptr;
  label->setColor(color);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  tile->addChild(label);
  return label;
}

// The scale callback runs once, before this returns, so it may safely capture locals of the
// caller. It must hold a function: calling an empty std::function throws.
engine::Sprite* ProjectTileParts::addImage(engine::Node* parent, const std::string& imageName,
                                           const std::function<void(engine::Node*)>& scale,
                                           const engine::Vec2& position, const engine::Color3B& tint) {
  engine::Sprite* image = createSprite(imageName);
  if (image == nullptr) return nullptr;
  scale(image);
  image->setColor(tint);
  image->setPosition(position);
  parent->addChild(image);
  return image;
}

engine::Sprite* ProjectTileParts::addImageOfWidth(engine::Node* parent, const std::string& imageName, float width,
                                                  const engine::Vec2& position, const engine::Color3B& tint) {
  return addImage(parent, imageName, [width](engine::Node* image) { scaleToWidth(image, width); }, position, tint);
}

engine::Sprite* ProjectTileParts::addImageOfHeight(engine::Node* parent, const std::string& imageName, float height,
                                                   const engine::Vec2& position, const engine::Color3B& tint) {
  return addImage(parent, imageName, [height](engine::Node* image) { scaleToHeight(image, height); }, position,
                  tint);
}

PEButton* ProjectTileParts::addIconButton(engine::Node* tile, const std::string& imageName, PEProjectRef* project,
                                          const engine::Vec2& position, const std::function<void(PEButton*)>& onTap,
                                          const engine::Color3B& tint) {
  engine::Sprite* icon = createSprite(imageName);
  if (icon == nullptr) return nullptr;
  scaleToWidth(icon, kIconWidth);
  icon->setColor(tint);
  PEButton* button = PEButton::create(icon, engine::Vec2(0.5f, 0.5f));
  if (button == nullptr) return nullptr;
  button->setPosition(position);
  // The margin counts both sides together: the 22 point icon gets a touch area 42 points wide.
  button->touchMargin = kIconTouchMargin;
  // onTap receives nothing but the button, so a handler shared by many tiles finds its project
  // through the user object.
  button->setUserObject(project);
  button->onTap = onTap;
  tile->addChild(button);
  return button;
}
