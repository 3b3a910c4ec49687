// The widget that holds other widgets: it clips its contents to its own
// rectangle (by stencil or scissor), draws an image and a solid or gradient
// colour behind them, arranges its widget children with the layout manager
// of its layout type, and passes keyboard focus between its children. The
// scroll, list and page views derive from it. Created by name as "Layout".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/SceneChanges.h"
#include "engine/renderer/CallbackCommand.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/ui/LayoutProtocol.h"
#include "engine/ui/Widget.h"

namespace engine {

class DrawNode;
class LayerColor;
class LayerGradient;
class StencilStateManager;

namespace ui {

class Scale9Sprite;

// visit drives a frame: it runs adaptRenderers and doLayout first, then draws plainly or through
// one of the two clipped visits. Background colours and opacities live in plain fields as well as
// in the protected children that show them, so a value set while its child does not exist is kept
// and applied when the child is created.
class Layout : public Widget, public LayoutProtocol {
 public:
  enum class Type : int32_t { ABSOLUTE = 0, VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3 };
  // STENCIL cuts to a polygon drawn through the layout's own transform, so the cut can turn with
  // the layout. SCISSOR cuts to an upright rectangle in world coordinates and needs no extra node.
  enum class ClippingType : int32_t { STENCIL = 0, SCISSOR = 1 };
  // Decides which colour layer exists: SOLID has _colorRender, GRADIENT has _gradientRender and
  // NONE has neither. setBackGroundColorType removes the old layer before it creates the new one.
  enum class BackGroundColorType : int32_t { NONE = 0, SOLID = 1, GRADIENT = 2 };

  static Layout* create();

  ~Layout() override;

  // ---- Node overrides ----
  std::string getDescription() const override { return "Layout"; }
  void setGlobalZOrder(float globalZOrder) override;
  void addChild(Node* child) override;
  void addChild(Node* child, int localZOrder) override;
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren() override;
  void removeAllChildrenWithCleanup(bool cleanup) override;
  void onEnter() override;
  void onExit() override;
  using Widget::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void setCameraMask(unsigned short mask, bool applyChildren = true) override;
  bool init() override;

  // ---- Widget overrides ----
  Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;
  void onSizeChanged() override;
  Widget* createCloneInstance() override;
  void copySpecialProperties(Widget* model) override;
  void copyClonedWidgetChildren(Widget* model) override;

  // ---- Operations added by layouts ----
  virtual void setClippingEnabled(bool enabled);
  // getClippingRect asks this of the layouts above while it looks for one to cut against, whereas
  // visit reads the field itself; an override changes the first and not the second.
  virtual bool isClippingEnabled() const { return _clippingEnabled; }
  virtual void setLayoutType(Type type);
  virtual Type getLayoutType() const { return _layoutType; }
  virtual void forceDoLayout();
  // Marks the arrangement as stale without moving a child. The work is left to doLayout, which
  // visit calls before it draws, so code that needs the new positions at once cannot rely on this
  // call alone.
  virtual void requestDoLayout() {
    _doLayoutDirty = true;
    noteSceneChanged();
  }
  void doLayout() override;
  LayoutManager* createLayoutManager() override;
  Size getLayoutContentSize() const override { return getContentSize(); }
  // These are the ordinary children. The background image and colour layers are protected children
  // and so stay out of the arrangement.
  const std::vector<Node*>& getLayoutElements() const override { return getChildren(); }

  // ---- Clipping ----
  void setClippingType(ClippingType type);
  ClippingType getClippingType() const { return _clippingType; }
  // In world coordinates, cut to every scissor-clipping layout above.
  const Rect& getClippingRect();
  // True until getClippingRect has worked the rectangle out, and again after scissorClippingVisit
  // sees a dirty transform or size.
  bool isClippingRectDirty() const { return _clippingRectDirty; }

  // ---- Background ----
  void setBackGroundImageScale9Enabled(bool enabled);
  bool isBackGroundImageScale9Enabled() const { return _backGroundScale9Enabled; }
  void setBackGroundImage(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
  void removeBackGroundImage();
  void setBackGroundImageCapInsets(const Rect& capInsets);
  const Rect& getBackGroundImageCapInsets() const { return _backGroundImageCapInsets; }
  void setBackGroundColorType(BackGroundColorType type);
  BackGroundColorType getBackGroundColorType() const { return _colorType; }
  // Sets the colour of the solid layer; the two-colour overload below sets the ends of the
  // gradient. Neither changes the colour type, so a colour set under another type shows once
  // setBackGroundColorType selects its layer.
  void setBackGroundColor(const Color3B& color);
  const Color3B& getBackGroundColor() const { return _cColor; }
  void setBackGroundColor(const Color3B& startColor, const Color3B& endColor);
  const Color3B& getBackGroundStartColor() const { return _gStartColor; }
  const Color3B& getBackGroundEndColor() const { return _gEndColor; }
  // One value serves both the solid and the gradient layer, so it carries over when the type
  // changes.
  void setBackGroundColorOpacity(uint8_t opacity);
  uint8_t getBackGroundColorOpacity() const { return _cOpacity; }
  void setBackGroundColorVector(const Vec2& vector);
  const Vec2& getBackGroundColorVector() const { return _alongVector; }
  void setBackGroundImageColor(const Color3B& color);
  const Color3B& getBackGroundImageColor() const { return _backGroundImageColor; }
  void setBackGroundImageOpacity(uint8_t opacity);
  uint8_t getBackGroundImageOpacity() const { return _backGroundImageOpacity; }
  // The size the sprite reports right after its image is loaded, before any stretching, and ZERO
  // once the image is removed. Turning nine-slice drawing off returns the sprite to this size.
  const Size& getBackGroundImageTextureSize() const { return _backGroundImageTextureSize; }
  // The background image's texture type and file name.
  std::pair<TextureResType, std::string> getRenderFile() const { return {_bgImageTexType, _backGroundImageFileName}; }
  // Null while there is no background sprite, as after removeBackGroundImage, so callers check it
  // and fetch it afresh.
  Scale9Sprite* getBackGroundImage() const { return _backGroundImage; }
  // Null unless the colour type is SOLID; the gradient getter below is likewise null unless it is
  // GRADIENT. A change of type replaces the layer, so a pointer kept across one goes stale.
  LayerColor* getColorRender() const { return _colorRender; }
  LayerGradient* getGradientRender() const { return _gradientRender; }

  // ---- Focus ----
  void setLoopFocus(bool loop) { _loopFocus = loop; }
  bool isLoopFocus() const { return _loopFocus; }
  void setPassFocusToChild(bool pass) { _passFocusToChild = pass; }
  bool isPassFocusToChild() const { return _passFocusToChild; }

  // Picks the index of the child that receives focus passed into the layout.
  std::function<int(FocusDirection, Widget*)> onPassFocusToChild;

  // Set by a scroll view while it handles a touch that began on a descendant.
  void setInterceptTouch(bool intercept) { _isInterceptTouch = intercept; }
  bool isInterceptTouch() const { return _isInterceptTouch; }

 protected:
  Layout();

  // ---- Drawing ----
  void stencilClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  void scissorClippingVisit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
  // The model-view set-up and the render group around a clipped visit.
  void beginClippedVisit(Renderer* renderer);
  // Undoes the group and matrix pushes of beginClippedVisit. The two must stay paired on every
  // path through a clipped visit, or later nodes would draw into this layout's group and with its
  // matrix.
  void endClippedVisit(Renderer* renderer);
  // Takes a command that is a member of the layout, because the renderer is handed its address and
  // runs the callback after the visit has returned. A local command would be gone by then.
  void queueCallback(Renderer* renderer, CallbackCommand& command, std::function<void()> callback);
  void onBeforeVisitScissor();
  void onAfterVisitScissor();
  // Rebuilds the stencil polygon from the content size at the time of the call, so a later resize
  // needs another call.
  void setStencilClippingSize();
  void supplyTheLayoutParameterLackToChild(Widget* child);
  void addBackGroundImage();
  void addChildCommon(Node* child);

  // ---- Focus search ----
  Widget* passFocusToChild(FocusDirection direction, Widget* current);
  Widget* getPreviousFocusedWidget(FocusDirection direction, Widget* current);
  Widget* getNextFocusedWidget(FocusDirection direction, Widget* current);
  Widget* focusChildFrom(int index, FocusDirection direction, Widget* current, bool previous);
  bool isLastWidgetInContainer(Widget* widget, FocusDirection direction) const;
  bool isWidgetAncestorSupportLoopFocus(Widget* widget, FocusDirection direction) const;
  void findProperSearchingFunctor(FocusDirection direction, Widget* baseWidget);
  int findNearestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
  int findFarthestChildWidgetIndex(FocusDirection direction, Widget* baseWidget);
  float calculateNearestDistance(Widget* baseWidget);
  float calculateFarthestDistance(Widget* baseWidget);
  int findChildWidgetIndex(FocusDirection direction, Widget* baseWidget, bool nearest);
  float calculateDistance(Widget* baseWidget, bool nearest);
  Vec2 getWorldCenterPoint(Widget* widget) const;
  Size getLayoutAccumulatedSize() const;
  int findFirstFocusEnabledWidgetIndex();
  Widget* findFirstNonLayoutWidget();
  bool checkFocusEnabledChild() const;
  Widget* getChildWidgetByIndex(ssize_t index) const;
  Widget* findFocusEnabledChildWidgetByIndex(ssize_t index);
  ssize_t indexOfChild(Node* child) const;

  bool _backGroundScale9Enabled = false;
  Scale9Sprite* _backGroundImage = nullptr;  // a protected child
  std::string _backGroundImageFileName;
  Rect _backGroundImageCapInsets;
  BackGroundColorType _colorType = BackGroundColorType::NONE;
  TextureResType _bgImageTexType = TextureResType::LOCAL;
  Size _backGroundImageTextureSize;
  Color3B _backGroundImageColor = Color3B::WHITE;
  uint8_t _backGroundImageOpacity = 255;
  LayerColor* _colorRender = nullptr;        // a protected child
  LayerGradient* _gradientRender = nullptr;  // a protected child
  Color3B _cColor = Color3B::WHITE;
  Color3B _gStartColor = Color3B::WHITE;
  Color3B _gEndColor = Color3B::WHITE;
  // Points straight down, x 0 and y -1, until setBackGroundColorVector changes it.
  Vec2 _alongVector{0.0f, -1.0f};
  uint8_t _cOpacity = 255;
  bool _clippingEnabled = false;
  Type _layoutType = Type::ABSOLUTE;
  ClippingType _clippingType = ClippingType::STENCIL;
  DrawNode* _clippingStencil = nullptr;  // retained while stencil clipping is on
  // This and the old rectangle below hold what onBeforeVisitScissor found, until
  // onAfterVisitScissor puts it back. They span the drawing of the contents, so a nested layout
  // needs its own pair.
  bool _scissorOldState = false;
  Rect _clippingOldRect;
  // Current only while _clippingRectDirty is false; getClippingRect reworks it when needed.
  Rect _clippingRect;
  Layout* _clippingParent = nullptr;  // not retained
  bool _clippingRectDirty = true;
  StencilStateManager* _stencilStateManager = nullptr;  // owned
  // A clipped visit has the group and two callbacks queued at the same time, so they cannot share
  // one object.
  GroupCommand _groupCommand;
  CallbackCommand _afterDrawStencilCmd;
  CallbackCommand _afterVisitCmdStencil;
  CallbackCommand _beforeVisitCmdScissor;
  CallbackCommand _afterVisitCmdScissor;
  // Raised by requestDoLayout. It begins true, so a new layout counts as not yet arranged.
  bool _doLayoutDirty = true;
  bool _isInterceptTouch = false;
  bool _loopFocus = false;
  bool _passFocusToChild = true;
  bool _isFocusPassing = false;
};

}  // namespace ui
}  // namespace engine
