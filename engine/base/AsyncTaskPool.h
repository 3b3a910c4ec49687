// Slow work (file reading and writing) away from the main thread. Three workers, one
// per task type, each with its own thread and first-in, first-out queue. A task runs
// on its worker; its callback runs afterwards on the main thread, posted through the
// scheduler, in the order in which the worker finished its tasks.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

namespace engine {

class AsyncTaskPool {
 public:
  using TaskCallBack = std::function<void(void*)>;

  // The value is the index of the worker.
  enum class TaskType {
    TASK_IO = 0,
    TASK_NETWORK,
    TASK_OTHER,
  };

  // The pool, made with its three running workers on first use; null when it cannot
  // be allocated (a later call tries again). Main thread only.
  static AsyncTaskPool* getInstance();
  // Shuts the workers down (other, network, then I/O) and frees the pool.
  static void destroyInstance();

  // The parameter is handed to the callback untouched; the pool never frees it.
  void enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task);

  // One worker: its thread, its queue of tasks and the callback of each task.
  class ThreadTasks {
   public:
    ThreadTasks();
    // Drops the queued tasks unrun, lets a running task finish (its callback is still
    // posted) and joins the thread.
    ~ThreadTasks();
    ThreadTasks(const ThreadTasks&) = delete;
    ThreadTasks& operator=(const ThreadTasks&) = delete;

    // Does nothing once the worker is stopping.
    void enqueue(TaskCallBack callback, void* callbackParam, std::function<void()> task);

   private:
    struct AsyncTaskCallBack {
      TaskCallBack callback;
      void* callbackParam;
    };

    void run();

    std::thread _thread;
    std::queue<std::function<void()>> _tasks;
    std::queue<AsyncTaskCallBack> _taskCallBacks;
    std::mutex _queueMutex;
    std::condition_variable _condition;
    bool _stop = false;
  };

 private:
  AsyncTaskPool() = default;
  ~AsyncTaskPool();

  // Built in type order; destroyed explicitly in the reverse order.
  ThreadTasks _threadTasks[3];
};

}  // namespace engine
