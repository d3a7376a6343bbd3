#include "platform/MainQueue.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {
struct TQueueItem {
  HWND Target = 0;  // 0: a queued call
  TMessage Message;
  std::function<void()> Call;
};

struct TMainQueue {
  std::mutex mutex;
  std::deque<TQueueItem> items;
  // Targets are shared so a handler may deallocate its own target while it runs.
  std::unordered_map<HWND, std::shared_ptr<std::function<void(TMessage&)>>> targets;
  HWND nextHandle = 1;
  std::function<void()> wakeup;
};

TMainQueue& Queue() {
  static TMainQueue q;
  return q;
}

void Push(TQueueItem item) {
  auto& q = Queue();
  std::function<void()> wakeup;
  {
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(item));
    wakeup = q.wakeup;
  }
  if (wakeup) wakeup();
}
}  // namespace

HWND AllocateHWnd(std::function<void(TMessage&)> handler) {
  auto& q = Queue();
  std::lock_guard lock(q.mutex);
  const HWND h = q.nextHandle++;
  q.targets.emplace(h, std::make_shared<std::function<void(TMessage&)>>(std::move(handler)));
  return h;
}

void DeallocateHWnd(HWND wnd) {
  auto& q = Queue();
  std::lock_guard lock(q.mutex);
  q.targets.erase(wnd);
}

bool PostMessage(HWND wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    if (wnd == 0 || !q.targets.count(wnd)) return false;
  }
  TQueueItem item;
  item.Target = wnd;
  item.Message.Msg = msg;
  item.Message.WParam = wParam;
  item.Message.LParam = lParam;
  Push(std::move(item));
  return true;
}

std::intptr_t SendMessage(HWND wnd, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  std::shared_ptr<std::function<void(TMessage&)>> handler;
  {
    auto& q = Queue();
    std::lock_guard lock(q.mutex);
    auto it = q.targets.find(wnd);
    if (it == q.targets.end()) return 0;
    handler = it->second;
  }
  TMessage message;
  message.Msg = msg;
  message.WParam = wParam;
  message.LParam = lParam;
  (*handler)(message);
  return message.Result;
}

int RemovePendingMessages(HWND wnd, std::uint32_t messageId) {
  auto& q = Queue();
  std::lock_guard lock(q.mutex);
  const auto before = q.items.size();
  std::erase_if(q.items, [&](const TQueueItem& item) {
    return item.Target == wnd && item.Target != 0 && item.Message.Msg == messageId;
  });
  return static_cast<int>(before - q.items.size());
}

void DefWindowProc(TMessage& message) { message.Result = 0; }

void QueueToMainThread(std::function<void()> call) {
  TQueueItem item;
  item.Call = std::move(call);
  Push(std::move(item));
}

int ProcessMainQueue() {
  auto& q = Queue();
  std::deque<TQueueItem> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.items);
  }
  int count = 0;
  try {
    while (!batch.empty()) {
      TQueueItem item = std::move(batch.front());
      batch.pop_front();
      if (item.Target == 0) {
        ++count;
        if (item.Call) item.Call();
        continue;
      }
      std::shared_ptr<std::function<void(TMessage&)>> handler;
      {
        std::lock_guard lock(q.mutex);
        auto it = q.targets.find(item.Target);
        if (it != q.targets.end()) handler = it->second;
      }
      if (!handler) continue;  // the target went away after the post
      ++count;
      (*handler)(item.Message);
    }
  } catch (...) {
    // What was not run yet stays queued, ahead of anything posted meanwhile.
    std::lock_guard lock(q.mutex);
    q.items.insert(q.items.begin(), std::make_move_iterator(batch.begin()),
                   std::make_move_iterator(batch.end()));
    throw;
  }
  return count;
}

void SetMainQueueWakeup(std::function<void()> wakeup) {
  auto& q = Queue();
  std::lock_guard lock(q.mutex);
  q.wakeup = std::move(wakeup);
}
