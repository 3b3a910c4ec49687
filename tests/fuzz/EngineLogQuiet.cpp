// The engine's system log for the fuzz targets: lines are dropped, so a run is
// not slowed by the system log.
#include "engine/base/SystemLog.h"

namespace engine {
void systemLog(const char*, ...) {}
}  // namespace engine
