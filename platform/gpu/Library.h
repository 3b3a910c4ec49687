// A library compiled from translated source: one GL shader stage and its entry point.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mtl {

class Function;

class Library {
 public:
  explicit Library(std::shared_ptr<Function> function) : function_(std::move(function)) {}

  // The entry point of that name ("xlatMtlMain1" or "xlatMtlMain2"); null otherwise.
  std::shared_ptr<Function> newFunctionWithName(const std::string& name) const;
  std::vector<std::string> functionNames() const;

 private:
  std::shared_ptr<Function> function_;
};

}  // namespace mtl
