// A resource of the application's folder that could not be read: a damaged
// installation or a file replaced by the user. Screens go on without it; the
// log names it once, so a frame drawn sixty times a second does not flood it.
#pragma once

#include <string>

// Logs "missing resource: <name>" the first time the name is reported while
// logging is on. Main thread only.
void logMissingResource(const std::string& name);
