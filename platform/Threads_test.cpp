#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/MainQueue.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
TEST(ThreadsTest, MutexTimesOutWhenHeldElsewhere) {
  TOSMutex m;
  ASSERT_EQ(m.Acquire(0), wrSignaled);
  TWaitResult other = wrError;
  std::thread t([&] { other = m.Acquire(0); });
  t.join();
  EXPECT_EQ(other, wrTimeout);
  m.Release();
}

TEST(ThreadsTest, PoolRunsTasksOffTheMainThreadAndKeepsFailuresInside) {
  SetMainThread();
  TThreadPool pool(2);
  std::atomic<int> ran{0}, onMain{0};
  for (int i = 0; i < 20; ++i)
    pool.QueueTask([&, i] {
      if (IsMainThread()) ++onMain;
      ++ran;
      if (i % 5 == 0) throw Exception("task " + std::to_string(i));
    });
  pool.WaitIdle();
  EXPECT_EQ(ran, 20);
  EXPECT_EQ(onMain, 0);
  EXPECT_EQ(ProcessMainQueue(), 4);  // one log line per failed task, queued to the main thread
}

TEST(UiServicesTest, HeadlessAnswersAsUnderAutomation) {
  ClearAutomationMessages();
  EXPECT_EQ(ShowMessageDialog("kept", mtWarning, mbOK, 0, mrOk, true), mrOk);
  EXPECT_EQ(ShowMessageDialog("not kept", mtConfirmation, mbYes | mbNo, 0, mrNo, false), mrNo);
  EXPECT_EQ(GetAutomationMessages(), std::vector<std::string>{"kept"});
  EXPECT_EQ(GetVersionText(false), "20 (64 bit)");
  AddToMessageLogWithColors("no log window", clRed, clWhite, false);  // does nothing
}
}  // namespace
