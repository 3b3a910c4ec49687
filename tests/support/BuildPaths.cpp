/*
 * Returns paths from HALCY_BUILD_ macros, which the header leaves to the compiler's command line.
 */
#include "support/BuildPaths.h"

namespace halcytest {
const char* artifactDirectory() { return HALCY_BUILD_ARTIFACTS; }
const char* builtResourcesDirectory() { return HALCY_BUILD_RESOURCES; }
const char* applicationExecutable() { return HALCY_BUILD_EXECUTABLE; }
}  // namespace halcytest
