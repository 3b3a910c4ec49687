// The remote debug console. It is created with the director and never started,
// so no client ever connects and every log line handed to it is dropped.
#pragma once

namespace engine {

class Console {
 public:
  // Forwards a log line to connected clients that asked for it: none here.
  void log(const char* /*line*/) {}
};

}  // namespace engine
