#include "platform/MainQueue.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MainQueue, PostedMessagesArriveInOrderAndCanBeRemoved) {
  std::vector<std::uint32_t> seen;
  const HWND a = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg); });
  const HWND b = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg + 100); });
  ProcessMainQueue();
  PostMessage(a, 1, 0, 0);
  PostMessage(a, 2, 0, 0);
  PostMessage(b, 2, 0, 0);
  PostMessage(a, 2, 0, 0);
  PostMessage(a, 3, 0, 0);
  EXPECT_EQ(RemovePendingMessages(a, 2), 2);  // only that target's messages of that number
  EXPECT_EQ(RemovePendingMessages(a, 2), 0);
  ProcessMainQueue();
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 102, 3}));
  DeallocateHWnd(a);
  DeallocateHWnd(b);
  EXPECT_FALSE(PostMessage(a, 1, 0, 0));
}
