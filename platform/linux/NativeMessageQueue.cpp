#include "platform/NativeMessageQueue.h"

#include "platform/MainQueue.h"

namespace platform {
namespace {

// Read and changed on the engine thread only.
std::function<void(const std::string&, bool)>& pendingCameraRequest() {
  static std::function<void(const std::string&, bool)> pending;
  return pending;
}

std::string entry(const NativeMessage& message, const std::string& key) {
  auto found = message.find(key);
  return found == message.end() ? std::string() : found->second;
}

}  // namespace

NativeMessageQueue& NativeMessageQueue::sharedInstance() {
  static NativeMessageQueue* queue = new NativeMessageQueue();
  return *queue;
}

void NativeMessageQueue::post(const std::string& command, NativeMessage& message) {
  message["command"] = command;
  std::lock_guard<std::mutex> hold(_lock);
  _messages.push_back(message);
}

void NativeMessageQueue::drain(const std::function<void(const NativeMessage&)>& handle) {
  for (;;) {
    NativeMessage oldest;
    {
      std::lock_guard<std::mutex> hold(_lock);
      if (_messages.empty()) return;
      oldest = std::move(_messages.front());
      _messages.pop_front();
    }
    handle(oldest);
  }
}

void postNativeMessage(const std::string& command, NativeMessage& message) {
  NativeMessageQueue::sharedInstance().post(command, message);
}

void setPendingCameraRequest(std::function<void(const std::string&, bool)> delegate) {
  pendingCameraRequest() = std::move(delegate);
}

bool hasPendingCameraRequest() { return static_cast<bool>(pendingCameraRequest()); }

void processNativeMessages() {
  MainQueue::sharedInstance().drain();
  NativeMessageQueue::sharedInstance().drain([](const NativeMessage& message) {
    auto& pending = pendingCameraRequest();
    if (entry(message, "command") != "onCameraImage" || !pending) return;
    // The request stays pending until its answer returns, so a request made from
    // inside the answer is refused rather than taken for the one being answered.
    auto delegate = pending;
    delegate(entry(message, "filepath"), false);
    pending = nullptr;
  });
}

}  // namespace platform
