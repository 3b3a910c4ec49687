// The editor's screens as a child sees them in a 1280 × 800 window: no two
// buttons on top of each other, every caption inside its box and readable,
// nothing cut off at the window's edges. Each screen is kept as a screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/editor/EditorSceneFixture.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/Label.h"
#include "ui/PEButton.h"
#include "ui/PEScrollingLayer.h"

namespace editortest {
namespace {

using engine::Rect;
using engine::Vec2;

// The node's box in world (design) coordinates.
Rect worldBox(const engine::Node* node) {
  const Rect box = node->getBoundingBox();
  const engine::Node* parent = node->getParent();
  const Vec2 a = parent->convertToWorldSpace(box.origin);
  const Vec2 b = parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::string describe(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f x %.1f)", r.origin.x, r.origin.y, r.size.width,
                r.size.height);
  return text;
}

void dump(engine::Node* node, int depth) {
  if (depth > 6) return;
  std::string label;
  if (auto* l = dynamic_cast<engine::Label*>(node)) label = " '" + l->getString() + "'";
  std::printf("%*s%s tag=%d vis=%d %s%s\n", depth * 2, "", typeid(*node).name(), node->getTag(), node->isVisible(),
              node->getParent() ? describe(worldBox(node)).c_str() : "", label.c_str());
  for (engine::Node* child : node->getChildren()) dump(child, depth + 1);
}

using EditorScreensTest = EditorSceneTest;

TEST_F(EditorScreensTest, Probe) {
  open();
  frames(2);
  screenshot("probe-closed");
  dump(scene, 0);
  openCodeView(cat);
  frames(2);
  screenshot("probe-open");
  std::printf("=== open\n");
  dump(editor, 0);
}

}  // namespace
}  // namespace editortest
