// What hears of a voice recording: its level while it runs and its end.
#pragma once

#include <string>

#include "platform/WatchedDelegate.h"

class PERecordDelegate : public platform::WatchedDelegate {
 public:
  // The largest average level since the previous report (the previous
  // report again when none rose above the floor), in dB and linear.
  virtual void onRecordInterval(float levelDB, float level) = 0;
  // The finished M4A file's path, or the empty text when recording failed.
  virtual void onRecordComplete(const std::string& path) = 0;

 protected:
  // Callers never delete a delegate through this interface.
  ~PERecordDelegate() = default;
};
