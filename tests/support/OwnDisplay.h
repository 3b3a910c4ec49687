// An X server of the test process's own, for the suites whose tests map
// windows and give them the input focus: a window of another test running
// beside them on a shared display would take the focus (and the keys) from
// theirs. With a server each, such tests run side by side.
#pragma once

#include <string>

namespace halcytest {

// Starts Xvfb (1280 x 800 at 24 bits, no TCP, a cookie of its own in
// `folder`) on the first free display number and points DISPLAY and
// XAUTHORITY at it. The server ends with the process, however it ends.
// An empty string when it started, otherwise why it did not.
std::string startOwnDisplay(const std::string& folder);

}  // namespace halcytest
