// Layout after every edit and the two queries of every drag move: measuring
// and laying out a program of 500 blocks, and finding the drop target and the
// block under a point among 1,000 blocks of a character.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "blocks/PEBlock.h"
#include "script/PEObject.h"
#include "script/PEValue.h"

namespace {

// A hat followed by loops of two commands; every command holds a label and a
// value, every loop a label. Counts the statement blocks it makes.
PEBlock* makeProgram(int statements, float x, float y) {
  PEBlock* hat = PEBlock::create(PEBlockKind::LISTENER, PEBlock::MESSAGE);
  hat->retain();
  auto label = [](const char* text) {
    PEBlock* block = PEBlock::create(PEBlockKind::LABEL, PEBlock::INTERNAL);
    block->setLabelText(text);
    return block;
  };
  auto command = [&] {
    PEBlock* block = PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION);
    block->appendArgument(label("move"));
    PEBlock* slot = PEBlock::create(PEBlockKind::VALUE, PEBlock::INTERNAL);
    PEValue* value = PEValue::create();
    value->setText("10");
    slot->setValue(value);
    block->appendArgument(slot);
    return block;
  };
  hat->appendArgument(label("when started"));
  PEBlock* last = hat;
  for (int made = 1; made + 3 <= statements; made += 3) {
    PEBlock* loop = PEBlock::create(PEBlockKind::LOOP, PEBlock::FLOW);
    loop->appendArgument(label("repeat"));
    loop->appendChild(command());
    loop->appendChild(command());
    last->insertNext(loop);
    last = loop;
  }
  hat->measure();
  hat->setPosition(engine::Vec2(x, y));
  hat->layout(0);
  PEObject::drainAutoreleasePool();
  return hat;
}

void seedTextSizes() {
  auto& sizes = PEBlock::getTextSizeCache();
  sizes["when started"] = engine::Size(80, 14);
  sizes["move"] = engine::Size(30, 14);
  sizes["repeat"] = engine::Size(40, 14);
  sizes["10"] = engine::Size(14, 14);
}

void BM_MeasureAndLayout500Blocks(benchmark::State& state) {
  seedTextSizes();
  PEBlock* program = makeProgram(500, 20, -20);
  for (auto _ : state) {
    program->measure();
    benchmark::DoNotOptimize(program->layout(0));
  }
  program->release();
}
BENCHMARK(BM_MeasureAndLayout500Blocks);

// Ten programs of about a hundred statements side by side.
struct Character {
  std::set<PEBlock*> programs;
  Character() {
    seedTextSizes();
    for (int i = 0; i < 10; ++i) programs.insert(makeProgram(100, 20 + i * 200.0f, -20));
  }
  ~Character() {
    for (PEBlock* program : programs) program->release();
  }
};

void BM_FindDropTarget1000Blocks(benchmark::State& state) {
  Character character;
  PEBlock* dragged = PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION);
  dragged->retain();
  dragged->setSize(60, 36);
  int32_t position = 0;
  float y = -20;
  for (auto _ : state) {
    y = y < -2000 ? -20 : y - 7;
    benchmark::DoNotOptimize(PEBlock::findDropTarget(character.programs, dragged, &position, {620, y}));
  }
  dragged->release();
}
BENCHMARK(BM_FindDropTarget1000Blocks);

void BM_FindBlockAt1000Blocks(benchmark::State& state) {
  Character character;
  float y = -20;
  for (auto _ : state) {
    y = y < -2000 ? -20 : y - 7;
    benchmark::DoNotOptimize(PEBlock::findBlockAt(character.programs, false, {650, y}));
  }
}
BENCHMARK(BM_FindBlockAt1000Blocks);

}  // namespace
