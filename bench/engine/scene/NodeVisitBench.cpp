// Cost of visiting a 10,000-node tree (100 branches of 99 leaves under one
// root) once per frame, as each camera of a scene does.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/GLView.h"

namespace {

constexpr int kBranches = 100;
constexpr int kLeavesPerBranch = 99;

class TreeFixture {
 public:
  TreeFixture() {
    director = engine::Director::getInstance();
    auto* view = new engine::GLView();
    view->setFrameSize(1280.0f, 800.0f);
    director->setOpenGLView(view);
    view->release();

    root = engine::Node::create();
    root->retain();
    for (int b = 0; b < kBranches; ++b) {
      engine::Node* branch = engine::Node::create();
      branch->setPosition(static_cast<float>(b), 0.0f);
      root->addChild(branch, b % 3);
      for (int l = 0; l < kLeavesPerBranch; ++l) {
        engine::Node* leaf = engine::Node::create();
        leaf->setPosition(0.0f, static_cast<float>(l));
        leaf->setContentSize(engine::Size(10.0f, 10.0f));
        leaf->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        branch->addChild(leaf, l % 5 - 2);
        leaves.push_back(leaf);
      }
      branches.push_back(branch);
    }
    // The first visit computes every transform and sorts every child list.
    visit();
  }

  ~TreeFixture() {
    root->release();
    director->end();
    director->mainLoop();
    engine::PoolManager::destroyInstance();
  }

  void visit() { root->visit(director->getRenderer(), engine::Mat4::IDENTITY, 0); }

  engine::Director* director;
  engine::Node* root;
  std::vector<engine::Node*> branches;
  std::vector<engine::Node*> leaves;
};

// The common frame: one node somewhere in the tree moved.
void BM_VisitTreeOneDirtyLeaf(benchmark::State& state) {
  TreeFixture tree;
  size_t next = 0;
  float x = 0.0f;
  for (auto _ : state) {
    tree.leaves[next]->setPositionX(x += 1.0f);
    next = (next + 7919) % tree.leaves.size();
    tree.visit();
  }
  state.SetItemsProcessed(state.iterations() * (1 + kBranches * (1 + kLeavesPerBranch)));
}
BENCHMARK(BM_VisitTreeOneDirtyLeaf)->Unit(benchmark::kMicrosecond);

// The worst frame: the root moved, so every model-view transform is recomputed.
void BM_VisitTreeDirtyRoot(benchmark::State& state) {
  TreeFixture tree;
  float x = 0.0f;
  for (auto _ : state) {
    tree.root->setPositionX(x += 1.0f);
    tree.visit();
  }
  state.SetItemsProcessed(state.iterations() * (1 + kBranches * (1 + kLeavesPerBranch)));
}
BENCHMARK(BM_VisitTreeDirtyRoot)->Unit(benchmark::kMicrosecond);

}  // namespace
