// The pen: lines drawn while the instance moves, stamps of its sprite and
// texts or pictures written onto the stage's pen layers.
#include <algorithm>
#include <cmath>

#include "character_editor/PEImage.h"
#include "editor/PEProgramEditor.h"
#include "engine/2d/DrawNode.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "script/PEValue.h"
#include "shell/AppDelegate.h"
#include "stage/PEInstance.h"
#include "stage/PEPenLayer.h"
#include "stage/PEPenNode.h"
#include "stage/PEStage.h"
#include "ui/PELabel.h"
#include "utils/PEBalloon.h"
#include "utils/PENumberUtils.h"

namespace {

using engine::Vec2;

// Wider than this a line is a thick segment of quads with joins.
constexpr float kHairlineWidth = 3.0f;
// Miter points this many pen widths apart or more give a bevel instead.
constexpr float kMiterLimit = 10.0f;
constexpr int kFrontPenZ = 2000000000;

engine::Color4F penColour(const engine::Color3B& colour, uint8_t alpha) {
  return engine::Color4F(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, alpha / 255.0f);
}

void fillTriangle(engine::DrawNode* node, const Vec2& a, const Vec2& b, const Vec2& c,
                  const engine::Color4F& colour) {
  const Vec2 points[] = {a, b, c};
  node->drawPolygon(points, 3, colour, 0, colour);
}

// The quad of a segment from a to b, width wide: left of a, right of a, right of b, left of b.
void segmentQuad(const Vec2& a, const Vec2& b, float width, Vec2 quad[4]) {
  Vec2 u = b - a;
  u.normalize();
  const Vec2 n = Vec2(-u.y, u.x) * (width / 2);
  quad[0] = a + n;
  quad[1] = a - n;
  quad[2] = b - n;
  quad[3] = b + n;
}

}  // namespace

engine::DrawNode* PEInstance::getPenNode() {
  if (_penNode) return _penNode;
  _penNode = PEPenNode::create(2.0f);
  _penNode->retain();
  _penNode->setLocalZOrder(_z);
  if (_stage) {
    engine::Node* back = _stage->getPenBackLayer();
    _penNode->setContentSize(back->getContentSize());
    back->addChild(_penNode, _z);
  }
  return _penNode;
}

void PEInstance::setPenDown(bool down) {
  if (down == penDown) return;
  penDown = down;
  if (down) penSegmentCount = 0;
}

void PEInstance::drawPenLine(const Vec2& from, const Vec2& to) {
  const engine::Color4F colour = penColour(penColor, penAlpha);
  engine::DrawNode* node = getPenNode();
  const float w = static_cast<float>(roundTo(penSize * AppDelegate::getInstance()->getFontScaleFactor(), 0));
  const Vec2 a = from + penShift;
  const Vec2 b = to + penShift;
  if (w <= kHairlineWidth) {
    if (w <= 1) {
      node->setLineWidth(w);
      node->drawLine(a, b, colour);
    } else {
      // The graphics core profile draws no line wider than one pixel, so
      // lines of two and three points are filled quads of their own width.
      Vec2 quad[4];
      segmentQuad(a, b, w, quad);
      node->drawPolygon(quad, 4, colour, 0, colour);
    }
    return;
  }
  Vec2 n[4];
  segmentQuad(a, b, penSize, n);
  node->drawPolygon(n, 4, colour, 0, colour);
  const Vec2* q = penLastQuad;
  if (penSegmentCount > 0 && n[0] != q[3] && n[1] != q[3]) {
    const Vec2& joint = a;
    if (Vec2::isSegmentIntersect(q[0], q[3], n[0], n[3])) {
      if (Vec2::isLineIntersect(q[1], q[2], n[1], n[2])) {
        const Vec2 x1 = Vec2::getIntersectPoint(q[0], q[3], n[0], n[3]);
        const Vec2 x2 = Vec2::getIntersectPoint(q[1], q[2], n[1], n[2]);
        if (x1.distance(x2) / penSize < kMiterLimit) {
          fillTriangle(node, joint, x2, q[2], colour);
          fillTriangle(node, joint, x2, n[1], colour);
        } else {
          fillTriangle(node, joint, q[2], n[1], colour);
        }
      }
    } else if (Vec2::isSegmentIntersect(q[1], q[2], n[1], n[2])) {
      if (Vec2::isLineIntersect(q[0], q[3], n[0], n[3])) {
        const Vec2 x1 = Vec2::getIntersectPoint(q[0], q[3], n[0], n[3]);
        const Vec2 x2 = Vec2::getIntersectPoint(q[1], q[2], n[1], n[2]);
        if (x2.distance(x1) / penSize < kMiterLimit) {
          fillTriangle(node, joint, x1, q[3], colour);
          fillTriangle(node, joint, x1, n[0], colour);
        } else {
          fillTriangle(node, joint, q[3], n[0], colour);
        }
      }
    }
  }
  std::copy(n, n + 4, penLastQuad);
  ++penSegmentCount;
}

void PEInstance::clearPen() {
  if (!_penNode) return;
  _penNode->clear();
  _penNode->removeAllChildren();
  penSegmentCount = 0;
  if (_stage && _stage->isRunning()) return;
  detachPenNode();
  _penNode->release();
  _penNode = nullptr;
}

void PEInstance::stamp() {
  if (!_sprite || !_sprite->getTexture()) return;
  engine::Sprite* copy = engine::Sprite::createWithTexture(_sprite->getTexture());
  if (!copy) return;
  copy->setScaleX(_sprite->getScaleX());
  copy->setScaleY(_sprite->getScaleY());
  copy->setRotation(_sprite->getRotation());
  copy->setPosition(_sprite->getPosition() + penShift);
  getPenNode()->addChild(copy);
}

void PEInstance::drawText(const std::string& text) {
  drawTextAt(text, (_sprite ? _sprite->getPosition() : Vec2(_x, _y)) + penShift, 1);
}

void PEInstance::drawTextAt(const std::string& text, const Vec2& position, float scale) {
  const engine::Color4B colour(penColor.r, penColor.g, penColor.b, penAlpha);
  engine::Node* node = nullptr;
  // A program's text picks the picture, so only names inside the project or
  // the application are read; any other text is written as it stands.
  PEProgramEditor* editor = PEProgramEditor::getInstance();
  const std::string picture = text.find('/') != std::string::npos && !PEValue::isQRCodeLiteral(text) &&
                                      !PEValue::isBarcodeLiteral(text)
                                  ? localPicturePath(text, editor ? editor->projectFolder : "")
                                  : "";
  if (PEValue::isQRCodeLiteral(text)) {
    PEImage* image =
        PEValue::createQRCodeImage(text, static_cast<int>(penFontSize), colour, engine::Color4B(0, 0, 0, 0));
    if (!image) return;
    node = image->createSprite();
    if (!node) return;
  } else if (PEValue::isBarcodeLiteral(text)) {
    PEImage* image =
        PEValue::createBarcodeImage(text, static_cast<int>(penFontSize), colour, engine::Color4B(0, 0, 0, 0));
    if (!image) return;
    node = image->createCodeNode();
    if (!node) return;
  } else if (!picture.empty()) {
    node = engine::Sprite::create(picture);
    if (!node) return;
  } else {
    engine::Label* label =
        PELabel::create(text, static_cast<int>(penFontSize), engine::Size(), penAlignment, 0);
    if (!label) return;
    label->setTextColor(colour);
    const engine::Size& content = label->getContentSize();
    const engine::Size size(content.width * label->getScaleX(), content.height * label->getScaleY());
    node = engine::Node::create();
    node->setContentSize(size);
    label->setPosition(Vec2(size.width / 2, size.height / 2));
    node->addChild(label);
  }
  node->setAnchorPoint(penAnchorPoint);
  node->setRotation(_sprite ? _sprite->getRotation() : 0);
  node->setPosition(position);
  node->setScale(scale);
  getPenNode()->addChild(node);
}

void PEInstance::setPenFontSize(float size) {
  if (size < 1) {
    penFontSize = 1;
  } else {
    penFontSize = std::isnan(size) ? 255.0f : std::min(size, 255.0f);
  }
}

void PEInstance::setPenZOrder(int z) {
  engine::DrawNode* node = getPenNode();
  if (!_stage) return;
  const bool amongSprites = z > 0 && z <= kFrontPenZ && _sprite && _sprite->getParent();
  if (PEPenLayer* own = ownPenLayer(); amongSprites && own && own->getParent() == _sprite->getParent()) {
    // Already among them: only its place in their order may change, and what it keeps stays.
    if (own->getLocalZOrder() != z) own->setLocalZOrder(z);
    return;
  }
  node->retain();
  detachPenNode();
  engine::Node* parent = _stage->getPenBackLayer();
  int order = _z;
  if (z > kFrontPenZ) {
    parent = _stage->getPenFrontLayer();
  } else if (z > 0) {
    PEPenLayer* own = amongSprites ? PEPenLayer::createForOnePen(_stage->getContentSize()) : nullptr;
    if (own) {
      // Among the sprites the pen keeps what it drew in a layer of its own,
      // as the layers behind and in front of them do.
      _sprite->getParent()->addChild(own, z);
      parent = own;
    } else {
      order = node->getLocalZOrder();
    }
  }
  parent->addChild(node, order);
  node->release();
}

PEPenLayer* PEInstance::ownPenLayer() const {
  auto* layer = _penNode ? dynamic_cast<PEPenLayer*>(_penNode->getParent()) : nullptr;
  return layer && layer->holdsOnePen() ? layer : nullptr;
}

void PEInstance::detachPenNode() {
  PEPenLayer* own = ownPenLayer();
  _penNode->removeFromParent();
  if (own) own->removeFromParent();
}
