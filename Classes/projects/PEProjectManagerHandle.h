// A view's reference to a project service that reads as null once the
// service is gone. A user's service goes with the user (the users closed at
// the end of the application, a sign-out) while a list that reads it may
// still be shown, or have the start of its load posted.
#pragma once

#include <memory>

#include "projects/PEProjectManager.h"

class PEProjectManagerHandle {
 public:
  PEProjectManagerHandle() = default;
  explicit PEProjectManagerHandle(PEProjectManager* manager) {
    if (manager != nullptr) alive_ = manager->getAliveHandle();
  }

  PEProjectManager* get() const {
    const std::shared_ptr<PEProjectManager*> alive = alive_.lock();
    return alive != nullptr ? *alive : nullptr;
  }
  operator PEProjectManager*() const { return get(); }
  PEProjectManager* operator->() const { return get(); }

 private:
  std::weak_ptr<PEProjectManager*> alive_;
};
