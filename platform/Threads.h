// Thread stand-ins: the main-thread identity, the default thread pool, a mutex with a
// time-out and a multiple-reader single-writer lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

// Records the calling thread as the main thread (done by RegisterPlatform). When never
// recorded, the first thread that asks is taken as the main thread.
void SetMainThread();
bool IsMainThread();

// The process's pool of worker threads. A task that raises is caught and its message is
// queued to the main thread's message log; exceptions never leave a worker.
class TThreadPool {
 public:
  explicit TThreadPool(unsigned threads);
  ~TThreadPool();
  TThreadPool(const TThreadPool&) = delete;
  TThreadPool& operator=(const TThreadPool&) = delete;

  static TThreadPool& Default();

  void QueueTask(std::function<void()> task);
  // Blocks until every queued task has finished (tests and orderly shut-down).
  void WaitIdle();

 private:
  void Worker();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Results of waiting for a synchronisation object, numbered as callers report them.
enum TWaitResult : int { wrSignaled = 0, wrTimeout = 1, wrAbandoned = 2, wrError = 3 };

// An operating-system style mutex whose acquisition gives up after a time-out.
class TOSMutex {
 public:
  TWaitResult Acquire(std::uint32_t timeoutMs);
  void Release() { m_.unlock(); }
  // BasicLockable, so condition variables can wait on it.
  void lock() { m_.lock(); }
  void unlock() { m_.unlock(); }

 private:
  std::timed_mutex m_;
};

// Many readers or one writer.
class TMultiReadExclusiveWriteSynchronizer {
 public:
  void BeginRead() { m_.lock_shared(); }
  void EndRead() { m_.unlock_shared(); }
  void BeginWrite() { m_.lock(); }
  void EndWrite() { m_.unlock(); }

 private:
  std::shared_mutex m_;
};
