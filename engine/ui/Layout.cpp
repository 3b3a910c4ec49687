/*
 * Arranges a container widget's children by its layout type and keeps its background and clipping
 * stencil in step with it. Changes to the children, the size or the type, and entering the scene,
 * only set _doLayoutDirty; doLayout then sorts the children, lets a manager chosen by type place
 * them and clears the flag, so several changes share one pass. Widget children are given the kind
 * of layout parameter their type calls for, both when added and when the type changes.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <new>

#include "engine/2d/DrawNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/LayerGradient.h"
#include "engine/base/Director.h"
#include "engine/base/ObjectFactory.h"
#include "engine/base/SceneChanges.h"
#include "engine/base/StencilStateManager.h"
#include "engine/platform/GLView.h"
#include "engine/renderer/Renderer.h"
#include "engine/ui/LayoutManager.h"
#include "engine/ui/LinearHorizontalLayoutManager.h"
#include "engine/ui/LinearLayoutParameter.h"
#include "engine/ui/LinearVerticalLayoutManager.h"
#include "engine/ui/RelativeLayoutManager.h"
#include "engine/ui/RelativeLayoutParameter.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::ui {

namespace {

// Lets the layout be created by its class name, autoreleased like Layout::create.
Ref* createLayoutByName() { return Layout::create(); }
const ObjectFactory::TInfo kLayoutType("Layout", &createLayoutByName);

}  // namespace

Layout* Layout::create() {
  auto* layout = new (std::nothrow) Layout();
  if (layout != nullptr && layout->init()) {
    layout->autorelease();
    return layout;
  }
  // The object has not been autoreleased on this path, so it is deleted directly; deleting null
  // does nothing.
  delete layout;
  return nullptr;
}

Layout::Layout() : _stencilStateManager(new StencilStateManager()) {}

Layout::~Layout() {
  if (_clippingStencil != nullptr) _clippingStencil->release();
  delete _stencilStateManager;
}

bool Layout::init() {
  if (!Widget::init()) return false;
  ignoreContentAdaptWithSize(false);
  setContentSize(Size::ZERO);
  setAnchorPoint(Vec2::ZERO);
  // The default choice of the child that receives focus; being a plain callback, it can be
  // replaced on an instance.
  onPassFocusToChild = [this](FocusDirection direction, Widget* base) {
    return findNearestChildWidgetIndex(direction, base);
  };
  return true;
}

// ---- Children ----

void Layout::addChildCommon(Node* child) {
  if (auto* widget = dynamic_cast<Widget*>(child)) supplyTheLayoutParameterLackToChild(widget);
  child->setGlobalZOrder(_globalZOrder);
}

// The shorter overloads fill in the child's own order and tag and end in the one that does the
// work. The child is read at once, so it must not be null.
void Layout::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void Layout::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child->getTag()); }

void Layout::addChild(Node* child, int localZOrder, int tag) {
  // Done before the child joins, so it already has its layout parameter and global order when the
  // base class adds it.
  addChildCommon(child);
  Widget::addChild(child, localZOrder, tag);
  _doLayoutDirty = true;
  noteSceneChanged();
}

void Layout::addChild(Node* child, int localZOrder, const std::string& name) {
  addChildCommon(child);
  Widget::addChild(child, localZOrder, name);
  _doLayoutDirty = true;
  noteSceneChanged();
}

void Layout::removeChild(Node* child, bool cleanup) {
  Widget::removeChild(child, cleanup);
  _doLayoutDirty = true;
  noteSceneChanged();
}

void Layout::removeAllChildren() {
  Widget::removeAllChildren();
  _doLayoutDirty = true;
  noteSceneChanged();
}

void Layout::removeAllChildrenWithCleanup(bool cleanup) {
  Widget::removeAllChildrenWithCleanup(cleanup);
  _doLayoutDirty = true;
  noteSceneChanged();
}

// The casts fail both for a missing parameter and for one of the wrong kind, so a child moved from
// a relative to a vertical layout gets a fresh linear one in place of the old. An absolute layout
// leaves the parameter alone. Null is accepted because callers pass the result of a cast.
void Layout::supplyTheLayoutParameterLackToChild(Widget* child) {
  if (child == nullptr) return;
  switch (_layoutType) {
    case Type::ABSOLUTE:
      break;
    case Type::HORIZONTAL:
    case Type::VERTICAL:
      if (dynamic_cast<LinearLayoutParameter*>(child->getLayoutParameter()) == nullptr)
        child->setLayoutParameter(LinearLayoutParameter::create());
      break;
    case Type::RELATIVE:
      if (dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter()) == nullptr)
        child->setLayoutParameter(RelativeLayoutParameter::create());
      break;
  }
}

// ---- Life cycle and order ----

void Layout::onEnter() {
  Widget::onEnter();
  // The stencil is told separately here and in onExit, so that it enters and leaves the scene
  // together with the layout.
  if (_clippingStencil != nullptr) _clippingStencil->onEnter();
  _doLayoutDirty = true;
  _clippingRectDirty = true;
  noteSceneChanged();
}

void Layout::onExit() {
  Widget::onExit();
  if (_clippingStencil != nullptr) _clippingStencil->onExit();
}

void Layout::setGlobalZOrder(float globalZOrder) {
  Widget::setGlobalZOrder(globalZOrder);
  if (_clippingStencil != nullptr) _clippingStencil->setGlobalZOrder(globalZOrder);
  // Overwrites whatever global order a child had of its own, just as adding it does.
  for (Node* child : _children) child->setGlobalZOrder(globalZOrder);
}

void Layout::setCameraMask(unsigned short mask, bool applyChildren) {
  Widget::setCameraMask(mask, applyChildren);
  if (_clippingStencil != nullptr) _clippingStencil->setCameraMask(mask, applyChildren);
}

void Layout::onSizeChanged() {
  Widget::onSizeChanged();
  setStencilClippingSize();
  _doLayoutDirty = true;
  _clippingRectDirty = true;
  noteSceneChanged();
  if (_backGroundImage != nullptr) {
    _backGroundImage->setPosition(_contentSize.width / 2.0f, _contentSize.height / 2.0f);
    // In nine-slice mode the image is stretched over the whole layout; otherwise it keeps its
    // texture's size and is only centred again.
    if (_backGroundScale9Enabled) {
      _backGroundImage->setPreferredSize(_contentSize);
    } else {
      _backGroundImage->setPreferredSize(_backGroundImageTextureSize);
    }
  }
  if (_colorRender != nullptr) _colorRender->setContentSize(_contentSize);
  if (_gradientRender != nullptr) _gradientRender->setContentSize(_contentSize);
}

// ---- Arrangement ----

void Layout::setLayoutType(Type type) {
  _layoutType = type;
  // Children already present need parameters of the new kind before the next pass reads them.
  for (Node* child : _children) supplyTheLayoutParameterLackToChild(dynamic_cast<Widget*>(child));
  _doLayoutDirty = true;
  noteSceneChanged();
}

void Layout::forceDoLayout() {
  // doLayout returns at once while the flag is clear, so the request has to come first.
  requestDoLayout();
  doLayout();
}

LayoutManager* Layout::createLayoutManager() {
  switch (_layoutType) {
    case Type::VERTICAL:
      return LinearVerticalLayoutManager::create();
    case Type::HORIZONTAL:
      return LinearHorizontalLayoutManager::create();
    case Type::RELATIVE:
      return RelativeLayoutManager::create();
    case Type::ABSOLUTE:
      break;
  }
  // Null stands for the absolute type: there is no manager and the children stay where they were
  // put.
  return nullptr;
}

// Sorting comes first so that the manager meets the children in order; an absolute layout is
// sorted too. The flag is cleared last, so a mark set on this layout while the manager moves its
// children is cleared with it and starts no further pass.
void Layout::doLayout() {
  if (!_doLayoutDirty) return;
  sortAllChildren();
  if (LayoutManager* manager = createLayoutManager()) manager->doLayout(this);
  _doLayoutDirty = false;
}

// ---- Cloning ----

Widget* Layout::createCloneInstance() { return Layout::create(); }

void Layout::copyClonedWidgetChildren(Widget* model) { Widget::copyClonedWidgetChildren(model); }

// A model that is not a Layout leaves this one unchanged. Values go through the setters, so their
// side effects happen on the clone as well; the last three are plain fields.
void Layout::copySpecialProperties(Widget* widget) {
  auto* model = dynamic_cast<Layout*>(widget);
  if (model == nullptr) return;
  setBackGroundImageScale9Enabled(model->_backGroundScale9Enabled);
  setBackGroundImage(model->_backGroundImageFileName, model->_bgImageTexType);
  setBackGroundImageCapInsets(model->_backGroundImageCapInsets);
  setBackGroundColorType(model->_colorType);
  // The single colour and the gradient pair are both copied whatever the colour type, so a clone
  // switched to the other type later has the model's colours too.
  setBackGroundColor(model->_cColor);
  setBackGroundColor(model->_gStartColor, model->_gEndColor);
  setBackGroundColorOpacity(model->_cOpacity);
  setBackGroundColorVector(model->_alongVector);
  setLayoutType(model->_layoutType);
  setClippingEnabled(model->_clippingEnabled);
  setClippingType(model->_clippingType);
  _loopFocus = model->_loopFocus;
  _passFocusToChild = model->_passFocusToChild;
  _isInterceptTouch = model->_isInterceptTouch;
}

}  // namespace engine::ui
