#include "ui/core/SkinAndStreamMessage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Streams.h"

TEST(SkinAndStreamMessageTest, SkinNameIsFixed) { EXPECT_EQ(CurrentSkinName(), "Ks_Office2013LightGray"); }

TEST(SkinAndStreamMessageTest, HandOffReachesTheWindowBeforeTheSendReturns) {
  TMemoryStream stream;
  const TStreamHandOffMessage m = BuildStreamHandOffMessage(&stream);
  EXPECT_EQ(m.Msg, 1185u);
  EXPECT_EQ(m.Stream, &stream);

  const HWND writer = AllocateHWnd([](TMessage& msg) {
    if (msg.Msg != WM_StreamHandOff) return DefWindowProc(msg);
    StreamOfHandOffMessage(msg)->WriteBuffer("case", 4);
    msg.Result = 1;
  });
  EXPECT_EQ(SendStreamHandOffMessage(writer, m), 1);
  EXPECT_EQ(stream.Size(), 4);

  // A window that does not handle the message, or none at all, answers 0 and writes nothing.
  TMemoryStream empty;
  const HWND other = AllocateHWnd([](TMessage& msg) { DefWindowProc(msg); });
  EXPECT_EQ(SendStreamHandOffMessage(other, BuildStreamHandOffMessage(&empty)), 0);
  EXPECT_EQ(SendStreamHandOffMessage(0, BuildStreamHandOffMessage(&empty)), 0);
  EXPECT_EQ(empty.Size(), 0);
  DeallocateHWnd(writer);
  DeallocateHWnd(other);
}

TEST(SkinAndStreamMessageTest, ReferenceSurvivesTheSignExtendedHalves) {
  // The low half has its top bit set, so WParam arrives sign-extended.
  auto* fake = reinterpret_cast<TMemoryStream*>(static_cast<std::uintptr_t>(0x00007FFF80000010ull));
  TMessage seen;
  const HWND target = AllocateHWnd([&seen](TMessage& msg) { seen = msg; });
  SendStreamHandOffMessage(target, BuildStreamHandOffMessage(fake));
  DeallocateHWnd(target);
  EXPECT_EQ(seen.WParam, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000010u))));
  EXPECT_EQ(seen.LParam, 0x7FFF);
  EXPECT_EQ(StreamOfHandOffMessage(seen), fake);
}
