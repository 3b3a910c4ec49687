// The server endpoints: environment switching and which kinds may be used.
#include "settings/Settings.h"
#include "utils/PEStringUtils.h"

namespace {

// One built-in environment: its API address and the addresses of the other kinds.
// The values are the build's (see the HALCY_*_URL cache values of the project).
struct ServerEnvironment {
  const char* api;
  const char* contest;
  const char* classroom;
  const char* space;
};

// Tried in this order; the first whose API address begins the chosen one wins.
constexpr ServerEnvironment kEnvironments[] = {
    {HALCY_PRODUCTION_API_URL, HALCY_PRODUCTION_CONTEST_URL, HALCY_PRODUCTION_CLASSROOM_URL,
     HALCY_PRODUCTION_SPACE_URL},
    {HALCY_STAGING_API_URL, HALCY_STAGING_CONTEST_URL, HALCY_STAGING_CLASSROOM_URL, HALCY_STAGING_SPACE_URL},
    {HALCY_DEVELOPMENT_API_URL, HALCY_DEVELOPMENT_CONTEST_URL, HALCY_DEVELOPMENT_CLASSROOM_URL,
     HALCY_DEVELOPMENT_SPACE_URL},
};

bool isUsableAddress(const std::string& address) { return !address.empty() && startsWith(address, "http"); }

}  // namespace

void Settings::setApiBaseUrl(const std::string& url) {
  apiBaseUrl = endsWith(url, "/") ? url.substr(0, url.size() - 1) : url;
  const ServerEnvironment* chosen = nullptr;
  for (const ServerEnvironment& environment : kEnvironments) {
    if (startsWith(apiBaseUrl, environment.api)) {
      chosen = &environment;
      break;
    }
  }
  // A custom server serves every kind itself.
  contestUrl = chosen != nullptr ? chosen->contest : apiBaseUrl;
  classroomUrl = chosen != nullptr ? chosen->classroom : apiBaseUrl;
  spaceUrl = chosen != nullptr ? chosen->space : apiBaseUrl;
  save();
  // Empty endpoints were left out of the file; in memory they return to the
  // installation's addresses.
  if (apiBaseUrl.empty()) apiBaseUrl = defaultApiBaseUrl;
  if (contestUrl.empty()) contestUrl = defaultContestUrl;
  if (classroomUrl.empty()) classroomUrl = defaultClassroomUrl;
  if (spaceUrl.empty()) spaceUrl = defaultSpaceUrl;
}

bool Settings::isApiEnabled() const { return useCloud > 0 && isUsableAddress(apiBaseUrl); }
bool Settings::isWebEnabled() const { return useCloud > 0 && isUsableAddress(webUrl); }
bool Settings::isSpaceEnabled() const { return useCloud > 0 && isUsableAddress(spaceUrl); }
bool Settings::isContestEnabled() const { return useCloud > 0 && isUsableAddress(contestUrl); }
bool Settings::isClassroomEnabled() const { return useCloud > 0 && isUsableAddress(classroomUrl); }
bool Settings::hasDefaultServer() const { return isUsableAddress(defaultApiBaseUrl); }

bool Settings::shouldUsePresignedPost(uint64_t size) const {
  return presignedPost && (size == 0 || size > 1048576u);
}
