// Opening a project's characters: an include character of 330 definitions lent
// to 20 characters, each of which reads 50 programs of 20 blocks.
#include <benchmark/benchmark.h>

#include <string>

#include "blocks/PEBlock.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "utils/PEJsonUtils.h"

namespace {

constexpr int kDefinitions = 330;
constexpr int kCharacters = 20;
constexpr int kPrograms = 50;
constexpr int kBlocksPerProgram = 20;

// The listener "~onStart" counts as the first definition, so the loop starts at 1 and adds "@b1"
// to "@b329", 330 in all.
std::string definitionsJson() {
  std::string text = R"([{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[]})";
  for (int i = 1; i < kDefinitions; ++i) {
    text += R"(,{"attributes":{"blockType":"defineLoop","definitionId":"@b)" + std::to_string(i) +
            R"(","group":"Motion"},"input":[{"type":"inLabel","value":"block"},)"
            R"({"type":"inValue","value":"n","picker":"number","default":"1"}]})";
  }
  return text + "]";
}

// Each program is one "~onStart" call followed by 19 block calls, 20 blocks together, placed 100
// units below the program before it.
std::string programsJson() {
  std::string text = "[";
  for (int p = 0; p < kPrograms; ++p) {
    if (p > 0) text += ",";
    text += R"({"attributes":{"x":"20","y":")" + std::to_string(-100 * p) +
            R"("},"program":[{"call":"~onStart","callArgs":[]})";
    for (int b = 1; b < kBlocksPerProgram; ++b) {
      // The remainder plus 1 stays within 1 to 329, so every call names an existing definition:
      // program 16 gives "@b329" for b = 8 and wraps to "@b1" for b = 9.
      text += R"(,{"call":"@b)" + std::to_string((p * kBlocksPerProgram + b) % (kDefinitions - 1) + 1) +
              R"(","callArgs":[")" + std::to_string(b) + R"("]})";
    }
    text += "]}";
  }
  return text + "]";
}

void BM_CharactersReadProgramsAgainstALentLibrary(benchmark::State& state) {
  PECharacter* library = PECharacter::createFromIncludes(PECharacter::kIncludeId, {"default"}, "");
  library->retain();
  library->loadProgramsFromJson(parseJson(definitionsJson()), true);
  // Parsed once ahead of the loop, so JSON parsing is not part of the measured time.
  const picojson::value programs = parseJson(programsJson());
  PEObject::drainAutoreleasePool();
  for (auto _ : state) {
    for (int c = 0; c < kCharacters; ++c) {
      PECharacter* character = PECharacter::create(PECharacter::kFirstSpriteId + 1 + c, "");
      // The library is lent before the programs are read, since their calls name definitions that
      // only it holds.
      character->addIncludedBlocks(library);
      character->loadProgramsFromJson(programs, false);
      benchmark::DoNotOptimize(character->getLastBlockId());
    }
    // The characters are not retained here, so draining in each iteration keeps them from piling
    // up; its cost counts towards the time.
    PEObject::drainAutoreleasePool();
  }
  // One iteration reads 20 × 50 × 20 = 20,000 blocks, so the item rate is blocks per second.
  state.SetItemsProcessed(state.iterations() * kCharacters * kPrograms * kBlocksPerProgram);
  library->release();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
}
BENCHMARK(BM_CharactersReadProgramsAgainstALentLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
