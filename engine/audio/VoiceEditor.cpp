/*
 * Rounds the requested times to hundredths and hands the export to a voice task, whose answer step
 * passes the result to the caller.
 */
#include "engine/audio/VoiceEditor.h"

#include <cmath>
#include <memory>

#include "engine/audio/M4aExport.h"
#include "engine/audio/VoiceTask.h"

namespace engine {

VoiceEditor* VoiceEditor::sharedInstance() {
  // The first call makes it; a static's initialisation is locked, so two
  // threads never make two.
  static VoiceEditor* instance = new VoiceEditor();
  return instance;
}

// A start of 1.239 becomes 1.23 and an end of 1.231 becomes 1.24, so rounding never cuts into the
// requested stretch.
double VoiceEditor::trimStart(double startTime) { return std::floor(startTime * 100.0) / 100.0; }

double VoiceEditor::trimEnd(double endTime) { return std::ceil(endTime * 100.0) / 100.0; }

void VoiceEditor::trimSound(const std::string& inPath, const std::string& outPath, double startTime,
                            double endTime, TrimCallback onComplete) {
  // Shared by both closures, which may outlive this call: the work stores the result and the
  // answer reads it.
  auto written = std::make_shared<bool>(false);
  auto work = [written, inPath, outPath, start = trimStart(startTime), end = trimEnd(endTime)] {
    *written = exportToM4a(inPath, outPath, start, end) == M4aExportResult::Written;
  };
  auto answer = [written, outPath, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(*written ? outPath : std::string());
  };
  runVoiceTask(std::move(work), std::move(answer));
}

}  // namespace engine
