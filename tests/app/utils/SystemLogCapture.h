// Points the system log at a file of the test's own and reads it back.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SystemLog.h"
#include "support/TestEnvironment.h"

namespace halcytest {

class SystemLogCapture {
 public:
  SystemLogCapture() : path_(makeTemporaryFolder("systemlog") + "lines.log") {
    ::setenv(platform::kSystemLogFileVariable, path_.c_str(), 1);
  }
  ~SystemLogCapture() { ::unsetenv(platform::kSystemLogFileVariable); }

  std::string text() const {
    std::ifstream file(path_, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }

 private:
  std::string path_;
};

}  // namespace halcytest
