/*
 * Loads the systemd journal functions through loadOnce, from the library names listed here.
 */
#include "platform/Journal.h"

namespace platform {

std::vector<std::string> journalLibraries() { return {"libsystemd.so.0"}; }

const JournalFunctions& journalFunctions() {
  return loadOnce<JournalFunctions>("libsystemd", journalLibraries());
}

}  // namespace platform
