// Searching the scene graph and the bounding box of a node with its visible descendants.
#include "engine/2d/Node.h"
#include "engine/base/Utils.h"
#include "engine/math/AffineTransform.h"

namespace engine::utils {
namespace {

constexpr int kInvalidTag = -1;

// Zero-sized rectangles add nothing; the first one with an area starts the box.
void mergeInto(Rect& box, bool& merged, const Rect& rect) {
  if (rect.size.width <= 0.0f || rect.size.height <= 0.0f) return;
  if (merged) {
    box.merge(rect);
  } else {
    box = rect;
    merged = true;
  }
}

template <typename Key, typename Lookup>
Node* findChildBy(Node* levelRoot, const Key& key, Lookup lookup) {
  // A direct child wins over any deeper node; among deeper ones, the earlier child's subtree.
  if (Node* direct = lookup(levelRoot, key)) return direct;
  for (Node* child : levelRoot->getChildren()) {
    if (Node* found = findChildBy(child, key, lookup)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<Node*> findChildren(const Node& node, const std::string& name) {
  std::vector<Node*> found;
  node.enumerateChildren(name, [&found](Node* child) {
    found.push_back(child);
    return false;  // never stop early
  });
  return found;
}

Node* findChild(Node* levelRoot, const std::string& name) {
  if (!levelRoot || name.empty()) return nullptr;
  return findChildBy(levelRoot, name,
                     [](Node* node, const std::string& n) { return node->getChildByName(n); });
}

Node* findChild(Node* levelRoot, int tag) {
  if (!levelRoot || tag == kInvalidTag) return nullptr;
  return findChildBy(levelRoot, tag, [](Node* node, int t) { return node->getChildByTag(t); });
}

Rect getCascadeBoundingBox(Node* node) {
  Rect box = Rect::ZERO;
  bool merged = false;
  for (Node* child : node->getChildren()) {
    if (!child->isVisible()) continue;
    mergeInto(box, merged, getCascadeBoundingBox(child));
  }
  const Size& size = node->getContentSize();
  if (size.width > 0.0f && size.height > 0.0f) {
    Rect own(0.0f, 0.0f, size.width, size.height);
    mergeInto(box, merged, RectApplyAffineTransform(own, node->getNodeToWorldAffineTransform()));
  }
  return box;
}

}  // namespace engine::utils
