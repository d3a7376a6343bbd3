// Byte-stream codecs: Base64, length-prefixed and terminated strings, extended reals and
// big-endian values and the viewer's offset short strings, read one after another until the
// stream refuses.
#include <cstdint>
#include <string>

#include "foundation/math/StreamCodecs.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/KsObjectHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  try {
    if (which % 2 == 0) {
      // Base64: a text that decodes was called valid, and its bytes survive encoding.
      const std::string text = in.RestText();
      const bool valid = IsValidBase64(text);
      const std::vector<std::uint8_t> bytes = Base64DecodeToBytes(text);
      if (!valid || Base64DecodeToBytes(Base64EncodeBytes(bytes)) != bytes) std::abort();
      return 0;
    }
  } catch (const EConvertError&) {
    if (IsValidBase64(in.RestText())) std::abort();  // a text called valid must decode
    return 0;
  }
  // A stream of typed values; the bytes after the selector choose each reader in turn.
  TMemoryStream s;
  in.Fill(s);
  try {
    for (int step = 0; step < 64 && s.Remaining() > 0; ++step) {
      const std::uint8_t op = StreamReadByte(s);
      switch (op % 15) {
        case 0:
          ReadExtendedFromStream(s);
          break;
        case 1:
          ReadUTF8RawFromStream(s);
          break;
        case 2:
          ReadUTF8StringFromStream(s);
          break;
        case 3:
          ReadStringFromStream(s, true);
          break;
        case 4:
          ReadStringFromStream(s, false);
          break;
        case 5:
          ReadNullTerminatedString(s);
          break;
        case 6:
          ReadFixedLengthText(s, StreamReadByte(s));
          break;
        case 7:
          StreamReadWordBE(s);
          break;
        case 8:
          StreamReadLongBE2(s);
          break;
        case 9:
          StreamReadSingleBE(s);
          break;
        case 10:
          StreamReadDoubleBE(s);
          break;
        case 11:
          StreamReadGUIDBE(s);
          break;
        case 12:
          StreamReadWideStringBE(s, false);
          break;
        case 13:
          ReadOffsetShortString(s);
          break;
        default:
          StreamReadWideStringBE(s, true);
          break;
      }
    }
  } catch (const Exception&) {
    // The stream ran out or held a bad length: refused, as it should be.
  }
  return 0;
}
