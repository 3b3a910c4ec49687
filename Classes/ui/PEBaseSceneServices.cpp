// Small services of the base scene: capturing the screen, crop rectangles for
// thumbnails, speech bubbles, the status texts and the state of a few
// standard buttons.
#include <string>

#include "engine/2d/CallFunc.h"
#include "engine/2d/DelayTime.h"
#include "engine/2d/EaseElasticOut.h"
#include "engine/2d/FadeOut.h"
#include "engine/2d/Label.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/RepeatForever.h"
#include "engine/2d/ScaleTo.h"
#include "engine/2d/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/EventListenerCustom.h"
#include "engine/renderer/Renderer.h"
#include "ui/PEBaseScene.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"
#include "utils/PEBalloon.h"

// Only one capture can be pending: while a callback is stored, a further call returns at once and
// its callback is not kept. The work waits for the director's next before-draw event instead of
// running inside the caller.
void PEBaseScene::capture(const std::function<void(engine::RenderTexture*)>& callback) {
  if (captureCallback) return;
  captureCallback = callback;
  captureListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
      "director_before_draw", [this](engine::EventCustom*) { runCapture(); });
}

void PEBaseScene::runCapture() {
  engine::Director* director = engine::Director::getInstance();
  director->getEventDispatcher()->removeEventListener(captureListener);
  captureListener = nullptr;
  // The capture is slow; the next frame must not jump ahead by its time.
  director->setNextDeltaTimeZero(true);
  const engine::Size size = getContentSize();
  engine::RenderTexture* texture =
      engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
  // The visit only queues drawing, aimed at the texture between begin and end; render() carries it
  // out, so the picture is there before the callback gets the texture.
  texture->begin();
  visit();
  texture->end();
  director->getRenderer()->render();
  // Taken out before the call, so the callback may ask for the next capture.
  const std::function<void(engine::RenderTexture*)> callback = std::move(captureCallback);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
  // capture() takes a filled one for a pending request.
  captureCallback = nullptr;
  if (callback) callback(texture);
}

// Gives the largest centred part of the node's box whose width divided by height is the aspect,
// which must be above zero. The side that is too long is trimmed equally at both ends: a 200 x 100
// box with aspect 1 loses 50 on the left and on the right and becomes 100 x 100.
engine::Rect PEBaseScene::getCropRect(engine::Node* layer, engine::Node* node, float aspect) {
  const engine::Rect box = node->getBoundingBox();
  float minX = box.getMinX();
  float maxX = box.getMaxX();
  float minY = box.getMinY();
  float maxY = box.getMaxY();
  const float w = box.size.width;
  const float h = box.size.height;
  if (w > h * aspect) {
    const float m = (w - h * aspect) / 2;
    minX += m;
    maxX -= m;
  } else {
    const float m = (h - w / aspect) / 2;
    minY += m;
    maxY -= m;
  }
  // The bounding box is in the parent's coordinates, so its corners pass through world space into
  // the layer's. Without a parent they are taken as world coordinates already.
  engine::Node* parent = node->getParent();
  auto toLayer = [layer, parent](float x, float y) {
    const engine::Vec2 world = parent != nullptr ? parent->convertToWorldSpace(engine::Vec2(x, y)) : engine::Vec2(x, y);
    return layer->convertToNodeSpace(world);
  };
  const engine::Vec2 a = toLayer(minX, minY);
  const engine::Vec2 b = toLayer(maxX, maxY);
  const engine::Size layerSize = layer->getContentSize();
  // The origin moves from the layer's lower-left corner to its middle: in a 400 x 300 layer the
  // point (250, 150) becomes (50, 0).
  return {a.x - layerSize.width / 2, a.y - layerSize.height / 2, b.x - a.x, b.y - a.y};
}

engine::Node* PEBaseScene::showSpeechLayer(engine::Node* node, const std::string& text, int fontSize) {
  engine::Node* balloon = showBalloon(node, text, fontSize, 1.0f);
  if (balloon == nullptr) return nullptr;
  balloon->setName("speech");
  node->addChild(balloon);
  // CallFunc ends at once, so the sequence does not wait for the 0.3 second fade; the 0.5 second
  // pause leaves room for it. The balloon removes itself about 5.5 seconds after it appears, so a
  // caller must not count on the returned pointer beyond that.
  balloon->runAction(engine::Sequence::create(
      engine::DelayTime::create(5.0f), engine::CallFunc::create([balloon] { fadeOutDescendants(balloon, 0.3f); }),
      engine::DelayTime::create(0.5f), engine::RemoveSelf::create(true), nullptr));
  return balloon;
}

void PEBaseScene::setStatusTitle(const std::string& text) {
  if (statusPanel == nullptr) createStatusPanel("");
  if (statusTitleLabel != nullptr) statusTitleLabel->removeFromParent();
  // Font and box follow the bar's size as scaled: a bar 40 high gives font size 32 and a label 35
  // high.
  const float bw = statusFirstBar->getContentSize().width * statusFirstBar->getScaleX();
  const float bh = statusFirstBar->getContentSize().height * statusFirstBar->getScaleY();
  statusTitleLabel = PELabel::create(text, static_cast<int>(bh * 0.8f), engine::Size(bw - 10, bh - 5), 0, 1);
  statusTitleLabel->setColor(engine::Color3B(30, 40, 34));
  statusTitleLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
  statusTitleLabel->setPosition(20, statusFirstBar->getPositionY());
  statusPanel->addChild(statusTitleLabel);
}

void PEBaseScene::setStatusNumber(int number) {
  if (statusPanel == nullptr) createStatusPanel("");
  statusNumberLabel->setString(std::to_string(number));
}

void PEBaseScene::setStatusText(const std::string& text) {
  if (statusPanel == nullptr) createStatusPanel("");
  statusNumberLabel->setString(text);
  // The row's icon stands beside its text: with no text the row stays empty
  // rather than show an icon that points at nothing.
  if (statusIcon != nullptr) statusIcon->setVisible(!text.empty());
  if (statusTitleLabel == nullptr) return;
  // Only under an existing title does the text take the title's alignment and an indent of 30 from
  // it: the title stands at 20, so the text moves to 50. The title therefore has to be set first.
  statusNumberLabel->setAnchorPoint(statusFirstBar->getAnchorPoint());
  statusNumberLabel->setAlignment(statusTitleLabel->getTextAlignment(), statusNumberLabel->getVerticalAlignment());
  statusNumberLabel->setPositionX(statusTitleLabel->getPositionX() + 30);
}

void PEBaseScene::setBackButtonVisible(bool visible) {
  showButton(getBackButton(), visible);
  backButton->setVisible(visible);
}

void PEBaseScene::setLikeButtonVisible(bool visible) {
  if (likeButton == nullptr) return;
  likeButton->setVisible(visible);
  likeButton->setEnabled(visible);
}

void PEBaseScene::setLiked(bool liked) {
  if (likeButton == nullptr || likeButton->getNode() == nullptr) return;
  engine::Node* on = likeButton->getNode()->getChildByTag(kLikeOnIconTag);
  engine::Node* off = likeButton->getNode()->getChildByTag(kLikeOffIconTag);
  // Both icons must be found before either changes, so the pair never ends up half switched.
  if (on == nullptr || off == nullptr) return;
  on->setVisible(liked);
  off->setVisible(!liked);
}

void PEBaseScene::setScreenRecordButtonsVisible(bool visible) {
  for (PEButton* button : {screenRecordStartButton, screenRecordStopButton}) {
    if (button == nullptr) continue;
    button->setEnabled(visible);
    button->setVisible(visible);
  }
}

void PEBaseScene::setScreenRecording(bool recording) {
  if (screenRecordStartButton == nullptr || screenRecordStopButton == nullptr) {
    // When the buttons cannot be made, screenRecording keeps its old value.
    if (!createScreenRecordButtons()) return;
  }
  screenRecording = recording;
  if (recording) {
    showButton(screenRecordStartButton, false);
    showButton(screenRecordStopButton, true);
    // A second call while recording keeps one pulse instead of stacking two.
    screenRecordStopButton->stopActionByTag(kRecordPulseActionTag);
    // One round lasts 3 seconds: 2.6 at rest, 0.4 growing to 1.05, then a jump back to 1.
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(2.6f), engine::EaseElasticOut::create(engine::ScaleTo::create(0.4f, 1.05f), 0.2f),
        engine::ScaleTo::create(0.0f, 1.0f), nullptr));
    pulse->setTag(kRecordPulseActionTag);
    screenRecordStopButton->runAction(pulse);
  } else {
    showButton(screenRecordStartButton, true);
    showButton(screenRecordStopButton, false);
    screenRecordStopButton->stopAllActions();
    // The pulse may have been stopped in mid-growth, so the scale is put back by hand.
    screenRecordStopButton->setScale(1.0f);
  }
}
