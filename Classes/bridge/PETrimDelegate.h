// What hears of a trimmed sound.
#pragma once

#include <string>

#include "platform/WatchedDelegate.h"

class PETrimDelegate : public platform::WatchedDelegate {
 public:
  // The output path on success, the empty text on failure.
  virtual void onTrimComplete(const std::string& path) = 0;

 protected:
  // Callers never delete a delegate through this interface.
  ~PETrimDelegate() = default;
};
