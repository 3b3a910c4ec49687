#include "utils/PEBalloon.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "character_editor/PEImage.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "platform/Bundle.h"
#include "script/PEValue.h"
#include "ui/PELabel.h"
#include "utils/PEPathUtils.h"
#include "utils/PESpriteUtils.h"
#include "utils/PEStringUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBackgroundImage = "tolva_button_radius16.png";
constexpr const char* kTailImage = "tolva_balloon_say.png";

// The file a relative name names inside the folder, after every link is
// resolved; "" when it is not a regular file there.
std::string fileInside(const std::string& folder, const std::string& name) {
  if (folder.empty()) return "";
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error) return "";
  const fs::path file = fs::canonical(root / name, error);
  if (error || !isPathInside(root, file) || !fs::is_regular_file(file, error)) return "";
  return file.string();
}

// A program's text decides which file a balloon shows, so only relative names
// that stay inside the project's folder or the application's resources count.
std::string localFileFor(const std::string& text, const std::string& projectFolder) {
  if (!isRelativePathInside(text)) return "";
  std::string path = fileInside(projectFolder, text);
  if (path.empty()) path = fileInside(platform::Bundle::mainBundle().resourcePath(), text);
  return path;
}

// The node a code image is shown through: no content without an image, and an
// empty node when the image gives no node, so a code that could not be drawn
// still keeps its place in the balloon.
engine::Node* codeContent(PEImage* image, const std::function<engine::Node*(const PEImage&)>& show) {
  if (image == nullptr) return nullptr;
  engine::Node* node = show(*image);
  return node != nullptr ? node : engine::Node::create();
}

// What the balloon holds and the size it takes: a code image, a picture, or
// the text itself.
engine::Node* makeContent(const std::string& text, int fontSize, float scale, const std::string& projectFolder,
                          engine::Size* size) {
  const int codeSize = static_cast<int>(fontSize * scale);
  const engine::Color4B black(0, 0, 0, 255);
  const engine::Color4B white(255, 255, 255, 255);
  engine::Node* content = nullptr;
  std::string shown = text;
  if (startsWith(text, "@qrcode:")) {
    content = codeContent(PEValue::createQRCodeImage(text, codeSize, black, white), [](const PEImage& code) -> engine::Node* { return code.createSprite(); });
  } else if (startsWith(text, "@barcode:")) {
    // A barcode is shown with its digits under it.
    content = codeContent(PEValue::createBarcodeImage(text, codeSize, black, white), &PEImage::createCodeNode);
  } else {
    const std::string path = text.find('/') != std::string::npos ? localFileFor(text, projectFolder) : "";
    if (!path.empty()) {
      content = engine::Sprite::create(path);
      // A file that is no picture is shown as the text it holds.
      if (content == nullptr) shown = engine::FileUtils::getInstance()->getStringFromFile(path);
    }
    if (content == nullptr) {
      engine::Label* label = PELabel::create(shown, fontSize);
      if (label != nullptr) {
        label->setTextColor(engine::Color4B(30, 40, 34, 255));
        label->setScale(label->getScale() * scale);
        const engine::Size labelSize = label->getContentSize();
        const float minimum = static_cast<float>(fontSize);
        *size = engine::Size(std::max(labelSize.width * label->getScaleX(), minimum),
                             std::max(labelSize.height * label->getScaleY(), minimum));
        return label;
      }
    }
  }
  *size = content != nullptr ? content->getContentSize() : engine::Size::ZERO;
  return content;
}

}  // namespace

std::string localPicturePath(const std::string& text, const std::string& projectFolder) {
  return localFileFor(text, projectFolder);
}

engine::Node* showBalloon(engine::Node* node, const std::string& text, int fontSize, float scale,
                          const std::string& projectFolder) {
  if (node == nullptr) return nullptr;
  node->removeChildByTag(kBalloonTag);

  engine::Node* balloon = engine::Node::create();
  balloon->setTag(kBalloonTag);
  balloon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  const float spriteScale = scale / getResourceScaleFactor();
  // Either image may be missing from the resources; the balloon is built without it.
  engine::Sprite* tail = createSprite(kTailImage);
  engine::Sprite* background = createScale9Sprite(kBackgroundImage);
  for (engine::Sprite* sprite : {tail, background}) {
    if (sprite == nullptr) continue;
    sprite->setScale(spriteScale);
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  }

  engine::Size contentSize;
  engine::Node* content = makeContent(text, fontSize, scale, projectFolder, &contentSize);
  const float padding = static_cast<float>(std::clamp(fontSize / 2, 10, 20)) * scale;
  const float width = std::max(contentSize.width + 2 * padding, 60 * scale);
  const float height = std::max(contentSize.height + 2 * padding, 30 * scale);
  if (background != nullptr) {
    background->setContentSize(engine::Size(width / spriteScale, height / spriteScale));
    background->setPosition(width / 2, height / 2);
    balloon->addChild(background);
  }
  balloon->setContentSize(engine::Size(width, height));
  if (content != nullptr) {
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(width / 2, height / 2);
    // The tail reaches into the body, so the content is drawn above it: it
    // would otherwise hide part of a text or a code.
    balloon->addChild(content, 1);
  }
  if (tail != nullptr) balloon->addChild(tail);

  // A distorted node would distort its balloon; a uniformly scaled one scales it.
  const float sx = node->getScaleX();
  const float sy = node->getScaleY();
  if (sx != sy) balloon->setScale(1 / sx, 1 / sy);

  const float bw = width * balloon->getScaleX();
  const float bh = height * balloon->getScaleY();
  const float hx = bw / 2;
  const float hy = bh / 2;
  const float dw = sx * bw;
  const float dh = sy * bh;
  const engine::Size& own = node->getContentSize();
  const engine::Node* parent = node->getParent();
  const engine::Size room = parent != nullptr ? parent->getContentSize() : engine::Size::ZERO;
  const engine::Rect box = node->getBoundingBox();

  float x = hx;
  if (box.size.width >= room.width) {
    x = (room.width / 2 - dw / 2) / sx + hx;
  } else if (box.getMinX() + dw > room.width) {
    if (room.width > dw) x = hx - (box.getMinX() + dw - room.width) / sx;
  } else if (box.getMinX() < 0) {
    x = hx - box.getMinX() / sx;
  }
  const float inset = 32 * scale;
  const float a = hx + inset - x;
  const float b = width - inset;
  const float tailX = std::clamp(inset, std::min(a, b), std::max(a, b));

  engine::Vec2 position(x, own.height + hy);
  engine::Vec2 tailPosition(tailX, -scale);
  float tailRotation = 0;
  const bool noRoomAbove = box.getMaxY() + dh > room.height;
  const bool noRoomBelow = dh > box.getMinY();
  if (box.size.height >= room.height) {
    position.y = (room.height / 2) / sy + hy;
  } else if (noRoomAbove && noRoomBelow) {
    if (room.width - box.getMaxX() > dw) {
      position = engine::Vec2(hx + own.width, hy + (own.height - bh) / 2);
      tailRotation = 90;
      tailPosition = engine::Vec2(-scale, height / 2);
    } else if (box.getMinX() > dw) {
      position = engine::Vec2(hx - bw, hy + (own.height - bh) / 2);
      tailRotation = -90;
      tailPosition = engine::Vec2(width + scale, height / 2);
    }
  } else if (noRoomAbove) {
    position.y = hy - bh;
    tailRotation = 180;
    tailPosition.y = height;
    if (background != nullptr) background->setRotation(180);
  }
  if (tail != nullptr) {
    tail->setRotation(tailRotation);
    tail->setPosition(tailPosition);
  }
  balloon->setPosition(position);
  return balloon;
}

void fadeOutDescendants(engine::Node* node, float duration) {
  for (engine::Node* child : node->getChildren()) {
    child->runAction(engine::FadeOut::create(duration));
    fadeOutDescendants(child, duration);
  }
}
