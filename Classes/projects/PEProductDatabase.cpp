#include "projects/PEProductDatabase.h"

PEProductDatabase* PEProductDatabase::create(const std::string& folder) {
  return openNew(new PEProductDatabase(), folder);
}

std::vector<PEDatabase::Migration> PEProductDatabase::getSchemaMigrations() {
  return {{"20181004000000",
           {R"(
        CREATE TABLE IF NOT EXISTS products (
            barcode CHAR(255) PRIMARY KEY,
            name CHAR(255) NOT NULL DEFAULT '',
            price INTEGER NOT NULL DEFAULT 0
        )
        )"},
           {"DROP TABLE IF EXISTS products"}},
          // Rows stored before this migration hold NULL descriptions, which read as "".
          {"20190902000000", {"ALTER TABLE products ADD COLUMN description CHAR(255)"}, {""}}};
}

bool PEProductDatabase::clear() { return query("clear", "DELETE FROM products", nullptr, nullptr); }

bool PEProductDatabase::insertProduct(const Product& product) {
  return query(
      "insertProduct", "INSERT INTO products (barcode,name,price,description) VALUES(?,?,?,?)",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, product.barcode);
        bindString(statement, 2, product.name);
        bindInteger(statement, 3, product.price);
        bindString(statement, 4, product.description);
      },
      nullptr);
}

PEProductDatabase::Product PEProductDatabase::findProductByBarcode(const std::string& barcode) {
  Product product("", "", 0, "");
  query(
      "findProductByBarcode", "SELECT name,price,description FROM products WHERE barcode = ?",
      [&](sqlite3_stmt* statement) { bindString(statement, 1, barcode); },
      [&](sqlite3_stmt* statement) {
        product = Product(barcode, columnString(statement, 0), columnInteger(statement, 1), columnString(statement, 2));
        return true;
      });
  return product;
}

bool PEProductDatabase::updateProduct(const Product& product) {
  return query(
      "updateProduct", "UPDATE products SET name=?,price=?,description=? WHERE barcode=?",
      [&](sqlite3_stmt* statement) {
        bindString(statement, 1, product.name);
        bindInteger(statement, 2, product.price);
        bindString(statement, 3, product.description);
        bindString(statement, 4, product.barcode);
      },
      nullptr);
}

int PEProductDatabase::countProducts() {
  int count = 0;
  query("countProducts", "SELECT count(barcode) FROM products", nullptr, [&](sqlite3_stmt* statement) {
    count = columnInteger(statement, 0);
    return true;
  });
  return count;
}
