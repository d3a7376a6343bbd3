#include "ui/core/MessageLogQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/MainQueue.h"
#include "platform/Threads.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"

namespace {

// The process-wide log for one test, detached again afterwards.
struct TInstalledLog {
  TCircularListBoxGeneric list{true};
  TInstalledLog() {
    SetMainThread();
    ProcessMainQueue();
    SetMessageLogList(&list);
  }
  ~TInstalledLog() { SetMessageLogList(nullptr); }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.ItemsCount(); ++i) out.push_back(list.Item(i));
    return out;
  }
};

TEST(MessageLogQueueTest, WithoutALogEverythingIsANoOp) {
  SetMainThread();
  SetMessageLogList(nullptr);
  AddToMessageLog("a", true);
  AddToMessageLogColored("b", 0xFF, true);
  AddToMessageLogWithColors("c", 0xFF, 0xFFFF, true);
  IncMessageLogIndent();
  QueueMessageLogLine("dropped on arrival", false);
  EXPECT_EQ(ProcessMainQueue(), 1);
  // A log created afterwards starts empty: the queued line was dropped, not kept.
  TInstalledLog log;
  EXPECT_EQ(log.list.ItemsCount(), 0);
  EXPECT_EQ(log.list.PresentIndentLevel, 0);
}

TEST(MessageLogQueueTest, MainThreadFunctionsReachTheList) {
  TInstalledLog log;
  IncMessageLogIndent();
  IncMessageLogIndent();
  AddToMessageLog("plain", false);
  AddToMessageLogColored("red", 0x0000FF, false);
  AddToMessageLogWithColors("tinted", 0x0000FF, TCircularListBoxGeneric::RelatedMessageColor, false);
  DecMessageLogIndent();
  DecMessageLogIndent();
  AddToMessageLog("after", false);
  ASSERT_EQ(log.list.ItemsCount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(log.list.GetRowInfo(i)->IndentLevel, 2);
  EXPECT_EQ(log.list.GetRowInfo(3)->IndentLevel, 0);
  EXPECT_EQ(log.list.GetRowInfo(0)->FillColor, -1);
  EXPECT_EQ(log.list.GetRowInfo(1)->Color, 0x0000FF);
  EXPECT_EQ(log.list.GetRowInfo(2)->FillColor, 0xC0FFFF);
}

TEST(MessageLogQueueTest, WorkerLinesArriveInQueuedOrder) {
  TInstalledLog log;
  // Two workers take turns so the global order is A1, A2, B1, A3.
  std::mutex m;
  std::condition_variable cv;
  int turn = 0;
  auto waitTurn = [&](int t) {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return turn == t; });
  };
  auto next = [&] {
    std::lock_guard lock(m);
    ++turn;
    cv.notify_all();
  };
  std::thread a([&] {
    waitTurn(0);
    QueueMessageLogLine("A1", false);
    QueueMessageLogLine("A2", false);
    next();
    waitTurn(2);
    AddToMessageLogWithColors("A3", 0, -1, false);  // from a worker the platform call queues too
    next();
  });
  std::thread b([&] {
    waitTurn(1);
    QueueMessageLogLine("B1", false);
    next();
  });
  a.join();
  b.join();
  EXPECT_EQ(log.list.ItemsCount(), 0);  // nothing reaches the list off the main thread
  ProcessMainQueue();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"A1", "A2", "B1", "A3"}));
}

}  // namespace
