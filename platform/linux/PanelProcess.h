// Runs a file dialog program (zenity, or a scripted stand-in in tests) with
// arguments only, never through a shell, and reads the path it prints.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The program named by the environment variable when it is set, else "zenity".
std::string panelProgram(const char* variable);

// Runs the program with the arguments (the first being the program's name),
// waits for it and returns what it printed, without the trailing line end.
// False when it could not start, ended with a non-zero status (cancelled) or
// printed nothing. While it waits, `whileWaiting` (when given) is called every
// few milliseconds with the program's process id, so a modal caller can go on
// serving its window and make the dialog's window a child of it.
bool runPanelProgram(std::vector<std::string> arguments, std::string* chosen,
                     const std::function<void(pid_t)>& whileWaiting = {});

}  // namespace platform
