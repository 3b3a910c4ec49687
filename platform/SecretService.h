// libsecret's functions, loaded when the credential store is first chosen.
#pragma once

#include <libsecret/secret.h>

#include "platform/SharedLibrary.h"

// Every libsecret function the credential store calls, and the GLib ones it
// releases their results with (found through libsecret, which needs GLib).
// clang-format off
#define HALCY_SECRET_FUNCTIONS(X) \
  X(secret_password_store_sync) X(secret_password_lookup_sync) X(secret_password_clear_sync) \
  X(secret_password_free) X(secret_service_get_sync) X(secret_collection_for_alias_sync) \
  X(secret_collection_get_locked) X(g_error_free) X(g_object_unref)
// clang-format on

namespace platform {

struct SecretFunctions : LoadedFunctions {
  static constexpr const char* kLabel = "libsecret";
  static std::vector<std::string> libraries() { return {"libsecret-1.so.0"}; }
  HALCY_LIBRARY_FUNCTIONS(HALCY_SECRET_FUNCTIONS)
};

// Loads the library at the first call, from any thread.
inline const SecretFunctions& secretFunctions() { return loadOnce<SecretFunctions>(); }

}  // namespace platform
