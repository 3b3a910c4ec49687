// First use of a TrueType font for a page of Japanese text: opening the bundle
// font at size 24, then rendering and packing 2,000 distinct glyphs into atlas
// pages and uploading them to a recording backend. The second argument turns
// on distance-field glyphs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/2d/FontAtlas.h"
#include "engine/2d/FontFreeType.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/PoolManager.h"
#include "engine/text/JapaneseGlyphs.h"
#include "support/RecordingDevice.h"

namespace {

namespace be = engine::backend;

const std::string kFont = std::string(HALCY_BUILD_RESOURCES_DIR) + "font/rounded-x-mplus-1p-bold.ttf";

void BM_FirstUseOf2000JapaneseGlyphs(benchmark::State& state) {
  const bool distanceField = state.range(0) != 0;
  const std::u32string text = halcytest::japaneseGlyphs(kFont, 2000);
  if (text.size() != 2000) {
    state.SkipWithError("the bundle font lacks 2,000 Japanese glyphs");
    return;
  }
  be::Device::setInstance(new halcytest::RecordingDevice());
  engine::Director::getInstance();

  int pages = 0;
  for (auto _ : state) {
    engine::FontFreeType* font =
        engine::FontFreeType::create(kFont, 24, engine::GlyphCollection::DYNAMIC, nullptr, distanceField);
    engine::FontAtlas* atlas = font->createFontAtlas();
    atlas->prepareLetterDefinitions(text);
    benchmark::DoNotOptimize(atlas->_letterDefinitions.size());

    state.PauseTiming();
    pages = 0;
    while (atlas->getTexture(pages) != nullptr) ++pages;
    atlas->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["glyphs/s"] = benchmark::Counter(2000.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  be::Device::destroyInstance();
}
BENCHMARK(BM_FirstUseOf2000JapaneseGlyphs)->Arg(0)->Arg(1)->ArgName("distanceField")->Unit(benchmark::kMillisecond);

}  // namespace
