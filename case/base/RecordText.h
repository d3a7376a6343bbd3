// Short texts inside case-file records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/core/KsRecordStream.h"

// A text of at most two characters (device and circuit identifiers): a length byte, then two
// character bytes whatever the length; a longer text is cut to two.
inline void WriteString2(TKsRecordWriter& w, std::string_view text) {
  const std::string_view t = text.substr(0, 2);
  w.WriteByte(static_cast<std::uint8_t>(t.size()));
  w.WriteByte(t.size() > 0 ? static_cast<std::uint8_t>(t[0]) : 0);
  w.WriteByte(t.size() > 1 ? static_cast<std::uint8_t>(t[1]) : 0);
}

inline std::string ReadString2(TKsRecordReader& r) {
  const std::uint8_t n = r.ReadByte();
  const char a = static_cast<char>(r.ReadByte());
  const char b = static_cast<char>(r.ReadByte());
  std::string t;
  if (n >= 1) t += a;
  if (n >= 2) t += b;
  return t;
}
