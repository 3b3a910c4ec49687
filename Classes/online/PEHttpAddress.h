// The rules every address the application sends a request to or opens must
// keep, and the form an address takes in the log.
#pragma once

#include <string>

// Whether a request may leave for this address: https to any host, or plain
// http only to a loopback IP literal (127.0.0.0/8 or ::1), where nothing
// crosses the network. Host names, even "localhost", are not loopback here:
// what a name resolves to is not ours to trust. Addresses with white space,
// control characters or backslashes are refused, as parsers disagree on them.
bool isPermittedHttpAddress(const std::string& url);

// Whether the address is http or https to a loopback IP literal.
bool isLoopbackHttpAddress(const std::string& url);

// Whether both addresses have the same scheme, host and port (the default port
// of the scheme when none is written). False when either is not http(s).
bool isSameHttpOrigin(const std::string& first, const std::string& second);

// The address as the log may show it: without query or fragment, and with the
// path segment after "/apps/" (an app token) and after "/works/deliver/" (a
// work token) replaced by a mask.
std::string httpLogAddress(const std::string& url);

// What the log shows in place of a secret.
inline constexpr const char* kHttpLogMask = "***";
