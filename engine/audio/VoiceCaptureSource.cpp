/*
 * Hands out capture sources from a replaceable factory, kept with its mutex in function statics
 * that are built on first use.
 */
#include "engine/audio/VoiceCaptureSource.h"

#include <mutex>

#include "engine/audio/OpenAlCaptureSource.h"

namespace engine {
namespace {

std::mutex& factoryLock() {
  static std::mutex lock;
  return lock;
}

VoiceCaptureSource::Factory& installedFactory() {
  static VoiceCaptureSource::Factory factory;
  return factory;
}

}  // namespace

std::unique_ptr<VoiceCaptureSource> VoiceCaptureSource::create() {
  Factory factory;
  {
    std::lock_guard<std::mutex> hold(factoryLock());
    factory = installedFactory();
  }
  // Called on a copy after the lock is released, so a factory may call setFactory itself without
  // deadlocking.
  if (factory) return factory();
  return std::make_unique<OpenAlCaptureSource>();
}

void VoiceCaptureSource::setFactory(Factory factory) {
  std::lock_guard<std::mutex> hold(factoryLock());
  installedFactory() = std::move(factory);
}

}  // namespace engine
