// A node with a second, separate list of children: the protected children.
//
// Widgets keep their own decorations there, so the user's addChild,
// removeAllChildren and child queries see only the user's children, while
// drawing, entering, exiting, colour and camera mask reach both lists. Both
// lists share the sort key and arrival counter of ordinary children.
#pragma once

#include <vector>

#include "engine/2d/Node.h"

namespace engine {

class ProtectedNode : public Node {
 public:
  static ProtectedNode* create();

  ~ProtectedNode() override;

  void setGlobalZOrder(float globalZOrder) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void onExitTransitionDidStart() override;
  void cleanup() override;
  // Negative ordinary children, negative protected children, this node, the
  // other protected children, the other ordinary children.
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(const Color3B& parentColor) override;
  void setCameraMask(unsigned short mask, bool applyChildren = true) override;
  void disableCascadeOpacity() override;
  void disableCascadeColor() override;

  // The child must not be null and must have no parent.
  virtual void addProtectedChild(Node* child);
  virtual void addProtectedChild(Node* child, int localZOrder);
  virtual void addProtectedChild(Node* child, int localZOrder, int tag);
  virtual Node* getProtectedChildByTag(int tag);
  virtual void removeProtectedChild(Node* child, bool cleanup = true);
  virtual void removeProtectedChildByTag(int tag, bool cleanup = true);
  virtual void removeAllProtectedChildren();
  virtual void removeAllProtectedChildrenWithCleanup(bool cleanup);
  virtual void reorderProtectedChild(Node* child, int localZOrder);
  virtual void sortAllProtectedChildren();

  // Appends the child and stores its z-order, without entering it or setting its parent.
  void insertProtectedChild(Node* child, int z);
  const std::vector<Node*>& getProtectedChildren() const { return _protectedChildren; }

 protected:
  ProtectedNode() = default;

  // Sorts both lists, then visits them and draws this node in visit order,
  // under a model-view transform the caller has already set up.
  void visitBothLists(Renderer* renderer, uint32_t flags);

  std::vector<Node*> _protectedChildren;  // each retained
  bool _reorderProtectedChildDirty = false;
};

}  // namespace engine
