/*
 * Names the libsecret library and has loadOnce supply its table of functions.
 */
#include "platform/SecretService.h"

namespace platform {

std::vector<std::string> secretLibraries() { return {"libsecret-1.so.0"}; }

const SecretFunctions& secretFunctions() { return loadOnce<SecretFunctions>("libsecret", secretLibraries()); }

}  // namespace platform
