// An error object with a description, as Metal's compile and pipeline calls return.
#pragma once

#include <memory>
#include <string>

namespace mtl {

class Error {
 public:
  enum Code : int { LibraryCompileFailure = 3, PipelineFailure = 4, InvalidArgument = 5 };

  Error(Code code, std::string description) : code_(code), description_(std::move(description)) {}
  static std::shared_ptr<Error> make(Code code, std::string description) {
    return std::make_shared<Error>(code, std::move(description));
  }

  Code code() const { return code_; }
  const std::string& localizedDescription() const { return description_; }
  const std::string& description() const { return description_; }

 private:
  Code code_;
  std::string description_;
};

}  // namespace mtl
