#include "engine/network/HttpRequest.h"

namespace engine::network {

HttpRequest::~HttpRequest() {
  if (_target != nullptr) _target->release();
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
  // Retained before the old one goes, so setting the same target again is safe.
  if (target != nullptr) target->retain();
  if (_target != nullptr) _target->release();
  _target = target;
  _selector = selector;
}

}  // namespace engine::network
