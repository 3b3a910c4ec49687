/*
 * Tests the message queue by itself, then the process-wide queue with the pending camera request
 * that consumes its messages. Messages are posted as maps and leave in posting order when drained,
 * on the thread that drains. A camera image reaches a delegate only if a request was set
 * beforehand, and the first image uses that request up.
 */
#include "platform/NativeMessageQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

TEST(NativeMessageQueueTest, DrainsInPostingOrderIncludingMessagesPostedMeanwhile) {
  NativeMessageQueue queue;
  // The map already has a command: post has to overwrite it, not merely add one if it is missing.
  NativeMessage first{{"command", "stale"}, {"n", "1"}};
  queue.post("one", first);
  EXPECT_EQ(first.at("command"), "one") << "the caller's map carries the command too";
  NativeMessage second{{"n", "2"}};
  queue.post("two", second);

  std::vector<std::string> seen;
  queue.drain([&](const NativeMessage& message) {
    seen.push_back(message.at("command") + message.at("n"));
    if (message.at("n") == "1") {
      NativeMessage later{{"n", "3"}};
      // Posting from inside the callback must neither block nor wait for the next drain; "three"
      // is handed out by the drain that is running.
      queue.post("three", later);
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"one1", "two2", "three3"}));
  queue.drain([&](const NativeMessage&) { ADD_FAILURE() << "every message is handed out once"; });
}

TEST(NativeMessageQueueTest, PostsFromManyThreadsAreAllDeliveredInEachThreadsOrder) {
  NativeMessageQueue queue;
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&queue, t] {
      for (int i = 0; i < kEach; ++i) {
        NativeMessage message{{"thread", std::to_string(t)}, {"i", std::to_string(i)}};
        queue.post("tick", message);
      }
    });
  }
  // All posters end before the drain, so the total is exactly 4 times 500.
  for (auto& poster : posters) poster.join();
  std::vector<int> next(kThreads, 0);
  int total = 0;
  queue.drain([&](const NativeMessage& message) {
    int t = std::stoi(message.at("thread"));
    // Messages of different threads may be mixed in any way, so each thread has its own counter,
    // and its numbers must come as 0, 1, 2 without a gap.
    EXPECT_EQ(std::stoi(message.at("i")), next[t]++);
    ++total;
  });
  EXPECT_EQ(total, kThreads * kEach);
}

TEST(NativeMessageQueueTest, CameraImagesGoToThePendingRequestOnce) {
  std::vector<std::string> delivered;
  auto delegate = [&](const std::string& path, bool cancelled) {
    EXPECT_FALSE(cancelled);
    delivered.push_back(path);
  };
  NativeMessage unrelated{{"filepath", "/x.jpg"}};
  // Dropped for good: the request set further down must not receive this early image.
  NativeMessage noRequestYet{{"filepath", "/early.jpg"}};
  postNativeMessage("onSomethingElse", unrelated);
  postNativeMessage("onCameraImage", noRequestYet);
  processNativeMessages();
  EXPECT_TRUE(delivered.empty()) << "without a waiting request the image is dropped";

  setPendingCameraRequest(delegate);
  NativeMessage photo{{"filepath", "/cache/cameraImage.jpg"}};
  NativeMessage second{{"filepath", "/cache/second.jpg"}};
  postNativeMessage("onCameraImage", photo);
  // The first image has ended the request, so this one finds nobody waiting.
  postNativeMessage("onCameraImage", second);
  processNativeMessages();
  EXPECT_EQ(delivered, std::vector<std::string>{"/cache/cameraImage.jpg"});

  setPendingCameraRequest(delegate);
  // A message without a file path still ends the request, with an empty path and not as cancelled.
  NativeMessage noPath;
  postNativeMessage("onCameraImage", noPath);
  processNativeMessages();
  EXPECT_EQ(delivered, (std::vector<std::string>{"/cache/cameraImage.jpg", ""}));
}

}  // namespace
}  // namespace platform
