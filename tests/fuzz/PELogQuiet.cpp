// The application log for the fuzz targets: lines are dropped, so a run is not
// slowed by the system log.
#include "utils/PELog.h"

void PELog(const char*, ...) {}
void PELog_Force(const char*, ...) {}
void PELog_SetEnabled(bool) {}
bool PELog_IsEnabled() { return false; }
