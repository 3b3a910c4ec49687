// Cuts a stretch out of a sound file into a new M4A (AAC) file, away from the
// main thread. Every request is answered to its own callback, on the main
// thread, even when several overlap.
#pragma once

#include <functional>
#include <string>

namespace engine {

class VoiceEditor {
 public:
  // The output path on success, the empty text on failure.
  using TrimCallback = std::function<void(const std::string& path)>;

  // The editor of the process, made on first use and never released.
  static VoiceEditor* sharedInstance();

  // The stretch runs from the start time rounded down to a hundredth of a
  // second to the end time rounded up to one (the sound's end at most). The
  // output is replaced only when the new file was written whole.
  void trimSound(const std::string& inPath, const std::string& outPath, double startTime, double endTime,
                 TrimCallback onComplete);

  // The hundredths the stretch starts and ends at.
  static double trimStart(double startTime);
  static double trimEnd(double endTime);

 private:
  VoiceEditor() = default;
};

}  // namespace engine
