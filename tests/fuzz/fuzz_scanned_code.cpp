// What the settings pages take from a scanned code: the application id it
// names and the API address the developer page keeps.
#include <string>

#include "settings/SettingScannedCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string code(reinterpret_cast<const char*>(data), size);
  // The id is the whole code or a piece of it, never anything else.
  const std::string appId = appIdOfScannedCode(code);
  if (appId != code && code.find(appId) == std::string::npos) __builtin_trap();
  // An address is kept whole or not at all.
  const std::string address = permittedApiAddress(code);
  if (!address.empty() && address != code) __builtin_trap();
  return 0;
}
