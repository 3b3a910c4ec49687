// Things that stand where a reader of outside data expects a file: a FIFO
// that nobody writes to (an open of it for reading waits for ever), a device,
// a folder, links to them. A reader that waits on one is set free again, so
// a test that meets the fault fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace halcytest {

// A FIFO at the path; false when it could not be made.
inline bool makeFifo(const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs the reader on a thread of its own and answers whether it ended within
// the time. A reader still waiting then is let go by opening every FIFO
// among `fifos` for writing and closing it again (the reader then meets the
// end of the FIFO), and is waited for.
inline bool endsWithin(std::chrono::milliseconds time, const std::vector<std::string>& fifos,
                       const std::function<void()>& reader) {
  std::future<void> done = std::async(std::launch::async, reader);
  if (done.wait_for(time) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    for (const std::string& fifo : fifos) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
    }
  }
  return false;
}

}  // namespace halcytest
