/*
 * Reduces outside text to what the settings may keep: an id taken from a known address, or an API
 * address that passes the permission check.
 */
#include "settings/SettingScannedCodes.h"

#include "online/PEHttpAddress.h"
#include "utils/PEStringUtils.h"
#include "utils/PEUrl.h"

namespace {

constexpr const char* kAppUrlPrefix = "halcy:///";
// The first path segments whose second segment is the id itself.
constexpr const char* kIdSegments[] = {"device_registration_code", "space_app"};

}  // namespace

std::string appIdOfScannedCode(const std::string& code) {
  if (!startsWith(code, kAppUrlPrefix)) return code;
  const PEUrl url(code);
  if (url.segments.size() < 2) return code;
  for (const char* marker : kIdSegments) {
    if (url.segments[0] == marker) return url.segments[1];
  }
  return code;
}

std::string permittedApiAddress(const std::string& text) {
  return text.empty() || isPermittedHttpAddress(text) ? text : std::string();
}
