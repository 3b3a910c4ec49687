// Credentials in the desktop's Secret Service (GNOME Keyring, KWallet) through
// libsecret, used only when its default collection is already unlocked: the
// application never makes the desktop prompt for a keyring password.
#include <cstdlib>

#include "platform/CredentialStore.h"
#include "platform/Platform.h"
#include "platform/SecretService.h"

namespace platform {
namespace {

const SecretSchema* credentialSchema() {
  static const SecretSchema schema = {
      "com.tolvaworks.halcy.Credential",
      SECRET_SCHEMA_NONE,
      {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

class SecretServiceCredentialStore : public CredentialStore {
 public:
  bool setSecret(const std::string& account, const std::string& secret) override {
    const std::string label = std::string(kBundleId) + ": " + account;
    GError* error = nullptr;
    const gboolean stored = secretFunctions().secret_password_store_sync(
        credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
        "account", account.c_str(), nullptr);
    if (error != nullptr) secretFunctions().g_error_free(error);
    return stored;
  }

  bool getSecret(const std::string& account, std::string& secret) override {
    GError* error = nullptr;
    gchar* found = secretFunctions().secret_password_lookup_sync(credentialSchema(), nullptr, &error,
                                                                 "account", account.c_str(), nullptr);
    if (error != nullptr) secretFunctions().g_error_free(error);
    if (found == nullptr) return false;
    secret = found;
    secretFunctions().secret_password_free(found);
    return true;
  }

  bool removeSecret(const std::string& account) override {
    GError* error = nullptr;
    secretFunctions().secret_password_clear_sync(credentialSchema(), nullptr, &error, "account",
                                                 account.c_str(), nullptr);
    const bool failed = error != nullptr;
    if (error != nullptr) secretFunctions().g_error_free(error);
    return !failed;
  }

  const char* kind() const override { return "secret-service"; }
};

// Whether a Secret Service answers on the session bus with an unlocked default
// collection. Nothing here prompts: locked or missing collections answer no.
bool secretServiceIsOpen() {
  GError* error = nullptr;
  SecretService* service = secretFunctions().secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (error != nullptr) secretFunctions().g_error_free(error);
  if (service == nullptr) return false;
  error = nullptr;
  SecretCollection* collection = secretFunctions().secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  if (error != nullptr) secretFunctions().g_error_free(error);
  const bool open = collection != nullptr && !secretFunctions().secret_collection_get_locked(collection);
  if (collection != nullptr) secretFunctions().g_object_unref(collection);
  secretFunctions().g_object_unref(service);
  return open;
}

}  // namespace

std::unique_ptr<CredentialStore> makeSecretServiceCredentialStore() {
  // Without a session bus libsecret would try to start one; there is nothing to ask.
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return nullptr;
  // Without libsecret the file keeps the secrets, as without a service.
  if (!secretFunctions().loaded) return nullptr;
  if (!secretServiceIsOpen()) return nullptr;
  return std::make_unique<SecretServiceCredentialStore>();
}

}  // namespace platform
