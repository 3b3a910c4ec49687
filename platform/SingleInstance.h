// One running application per user: a second launch hands its URLs and files to
// the first over a Unix socket and ends.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/OpenedUrlQueue.h"

namespace platform {

class SingleInstance {
 public:
  // $XDG_RUNTIME_DIR/<bundle id>.socket; "" when the session has no runtime folder,
  // and then every launch runs on its own.
  static std::string defaultSocketPath();

  explicit SingleInstance(std::string socketPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when a running instance took the items (it answers once it has queued
  // them); false when none listens, and this process should run itself. Nothing
  // is sent unless the socket's folder belongs to this user and nobody else may
  // write to it, and the one listening runs as this user.
  bool handOver(const std::vector<std::string>& items) const;

  // Becomes the running instance: from now on the items of later launches land in
  // the queue, each once and in order. False when another instance listens already,
  // the socket's folder is not this user's alone, or the socket cannot be made.
  bool listen(OpenedUrlQueue& queue);

 private:
  void serve(OpenedUrlQueue& queue);
  void receive(int connection, OpenedUrlQueue& queue) const;

  std::string _socketPath;
  int _listener = -1;
  int _wake[2] = {-1, -1};
  std::thread _server;
};

}  // namespace platform
