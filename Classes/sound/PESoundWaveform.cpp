/*
 * Holds a sound's envelope and turns it into drawable geometry. The samples arrive from a cached
 * JSON text, from a ready envelope, or from live levels that addLevel gathers and resampleLevels
 * then averages into columns. Each route also sets the extremes, which bars needs to scale the
 * values. The static functions at the end use no state and map levels and times to the meter and
 * the area.
 */
#include "sound/PESoundWaveform.h"

#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/platform/FileUtils.h"
#include "platform/Platform.h"
#include "sound/PESoundSideFile.h"
#include "utils/PELog.h"

void PESoundWaveform::clear() {
  samples.clear();
  levels.clear();
  // The extremes start crossed, so the first value replaces both; while they stay crossed, bars
  // returns nothing.
  maximum = std::numeric_limits<float>::lowest();
  minimum = std::numeric_limits<float>::max();
  decoded = false;
}

bool PESoundWaveform::readCache(const std::string& text) {
  std::vector<float> read;
  bool flag = false;
  bool found = false;
  const bool whole = readSoundSampleCache(text, &read, &flag, &found);
  // Without a list the waveform keeps its former contents. With a damaged one it is replaced, yet
  // the result is still false.
  if (!found) return false;
  // A damaged list keeps the values taken before the bad one, as they are drawn.
  clear();
  decoded = flag;
  for (float value : read) {
    // The running extreme comes first on purpose: std::max and std::min return their first
    // argument when the second is not a number, so such a value is skipped.
    maximum = std::max(maximum, value);
    minimum = std::min(minimum, value);
  }
  samples = std::move(read);
  return whole;
}

bool PESoundWaveform::loadJson(const std::string& path) {
  PELog("@@@ %s(%s)", "loadJson", path.c_str());
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (path.empty() || !files->isFileExist(path)) return false;
  return readCache(files->getStringFromFile(path));
}

std::string PESoundWaveform::cacheText(const std::string& resource) const {
  picojson::array values;
  values.reserve(samples.size());
  for (float sample : samples) values.emplace_back(std::isfinite(sample) ? static_cast<double>(sample) : 0.0);
  picojson::object object;
  object["samples"] = picojson::value(values);
  // Written only when true, since readCache takes an absent member as false. The extremes are not
  // stored, because readCache works them out again.
  if (decoded) object["decoded"] = picojson::value(1.0);
  if (!resource.empty()) object["resource"] = picojson::value(resource);
  return picojson::value(object).serialize();
}

bool PESoundWaveform::saveJson(const std::string& path, const std::string& resource) const {
  PELog("@@@ %s(%s)", "saveJson", path.c_str());
  return platform::writeFile(path, cacheText(resource));
}

void PESoundWaveform::setEnvelope(const float* values, unsigned count, float minimumValue,
                                  float maximumValue) {
  samples.assign(values, values + count);
  levels.clear();
  minimum = minimumValue;
  maximum = maximumValue;
  decoded = true;
}

void PESoundWaveform::addLevel(float level) {
  levels.push_back(level);
  // The extremes follow the raw levels and are kept by resampleLevels, so averaged samples may
  // stay below the maximum.
  maximum = std::max(maximum, level);
  minimum = std::min(minimum, level);
}

void PESoundWaveform::resampleLevels(int columns) {
  samples.clear();
  if (columns <= 0) {
    levels.clear();
    return;
  }
  if (levels.size() <= static_cast<size_t>(columns)) {
    samples = levels;
  } else {
    // Each column averages the levels it covers, a level split between two
    // columns counting in each by the part it covers.
    const double d = static_cast<double>(levels.size()) / columns;
    // Five levels in two columns give d = 2.5: the first column is (v1 + v2 + 0.5 * v3) / 2.5, and
    // the other half of v3 opens the second. As d is above 1 here, a level completes at most one
    // column.
    double sum = 0;
    double fill = 0;
    for (float v : levels) {
      double e = fill + 1;
      if (d > e) {
        sum += v;
      } else {
        samples.push_back(static_cast<float>(((d - fill) * v + sum) / d));
        e -= d;
        sum = v * e;
      }
      fill = e;
    }
  }
  levels.clear();
}

std::vector<engine::Rect> PESoundWaveform::bars(const std::vector<float>& values, float minimumValue,
                                                float maximumValue) {
  std::vector<engine::Rect> result;
  // Equal extremes give no scale; the centre line alone is drawn.
  if (values.empty() || !(maximumValue > minimumValue)) return result;
  const size_t n = std::min(values.size(), static_cast<size_t>(kWidth));
  const float step = kWidth / static_cast<float>(values.size());
  // Half the height, because each bar grows both ways: between 0 and 1, a value of 0.5 gives a =
  // 62.5 and a bar 125 high.
  const float scale = kHeight / (maximumValue - minimumValue) * 0.5f;
  for (size_t i = 0; i < n; ++i) {
    const float a = (values[i] - minimumValue) * scale;
    if (!(a >= 1)) continue;
    const float h = std::min(kHeight / 2, a);
    result.emplace_back(static_cast<float>(i) * step, kHeight / 2 - h, step, 2 * h);
  }
  return result;
}

int PESoundWaveform::litSegments(float levelDB) {
  if (!std::isfinite(levelDB)) return levelDB > 0 ? kMeterSegments : 0;
  // Limited before the conversion to int, which could overflow. For example -45.7 becomes -45,
  // then 35 / 10 lights 3 segments; -80 lights none and 20 lights all ten.
  const double truncated = std::trunc(std::clamp(static_cast<double>(levelDB), -1000.0, 1000.0));
  return std::clamp((static_cast<int>(truncated) + 80) / 10, 0, kMeterSegments);
}

float PESoundWaveform::startMarkX(float seconds, float duration) {
  // Both comparisons together imply a duration above 0, so the division is never by zero. 2
  // seconds of 8 give 125.
  return seconds > 0 && seconds <= duration ? seconds * kWidth / duration : 0;
}

float PESoundWaveform::endMarkX(float seconds, float duration) {
  return seconds > 0 && seconds < duration ? seconds * kWidth / duration : kWidth;
}

float PESoundWaveform::dragStartHandle(float x, float endHandleX) {
  x = std::clamp(x, 0.0f, kWidth - kHandleWidth);
  // With the end handle at 100 the start stops at 119, one point short of the end handle's right
  // edge at 120.
  return std::min(x, endHandleX + kHandleWidth - 1);
}

float PESoundWaveform::dragEndHandle(float x, float startHandleX) {
  x = std::clamp(x, 0.0f, kWidth - kHandleWidth);
  return std::max(x, startHandleX - kHandleWidth + 1);
}
