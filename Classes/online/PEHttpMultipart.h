// A multipart/form-data body: text fields and files, built once into one
// contiguous buffer because the network client needs the whole body at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class PEHttpMultipart {
 public:
  enum Kind {
    FILE_PART = 0,  // `value` is the path of a file whose bytes are sent
    DATA_PART = 1,  // `value` is the field's content
  };

  struct Part {
    int kind = DATA_PART;
    std::string name;
    std::string value;
  };

  PEHttpMultipart();
  virtual ~PEHttpMultipart();
  PEHttpMultipart(const PEHttpMultipart&) = delete;
  PEHttpMultipart& operator=(const PEHttpMultipart&) = delete;

  // Appends a data part, or a file part whose file exists; false (and nothing
  // added) for a missing file, another kind, or a name or file name holding a
  // double quotation mark, CR or LF: those would end the part's header early,
  // and field names may come from the server.
  bool addPart(const Part& part);

  // The body bytes; with `useCached` a body built before is returned as it
  // is, else it is built anew from the parts. Parts added after a build are
  // not in the cached body.
  const char* build(bool useCached);
  size_t getLength(bool useCached);

  bool hasParts() const { return !parts.empty(); }

  // Always "----------------------------PEHttpMultipartBoundary".
  std::string boundary;
  // "multipart/form-data; boundary=" and the boundary.
  std::string contentType;
  std::vector<Part> parts;

 private:
  void buildBody();

  std::string builtBody_;
  bool built_ = false;
};
