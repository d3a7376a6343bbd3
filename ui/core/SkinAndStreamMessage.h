// Two small process-wide items of the windows: the skin name that skinned forms apply, and the
// window message by which the automation server asks the main window to write data into a
// memory stream.
#pragma once

#include <cstdint>
#include <string>

#include "platform/MainQueue.h"

class TMemoryStream;

// "Ks_Office2013LightGray" for the whole run.
const std::string& CurrentSkinName();

// The stream hand-off message: the receiver writes its data into the sender's stream before
// the send returns.
constexpr std::uint32_t WM_StreamHandOff = 1185;

struct TStreamHandOffMessage {
  std::uint32_t Msg = WM_StreamHandOff;
  TMemoryStream* Stream = nullptr;  // owned by the sender
};

TStreamHandOffMessage BuildStreamHandOffMessage(TMemoryStream* stream);
// Sends the message synchronously to the window: WParam carries the low 32 bits of the stream
// reference, LParam the high 32 bits, each sign-extended. The window's answer; 0 when no
// window handles it.
std::intptr_t SendStreamHandOffMessage(HWND wnd, const TStreamHandOffMessage& message);
// The stream reference rebuilt by the receiver from the two halves.
TMemoryStream* StreamOfHandOffMessage(const TMessage& message);
