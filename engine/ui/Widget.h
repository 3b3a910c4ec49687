// The base of every user-interface element of the engine.
//
// A widget takes touches through a one-by-one listener of its own, keeps a
// pressed state that subclasses turn into pictures, reports touch phases and
// clicks to callbacks, keeps its size and position absolute or as fractions
// of its parent, carries the parameters that layout containers read, takes
// part in the one keyboard focus of the process and clones itself with its
// widget children. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/2d/ProtectedNode.h"
#include "engine/math/Rect.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/LayoutParameterProtocol.h"

namespace engine {

// Holds the shared state of a widget and the entry points through which touches, focus, sizing and
// cloning work on it. Size is kept twice: _contentSize is what applies now and _customSize is what
// was last asked for, and the two can differ while the size follows the renderer. Size and
// position fractions are recomputed against the parent while the node runs, and a resize passes
// down to widget children through onSizeChanged and updateSizeAndPosition. With
// _usingLayoutComponent set, a LayoutComponent takes over the percent work. The focused widget and
// the navigation controller are static, so all widgets share them.
class Camera;
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class LayoutComponent;

class Widget : public ProtectedNode, public LayoutParameterProtocol {
 public:
  enum class TouchEventType : int32_t { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
  enum class FocusDirection : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
  enum class SizeType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
  enum class PositionType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
  // NONE is the state before any style has been set; it is the initial value of _brightStyle.
  enum class BrightStyle : int32_t { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };
  enum class TextureResType : int32_t { LOCAL = 0, PLIST = 1 };

  using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
  using ccWidgetClickCallback = std::function<void(Ref*)>;
  using ccWidgetEventCallback = std::function<void(Ref*, int)>;

  // Moves the focused widget with the direction keys while switched on.
  class FocusNavigationController {
   public:
    FocusNavigationController() = default;
    // Takes the keyboard listener off the dispatcher. The listener's callback captures this
    // controller, so it must not stay registered after the controller is gone.
    ~FocusNavigationController();
    // A copy would share the listener pointer while the callback still pointed at the first
    // controller, so copying is forbidden.
    FocusNavigationController(const FocusNavigationController&) = delete;
    FocusNavigationController& operator=(const FocusNavigationController&) = delete;

    // Adds or removes the keyboard listener when the value changes; a call with the current value
    // does nothing.
    void enableFocusNavigation(bool enable);
    // Sets where the next direction key starts from. Widget::setFocused(true) calls this, and each
    // handled key replaces the value. With null, keys are ignored.
    void setFirstFocsuedWidget(Widget* widget) { _firstFocusedWidget = widget; }
    Widget* getFirstFocusedWidget() const { return _firstFocusedWidget; }

   private:
    // Runs on key release, despite its name, and reacts to the four arrow keys only.
    void onKeypadKeyPressed(int keyCode);
    void addKeyboardEventListener();
    void removeKeyboardEventListener();

    // Null means that nothing is registered; adding and removing both test this, so repeated calls
    // are harmless.
    EventListenerKeyboard* _keyboardListener = nullptr;  // retained by the dispatcher only
    Widget* _firstFocusedWidget = nullptr;               // not retained
    bool _enableFocusNavigation = false;
    int _keyboardEventPriority = 1;
  };

  static Widget* create();

  ~Widget() override;

  // ---- Node overrides ----
  std::string getDescription() const override { return "Widget"; }
  void setScaleX(float scaleX) override;
  float getScaleX() const override;
  void setScaleY(float scaleY) override;
  float getScaleY() const override;
  void setScale(float scale) override;
  float getScale() const override;
  void setScale(float scaleX, float scaleY) override;
  using Node::setPosition;
  // Also refreshes the position fraction when the widget runs under a widget parent and no layout
  // component is in use.
  void setPosition(const Vec2& pos) override;
  // Records the size as _customSize, then may apply the renderer's size instead, depending on
  // _ignoreSize and _unifySize.
  void setContentSize(const Size& contentSize) override;
  void onEnter() override;
  void onExit() override;
  using ProtectedNode::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  bool init() override;

  // ---- Operations added by widgets ----
  virtual void setEnabled(bool enabled);
  virtual void setTouchEnabled(bool enabled);
  virtual void addCustomEventListener(const ccWidgetEventCallback& callback);
  virtual void setFlippedX(bool flippedX);
  virtual bool isFlippedX() const { return _flippedX; }
  virtual void setFlippedY(bool flippedY);
  virtual bool isFlippedY() const { return _flippedY; }
  // Takes fractions, not values up to 100: 0.5 in a parent 200 wide gives a width of 100.
  virtual void setSizePercent(const Vec2& percent);
  virtual Size getLayoutSize() { return _contentSize; }
  virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const;
  virtual bool onTouchBegan(Touch* touch, Event* unusedEvent);
  virtual void onTouchMoved(Touch* touch, Event* unusedEvent);
  virtual void onTouchEnded(Touch* touch, Event* unusedEvent);
  virtual void onTouchCancelled(Touch* touch, Event* unusedEvent);
  LayoutParameter* getLayoutParameter() const override;
  // With true the content size follows getVirtualRendererSize; with false it returns to
  // _customSize.
  virtual void ignoreContentAdaptWithSize(bool ignore);
  virtual Node* getVirtualRenderer() { return this; }
  // Subclasses whose picture has a size of its own override this. The base returns the content
  // size, so ignoring the custom size changes nothing for a plain widget.
  virtual Size getVirtualRendererSize() const { return _contentSize; }
  // Returns the widget that the search should go on from, which is `current` itself when there is
  // nowhere to move. The navigation controller stores the result as its next start.
  virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);
  virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
  // Hands the new content size to the widget children, unless the layout component is in use. An
  // override that drops the base call stops percent-sized children from following.
  virtual void onSizeChanged();
  virtual void initRenderer() {}
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}
  virtual void releaseUpEvent();
  virtual void cancelUpEvent();
  virtual void adaptRenderers() {}
  // clone() fills whatever this returns, so a subclass must override it to get copies of its own
  // type.
  virtual Widget* createCloneInstance();
  // Called by copyProperties after the common properties are copied and before the layout
  // parameters are.
  virtual void copySpecialProperties(Widget* /*model*/) {}
  virtual void copyClonedWidgetChildren(Widget* model);

  // ---- Plain operations ----
  bool isEnabled() const { return _enabled; }
  bool isBright() const { return _bright; }
  bool isTouchEnabled() const { return _touchEnabled; }
  bool isHighlighted() const { return _highlight; }
  bool isFocused() const { return _focused; }
  bool isFocusEnabled() const { return _focusEnabled; }
  bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
  bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
  bool isUnifySizeEnabled() const { return _unifySize; }
  bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }
  bool isAffectByClipping() const { return _affectByClipping; }
  BrightStyle getBrightStyle() const { return _brightStyle; }

  void setBright(bool bright);
  void setBrightStyle(BrightStyle style);
  void setHighlighted(bool highlight);
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const;
  void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
  void setFocusEnabled(bool enable) { _focusEnabled = enable; }
  void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
  // Changes only the flag. Fractions already stored in the widget are not passed to the component
  // here.
  void setLayoutComponentEnabled(bool enable) { _usingLayoutComponent = enable; }
  void setActionTag(int tag) { _actionTag = tag; }
  int getActionTag() const { return _actionTag; }

  // There is one slot, so a later call replaces the earlier callback. Clones receive a copy of it.
  void addTouchEventListener(const ccWidgetTouchCallback& callback) { _touchEventCallback = callback; }
  void addClickEventListener(const ccWidgetClickCallback& callback) { _clickEventCallback = callback; }

  const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
  const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
  const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

  float getLeftBoundary() const;
  float getBottomBoundary() const;
  float getRightBoundary() const;
  float getTopBoundary() const;
  Vec2 getWorldPosition() const;

  void setPositionPercent(const Vec2& percent);
  // Not const, because it first refreshes _positionPercent from the layout component when that is
  // in use. The reference is to the member and changes with it.
  const Vec2& getPositionPercent();
  void setPositionType(PositionType type);
  PositionType getPositionType() const { return _positionType; }
  void setSizeType(SizeType type);
  SizeType getSizeType() const { return _sizeType; }
  const Vec2& getSizePercent();
  const Size& getCustomSize() const { return _customSize; }
  void updateSizeAndPosition();
  // Applies the size type first and the position type second, both against the given parent size.
  // Parents call it for each widget child when they are resized.
  void updateSizeAndPosition(const Size& parentSize);

  void setLayoutParameter(LayoutParameter* parameter);
  LayoutParameter::Type getLayoutParameterType() const { return _layoutParameterType; }

  // Returns null when createCloneInstance does. The copy is not attached to any parent.
  Widget* clone();
  void copyProperties(Widget* model);

  // True makes this widget the holder for the whole process; false clears only this widget's own
  // flag.
  void setFocused(bool focus);
  void requestFocus();
  // Tells the two widgets' callbacks and the event dispatcher about a change. It does not write
  // the focus state itself.
  void dispatchFocusEvent(Widget* widgetLoseFocus, Widget* widgetGetFocus);
  static Widget* getCurrentFocusedWidget();
  static void enableDpadNavigation(bool enable);

  // Run by focus dispatch with the widget losing and the widget getting focus.
  std::function<void(Widget*, Widget*)> onFocusChanged;
  // When set, overrides the search for the next focused widget.
  std::function<Widget*(FocusDirection)> onNextFocusedWidget;

  void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
  bool isClippingParentContainsPoint(const Vec2& pt);

  Widget* getWidgetParent();
  static Widget* getAncestorWidget(Node* node);
  bool isAncestorsEnabled();
  static bool isAncestorsVisible(Node* node);
  void updateChildrenDisplayedRGBA();
  void updateContentSizeWithTextureSize(const Size& size);
  // The sizing methods use the result without a null test, so an implementation has to return a
  // component.
  LayoutComponent* getOrCreateLayoutComponent();

 protected:
  Widget() = default;

  // The retain-call-release pattern of every widget callback.
  void sendTouchEvent(TouchEventType type);
  // The size of the widget parent, or of the parent node; zero without a parent.
  Size parentSizeForPercent();
  // Clears the process-wide focus state when the focused widget goes away.
  void cleanupWidget();

  bool _usingLayoutComponent = false;
  // When set, setContentSize keeps the asked size even if _ignoreSize is on, while
  // updateContentSizeWithTextureSize takes the texture's size.
  bool _unifySize = false;
  bool _enabled = true;
  bool _bright = true;
  bool _touchEnabled = false;
  bool _highlight = false;
  bool _affectByClipping = false;
  bool _ignoreSize = false;
  bool _propagateTouchEvents = true;
  BrightStyle _brightStyle = BrightStyle::NONE;
  SizeType _sizeType = SizeType::ABSOLUTE;
  PositionType _positionType = PositionType::ABSOLUTE;
  int _actionTag = 0;
  // The size last asked for, kept so that it can be restored when the content size stops following
  // the renderer.
  Size _customSize;
  Vec2 _sizePercent;
  Vec2 _positionPercent;
  bool _hitted = false;
  const Camera* _hittedByCamera = nullptr;  // not retained
  EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
  Vec2 _touchBeganPosition;
  Vec2 _touchMovePosition;
  Vec2 _touchEndPosition;
  bool _flippedX = false;
  bool _flippedY = false;
  // The key is the parameter's type, so a widget holds at most one parameter of each type.
  std::map<LayoutParameter::Type, LayoutParameter*> _layoutParameterDictionary;  // each retained
  LayoutParameter::Type _layoutParameterType = LayoutParameter::Type::NONE;
  bool _focused = false;
  bool _focusEnabled = true;
  ccWidgetTouchCallback _touchEventCallback;
  ccWidgetClickCallback _clickEventCallback;
  ccWidgetEventCallback _ccEventCallback;

  static Widget* s_focusedWidget;                             // not retained
  // Exists only while direction-key navigation is on; enableDpadNavigation creates and deletes it.
  static FocusNavigationController* s_focusNavigationController;  // owned
};

}  // namespace ui
}  // namespace engine
