#pragma once

// Where this build keeps what tests and benchmarks read and write: the
// artifacts folder, the built resource bundle and the application. The paths
// are compiled into one file only, so every other test object is the same in
// every checkout and the compiler cache shares it between them.
namespace halcytest {
const char* artifactDirectory();
const char* builtResourcesDirectory();
const char* applicationExecutable();
}  // namespace halcytest

#define HALCY_ARTIFACT_DIR (::halcytest::artifactDirectory())
#define HALCY_BUILD_RESOURCES_DIR (::halcytest::builtResourcesDirectory())
#define HALCY_EXECUTABLE (::halcytest::applicationExecutable())
