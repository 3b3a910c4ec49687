#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/projects/DatabaseFiles.h"
#include "online/PEUser.h"
#include "projects/PEAttachmentDatabase.h"
#include "projects/PEProductDatabase.h"

namespace {

using Attachment = PEAttachmentDatabase::Attachment;
using Product = PEProductDatabase::Product;

TEST(PEAttachmentDatabaseTest, TwoUsersKeepTheirOwnCopiesUnderOneName) {
  PEUser carol("carol");
  PEAttachmentDatabase* store = carol.getAttachmentDatabase();
  ASSERT_NE(store, nullptr);
  std::string path = PEUser::getSharedUserDataFolder() + "/attachments.db";
  EXPECT_NE(path.find("/com.tolvaworks.halcy/userdata/attachments.db"), std::string::npos);
  EXPECT_EQ(projectstest::storedVersions(path), std::vector<std::string>{"20181004000000"});

  EXPECT_TRUE(store->insertAttachment(Attachment("carol", "photo", "savedata/a.png")));
  EXPECT_TRUE(store->insertAttachment(Attachment("dave", "photo", "savedata/b.png")));
  EXPECT_FALSE(store->insertAttachment(Attachment("carol", "photo", "savedata/c.png")));
  EXPECT_EQ(store->countAttachments(), 2);

  Attachment found = store->findAttachment("carol", "photo");
  EXPECT_EQ(found.nickname, "carol");
  EXPECT_EQ(found.title, "photo");
  EXPECT_EQ(found.path, "savedata/a.png");
  EXPECT_EQ(store->findAttachment("dave", "photo").path, "savedata/b.png");

  Attachment missing = store->findAttachment("carol", "other");
  EXPECT_EQ(missing.nickname + missing.title + missing.path, "");

  EXPECT_TRUE(store->updateAttachment(Attachment("carol", "photo", "savedata/d.png")));
  EXPECT_EQ(store->findAttachment("carol", "photo").path, "savedata/d.png");

  EXPECT_TRUE(store->clear());
  EXPECT_EQ(store->countAttachments(), 0);
  EXPECT_EQ(projectstest::storedVersions(path), std::vector<std::string>{"20181004000000"});

  // Reopening finds everything in place and migrates nothing.
  std::unique_ptr<PEAttachmentDatabase> reopened(PEAttachmentDatabase::create(PEUser::getSharedUserDataFolder()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->insertAttachment(Attachment("carol", "photo", "x")));
}

TEST(PEProductDatabaseTest, StoresFindsUpdatesAndRefusesDuplicates) {
  PEUser erin("erin");
  PEProductDatabase* store = erin.getProductDatabase();
  ASSERT_NE(store, nullptr);
  std::string path = erin.getUserDataFolder() + "/products.db";
  EXPECT_EQ(projectstest::storedVersions(path), (std::vector<std::string>{"20181004000000", "20190902000000"}));

  EXPECT_TRUE(store->insertProduct(Product("4901234567894", "Pencil", 120, "HB")));
  EXPECT_FALSE(store->insertProduct(Product("4901234567894", "Other", 1, "")));
  Product found = store->findProductByBarcode("4901234567894");
  EXPECT_EQ(found.barcode, "4901234567894");
  EXPECT_EQ(found.name, "Pencil");
  EXPECT_EQ(found.price, 120);
  EXPECT_EQ(found.description, "HB");

  EXPECT_TRUE(store->updateProduct(Product("4901234567894", "Pen", 150, "blue")));
  EXPECT_EQ(store->findProductByBarcode("4901234567894").name, "Pen");

  Product missing = store->findProductByBarcode("0000000000000");
  EXPECT_EQ(missing.barcode + missing.name + missing.description, "");
  EXPECT_EQ(missing.price, 0);
  EXPECT_EQ(store->countProducts(), 1);
  EXPECT_TRUE(store->clear());
  EXPECT_EQ(store->countProducts(), 0);
}

TEST(PEProductDatabaseTest, AnOldFileGainsTheDescriptionAndItsNullsReadEmpty) {
  std::string folder = PEUser("frank").getUserDataFolder();
  std::filesystem::create_directories(folder);
  std::string path = folder + "/products.db";
  // A file written before descriptions existed.
  ASSERT_TRUE(projectstest::execute(
      path,
      "CREATE TABLE schema_migrations (version CHAR(255) UNIQUE NOT NULL);"
      "INSERT INTO schema_migrations VALUES ('20181004000000');"
      "CREATE TABLE products (barcode CHAR(255) PRIMARY KEY, name CHAR(255) NOT NULL DEFAULT '',"
      " price INTEGER NOT NULL DEFAULT 0);"
      "INSERT INTO products VALUES ('123', 'Eraser', 80);"));

  std::unique_ptr<PEProductDatabase> store(PEProductDatabase::create(folder));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(projectstest::storedVersions(path), (std::vector<std::string>{"20181004000000", "20190902000000"}));
  EXPECT_EQ(projectstest::readColumn(path, "SELECT description FROM products"), std::vector<std::string>{"<null>"});
  Product old = store->findProductByBarcode("123");
  EXPECT_EQ(old.name, "Eraser");
  EXPECT_EQ(old.price, 80);
  EXPECT_EQ(old.description, "");
  // The description migration cannot be undone.
  EXPECT_FALSE(store->rollbackSchema(1));
}

}  // namespace
