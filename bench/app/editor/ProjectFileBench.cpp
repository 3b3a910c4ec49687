// Every save request of the program editor serialises the whole project and
// hashes the text, changed or not: a project of 10,000 blocks, in 10
// characters of 20 programs of 50 blocks (each with a number argument), with
// a backdrop. The hash alone is measured too.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "bench/support/ScratchFolder.h"
#include "editor/PEProgramEditor.h"
#include "projects/PEProjectRef.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "shell/AppDelegate.h"
#include "stage/PECharacter.h"
#include "stage/PEInstance.h"
#include "utils/PEJsonUtils.h"

namespace {

constexpr int kCharacters = 10;
constexpr int kPrograms = 20;
constexpr int kBlocksPerProgram = 50;
// 10 × 20 × 50 = 10,000, with the "~onStart" heads counted and the definitions left out. It is the
// number of items an iteration reports.
constexpr int kBlocks = kCharacters * kPrograms * kBlocksPerProgram;

// Definitions only. They are loaded into the library character, from which the others take them,
// so the programs' text needs none of its own.
const char* kDefinitions =
    R"([{"attributes":{"blockType":"defineListener","definitionId":"~onStart"},"input":[]},)"
    R"({"attributes":{"blockType":"defineAction","definitionId":"@forward","group":"Motion"},)"
    R"("input":[{"type":"inLabel","value":"move"},{"type":"inValue","value":"n","picker":"number","default":"1"}]}])";

// The programs of one character as a JSON array. Nothing precedes the first program, hence the
// comma only from the second on.
std::string programsJson() {
  std::string text = "[";
  for (int p = 0; p < kPrograms; ++p) {
    if (p > 0) text += ",";
    text += R"({"attributes":{"type":"program","x":"20","y":")" + std::to_string(-100 * p) +
            R"("},"program":[{"call":"~onStart","callArgs":[]})";
    // The head is block 0, so 49 calls with the arguments "1" to "49" complete the 50.
    for (int b = 1; b < kBlocksPerProgram; ++b) {
      text += R"(,{"call":"@forward","callArgs":[")" + std::to_string(b) + R"("]})";
    }
    text += "]}";
  }
  return text + "]";
}

// The benchmark's data folder is a fresh temporary one, never the user's.
void useScratchFolders() {
  // Both benchmarks build a Project, some of them repeatedly, and they all share the folder made
  // by the first.
  static const bool done = [] {
    ::setenv("XDG_DATA_HOME", halcybench::makeScratchFolder("editor").c_str(), 1);
    return true;
  }();
  (void)done;
}

// An editor holding the project: the backdrop and the characters in its list.
struct Project {
  // Builds the project in memory instead of opening a file: first the library with the
  // definitions, then the backdrop, then the characters that call them.
  Project() {
    useScratchFolders();
    PEInstance::initVariableAccessors();
    handle = PEProjectRef::create(20000001, "Bench");
    // Paired with the release in the destructor.
    handle->retain();
    editor.setProjectFolders(handle);
    PECharacter* library = PECharacter::create(PECharacter::kIncludeId, "");
    // Keeps the library alive over the pool drain that ends the constructor.
    library->retain();
    library->loadProgramsFromJson(parseJson(kDefinitions), true);
    editor.includeCharacter.reset(library);
    PECharacter* backdrop = PECharacter::create(PECharacter::kBackdropId, "");
    backdrop->setBackdrop(true);
    backdrop->retain();
    editor.background.reset(backdrop);
    editor.addCharacter(backdrop);
    // Parsed once and loaded by every character, so the ten differ in their ids but not in their
    // programs.
    const picojson::value programs = parseJson(programsJson());
    for (int c = 0; c < kCharacters; ++c) {
      PECharacter* character = PECharacter::create(PECharacter::kFirstSpriteId + 1 + c, "");
      // The definitions have to be there before the programs that call them are loaded.
      character->addIncludedBlocks(library);
      character->loadProgramsFromJson(programs, false);
      editor.addCharacter(character);
    }
    PEObject::drainAutoreleasePool();
  }
  // A destructor's body runs before the members are destroyed, so the editor still exists during
  // both steps.
  ~Project() {
    handle->release();
    PEListenerManager::destroyInstance();
  }

  PEProgramEditor editor;
  PEProjectRef* handle = nullptr;
};

// The timed part covers building the text, hashing it and freeing it, as the string lives for one
// iteration. The project is built outside the loop.
void BM_SerializeAndHashA10000BlockProject(benchmark::State& state) {
  Project project;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = project.editor.serializeProject();
    benchmark::DoNotOptimize(PEProgramEditor::hashProjectText(text));
    bytes = text.size();
  }
  // With 10,000 items an iteration, the reported rate reads as blocks per second.
  state.SetItemsProcessed(state.iterations() * kBlocks);
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeAndHashA10000BlockProject)->Unit(benchmark::kMillisecond);

// The text is made once before the loop, so only the hash is timed. Its rate is given in bytes,
// because the hash depends on the text and not on the blocks.
void BM_HashA10000BlockProjectText(benchmark::State& state) {
  Project project;
  const std::string text = project.editor.serializeProject();
  for (auto _ : state) benchmark::DoNotOptimize(PEProgramEditor::hashProjectText(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HashA10000BlockProjectText)->Unit(benchmark::kMicrosecond);

}  // namespace
