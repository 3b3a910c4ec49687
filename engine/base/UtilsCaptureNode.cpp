/*
 * Draws a node with its subtree into a texture and delivers the result as an image. A request
 * registers a one-shot listener for the director's before-draw event and notes it in a shared
 * table, which bars a second request for the same node. When the event comes, the entry is
 * removed, the node is drawn at its own size and, if another scale is wanted, drawn again through
 * a sprite. The reference taken with the request is given back after the image callback has run.
 */
#include <cmath>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/EventCustom.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/base/UtilsCapture.h"
#include "engine/math/Rect.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/backend/PixelFormat.h"

namespace engine::utils {

namespace {
// One pending capture per node; touched on the main thread only.
std::unordered_map<Node*, EventListenerCustom*>& pendingCaptures() {
  static std::unordered_map<Node*, EventListenerCustom*> table;
  return table;
}

RenderTexture* renderNodeOnce(Node* node, const Size& size) {
  RenderTexture* target = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height),
                                                backend::PixelFormat::RGBA8888, backend::PixelFormat::D24S8);
  const Vec2 savedPosition = node->getPosition();
  // The anchor tells which point of the box the position names: a 200x100 node anchored at (0.5,
  // 0.5) goes to (100, 50), which brings its corner to (0, 0). With the anchor ignored, (0, 0)
  // itself does that.
  const Vec2 anchor = node->isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : node->getAnchorPoint();
  // Puts the node's box at the texture's origin.
  node->setPosition(Vec2(size.width * anchor.x, size.height * anchor.y));
  target->begin();
  node->visit();
  target->end();
  node->setPosition(savedPosition);
  return target;
}

RenderTexture* scaledCopy(RenderTexture* source, const Size& size, float scale) {
  Sprite* sprite =
      Sprite::createWithTexture(source->getSprite()->getTexture(), Rect(0, 0, size.width, size.height));
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setFlippedY(true);
  // Fractions of a pixel are cut off: a width of 33 at scale 0.5 gives 16.
  RenderTexture* target =
      RenderTexture::create(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                            backend::PixelFormat::RGBA8888, backend::PixelFormat::D24S8);
  sprite->setScale(scale);
  target->begin();
  sprite->visit();
  target->end();
  return target;
}

void runCapture(Node* node, const std::function<void(Image*)>& imageCallback, float scale) {
  Director* director = Director::getInstance();
  const Size size = node->getContentSize();
  director->setNextDeltaTimeZero(true);

  RenderTexture* result = renderNodeOnce(node, size);
  if (std::fabs(scale - 1.0f) >= 1e-6f) result = scaledCopy(result, size, scale);
  // Runs the passes queued above, so the texture is filled before newImage reads it.
  director->getRenderer()->render();

  // The node was retained when the request came in: a capture must not draw
  // (or hand back) a node its owner let go of meanwhile.
  result->newImage(
      [node, imageCallback](Image* image) {
        if (imageCallback) imageCallback(image);
        node->release();
      },
      true);
}
}  // namespace

void captureNode(Node* startNode, const std::function<void(Image*)>& imageCallback, float scale) {
  auto& table = pendingCaptures();
  if (table.count(startNode) != 0) return;

  startNode->retain();
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  table[startNode] = dispatcher->addCustomEventListener(
      "director_before_draw", [startNode, scale, imageCallback](EventCustom*) {
        auto& pending = pendingCaptures();
        auto entry = pending.find(startNode);
        // The event recurs with every frame, so the listener must go. Erasing the entry before the
        // capture lets the callback request the same node again.
        Director::getInstance()->getEventDispatcher()->removeEventListener(entry->second);
        pending.erase(entry);
        runCapture(startNode, imageCallback, scale);
      });
}

}  // namespace engine::utils
