#include "ui/core/SkinAndStreamMessage.h"

const std::string& CurrentSkinName() {
  static const std::string name = "Ks_Office2013LightGray";
  return name;
}

TStreamHandOffMessage BuildStreamHandOffMessage(TMemoryStream* stream) {
  TStreamHandOffMessage m;
  m.Stream = stream;
  return m;
}

std::intptr_t SendStreamHandOffMessage(HWND wnd, const TStreamHandOffMessage& message) {
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(message.Stream));
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  const auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32));
  return SendMessage(wnd, message.Msg, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(low)),
                     static_cast<std::intptr_t>(high));
}

TMemoryStream* StreamOfHandOffMessage(const TMessage& message) {
  const std::uint64_t low = static_cast<std::uint32_t>(message.WParam);
  const std::uint64_t high = static_cast<std::uint32_t>(message.LParam);
  return reinterpret_cast<TMemoryStream*>(static_cast<std::uintptr_t>((high << 32) | low));
}
