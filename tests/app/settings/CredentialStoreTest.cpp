/*
 * Runs one shared contract against two kinds of credential store, one kept in a file and one
 * backed by a secret service, then checks what is particular to each. The file tests build a store
 * over a path in a temporary folder and look at the file's mode and content from outside. Two
 * tests go through the shared store, whose kind follows HALCY_CREDENTIAL_STORE; they call
 * resetShared around their use of it, so that the choice is made afresh and none is left behind.
 */
#include "platform/CredentialStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/FileServices.h"
#include "platform/Platform.h"
#include "support/TestEnvironment.h"

namespace {

// Gives the permission bits alone, without the file type. A failed stat gives 0, so a missing file
// fails a comparison with 0600.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// What every store must do, run against each kind.
void exerciseStore(platform::CredentialStore& store) {
  std::string secret;
  EXPECT_FALSE(store.getSecret("nobody", secret));
  // Removing a key that was never stored counts as success.
  EXPECT_TRUE(store.removeSecret("nobody"));
  ASSERT_TRUE(store.setSecret("proxy", "alice:s3cret"));
  // The key holds a space and the value a newline, spaces and multi-byte UTF-8, which a file of
  // space-separated lines can keep only by encoding both.
  ASSERT_TRUE(store.setSecret("report token", std::string("line\nbreak and space \xe3\x81\x82")));
  ASSERT_TRUE(store.getSecret("proxy", secret));
  EXPECT_EQ(secret, "alice:s3cret");
  ASSERT_TRUE(store.setSecret("proxy", "bob:other"));
  ASSERT_TRUE(store.getSecret("proxy", secret));
  EXPECT_EQ(secret, "bob:other");
  ASSERT_TRUE(store.getSecret("report token", secret));
  EXPECT_EQ(secret, std::string("line\nbreak and space \xe3\x81\x82"));
  // Removing one key must leave the other readable, which the last line checks.
  EXPECT_TRUE(store.removeSecret("proxy"));
  EXPECT_FALSE(store.getSecret("proxy", secret));
  EXPECT_TRUE(store.getSecret("report token", secret));
}

TEST(FileCredentialStoreTest, KeepsSecretsInOnePrivateFileReplacedWhole) {
  // Nothing here creates the inner folder, so the store has to do it before its first write.
  const std::string path = halcytest::makeTemporaryFolder("credentials") + "folder/credentials";
  std::unique_ptr<platform::CredentialStore> store = platform::makeFileCredentialStore(path);
  EXPECT_STREQ(store->kind(), "file");
  exerciseStore(*store);
  EXPECT_EQ(modeOf(path), 0600u);
  EXPECT_FALSE(platform::entryExistsAtPath(path + ".tmp"));
  // A second store over the same file reads what the first wrote.
  std::string secret;
  EXPECT_TRUE(platform::makeFileCredentialStore(path)->getSecret("report token", secret));
}

TEST(FileCredentialStoreTest, AFileLeftReadableByOthersIsMadePrivateBeforeItIsRewritten) {
  const std::string path = halcytest::makeTemporaryFolder("credentials") + "credentials";
  // The unnamed stream closes at the end of its statement, so the file is on disk before its mode
  // is changed.
  std::ofstream(path) << "";
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(platform::makeFileCredentialStore(path)->setSecret("a", "b"));
  EXPECT_EQ(modeOf(path), 0600u);
}

TEST(FileCredentialStoreTest, DamagedLinesLoseOnlyTheirOwnEntry) {
  const std::string path = halcytest::makeTemporaryFolder("credentials") + "credentials";
  // "a" -> "b", then lines that do not read: odd hex, foreign digits, no space.
  std::ofstream(path) << "61 62\n6 62\nzz 62\nnospace\n63 64\n";
  // The good lines are hex character codes: 61 62 is a and b, 63 64 is c and d. The second stands
  // after the damaged ones, so finding c shows that reading goes on past them.
  std::unique_ptr<platform::CredentialStore> store = platform::makeFileCredentialStore(path);
  std::string secret;
  ASSERT_TRUE(store->getSecret("a", secret));
  EXPECT_EQ(secret, "b");
  ASSERT_TRUE(store->getSecret("c", secret));
  EXPECT_EQ(secret, "d");
}

TEST(FileCredentialStoreTest, TheSharedStoreIsTheFileWithoutASecretService) {
  ::setenv("HALCY_CREDENTIAL_STORE", "file", 1);
  platform::CredentialStore::resetShared();
  platform::CredentialStore& shared = platform::CredentialStore::shared();
  EXPECT_STREQ(shared.kind(), "file");
  EXPECT_EQ(&shared, &platform::CredentialStore::shared());  // chosen once
  ASSERT_TRUE(shared.setSecret("k", "v"));
  EXPECT_EQ(modeOf(platform::configDirectory() + "credentials"), 0600u);
  platform::CredentialStore::resetShared();
}

// Runs only inside tests/support/with-keyring.sh (a private bus and keyring).
TEST(SecretServiceStoreTest, KeepsSecretsInAnUnlockedKeyring) {
  // The variable only has to be set; its value does not matter.
  if (std::getenv("HALCY_SECRET_SERVICE_TEST") == nullptr) GTEST_SKIP() << "needs a private unlocked keyring";
  std::unique_ptr<platform::CredentialStore> store = platform::makeSecretServiceCredentialStore();
  ASSERT_NE(store, nullptr);
  EXPECT_STREQ(store->kind(), "secret-service");
  exerciseStore(*store);
  ::unsetenv("HALCY_CREDENTIAL_STORE");
  // Reset after the variable is unset, because a shared store that was already chosen would simply
  // be returned again.
  platform::CredentialStore::resetShared();
  EXPECT_STREQ(platform::CredentialStore::shared().kind(), "secret-service");
  platform::CredentialStore::resetShared();
  // Nothing was written to the file store meanwhile.
  EXPECT_FALSE(platform::entryExistsAtPath(platform::configDirectory() + "credentials"));
}

}  // namespace
