// The home grid at its largest: a list page of 999 works (the most the
// per-page setting allows) laid out as cards, and one frame of it drawn on
// the tests' recording device.
#include <benchmark/benchmark.h>

#include <string>

#include "HomeBenchSetup.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/math/Mat4.h"
#include "engine/renderer/Renderer.h"
#include "home/HomeSelector.h"
#include "ui/PEButton.h"
#include "ui/PELabel.h"

namespace {

constexpr int kItems = 999;

// A card as the project lists show one: a rounded white face and the name.
PEButton* card(int index) {
  auto* node = engine::Node::create();
  node->setContentSize(engine::Size(170, 150));
  if (engine::ui::Scale9Sprite* face = createScale9Sprite("tolva_button_radius16.png")) {
    face->setContentSize(engine::Size(340, 300));
    face->setScale(0.5f);
    face->setPosition(85, 75);
    node->addChild(face);
  }
  if (engine::Label* label =
          PELabel::create("Work " + std::to_string(index), 14, engine::Size(150, 130), 1, 1)) {
    label->setPosition(85, 75);
    node->addChild(label);
  }
  return PEButton::create(node, engine::Vec2(0.5f, 0.5f));
}

HomeSelector* buildGrid(engine::Layer* parent) {
  auto* grid = new HomeSelector(parent, parent);
  grid->init(engine::Size(600, 431));
  grid->autorelease();
  for (int i = 0; i < kItems; ++i) grid->addItem(card(i), -1);
  return grid;
}

void BM_HomeGridBuild999Cards(benchmark::State& state) {
  halcybench::prepareHomeBench();
  engine::Layer* parent = engine::Layer::create();
  parent->retain();
  for (auto _ : state) {
    HomeSelector* grid = buildGrid(parent);
    benchmark::DoNotOptimize(grid->getItems().size());
    state.PauseTiming();
    grid->removeFromParent();
    halcybench::drainPool();
    state.ResumeTiming();
  }
  parent->release();
  state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_HomeGridBuild999Cards)->Unit(benchmark::kMillisecond);

void BM_HomeGridDraw999Cards(benchmark::State& state) {
  halcybench::prepareHomeBench();
  engine::Layer* parent = engine::Layer::create();
  parent->retain();
  parent->setContentSize(engine::Size(800, 431));
  HomeSelector* grid = buildGrid(parent);
  halcybench::drainPool();
  engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
  for (auto _ : state) {
    renderer->beginFrame();
    parent->visit(renderer, engine::Mat4::IDENTITY, 0);
    renderer->render();
    renderer->endFrame();
  }
  state.counters["cards"] = static_cast<double>(grid->getItems().size());
  parent->release();
  halcybench::drainPool();
}
BENCHMARK(BM_HomeGridDraw999Cards)->Unit(benchmark::kMicrosecond);

}  // namespace
