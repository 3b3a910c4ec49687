// uriparser's functions, loaded at the first URL parsed or escaped.
#pragma once

#include <uriparser/Uri.h>

#include "platform/SharedLibrary.h"

// Every uriparser function the application calls.
// clang-format off
#define HALCY_URI_PARSER_FUNCTIONS(X) \
  X(uriParseSingleUriExA) X(uriFreeUriMembersA) X(uriEscapeExA) X(uriUnescapeInPlaceExA)
// clang-format on

namespace platform {

struct UriParserFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "uriparser";
  static std::vector<std::string> libraries() { return {"liburiparser.so.1"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_URI_PARSER_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const UriParserFunctions& uriParser() { return loadOnce<UriParserFunctions>(); }

}  // namespace platform
