// The systemd journal's sending function, loaded at the first log line.
#pragma once

// Sent through the table's pointer: the header's location-adding macro would
// take the member call for a call of the function itself.
#define SD_JOURNAL_SUPPRESS_LOCATION 1
#include <systemd/sd-journal.h>

#include "platform/SharedLibrary.h"

#define HALCY_JOURNAL_FUNCTIONS(X) X(sd_journal_send_with_location)

namespace platform {

struct JournalFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libsystemd";
  static std::vector<std::string> libraries() { return {"libsystemd.so.0"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_JOURNAL_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const JournalFunctions& journalFunctions() { return loadOnce<JournalFunctions>(); }

}  // namespace platform
