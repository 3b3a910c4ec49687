// The sound effects as the build lays them out beside the executable: every
// effect the application plays by name is there, and decodes through the
// engine's decoder to a short, audible, unclipped mono sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "support/ApplicationSources.h"
#include "support/BuildPaths.h"

namespace {

const std::string kBuilt = HALCY_BUILD_RESOURCES_DIR;

// Every effect the resource tools make; the application names them by these paths.
const std::set<std::string> kEffects = {
    "se/put.m4a",  "se/cancel.m4a", "se/broken.m4a",  "se/connected.m4a",
    "se/clone.m4a", "se/star.m4a",  "se/execute.m4a",
};

// The "se/....m4a" names written anywhere in the application's sources.
std::set<std::string> effectsNamedInTheCode() {
  const std::regex quoted("\"(se/[^\"]*)\"");
  std::set<std::string> names;
  halcytest::forEachApplicationSource([&](const std::string&, const std::string& source) {
    for (std::sregex_iterator it(source.begin(), source.end(), quoted), end; it != end; ++it) {
      names.insert((*it)[1].str());
    }
  });
  return names;
}

TEST(SoundEffectsTest, EveryEffectTheCodePlaysIsOneTheToolsMake) {
  const std::set<std::string> named = effectsNamedInTheCode();
  // The application plays at least the put, cancel and broken sounds today.
  EXPECT_GE(named.size(), 3u);
  for (const std::string& name : named) {
    EXPECT_TRUE(kEffects.count(name)) << name << " is played but tools/assets/sounds.py does not make it";
    EXPECT_TRUE(std::filesystem::is_regular_file(kBuilt + name)) << name << " is missing from the bundle";
  }
}

TEST(SoundEffectsTest, EveryEffectDecodesToAShortAudibleUnclippedMonoSound) {
  for (const std::string& name : kEffects) {
    SCOPED_TRACE(name);
    engine::AudioDecoder decoder;
    ASSERT_TRUE(decoder.open((kBuilt + name).c_str()));
    EXPECT_EQ(decoder.getChannelCount(), 1u);
    EXPECT_EQ(decoder.getSampleRate(), 44100u);
    ASSERT_EQ(decoder.getBytesPerFrame(), 2u);

    // Reads the whole sound rather than trusting the container's frame count.
    std::vector<int16_t> pcm;
    std::vector<int16_t> chunk(4096);
    while (const uint32_t got = decoder.read(static_cast<uint32_t>(chunk.size()),
                                             reinterpret_cast<char*>(chunk.data()))) {
      pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got);
    }
    const double seconds = static_cast<double>(pcm.size()) / 44100.0;
    EXPECT_GE(seconds, 0.05);
    EXPECT_LE(seconds, 1.5);
    ASSERT_FALSE(pcm.empty());

    int peak = 0;
    double energy = 0;
    for (int16_t sample : pcm) {
      peak = std::max(peak, std::abs(static_cast<int>(sample)));
      energy += static_cast<double>(sample) * sample;
    }
    const double rms = std::sqrt(energy / static_cast<double>(pcm.size())) / 32768.0;
    // Clearly heard, yet soft: no sample near full scale, where AAC would clip.
    EXPECT_GE(peak, 32768 / 5);
    EXPECT_LE(peak, 32768 * 3 / 4);
    EXPECT_GE(rms, 0.02);
  }
}

}  // namespace
