// The switch is one atomic pointer to the sink: null while logging is off. It
// lives in zero-initialised static storage, so it is off before any constructor
// runs, and a call that overlaps a switch may either write or drop its line.
#include "utils/PELog.h"

#include <atomic>
#include <cstdarg>

#include "engine/base/Log.h"
#include "platform/SystemLog.h"

namespace {

using Sink = void (*)(const char*, va_list);

constinit std::atomic<Sink> currentSink{nullptr};

}  // namespace

void PELog(const char* format, ...) {
  Sink sink = currentSink.load(std::memory_order_relaxed);
  if (sink == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  sink(format, arguments);
  va_end(arguments);
}

void PELog_Force(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  platform::writeSystemLog(format, arguments);
  va_end(arguments);
}

void PELog_SetEnabled(bool enabled) {
  // Through the engine's log, so the switch shows wherever engine lines go.
  engine::log("PELog_SetEnabled(%s)", enabled ? "true" : "false");
  currentSink.store(enabled ? &platform::writeSystemLog : nullptr, std::memory_order_relaxed);
}

bool PELog_IsEnabled() { return currentSink.load(std::memory_order_relaxed) != nullptr; }
