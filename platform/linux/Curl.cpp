#include "platform/Curl.h"

namespace platform {

std::vector<std::string> curlLibraries() { return {"libcurl.so.4"}; }

const CurlFunctions& curl() {
  const CurlFunctions& functions = loadOnce<CurlFunctions>("libcurl", curlLibraries());
  static const bool ready = functions.loaded && functions.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
  return functions;
}

}  // namespace platform
