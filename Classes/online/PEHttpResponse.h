// The answer to one PEHttpRequest, handed to its callback on the main thread.
#pragma once

#include <picojson.h>

#include <cstddef>
#include <map>
#include <string>

#include "script/PEObject.h"

class PEHttpRequest;

class PEHttpResponse : public PEObject {
 public:
  // A new response to the request (retained for the response's lifetime),
  // autoreleased, with status -1, no body and no headers.
  static PEHttpResponse* create(PEHttpRequest* request);
  ~PEHttpResponse() override;

  const char* className() const override { return "PEHttpResponse"; }

  // The body parsed as JSON (scalars as strings), up to its first zero byte; a
  // null value without a body.
  picojson::value getJson() const;
  // The body bytes from `pos`; `len` 0 means to the end, and a range running
  // past the end is cut there. Empty without a body or when pos is past it.
  std::string getBodyString(size_t pos = 0, size_t len = 0) const;
  // Replaces the body with a copy of the bytes and one zero byte after them.
  void setBody(const char* bytes, size_t length);

  // The HTTP status, or -1 when none was obtained.
  int status = -1;
  // From malloc: the body bytes and one zero byte; null without a body.
  char* body = nullptr;
  // Without the added zero byte.
  size_t bodyLength = 0;
  // Upper-cased names.
  std::map<std::string, std::string> headers;
  PEHttpRequest* request = nullptr;

 private:
  explicit PEHttpResponse(PEHttpRequest* request);
};
