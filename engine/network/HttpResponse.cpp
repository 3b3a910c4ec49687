/*
 * Holds one reference to the request, added or adopted at construction and given back by the
 * destructor; a null request is skipped.
 */
#include "engine/network/HttpResponse.h"

#include "engine/network/HttpRequest.h"

namespace engine::network {

HttpResponse::HttpResponse(HttpRequest* request) : _httpRequest(request) {
  if (_httpRequest != nullptr) _httpRequest->retain();
}

HttpResponse::HttpResponse(HttpRequest* request, AdoptRequest) : _httpRequest(request) {}

HttpResponse::~HttpResponse() {
  if (_httpRequest != nullptr) _httpRequest->release();
}

}  // namespace engine::network
