// What every online operation of the local user shares: the success test, the
// pending callback taken out before it is called, the JSON request, and the
// reply body as the log may show it.
#pragma once

#include <picojson.h>

#include <string>
#include <utility>

#include "utils/PELog.h"

class PEHttpRequest;

namespace userrequest {

inline bool isSuccess(int status) { return status >= 1 && status <= 399; }

// Moves the callback out of its slot before calling it, so that it may start
// the same operation again.
template <class Callback, class... Arguments>
void complete(Callback& slot, Arguments&&... arguments) {
  Callback callback = std::move(slot);
  slot = nullptr;
  if (callback) callback(std::forward<Arguments>(arguments)...);
}

// A second call while one is pending completes the first with failure.
template <class Callback, class... Arguments>
void interrupt(Callback& slot, const char* text, Arguments&&... failure) {
  if (!slot) return;
  PELog("%s", text);
  complete(slot, std::forward<Arguments>(failure)...);
}

// A POST to the API address with a compact JSON body; null when no request
// could be made.
PEHttpRequest* jsonRequest(const std::string& path, const picojson::object& body);

// Logs a reply body of 1 to 16,383 bytes with every "username" and "...token"
// member masked; a body that is no JSON is logged as it is unless it names such
// a member (a reply cut short), which is logged by its size only.
void logBody(const std::string& body);

}  // namespace userrequest
