/*
 * Hands out the curl function table, running curl's global set-up once after it loads.
 */
#include "platform/Curl.h"

namespace platform {

const CurlFunctions& curl() {
  const CurlFunctions& functions = loadOnce<CurlFunctions>();
  static const bool ready = functions.loaded && functions.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
  return functions;
}

}  // namespace platform
