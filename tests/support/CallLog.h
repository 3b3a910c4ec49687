// The calls a recording backend received, in order.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/renderer/backend/Types.h"

namespace halcytest {

namespace be = engine::backend;

// Calls in order, as short texts such as "drawElements 3 0 6 0". With recording
// off only the counters move, which keeps benchmarks about the renderer.
struct CallLog {
  bool recording = true;
  std::vector<std::string> calls;
  size_t drawCalls = 0;
  size_t renderPasses = 0;

  template <typename... Args>
  void add(const char* name, const Args&... args) {
    if (!recording) return;
    std::ostringstream text;
    text << name;
    ((text << ' ' << args), ...);
    calls.push_back(text.str());
  }

  // The calls whose text starts with prefix.
  std::vector<std::string> matching(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const auto& call : calls) {
      if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    }
    return found;
  }

  void clear() {
    calls.clear();
    drawCalls = 0;
    renderPasses = 0;
  }
};

}  // namespace halcytest
