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

  // How many times the text holds the line.
  size_t count(const std::string& line) const {
    const std::string all = text();
    size_t found = 0;
    for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++found;
    return found;
  }

 private:
  std::string path_;
};

}  // namespace halcytest
