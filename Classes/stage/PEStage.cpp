#include "stage/PEStage.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/2d/RemoveSelf.h"
#include "engine/base/EventDispatcher.h"
#include "ui/PEInputBox.h"
#include "script/PEListenerManager.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "stage/PEPenLayer.h"
#include "utils/PETimeUtils.h"

namespace {

PEStage* currentStage = nullptr;

}  // namespace

PEStage* PEStage::create(engine::Layer* rootLayer, const engine::Size& size) {
  auto* stage = new PEStage(rootLayer);
  currentStage = stage;
  stage->init(size);
  stage->autorelease();
  return stage;
}

PEStage* PEStage::getInstance() { return currentStage; }

bool PEStage::init(const engine::Size& size) {
  if (!PEClippingLayer::init()) return false;
  resetStopwatch();
  setContentSize(size);
  _backdropLayer = makeLayer(kBackdropZ);
  _spriteLayer = makeLayer(kSpriteZ);
  addListeners();
  scheduleUpdate();
  return true;
}

engine::Node* PEStage::makeLayer(int z) {
  engine::Node* layer = engine::Node::create();
  layer->setContentSize(getContentSize());
  addChild(layer, z);
  return layer;
}

engine::Node* PEStage::makePenLayer(int z) {
  PEPenLayer* layer = PEPenLayer::create(getContentSize());
  addChild(layer, z);
  return layer;
}

PEStage::~PEStage() {
  if (_spriteLayer) removeChild(_spriteLayer);
  if (_backdropLayer) removeChild(_backdropLayer);
  for (engine::EventListener* listener : _listeners) getEventDispatcher()->removeEventListener(listener);
  if (_touchedInstance) _touchedInstance->release();
  // Releasing may destroy an instance, which must not find itself in the set.
  std::set<PEInstance*> instances;
  instances.swap(_instances);
  noteInstancesChanged();
  for (PEInstance* instance : instances) instance->release();
  PEInstance::forgetStage(this);
  if (currentStage == this) currentStage = nullptr;
}

void PEStage::update(float /*dt*/) {
  // Posting and pose changes may add or remove instances: the walk goes over
  // the instances as they were when it began, kept in order between changes,
  // and once the set changed on the way skips those no longer in it.
  // (A walk begun inside this one finds the list taken and lists it again.)
  if (_walkedAtChange != _instanceChanges || _walkedInstances.size() != _instances.size()) {
    _walkedInstances.assign(_instances.begin(), _instances.end());
    _walkedAtChange = _instanceChanges;
  }
  std::vector<PEInstance*> instances = std::move(_walkedInstances);
  _walkedInstances.clear();
  const uint64_t changes = _instanceChanges;
  for (PEInstance* instance : instances) {
    if (_instanceChanges != changes && !hasInstance(instance)) continue;
    PECharacter* character = instance->getCharacter();
    if (_running && !instance->contactSet.empty() && character && character->getHitStayListenerCount() > 0)
      PEListenerManager::getInstance()->postEvent("~onHitStay", instance, {});
    instance->stepPose();
  }
  // Kept for the next walk unless the set changed meanwhile (then the next
  // walk lists the instances again).
  if (_instanceChanges == changes) _walkedInstances = std::move(instances);
}

void PEStage::setRunning(bool running) {
  // A gesture begun in the other mode would otherwise stay open and keep
  // posting events for the instance it held.
  if (running != _running) endGesture();
  _running = running;
  if (!running) dismissAsk();
}

void PEStage::ask(const std::function<void(const std::string&)>& callback) {
  const engine::Size& size = getContentSize();
  PEInputBox* box = PEInputBox::create(_rootLayer, this, engine::Size(size.width * 0.5f, 48), 24, "", nullptr);
  if (!box) {
    if (callback) callback("");
    return;
  }
  box->setPosition(engine::Vec2(size.width * 0.25f, 24));
  box->setName("ask");
  // A box answers once: until it leaves on the next frame the child can open
  // its keyboard again, and a second answer would reach the instance's next
  // question.
  auto answered = std::make_shared<bool>(false);
  box->onKeyboardDismissed = [box, callback, answered]() {
    if (*answered) return;
    *answered = true;
    if (callback) callback(box->getText());
    box->runAction(engine::RemoveSelf::create(true));
  };
  addChild(box, kAskZ);
}

void PEStage::dismissAsk() {
  enumerateChildren("//ask", [](engine::Node* node) {
    if (auto* box = dynamic_cast<PEInputBox*>(node)) box->onKeyboardDismissed = nullptr;
    node->runAction(engine::RemoveSelf::create(true));
    return false;
  });
}

void PEStage::addInstance(PEInstance* instance) {
  if (!instance || !_instances.insert(instance).second) return;
  noteInstancesChanged();
  instance->attachSprite(_spriteLayer);
  instance->retain();
}

void PEStage::removeInstance(PEInstance* instance) {
  if (!instance || _instances.erase(instance) == 0) return;
  noteInstancesChanged();
  instance->attachSprite(nullptr);
  instance->release();
}

void PEStage::setBackdrop(engine::Node* node, bool fill) {
  if (!node) {
    _backdropLayer->removeAllChildren();
    return;
  }
  bool adopted = node->getParent() != nullptr;
  if (!adopted) _backdropLayer->removeAllChildren();
  const engine::Size& size = getContentSize();
  node->setPosition(engine::Vec2(size.width / 2, size.height / 2));
  if (fill) {
    const engine::Size& content = node->getContentSize();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (content.width > 0 && content.height > 0)
      node->setScale(std::max(size.width / content.width, size.height / content.height));
  }
  if (!adopted) _backdropLayer->addChild(node);
}

engine::Node* PEStage::getPenBackLayer() {
  if (!_penBackLayer) _penBackLayer = makePenLayer(kPenBackZ);
  return _penBackLayer;
}

engine::Node* PEStage::getPenFrontLayer() {
  if (!_penFrontLayer) _penFrontLayer = makePenLayer(kPenFrontZ);
  return _penFrontLayer;
}

namespace {

int64_t (*stopwatchClock)() = nullptr;

int64_t stopwatchMillis() { return stopwatchClock ? stopwatchClock() : getCurrentTimeMillis(); }

}  // namespace

void PEStage::setStopwatchClockForTesting(int64_t (*clock)()) { stopwatchClock = clock; }

void PEStage::resetStopwatch() { _stopwatchStart = stopwatchMillis(); }

float PEStage::getStopwatch() const { return static_cast<float>(stopwatchMillis() - _stopwatchStart) / 1000.0f; }
