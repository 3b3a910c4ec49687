/*
 * Keeps a reply's body in a malloc buffer of its own and holds a reference to its request until
 * destruction.
 */
#include "online/PEHttpResponse.h"

#include <cstdlib>
#include <cstring>

#include "online/PEHttpRequest.h"
#include "utils/PEJsonUtils.h"

PEHttpResponse* PEHttpResponse::create(PEHttpRequest* request) {
  auto* response = new PEHttpResponse(request);
  response->autorelease();
  return response;
}

PEHttpResponse::PEHttpResponse(PEHttpRequest* forRequest) : request(forRequest) {
  if (request != nullptr) request->retain();
}

PEHttpResponse::~PEHttpResponse() {
  std::free(body);
  if (request != nullptr) request->release();
}

// The old body is freed before the copy, so the bytes must not point into it.
void PEHttpResponse::setBody(const char* bytes, size_t length) {
  std::free(body);
  body = static_cast<char*>(std::malloc(length + 1));
  if (body == nullptr) {
    bodyLength = 0;
    return;
  }
  if (length > 0) std::memcpy(body, bytes, length);
  body[length] = '\0';
  bodyLength = length;
}

picojson::value PEHttpResponse::getJson() const {
  if (body == nullptr) return picojson::value();
  return parseJson(std::string(body));
}

std::string PEHttpResponse::getBodyString(size_t pos, size_t len) const {
  // Checked before the subtraction, which would wrap around for a larger pos. With 10 bytes, pos 7
  // and len 5 give the last 3.
  if (body == nullptr || pos >= bodyLength) return {};
  const size_t available = bodyLength - pos;
  return std::string(body + pos, len == 0 || len > available ? available : len);
}
