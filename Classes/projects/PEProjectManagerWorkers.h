// The frame of the project service's file operations: how a launcher starts
// its worker and how the worker's completion answers the launcher's callback.
// Included by the files that define launchers; it needs the handle complete.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/base/Director.h"
#include "engine/renderer/TextureCache.h"
#include "projects/PEProjectManager.h"
#include "projects/PEProjectRef.h"

// Whether anything is at the path, a link that leads nowhere included: the
// file operations check what they could not remove or move.
inline bool isPathTaken(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The marks and window of a handle that a worker needs, read on the main
// thread at the launch: the worker must not read the handle itself.
struct PEProjectMarks {
  int originalProjectId = 0;
  bool disableAllowRemix = false;
  bool disableShare = false;
  bool hasTeacherEdited = false;
  int64_t startAt = 0;
  int64_t endAt = 0;
  bool allowPeel = false;

  static PEProjectMarks of(const PEProjectRef* project) {
    return {project->originalProjectId, project->disableAllowRemix, project->disableShare,
            project->hasTeacherEdited,  project->startAt,           project->endAt,
            project->allowPeel};
  }
};

template <typename Callback, typename Body>
bool PEProjectManager::startWorker(Pending<Callback> PEProjectManager::*slot, Callback callback,
                                   PEProjectRef* project, Body body, WorkerEnd end) {
  using Value = std::invoke_result_t<Body&>;
  using Kept = std::conditional_t<std::is_void_v<Value>, bool, Value>;
  const uint64_t serial = pend(this->*slot, std::move(callback), true);
  // The completion releases it, whatever became of the request meanwhile.
  if (project != nullptr) project->retain();
  // Written by the worker before it posts its completion and read by the
  // completion only, so posting orders the two.
  auto value = std::make_shared<Kept>();
  auto work = [body = std::move(body), value]() mutable {
    if constexpr (std::is_void_v<Value>) {
      body();
    } else {
      *value = body();
    }
  };
  std::shared_ptr<PEProjectManager*> alive = alive_;
  auto completion = [alive, slot, serial, project, value, end](Result result) {
    if (end.dropsTextures) {
      if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache())
        cache->removeAllTextures();
    }
    if (PEProjectManager* self = *alive) {
      if (Callback answered = take(self->*slot, serial)) {
        if constexpr (std::is_void_v<Value>) {
          answered(result);
        } else if constexpr (std::is_same_v<Value, Result>) {
          // A body that can fail answers with its own result.
          answered(result == OK ? *value : result);
        } else if constexpr (std::is_same_v<Value, PEProjectRef*>) {
          answered(result, std::string(), result == OK ? *value : nullptr);
        } else if constexpr (requires {
                               value->result;
                               value->value;
                             }) {
          // A body that failed answers with its own result and no value.
          const Result final = result == OK ? value->result : result;
          using Inner = decltype(value->value);
          if constexpr (std::is_same_v<Inner, PEProjectRef*>) {
            answered(final, final == OK ? std::string() : value->reason,
                     final == OK ? value->value : nullptr);
          } else {
            answered(final, final == OK ? value->value : Inner());
          }
        } else {
          answered(result, result == OK ? *value : Value());
        }
      }
    }
    // A handle the worker made is the worker's reference: a callback that
    // keeps it has retained it.
    if constexpr (std::is_same_v<Value, PEProjectRef*>) {
      if (*value != nullptr) (*value)->release();
    } else if constexpr (std::is_same_v<Value, Outcome<PEProjectRef*>>) {
      if (value->value != nullptr) value->value->release();
    }
    if (project != nullptr) project->release();
  };
  return launch(std::move(work), std::move(completion), end.endHook);
}
