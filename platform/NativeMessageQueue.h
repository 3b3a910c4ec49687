// Results that platform threads hand to the engine thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/Platform.h"

namespace platform {

// A first-in first-out queue of messages, posted from any thread and drained on
// the engine thread. The lock is held only to add or take one message, never
// while a message is handled, so a handler may post again.
class NativeMessageQueue {
 public:
  // The queue of the process, made on first use and never released.
  static NativeMessageQueue& sharedInstance();

  // Sets the message's "command" entry (in the caller's map) and queues a copy.
  void post(const std::string& command, NativeMessage& message);

  // Hands every message to the handler, oldest first, including messages posted
  // while the drain runs.
  void drain(const std::function<void(const NativeMessage&)>& handle);

 private:
  std::mutex _lock;
  std::deque<NativeMessage> _messages;
};

// Whether a camera request waits for its answer (engine thread only).
bool hasPendingCameraRequest();

}  // namespace platform
