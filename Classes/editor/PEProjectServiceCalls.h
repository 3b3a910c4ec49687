// The project service's removal and restore as the editor and its scene ask
// for them. Until the service offers them, a request is not taken (false) and
// the caller carries on as after a failure.
#pragma once

#include "projects/PEProjectManager.h"

template <typename Manager>
bool removeProjectThrough(Manager* manager, PEProjectRef* project, const PEProjectManager::ResultCallback& done) {
  if constexpr (requires { manager->removeProject(project, done); }) {
    return manager->removeProject(project, done);
  } else {
    return false;
  }
}

template <typename Manager>
bool restoreProjectThrough(Manager* manager, PEProjectRef* project, const PEProjectManager::ResultCallback& done) {
  if constexpr (requires { manager->restoreProject(project, done); }) {
    return manager->restoreProject(project, done);
  } else {
    return false;
  }
}
