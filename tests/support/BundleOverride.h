// Points the application's bundle, and the engine's file lookup with it, at a
// folder while it stands, and back to what it was when it goes: resources,
// the include libraries among them, are then read from that folder.
#pragma once

#include <cstdlib>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/FileUtilsApple.h"
#include "platform/Bundle.h"

namespace halcytest {

class BundleOverride {
 public:
  // Nothing changes when `on` is false.
  explicit BundleOverride(const std::string& folder, bool on = true) : on_(on) {
    if (!on_) return;
    const char* saved = std::getenv("HALCY_RESOURCES");
    saved_ = saved != nullptr ? saved : "";
    ::setenv("HALCY_RESOURCES", folder.c_str(), 1);
    pointEngineAtBundle();
  }
  ~BundleOverride() {
    if (!on_) return;
    ::setenv("HALCY_RESOURCES", saved_.c_str(), 1);
    pointEngineAtBundle();
  }
  BundleOverride(const BundleOverride&) = delete;
  BundleOverride& operator=(const BundleOverride&) = delete;

 private:
  // The engine's file lookup keeps the bundle it was made with: made while a
  // folder stands in, it would go on looking there afterwards.
  static void pointEngineAtBundle() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (auto* bundled = dynamic_cast<engine::FileUtilsApple*>(files))
      bundled->setBundle(platform::Bundle::mainBundle());
    files->clearPathCaches();
  }

  bool on_;
  std::string saved_;
};

}  // namespace halcytest
