#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AsyncTaskPool.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace {

using TaskType = AsyncTaskPool::TaskType;

// Signals when the last copy of the task holding it is destroyed, run or not.
class DropProbe {
 public:
  explicit DropProbe(std::promise<void>* dropped) : _dropped(dropped) {}
  ~DropProbe() { _dropped->set_value(); }

 private:
  std::promise<void>* _dropped;
};

class AsyncTaskPoolTest : public ::testing::Test {
 protected:
  // The director exists before any worker posts a callback through its scheduler.
  void SetUp() override { Director::getInstance(); }
  void TearDown() override {
    AsyncTaskPool::destroyInstance();
    runPostedCallbacks();
  }

  static void runPostedCallbacks() { Director::getInstance()->getScheduler()->update(0.0f); }

  // Tasks of one type run in order, and a callback is posted before the next task of
  // its worker starts; so once a final task has run, every earlier callback is posted.
  static void drain(TaskType type) {
    std::promise<void> reached;
    AsyncTaskPool::getInstance()->enqueue(type, nullptr, nullptr, [&reached] { reached.set_value(); });
    reached.get_future().wait();
  }

  std::mutex mutex;
  std::vector<std::string> taskOrder;      // written by the workers
  std::vector<std::string> callbackOrder;  // written on the main thread

  AsyncTaskPool::TaskCallBack recordCallback(const std::string& name) {
    return [this, name](void*) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      callbackOrder.push_back(name);
    };
  }
  std::function<void()> recordTask(const std::string& name) {
    return [this, name] {
      EXPECT_NE(std::this_thread::get_id(), mainThread);
      std::lock_guard<std::mutex> lock(mutex);
      taskOrder.push_back(name);
    };
  }

  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(AsyncTaskPoolTest, TasksOfOneTypeRunInOrderAndCallBackOnTheMainThread) {
  AsyncTaskPool* pool = AsyncTaskPool::getInstance();
  ASSERT_NE(pool, nullptr);
  for (const char* name : {"a", "b", "c", "d"}) {
    pool->enqueue(TaskType::TASK_IO, recordCallback(name), nullptr, recordTask(name));
  }
  drain(TaskType::TASK_IO);
  EXPECT_EQ(taskOrder, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_TRUE(callbackOrder.empty()) << "callbacks wait for the scheduler's update";
  runPostedCallbacks();
  EXPECT_EQ(callbackOrder, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(AsyncTaskPoolTest, EveryTypeHasItsOwnWorker) {
  AsyncTaskPool* pool = AsyncTaskPool::getInstance();
  // The I/O worker is held up; the other two still run their tasks.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  pool->enqueue(TaskType::TASK_IO, nullptr, nullptr, [released] { released.wait(); });
  pool->enqueue(TaskType::TASK_NETWORK, recordCallback("network"), nullptr, recordTask("network"));
  pool->enqueue(TaskType::TASK_OTHER, recordCallback("other"), nullptr, recordTask("other"));
  drain(TaskType::TASK_NETWORK);
  drain(TaskType::TASK_OTHER);
  release.set_value();
  drain(TaskType::TASK_IO);
  runPostedCallbacks();
  EXPECT_EQ(taskOrder.size(), 2u);
  EXPECT_EQ(callbackOrder.size(), 2u);
}

TEST_F(AsyncTaskPoolTest, CallbackParameterArrivesUnchanged) {
  int marker = 0;
  std::vector<void*> received;
  AsyncTaskPool* pool = AsyncTaskPool::getInstance();
  for (void* param : {static_cast<void*>(&marker), static_cast<void*>(nullptr)}) {
    pool->enqueue(
        TaskType::TASK_IO, [&received](void* p) { received.push_back(p); }, param, [] {});
  }
  // An empty task is skipped, an empty callback posts nothing.
  pool->enqueue(TaskType::TASK_IO, recordCallback("empty task"), nullptr, nullptr);
  pool->enqueue(TaskType::TASK_IO, nullptr, nullptr, recordTask("no callback"));
  drain(TaskType::TASK_IO);
  runPostedCallbacks();
  EXPECT_EQ(received, (std::vector<void*>{&marker, nullptr}));
  EXPECT_EQ(callbackOrder, (std::vector<std::string>{"empty task"}));
  EXPECT_EQ(taskOrder, (std::vector<std::string>{"no callback"}));
}

TEST_F(AsyncTaskPoolTest, ShutdownDropsQueuedWorkAndFinishesTheRunningTask) {
  AsyncTaskPool* pool = AsyncTaskPool::getInstance();
  std::promise<void> started;
  std::promise<void> release;
  pool->enqueue(TaskType::TASK_IO, recordCallback("running"), nullptr, [&] {
    started.set_value();
    release.get_future().wait();
    recordTask("running")();
  });
  std::promise<void> queuedDropped;
  pool->enqueue(TaskType::TASK_IO, recordCallback("queued"), nullptr,
                [this, probe = std::make_shared<DropProbe>(&queuedDropped)] { recordTask("queued")(); });
  started.get_future().wait();

  std::thread destroyer([] { AsyncTaskPool::destroyInstance(); });
  // The queued task is destroyed unrun as soon as the worker is told to stop.
  queuedDropped.get_future().wait();

  // Work handed to the stopping worker is dropped at once.
  std::promise<void> lateDropped;
  pool->enqueue(TaskType::TASK_IO, recordCallback("late"), nullptr,
                [this, probe = std::make_shared<DropProbe>(&lateDropped)] { recordTask("late")(); });
  lateDropped.get_future().wait();

  release.set_value();
  destroyer.join();
  runPostedCallbacks();
  EXPECT_EQ(taskOrder, (std::vector<std::string>{"running"}));
  EXPECT_EQ(callbackOrder, (std::vector<std::string>{"running"}))
      << "the running task's callback is still posted";
}

TEST_F(AsyncTaskPoolTest, ANewPoolAfterDestroyRunsAgain) {
  AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_IO, recordCallback("first"), nullptr,
                                        recordTask("first"));
  drain(TaskType::TASK_IO);
  AsyncTaskPool::destroyInstance();
  AsyncTaskPool* fresh = AsyncTaskPool::getInstance();
  ASSERT_NE(fresh, nullptr);
  for (TaskType type : {TaskType::TASK_IO, TaskType::TASK_NETWORK, TaskType::TASK_OTHER}) {
    fresh->enqueue(type, recordCallback("again"), nullptr, recordTask("again"));
    drain(type);
  }
  runPostedCallbacks();
  EXPECT_EQ(taskOrder, (std::vector<std::string>{"first", "again", "again", "again"}));
  EXPECT_EQ(callbackOrder, (std::vector<std::string>{"first", "again", "again", "again"}));
}

}  // namespace
}  // namespace engine
