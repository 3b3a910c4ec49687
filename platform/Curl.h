// libcurl's functions, loaded at the first request.
//
// Linked in, libcurl and its TLS, LDAP, SSH and Kerberos libraries would load
// with every start; a start that stays offline never needs them.
#pragma once

// The table is called through pointers: libcurl's type-checking macros would
// take the member calls for calls of the functions themselves.
#define CURL_DISABLE_TYPECHECK 1
#include <curl/curl.h>

#include "platform/SharedLibrary.h"

// Every libcurl function the application calls.
// clang-format off
#define HALCY_CURL_FUNCTIONS(X) \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_cleanup) X(curl_easy_setopt) \
  X(curl_easy_perform) X(curl_easy_getinfo) X(curl_easy_strerror) X(curl_slist_append) \
  X(curl_slist_free_all) X(curl_url) X(curl_url_set) X(curl_url_get) X(curl_url_cleanup) \
  X(curl_free)
// clang-format on

namespace platform {

struct CurlFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libcurl";
  // The library of the major version the header was written for.
  static std::vector<std::string> libraries() { return {"libcurl.so.4"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_CURL_FUNCTIONS)
};

// Loads the library at the first call, from any thread, and sets it up for
// the whole process (curl_global_init); later calls answer the same functions.
const CurlFunctions& curl();

}  // namespace platform
