// The element of the scene graph: everything that is shown is a node or
// derives from one.
//
// A node holds its geometry (position, anchor, content size, scale, rotation,
// skew) and caches the transform built from it behind dirty flags; it owns an
// ordered list of retained children, sorted lazily by local z-order and order
// of arrival; it is visited once per camera and frame, queueing its drawing;
// it enters and exits the running scene with its parent, and fronts the
// scheduler, action manager, event dispatcher and its components.
//
// The virtual operations are declared in a fixed order that subclasses
// override by position; keep new ones at the end of the list they belong to.
// Main thread only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Timer.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Action;
class ActionManager;
class Component;
class ComponentContainer;
class Director;
class EventDispatcher;
class PhysicsBody;
class Renderer;
class Scene;
class Scheduler;
class Touch;
namespace backend {
class ProgramState;
}  // namespace backend

class Node : public Ref {
 public:
  // Visit flags handed from a parent to its children.
  // This node's or an ancestor's transform changed since its last visit.
  static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;
  // The content size (as seen by a child: its parent's) changed.
  static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 2;
  // Render commands treat the drawing as 3-D and take their depth from the camera.
  static constexpr uint32_t FLAGS_RENDER_AS_3D = 8;
  // Either bit means the model-view transform must be recomputed.
  static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;

  static Node* create();
  // Nodes that are running now, counted once each.
  static int getAttachedNodeCount();

  ~Node() override;

  // ---- Description and z-order ----
  virtual std::string getDescription() const;
  // Re-sorts the node among its siblings when the order changes.
  virtual void setLocalZOrder(int localZOrder);
  // Stores the z-order only, without touching the parent's child order.
  virtual void storeLocalZOrder(int localZOrder) { _localZOrder = localZOrder; }
  virtual int getLocalZOrder() const { return _localZOrder; }
  virtual void setGlobalZOrder(float globalZOrder);
  virtual float getGlobalZOrder() const { return _globalZOrder; }

  // ---- Scale ----
  virtual void setScaleX(float scaleX);
  virtual float getScaleX() const { return _scaleX; }
  virtual void setScaleY(float scaleY);
  virtual float getScaleY() const { return _scaleY; }
  virtual void setScaleZ(float scaleZ);
  virtual float getScaleZ() const { return _scaleZ; }
  virtual void setScale(float scale);
  // Scale X, whatever the other two are.
  virtual float getScale() const { return _scaleX; }
  virtual void setScale(float scaleX, float scaleY);

  // ---- Position ----
  virtual void setPosition(const Vec2& position);
  // A fraction of the parent's content size, applied at each visit.
  virtual void setPositionNormalized(const Vec2& position);
  virtual void setNormalizedPosition(const Vec2& position) { setPositionNormalized(position); }
  virtual const Vec2& getPosition() const { return _position; }
  virtual const Vec2& getPositionNormalized() const { return _normalizedPosition; }
  virtual const Vec2& getNormalizedPosition() const { return getPositionNormalized(); }
  virtual void setPosition(float x, float y);
  virtual void getPosition(float* x, float* y) const;
  virtual void setPositionX(float x);
  virtual float getPositionX() const { return _position.x; }
  virtual void setPositionY(float y);
  virtual float getPositionY() const { return _position.y; }
  virtual void setPosition3D(const Vec3& position);
  virtual Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }
  virtual void setPositionZ(float positionZ);
  virtual float getPositionZ() const { return _positionZ; }

  // ---- Skew, degrees ----
  virtual void setSkewX(float skewX);
  virtual float getSkewX() const { return _skewX; }
  virtual void setSkewY(float skewY);
  virtual float getSkewY() const { return _skewY; }

  // ---- Anchor and size ----
  virtual void setAnchorPoint(const Vec2& anchorPoint);
  virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
  virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
  virtual void setContentSize(const Size& contentSize);
  virtual const Size& getContentSize() const { return _contentSize; }

  // ---- Visibility ----
  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return _visible; }

  // ---- Rotation, degrees; positive angles turn clockwise on the screen ----
  virtual void setRotation(float rotation);
  virtual float getRotation() const { return _rotationZ_X; }
  virtual void setRotation3D(const Vec3& rotation);
  virtual Vec3 getRotation3D() const { return {_rotationX, _rotationY, _rotationZ_X}; }
  virtual void setRotationQuat(const Quaternion& quat);
  virtual Quaternion getRotationQuat() const { return _rotationQuat; }
  virtual void setRotationSkewX(float rotationX);
  virtual float getRotationSkewX() const { return _rotationZ_X; }
  virtual void setRotationSkewY(float rotationY);
  virtual float getRotationSkewY() const { return _rotationZ_Y; }

  // ---- Anchor use ----
  // When set, the position names the bottom-left corner instead of the anchor.
  virtual void setIgnoreAnchorPointForPosition(bool ignore);
  virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

  // ---- Children ----
  // The child must not be null and must have no parent.
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, const std::string& name);
  virtual Node* getChildByTag(int tag) const;
  virtual Node* getChildByName(const std::string& name) const;
  // Calls back every child matching the name pattern until the callback
  // returns true. Segments separated by "/" are regular expressions matched
  // against whole names; a leading "//" searches all descendants and a
  // trailing "/.." starts from the parent.
  virtual void enumerateChildren(const std::string& name,
                                 const std::function<bool(Node* node)>& callback) const;
  virtual std::vector<Node*>& getChildren() { return _children; }
  virtual const std::vector<Node*>& getChildren() const { return _children; }
  virtual size_t getChildrenCount() const { return _children.size(); }
  virtual void setParent(Node* parent);
  virtual Node* getParent() { return _parent; }
  virtual const Node* getParent() const { return _parent; }
  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  virtual void removeChild(Node* child, bool cleanup = true);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  // Gives the child a new z-order and puts it behind its new equals.
  virtual void reorderChild(Node* child, int localZOrder);
  // Sorts the children when the order changed since the last sort.
  virtual void sortAllChildren();

  // ---- Identity ----
  virtual int getTag() const { return _tag; }
  virtual void setTag(int tag) { _tag = tag; }
  virtual const std::string& getName() const { return _name; }
  virtual void setName(const std::string& name);
  virtual void* getUserData() { return _userData; }
  virtual const void* getUserData() const { return _userData; }
  // Not owned: the node never touches it.
  virtual void setUserData(void* userData) { _userData = userData; }
  virtual Ref* getUserObject() { return _userObject; }
  virtual const Ref* getUserObject() const { return _userObject; }
  // Retained while set.
  virtual void setUserObject(Ref* userObject);
  virtual bool isRunning() const { return _running; }

  // ---- Life cycle ----
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExit();
  virtual void onExitTransitionDidStart();
  // Stops the actions and timers of the whole subtree.
  virtual void cleanup();

  // ---- Drawing ----
  // Queues this node's render commands; empty in the base.
  virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
  virtual void draw();
  // Computes the model-view transform, then draws the children with negative
  // z-order, this node, and the other children, in that order.
  virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void visit();

  // ---- Scene and bounds ----
  // The scene at the root of this node's tree; null for a scene itself.
  virtual Scene* getScene() const;
  virtual Rect getBoundingBox() const;

  // ---- Services ----
  virtual void setEventDispatcher(EventDispatcher* dispatcher);
  virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
  virtual void setActionManager(ActionManager* actionManager);
  virtual ActionManager* getActionManager() { return _actionManager; }
  virtual const ActionManager* getActionManager() const { return _actionManager; }
  // Starts the action, paused while the node is not running.
  virtual Action* runAction(Action* action);
  virtual void setScheduler(Scheduler* scheduler);
  virtual Scheduler* getScheduler() { return _scheduler; }
  virtual const Scheduler* getScheduler() const { return _scheduler; }
  // Resumes and pauses this node's timers, actions and event listeners.
  virtual void resume();
  virtual void pause();
  // The per-frame update; the base steps the components.
  virtual void update(float delta);

  // ---- Transforms ----
  virtual void updateTransform();
  virtual const Mat4& getNodeToParentTransform() const;
  virtual AffineTransform getNodeToParentAffineTransform() const;
  // Up to, not including, the ancestor; up to the root for null.
  virtual Mat4 getNodeToParentTransform(Node* ancestor) const;
  virtual AffineTransform getNodeToParentAffineTransform(Node* ancestor) const;
  virtual void setNodeToParentTransform(const Mat4& transform);
  virtual const Mat4& getParentToNodeTransform() const;
  virtual AffineTransform getParentToNodeAffineTransform() const;
  virtual Mat4 getNodeToWorldTransform() const;
  virtual AffineTransform getNodeToWorldAffineTransform() const;
  virtual Mat4 getWorldToNodeTransform() const;
  virtual AffineTransform getWorldToNodeAffineTransform() const;

  // ---- Components ----
  virtual bool addComponent(Component* component);
  virtual bool removeComponent(const std::string& name);
  virtual bool removeComponent(Component* component);
  virtual void removeAllComponents();

  // ---- Opacity and colour ----
  virtual uint8_t getOpacity() const { return _realOpacity; }
  virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
  virtual void setOpacity(uint8_t opacity);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
  virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
  virtual const Color3B& getColor() const { return _realColor; }
  virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
  virtual void setColor(const Color3B& color);
  virtual void updateDisplayedColor(const Color3B& parentColor);
  virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
  virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
  virtual void setOpacityModifyRGB(bool /*value*/) {}
  virtual bool isOpacityModifyRGB() const { return false; }

  // ---- Camera and program ----
  virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
  // The program state drawing subclasses draw with; retained while set.
  virtual void setProgramState(backend::ProgramState* programState);
  virtual backend::ProgramState* getProgramState() const { return _programState; }

  // ---- Initialisation ----
  virtual bool init() { return true; }

  // ---- Colour cascade hooks ----
  virtual void updateCascadeOpacity();
  virtual void disableCascadeOpacity();
  virtual void updateCascadeColor();
  virtual void disableCascadeColor();
  // Called whenever the displayed opacity or colour was recomputed; drawing
  // nodes refresh their vertex colours here.
  virtual void updateColor() {}

  // ---- Non-virtual operations ----

  // Replaces the additional transform applied before the node's own; null removes it.
  void setAdditionalTransform(const Mat4* additionalTransform);
  void setAdditionalTransform(const Mat4& additionalTransform);
  void setAdditionalTransform(const AffineTransform& additionalTransform);

  Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  // The same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  // A node point in window coordinates, origin at the top left.
  Vec2 convertToWindowSpace(const Vec2& nodePoint) const;
  // The touch's location (origin at the bottom left) in node space, and relative to the anchor.
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

  // Appends the child and stores its z-order, without entering it or setting its parent.
  void insertChild(Node* child, int z);
  void detachChild(Node* child, size_t index, bool doCleanup);

  // Applies the parent's normalized position and dirty flags and recomputes
  // the model-view transform when needed; answers this node's flags.
  uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
  // Whether the visiting camera, if any, sees this node.
  bool isVisitableByVisitingCamera() const;
  // parentTransform × the node-to-parent transform.
  Mat4 transform(const Mat4& parentTransform);
  unsigned short getCameraMask() const { return _cameraMask; }
  // The model-view transform as of the last visit that computed it.
  const Mat4& getModelViewTransform() const { return _modelViewTransform; }

  // The children sorted by local z-order, then by order of arrival.
  static void sortNodes(std::vector<Node*>& nodes);
  // The child sort key: local z-order in the high half, arrival in the low.
  int64_t getSortKey() const;
  // Stamps the node with the next arrival number of the process.
  void updateOrderOfArrival();

  // Called at the start of the operation of the same name.
  void setOnEnterCallback(std::function<void()> callback) { _onEnterCallback = std::move(callback); }
  void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }
  void setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
    _onEnterTransitionDidFinishCallback = std::move(callback);
  }
  void setOnExitTransitionDidStartCallback(std::function<void()> callback) {
    _onExitTransitionDidStartCallback = std::move(callback);
  }

  // ---- Action front ends ----
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  void stopActionsByFlags(unsigned int flags);
  Action* getActionByTag(int tag);
  ssize_t getNumberOfRunningActions() const;
  ssize_t getNumberOfRunningActionsByTag(int tag) const;

  // ---- Scheduler front ends; timers added while not running start paused ----
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void schedule(const SchedulerFunc& callback, const std::string& key);
  void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
  void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                const std::string& key);
  void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
  void unschedule(SEL_SCHEDULE selector);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(SEL_SCHEDULE selector) const;
  bool isScheduled(const std::string& key) const;

  Component* getComponent(const std::string& name);

  PhysicsBody* getPhysicsBody() const { return _physicsBody; }
  // Set and cleared by the physics body component.
  void setPhysicsBody(PhysicsBody* physicsBody) { _physicsBody = physicsBody; }

 protected:
  Node();

  // Notes a change to how this node itself is drawn (SceneChanges.h). A hidden
  // node draws nothing, and showing it again notes a change of its own, so
  // changes while it is hidden (a fade running on a hidden arrow, say) cost
  // no visit.
  void noteLookChanged() const;

  // The common step of the addChild forms: the tag is set when setTag is true,
  // else the name.
  void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
  // The children with negative z-order, this node's draw (when the visiting
  // camera sees it), then the other children, all under the model-view transform.
  void visitChildrenAndDraw(Renderer* renderer, uint32_t flags);
  // Searches the children of this node for one pattern; true stops the search.
  bool doEnumerate(std::string name, const std::function<bool(Node*)>& callback) const;
  // Enters a child just added to one of this node's lists when this node
  // runs, then re-runs the cascades this node has on.
  void enterAddedChild(Node* child);
  // The steps before a child leaves one of this node's lists: it exits while
  // this node runs, is cleaned up when asked and loses its parent.
  void exitRemovedChild(Node* child, bool cleanup);
  // Takes every node out of the list, then releases them all and empties it.
  void removeAllFromList(std::vector<Node*>& list, bool cleanup);
  bool doEnumerateRecursive(const Node* node, const std::string& name,
                            const std::function<bool(Node*)>& callback) const;
  // The displayed value from the real one and the parent's, then updateColor.
  void applyParentOpacity(uint8_t parentOpacity);
  void applyParentColor(const Color3B& parentColor);
  void updateRotationQuat();
  void updateRotation3D();
  void markTransformDirty();

  float _rotationX = 0.0f;
  float _rotationY = 0.0f;
  float _rotationZ_X = 0.0f;
  float _rotationZ_Y = 0.0f;
  Quaternion _rotationQuat;

  float _scaleX = 1.0f;
  float _scaleY = 1.0f;
  float _scaleZ = 1.0f;

  Vec2 _position;
  float _positionZ = 0.0f;
  Vec2 _normalizedPosition;
  bool _usingNormalizedPosition = false;
  bool _normalizedPositionDirty = false;

  float _skewX = 0.0f;
  float _skewY = 0.0f;

  Vec2 _anchorPointInPoints;
  Vec2 _anchorPoint;
  Size _contentSize;
  bool _contentSizeDirty = true;

  Mat4 _modelViewTransform;
  // Caches rebuilt by const queries.
  mutable Mat4 _transform;
  mutable bool _transformDirty = true;
  mutable Mat4 _inverse;
  mutable bool _inverseDirty = true;
  // [0] the additional transform, [1] the node-to-parent transform without it.
  mutable Mat4* _additionalTransform = nullptr;
  mutable bool _additionalTransformDirty = false;
  bool _transformUpdated = true;

  uint32_t _orderOfArrival = 0;
  int _localZOrder = 0;
  float _globalZOrder = 0.0f;

  std::vector<Node*> _children;  // each retained
  Node* _parent = nullptr;       // not retained
  Director* _director = nullptr;
  int _tag = -1;
  std::string _name;
  size_t _hashOfName = 0;
  void* _userData = nullptr;
  Ref* _userObject = nullptr;  // retained

  Scheduler* _scheduler = nullptr;              // retained
  ActionManager* _actionManager = nullptr;      // retained
  EventDispatcher* _eventDispatcher = nullptr;  // retained

  bool _running = false;
  bool _visible = true;
  bool _ignoreAnchorPointForPosition = false;
  bool _reorderChildDirty = false;
  bool _isTransitionFinished = false;

  ComponentContainer* _componentContainer = nullptr;  // owned

  uint8_t _displayedOpacity = 255;
  uint8_t _realOpacity = 255;
  Color3B _displayedColor = Color3B::WHITE;
  Color3B _realColor = Color3B::WHITE;
  bool _cascadeColorEnabled = false;
  bool _cascadeOpacityEnabled = false;

  unsigned short _cameraMask = 1;

  std::function<void()> _onEnterCallback;
  std::function<void()> _onExitCallback;
  std::function<void()> _onEnterTransitionDidFinishCallback;
  std::function<void()> _onExitTransitionDidStartCallback;

  backend::ProgramState* _programState = nullptr;  // retained
  PhysicsBody* _physicsBody = nullptr;             // not retained

 private:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
};

}  // namespace engine
