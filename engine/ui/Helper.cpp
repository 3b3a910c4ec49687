/*
 * Gives widgets a set of stateless static helpers, apart from one program-wide switch that turns
 * doLayout on or off. The three searches share one recursive template and differ only in the test
 * they pass to it. The rest cut UTF-8 text by characters, fit cap insets to a texture and turn a
 * node's corners into a window rectangle.
 */
#include "engine/ui/Helper.h"

#include "engine/base/Director.h"
#include "engine/base/StringUtils.h"
#include "engine/platform/GLView.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

bool Helper::s_layoutSystemActive = true;

namespace {

// A child that is not a widget casts to null and ends its branch at the first test, so widgets
// below a plain node are not found. The root itself is tested before its children.
template <class Matches>
Widget* seekWidget(Widget* root, const Matches& matches) {
  if (root == nullptr) return nullptr;
  if (matches(root)) return root;
  for (Node* child : root->getChildren()) {
    if (Widget* found = seekWidget(dynamic_cast<Widget*>(child), matches)) return found;
  }
  return nullptr;
}

}  // namespace

Widget* Helper::seekWidgetByTag(Widget* root, int tag) {
  return seekWidget(root, [tag](Widget* widget) { return widget->getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Widget* root, const std::string& name) {
  return seekWidget(root, [&name](Widget* widget) { return widget->getName() == name; });
}

Widget* Helper::seekActionWidgetByActionTag(Widget* root, int tag) {
  return seekWidget(root, [tag](Widget* widget) { return widget->getActionTag() == tag; });
}

std::string Helper::getSubStringOfUTF8String(const std::string& str, std::string::size_type start,
                                             std::string::size_type length) {
  std::u32string utf32;
  if (!StringUtils::UTF8ToUTF32(str, utf32)) return "";
  // substr throws for a start beyond the end, hence the test; a start equal to the length gives an
  // empty string. From "héllo", start 1 and length 2 give "él".
  if (start > utf32.size()) return "";
  std::string result;
  if (!StringUtils::UTF32ToUTF8(utf32.substr(start, length), result)) return "";
  return result;
}

void Helper::changeLayoutSystemActiveState(bool active) { s_layoutSystemActive = active; }

void Helper::doLayout(Node* rootNode) {
  if (!s_layoutSystemActive || rootNode == nullptr) return;
  for (Node* child : rootNode->getChildren()) {
    if (auto* component = dynamic_cast<LayoutComponent*>(child->getComponent(LayoutComponent::kComponentName)))
      component->refreshLayout();
  }
}

Rect Helper::restrictCapInsetRect(const Rect& capInsets, const Size& textureSize) {
  float x = capInsets.origin.x;
  float y = capInsets.origin.y;
  float width = capInsets.size.width;
  float height = capInsets.size.height;
  // Each axis is handled alone: an inset 50 wide on a texture 20 wide becomes x 10, width 1, while
  // a height that fits is kept.
  if (textureSize.width < width) {
    x = textureSize.width / 2.0f;
    width = textureSize.width > 0.0f ? 1.0f : 0.0f;
  }
  if (textureSize.height < height) {
    y = textureSize.height / 2.0f;
    height = textureSize.height > 0.0f ? 1.0f : 0.0f;
  }
  return Rect(x, y, width, height);
}

// Needs a non-null node. World y grows upwards and window y downwards, so the top edge comes from
// rightTop.y. With a design size of 960 x 640, a frame of 1920 x 1280 and scale 2, the world's
// top-left (0, 640) maps to (960 - 960, 640 - 640), the window's origin.
Rect Helper::convertBoundingBoxToScreen(Node* node) {
  Director* director = Director::getInstance();
  GLView* view = director->getOpenGLView();
  const Size frameSize = view != nullptr ? view->getFrameSize() : Size::ZERO;
  const float scaleX = view != nullptr ? view->getScaleX() : 1.0f;
  const float scaleY = view != nullptr ? view->getScaleY() : 1.0f;
  const Size winSize = director->getWinSize();
  const Size& size = node->getContentSize();
  const Vec2 leftBottom = node->convertToWorldSpace(Vec2::ZERO);
  const Vec2 rightTop = node->convertToWorldSpace(Vec2(size.width, size.height));
  return Rect(frameSize.width / 2.0f + (leftBottom.x - winSize.width / 2.0f) * scaleX,
              frameSize.height / 2.0f - (rightTop.y - winSize.height / 2.0f) * scaleY,
              (rightTop.x - leftBottom.x) * scaleX, (rightTop.y - leftBottom.y) * scaleY);
}

}  // namespace engine::ui
