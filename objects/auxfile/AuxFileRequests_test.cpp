#include "objects/auxfile/AuxFileRequests.h"

#include <gtest/gtest.h>

namespace {
TEST(AuxFileRequests, TheMainWindowTakesEachRequestOnce) {
  std::vector<std::unique_ptr<TAuxFileLoadRequest>> received;
  std::vector<std::intptr_t> callers;
  const HWND window = AllocateHWnd([&](TMessage& m) {
    if (m.Msg != KsMsgAuxFileLoadRequest) return;
    received.push_back(TakeAuxFileLoadRequest(m.WParam));
    callers.push_back(m.LParam);
    m.Result = 7;
  });
  EXPECT_FALSE(PostAuxFileLoadRequest(5, "a.aux", nullptr, 1, cinfAlways, nullptr, 2, 3));  // no receiver yet
  SetAuxFileRequestWindow(window);
  const std::vector<TKsObjectClass> types{nullptr};
  ASSERT_TRUE(ReadAuxFileFromStringGridAsync(9, " b.aux ", nullptr, cinfNever, &types));
  ASSERT_TRUE(PostAuxFileLoadRequest(5, "c.aux", nullptr, 1, cinfAlways, nullptr, 2, 3));
  EXPECT_TRUE(received.empty());
  ProcessMainQueue();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0]->Kind, 1);
  EXPECT_EQ(received[0]->FileName, "b.aux");
  EXPECT_EQ(received[0]->Create, cinfNever);
  EXPECT_TRUE(received[0]->Types.has_value());
  EXPECT_EQ(callers[0], 9);
  EXPECT_EQ(received[1]->Kind, 0);
  EXPECT_EQ(received[1]->Option3, 3);
  EXPECT_FALSE(received[1]->Types.has_value());
  EXPECT_EQ(SendAuxFileLoadRequest("d.aux", nullptr, 0, cinfPromptUser, nullptr, 0, 0), 7);
  EXPECT_EQ(received.back()->FileName, "d.aux");
  EXPECT_EQ(callers.back(), 0);
  EXPECT_EQ(TakeAuxFileLoadRequest(12345), nullptr);
  SetAuxFileRequestWindow(0);
  DeallocateHWnd(window);
}
}  // namespace
