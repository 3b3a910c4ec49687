#include "utils/PEMissingResource.h"

#include <set>

#include "utils/PELog.h"

void logMissingResource(const std::string& name) {
  // Only names that reached the log count as told: a name met while logging
  // was off is told once logging is on.
  if (!PELog_IsEnabled()) return;
  static std::set<std::string> logged;
  if (!logged.insert(name).second) return;
  PELog("missing resource: %s", name.c_str());
}
