#include "script/PETimerManager.h"

#include <algorithm>

#include "interpreter/PEProcessor.h"
#include "engine/base/Director.h"

namespace {

PETimerManager* instance = nullptr;

// A delta time at or below the float epsilon is the zero the director reports
// after a start, a resume or a reset of its clock: not a frame.
constexpr float kSmallestFrameTime = 1.1920929e-7f;
constexpr float kNewFrameWeight = 0.1f;
// Computed from the widened float weight, so the smoothing gives the same
// figures wherever it runs.
constexpr double kOldFrameWeight = 1.0 - static_cast<double>(kNewFrameWeight);
constexpr float kLowestFps = 4.0f;
constexpr float kHighestFps = 60.0f;
constexpr int kLeastFrames = 1;

// A rate that is not at least the lowest one (not-a-number included, which a
// program can produce from a text) is the lowest one.
float clampFps(float fps) {
  if (!(fps >= kLowestFps)) return kLowestFps;
  return std::min(fps, kHighestFps);
}

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

PETimerManager* PETimerManager::getInstance() {
  if (!instance) instance = new PETimerManager();
  return instance;
}

void PETimerManager::destroyInstance() {
  if (!instance) return;
  PETimerManager* manager = instance;
  instance = nullptr;
  manager->release();
}

PETimerManager::PETimerManager() {
  const float interval = director()->getAnimationInterval();
  _savedInterval = interval;
  _frameTime = interval;
  // Unclamped: the first frames' smoothing starts from the director's own rate.
  _fps = 1.0f / interval;
  _measureUntilFrame = _frameCount + static_cast<uint32_t>(1.0f / interval);
}

PETimerManager::~PETimerManager() { clear(); }

void PETimerManager::schedule(PEProcessor* processor, int frames) {
  processor->setWaiting(true);
  processor->retain();
  const uint32_t due = _frameCount + static_cast<uint32_t>(std::max(frames, kLeastFrames));
  _timers[due].push_back(processor);
}

void PETimerManager::update() {
  if (_timers.empty() || _timers.begin()->first > _frameCount) return;
  std::vector<uint32_t> dueFrames;
  for (auto it = _timers.begin(); it != _timers.end() && it->first <= _frameCount; ++it) {
    dueFrames.push_back(it->first);
  }
  for (uint32_t due : dueFrames) {
    // Taken out first: a processor let go here may be destroyed, and whatever
    // that sets off must not find a list being walked.
    auto found = _timers.find(due);
    if (found == _timers.end()) continue;
    std::vector<PEProcessor*> processors = std::move(found->second);
    _timers.erase(found);
    for (PEProcessor* processor : processors) {
      processor->setWaiting(false);
      processor->release();
    }
  }
}

void PETimerManager::measureFrame(float dt) {
  if (dt <= kSmallestFrameTime) return;
  ++_frameCount;
  if (_frameCount >= _measureUntilFrame) return;
  _frameTime = static_cast<float>(static_cast<double>(_frameTime) * kOldFrameWeight +
                                  static_cast<double>(dt * kNewFrameWeight));
  const float rate = 1.0f / _frameTime;
  _fps = rate < kLowestFps ? kLowestFps : std::min(rate, kHighestFps);
}

void PETimerManager::setFps(float fps) {
  const float clamped = clampFps(fps);
  director()->setAnimationInterval(1.0f / clamped);
  _frameTime = director()->getAnimationInterval();
  _requestedFps = clamped;
  _measureUntilFrame = _frameCount + static_cast<uint32_t>(clamped);
}

void PETimerManager::resetFps() {
  if (_requestedFps == 0.0f) return;
  director()->setAnimationInterval(_savedInterval);
  _frameTime = _savedInterval;
  _requestedFps = 0.0f;
  _measureUntilFrame = _frameCount + static_cast<uint32_t>(1.0 / static_cast<double>(_savedInterval));
}

void PETimerManager::forgetProcessors(const std::function<bool(const PEProcessor*)>& picks) {
  std::vector<PEProcessor*> forgotten;
  for (auto due = _timers.begin(); due != _timers.end();) {
    std::vector<PEProcessor*>& processors = due->second;
    const auto kept = std::stable_partition(processors.begin(), processors.end(),
                                            [&picks](const PEProcessor* processor) { return !picks(processor); });
    forgotten.insert(forgotten.end(), kept, processors.end());
    processors.erase(kept, processors.end());
    due = processors.empty() ? _timers.erase(due) : std::next(due);
  }
  // Released once the map is consistent: a release may free the processor.
  for (PEProcessor* processor : forgotten) processor->release();
}

void PETimerManager::clear() {
  resetFps();
  std::map<uint32_t, std::vector<PEProcessor*>> timers;
  timers.swap(_timers);
  for (const auto& [due, processors] : timers) {
    for (PEProcessor* processor : processors) processor->release();
  }
}
