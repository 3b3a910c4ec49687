// Node: construction, life cycle, identity and the services a node fronts
// (actions, scheduler, event dispatcher, components). The geometry, the
// children and the visit live in NodeTransform.cpp, NodeChildren.cpp and
// NodeVisit.cpp.
#include "engine/2d/Node.h"

#include <cstdio>
#include <new>

#include "engine/2d/ActionManager.h"
#include "engine/2d/ComponentContainer.h"
#include "engine/base/Director.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/backend/ProgramState.h"

namespace engine {
namespace {
// Counts nodes between their first onEnter and their onExit, process-wide.
int s_attachedNodeCount = 0;

// Replaces a retained service of the node: nothing for the current one; the
// node's traces are removed from the old one first.
template <class Service, class Forget>
void exchangeService(Service*& current, Service* replacement, Forget forget) {
  if (current == replacement) return;
  if (current != nullptr) forget(current);
  if (replacement != nullptr) replacement->retain();
  if (current != nullptr) current->release();
  current = replacement;
}
}  // namespace

Node* Node::create() {
  auto* node = new (std::nothrow) Node();
  if (node != nullptr && node->init()) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

int Node::getAttachedNodeCount() { return s_attachedNodeCount; }

Node::Node() : _director(Director::getInstance()) {
  _scheduler = _director->getScheduler();
  _scheduler->retain();
  _actionManager = _director->getActionManager();
  _actionManager->retain();
  _eventDispatcher = _director->getEventDispatcher();
  _eventDispatcher->retain();
}

Node::~Node() {
  if (_userObject != nullptr) _userObject->release();

  // The children may outlive this node in other hands: they must not point back.
  for (Node* child : _children) child->_parent = nullptr;

  removeAllComponents();
  delete _componentContainer;
  _componentContainer = nullptr;

  _actionManager->removeAllActionsFromTarget(this);
  _scheduler->unscheduleAllForTarget(this);
  _actionManager->release();
  _scheduler->release();

  _eventDispatcher->removeEventListenersForTarget(this);
  _eventDispatcher->release();

  delete[] _additionalTransform;
  if (_programState != nullptr) _programState->release();

  for (Node* child : _children) child->release();
  _children.clear();
}

std::string Node::getDescription() const {
  char text[48];
  std::snprintf(text, sizeof text, "<Node | Tag = %d", _tag);
  return text;
}

// ---- Identity ----

void Node::setName(const std::string& name) {
  _name = name;
  _hashOfName = std::hash<std::string>()(name);
}

void Node::setUserObject(Ref* userObject) {
  if (userObject != nullptr) userObject->retain();
  if (_userObject != nullptr) _userObject->release();
  _userObject = userObject;
}

void Node::setProgramState(backend::ProgramState* programState) {
  if (programState == _programState) return;
  noteSceneChanged();
  if (_programState != nullptr) _programState->release();
  _programState = programState;
  if (_programState != nullptr) _programState->retain();
}

// ---- Life cycle ----

void Node::onEnter() {
  if (!_running) ++s_attachedNodeCount;
  if (_onEnterCallback) _onEnterCallback();
  if (_componentContainer != nullptr && !_componentContainer->isEmpty()) _componentContainer->onEnter();
  _isTransitionFinished = false;
  for (Node* child : _children) child->onEnter();
  resume();
  // Set last: the children entered while their parent was not yet running.
  _running = true;
}

void Node::onEnterTransitionDidFinish() {
  if (_onEnterTransitionDidFinishCallback) _onEnterTransitionDidFinishCallback();
  _isTransitionFinished = true;
  for (Node* child : _children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  if (_onExitTransitionDidStartCallback) _onExitTransitionDidStartCallback();
  for (Node* child : _children) child->onExitTransitionDidStart();
}

void Node::onExit() {
  if (_running) --s_attachedNodeCount;
  if (_onExitCallback) _onExitCallback();
  if (_componentContainer != nullptr && !_componentContainer->isEmpty()) _componentContainer->onExit();
  pause();
  _running = false;
  for (Node* child : _children) child->onExit();
}

void Node::cleanup() {
  _actionManager->removeAllActionsFromTarget(this);
  _scheduler->unscheduleAllForTarget(this);
  for (Node* child : _children) child->cleanup();
}

void Node::resume() {
  _scheduler->resumeTarget(this);
  _actionManager->resumeTarget(this);
  _eventDispatcher->resumeEventListenersForTarget(this);
}

void Node::pause() {
  _scheduler->pauseTarget(this);
  _actionManager->pauseTarget(this);
  _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::update(float delta) {
  if (_componentContainer != nullptr && !_componentContainer->isEmpty()) _componentContainer->visit(delta);
}

// ---- Services ----

void Node::setEventDispatcher(EventDispatcher* dispatcher) {
  exchangeService(_eventDispatcher, dispatcher,
                  [this](EventDispatcher* old) { old->removeEventListenersForTarget(this); });
}

void Node::setActionManager(ActionManager* actionManager) {
  exchangeService(_actionManager, actionManager,
                  [this](ActionManager* old) { old->removeAllActionsFromTarget(this); });
}

void Node::setScheduler(Scheduler* scheduler) {
  exchangeService(_scheduler, scheduler, [this](Scheduler* old) { old->unscheduleAllForTarget(this); });
}

Action* Node::runAction(Action* action) {
  _actionManager->addAction(action, this, !_running);
  return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

void Node::stopActionsByFlags(unsigned int flags) {
  if (flags != 0) _actionManager->removeActionsByFlags(flags, this);
}

Action* Node::getActionByTag(int tag) { return _actionManager->getActionByTag(tag, this); }

ssize_t Node::getNumberOfRunningActions() const {
  return _actionManager->getNumberOfRunningActionsInTarget(this);
}

ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
  return _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag);
}

// ---- Scheduler ----

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
  schedule(selector, interval, REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::schedule(const SchedulerFunc& callback, const std::string& key) { schedule(callback, 0.0f, key); }

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
  _scheduler->schedule(callback, this, interval, !_running, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
  _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
  schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) {
  if (selector != nullptr) _scheduler->unschedule(selector, this);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const { return _scheduler->isScheduled(selector, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

// ---- Components ----

bool Node::addComponent(Component* component) {
  if (_componentContainer == nullptr) _componentContainer = new ComponentContainer(this);
  // The components are stepped through this node's own update.
  scheduleUpdate();
  return _componentContainer->add(component);
}

Component* Node::getComponent(const std::string& name) {
  return _componentContainer != nullptr ? _componentContainer->get(name) : nullptr;
}

bool Node::removeComponent(const std::string& name) {
  return _componentContainer != nullptr && _componentContainer->remove(name);
}

bool Node::removeComponent(Component* component) {
  return _componentContainer != nullptr && _componentContainer->remove(component);
}

void Node::removeAllComponents() {
  if (_componentContainer != nullptr) _componentContainer->removeAll();
}

}  // namespace engine
