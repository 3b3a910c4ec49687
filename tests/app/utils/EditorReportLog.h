// Counts what the pose and sound editors report to a program editor made
// without a project: each report ends in a save, which such an editor declines
// with one log line.
#pragma once

#include <cstddef>

#include "app/utils/SystemLogCapture.h"
#include "utils/PELog.h"

namespace halcytest {

class EditorReportLog {
 public:
  EditorReportLog() { PELog_SetEnabled(true); }
  ~EditorReportLog() { PELog_SetEnabled(false); }
  EditorReportLog(const EditorReportLog&) = delete;
  EditorReportLog& operator=(const EditorReportLog&) = delete;

  size_t reportedChanges() const { return log_.count("ignore saveProject for empty project"); }

 private:
  SystemLogCapture log_;
};

}  // namespace halcytest
