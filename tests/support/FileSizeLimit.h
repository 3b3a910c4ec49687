// A full disk on demand, for any user (root included): while one of these lives,
// the process may not grow a file beyond `bytes`. The kernel accepts the first
// bytes of a larger write and refuses the rest, as a disk that fills up does.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace halcytest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The refusal would otherwise end the process with SIGXFSZ.
    ::signal(SIGXFSZ, SIG_IGN);
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &_previous), 0);
    struct rlimit limited = _previous;
    limited.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &_previous); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit _previous {};
};

}  // namespace halcytest
