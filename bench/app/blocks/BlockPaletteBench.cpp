// Refreshing the palette of a developer, which sees every definition of the
// character: it runs on every tab tap and every change of character, over 330
// definitions spread across the categories.
#include <benchmark/benchmark.h>

#include <string>

#include "blocks/PEBlock.h"
#include "blocks/PEBlockPickerLayer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/platform/FileUtils.h"
#include "script/PEListenerManager.h"
#include "script/PEObject.h"
#include "stage/PECharacter.h"
#include "support/RecordingDevice.h"
#include "utils/PEJsonUtils.h"
#include "utils/PESpriteUtils.h"

namespace {

namespace be = engine::backend;

constexpr int kDefinitions = 330;

// Builds a JSON array of definitions with unique ids from "@b0" up, dealt to the groups in turn:
// 330 over 11 groups gives 30 each, so "@b2" and "@b13" both land in "Motion".
std::string definitionsJson() {
  // The modulus below must equal the number of names here; a larger one would read past the end of
  // the array.
  static const char* const kGroups[] = {"Message", "Flow", "Motion", "Angle", "Character", "Operator", "Sensing",
                                        "Variable", "New", "Pen", "Music"};
  std::string text = "[";
  for (int i = 0; i < kDefinitions; ++i) {
    if (i > 0) text += ",";
    text += R"({"attributes":{"blockType":"defineAction","definitionId":"@b)" + std::to_string(i) +
            R"(","group":")" + kGroups[i % 11] +
            R"("},"input":[{"type":"inLabel","value":"block"},)"
            R"({"type":"inValue","value":"n","picker":"number","default":"1"}]})";
  }
  return text + "]";
}

// Setup and the first refresh stay outside the timed loop, so what is measured is refreshing a
// palette that has been filled once already.
void BM_RefreshDeveloperPalette330Definitions(benchmark::State& state) {
  be::Device::setInstance(new halcytest::RecordingDevice());
  engine::Director::getInstance();
  // Set before the sprite sheet is loaded, because its path below is relative.
  engine::FileUtils::getInstance()->setSearchPaths({HALCY_BUILD_RESOURCES_DIR});
  setResourceScaleFactor(2.0f);
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheet/spritesheet-tolva.plist");

  PECharacter* character = PECharacter::create(10000001, "Cat");
  character->retain();
  character->loadProgramsFromJson(parseJson(definitionsJson()), false);
  PEBlockPickerLayer* palette = PEBlockPickerLayer::create(nullptr, engine::Size(264, 431), false, false);
  palette->retain();
  palette->mode = 2;
  palette->setCharacter(character, false);
  palette->currentCategory = PEBlock::MOTION;
  palette->refresh(false);

  for (auto _ : state) {
    palette->refresh(false);
    benchmark::DoNotOptimize(palette->getShownList().size());
  }
  // Reports how many entries the last refresh listed, so a time taken over an empty palette can be
  // told from a real one.
  state.counters["shown"] = static_cast<double>(palette->getShownList().size());

  // The palette goes before the character it was given, and both object pools are emptied while
  // the sprite frame cache and the device still exist.
  palette->release();
  character->release();
  PEListenerManager::destroyInstance();
  PEObject::drainAutoreleasePool();
  engine::PoolManager::getInstance()->getCurrentPool()->clear();
  engine::SpriteFrameCache::destroyInstance();
  be::Device::destroyInstance();
}
BENCHMARK(BM_RefreshDeveloperPalette330Definitions)->Unit(benchmark::kMillisecond);

}  // namespace
