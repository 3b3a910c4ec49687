// Products that block programs registered by barcode while offline, per user,
// in "products.db".
#pragma once

#include <string>
#include <vector>

#include "projects/PEDatabase.h"

class PEProductDatabase : public PEDatabase {
 public:
  struct Product {
    Product(std::string barcode, std::string name, int price, std::string description)
        : barcode(std::move(barcode)), name(std::move(name)), price(price), description(std::move(description)) {}
    std::string barcode;
    std::string name;
    int price;
    std::string description;
  };

  // Null when the file cannot be opened.
  static PEProductDatabase* create(const std::string& folder);

  std::string getFileName() override { return "products.db"; }
  std::vector<Migration> getSchemaMigrations() override;
  void onMigrated(const std::string&) override {}

  bool clear();
  // False for an existing barcode.
  bool insertProduct(const Product& product);
  // An empty barcode when there is no such row.
  Product findProductByBarcode(const std::string& barcode);
  bool updateProduct(const Product& product);
  int countProducts();

 private:
  PEProductDatabase() = default;
};
