#include "platform/Threads.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <string>

#include "platform/MainQueue.h"
#include "platform/UiServices.h"

namespace {
std::mutex mainIdMutex;
std::thread::id mainId;  // default id: not yet recorded

// Hands a worker's failure to the message log on the main thread.
void ReportTaskFailure(const std::string& what) {
  QueueToMainThread([what] {
    AddToMessageLogWithColors("Unhandled exception in a background task: " + what, clRed, clWhite, false);
  });
}
}  // namespace

void SetMainThread() {
  std::lock_guard lock(mainIdMutex);
  mainId = std::this_thread::get_id();
}

bool IsMainThread() {
  std::lock_guard lock(mainIdMutex);
  if (mainId == std::thread::id()) mainId = std::this_thread::get_id();
  return mainId == std::this_thread::get_id();
}

TThreadPool::TThreadPool(unsigned threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Worker(); });
}

TThreadPool::~TThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

TThreadPool& TThreadPool::Default() {
  static TThreadPool pool(std::max(2u, std::thread::hardware_concurrency()));
  return pool;
}

void TThreadPool::QueueTask(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void TThreadPool::Worker() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping and nothing left
      task = std::move(tasks_.front());
      tasks_.pop_front();
      ++running_;
    }
    try {
      task();
    } catch (const std::exception& e) {
      ReportTaskFailure(e.what());
    } catch (...) {
      ReportTaskFailure("unknown exception");
    }
    task = nullptr;  // the task's captures die on the worker, before idle is signalled
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

TWaitResult TOSMutex::Acquire(std::uint32_t timeoutMs) {
  try {
    return m_.try_lock_for(std::chrono::milliseconds(timeoutMs)) ? wrSignaled : wrTimeout;
  } catch (...) {
    return wrError;
  }
}
