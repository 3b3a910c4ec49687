// One move of a dragged block over a character with 2,000 blocks (20 programs
// of 100 "move" blocks, laid out one beside another): the chain follows the finger,
// the drop target is searched among all blocks, the preview copy is inserted
// there and taken out again at the next move, as every move of a drag does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "blocks/PEBlock.h"
#include "editor/PEProgramEditor.h"
#include "script/PEInputType.h"
#include "script/PEObject.h"
#include "script/PEValue.h"
#include "stage/PECharacter.h"

namespace {

constexpr int kPrograms = 20;
constexpr int kBlocksPerProgram = 100;

// A "move n steps" block: a label and a number slot.
PEBlock* forward(int steps) {
  PEBlock* block = PEBlock::create(PEBlockKind::ACTION, PEBlock::MOTION);
  block->setName("@forward");
  PEBlock* label = PEBlock::create(PEBlockKind::LABEL, PEBlock::INTERNAL);
  label->setLabelText("move");
  block->appendArgument(label);
  PEBlock* slot = PEBlock::create(PEBlockKind::VALUE, PEBlock::INTERNAL);
  PEValue* value = PEValue::create();
  value->setInputType(PEInputType::NUMBER);
  slot->setValue(value);
  slot->setValueText(std::to_string(steps));
  block->appendArgument(slot);
  return block;
}

PEBlock* nth(PEBlock* program, int n) {
  PEBlock* block = program;
  for (int i = 0; i < n && block != nullptr; ++i) block = block->getNext();
  return block;
}

void BM_DragMove(benchmark::State& state) {
  PEProgramEditor editor;
  PECharacter* character = PECharacter::create(PECharacter::kFirstSpriteId + 1, "");
  for (int p = 0; p < kPrograms; ++p) {
    PEBlock* program = forward(0);
    for (int b = kBlocksPerProgram - 1; b > 0; --b) program->insertNext(forward(b));
    program->setPosition(engine::Vec2(300.0f * static_cast<float>(p), 0));
    character->addProgram(program);
  }
  editor.addCharacter(character);
  editor.setCurrentCharacter(character);
  int depth = 1;
  for (PEBlock* program : character->getPrograms()) {
    program->measure();
    depth = program->layout(depth + 1);
  }
  // The middle of one program, dragged beside the middle of two others in turn.
  std::vector<PEBlock*> programs(character->getPrograms().begin(), character->getPrograms().end());
  PEBlock* block = nth(programs[0], 50);
  if (!editor.setDraggingBlock(block, nullptr, nullptr)) {
    state.SkipWithError("nothing to drag");
    return;
  }
  PEBlock* targets[] = {nth(programs[7], 60), nth(programs[13], 30)};
  PEObject::drainAutoreleasePool();

  int turn = 0;
  int found = 0;
  for (auto _ : state) {
    PEBlock* near = targets[turn++ % 2];
    editor.draggedChain->moveTo(engine::Vec2(near->getX() + 2, near->getY() - near->getHeight() - 2));
    editor.revertTmpInsertBlocks_();
    int place = 0;
    PEBlock* target = PEBlock::findDropTarget(character->getPrograms(), editor.draggedChain, &place,
                                              engine::Vec2(editor.draggedChain->getX(), editor.draggedChain->getY()));
    if (target != nullptr) {
      editor.tmpInsertBlocks_(target, place);
      ++found;
    }
    PEObject::drainAutoreleasePool();
  }
  editor.revertTmpInsertBlocks_();
  state.counters["blocks"] = kPrograms * kBlocksPerProgram;
  state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_DragMove)->Unit(benchmark::kMicrosecond);
