// Protected storage of secrets (passwords, tokens) by account name.
//
// The desktop's Secret Service (through libsecret) keeps them when one answers
// without asking the user to unlock anything; otherwise one file of mode 0600 in
// the configuration folder does, created private before anything is written to
// it and replaced atomically. The choice is made once per process.
#pragma once

#include <memory>
#include <string>

namespace platform {

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;

  // The store of this process, chosen on first use: the Secret Service when its
  // default collection is unlocked, else the file. $HALCY_CREDENTIAL_STORE set to
  // "file" skips the Secret Service.
  static CredentialStore& shared();
  // Forgets the choice, so the next shared() chooses again as a new process would.
  static void resetShared();

  // Stores the secret under the account, replacing an earlier one; true when kept.
  virtual bool setSecret(const std::string& account, const std::string& secret) = 0;
  // The secret of the account; false when there is none or it cannot be read.
  virtual bool getSecret(const std::string& account, std::string& secret) = 0;
  // Forgets the account's secret; true when none is kept afterwards.
  virtual bool removeSecret(const std::string& account) = 0;
  // "secret-service" or "file".
  virtual const char* kind() const = 0;
};

// The file store at the path (normally configDirectory() + "credentials").
std::unique_ptr<CredentialStore> makeFileCredentialStore(const std::string& path);

// The Secret Service store, or null when no service answers on the session bus or
// its default collection is locked (unlocking would prompt the user).
std::unique_ptr<CredentialStore> makeSecretServiceCredentialStore();

}  // namespace platform
