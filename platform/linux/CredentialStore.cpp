// The choice of credential store, made once per process.
#include "platform/CredentialStore.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Platform.h"

namespace platform {
namespace {

std::mutex& choiceLock() {
  static std::mutex lock;
  return lock;
}

std::unique_ptr<CredentialStore>& chosenStore() {
  static std::unique_ptr<CredentialStore> store;
  return store;
}

// Every call on the chosen store is serialised: the file store reads and
// rewrites its whole file, and the settings may ask from several threads.
class SerialisedStore : public CredentialStore {
 public:
  explicit SerialisedStore(std::unique_ptr<CredentialStore> inner) : _inner(std::move(inner)) {}
  bool setSecret(const std::string& account, const std::string& secret) override {
    std::lock_guard<std::mutex> guard(_lock);
    return _inner->setSecret(account, secret);
  }
  bool getSecret(const std::string& account, std::string& secret) override {
    std::lock_guard<std::mutex> guard(_lock);
    return _inner->getSecret(account, secret);
  }
  bool removeSecret(const std::string& account) override {
    std::lock_guard<std::mutex> guard(_lock);
    return _inner->removeSecret(account);
  }
  const char* kind() const override { return _inner->kind(); }

 private:
  std::mutex _lock;
  std::unique_ptr<CredentialStore> _inner;
};

}  // namespace

CredentialStore& CredentialStore::shared() {
  std::lock_guard<std::mutex> guard(choiceLock());
  std::unique_ptr<CredentialStore>& store = chosenStore();
  if (!store) {
    const char* forced = std::getenv("HALCY_CREDENTIAL_STORE");
    std::unique_ptr<CredentialStore> inner;
    if (forced == nullptr || std::strcmp(forced, "file") != 0) inner = makeSecretServiceCredentialStore();
    if (!inner) inner = makeFileCredentialStore(configDirectory() + "credentials");
    store = std::make_unique<SerialisedStore>(std::move(inner));
  }
  return *store;
}

void CredentialStore::resetShared() {
  std::lock_guard<std::mutex> guard(choiceLock());
  chosenStore().reset();
}

}  // namespace platform
