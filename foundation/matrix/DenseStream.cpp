// Stream and text helpers of the dense matrices: the name in the stream form, bounds checks
// before allocating, and the element dump.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/StreamCodecs.h"
#include "foundation/matrix/DenseRealBaseImpl.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"

namespace detail {

void CheckStreamFits(TStream& S, long long count, long long width) {
  if (count < 0 || count > S.Remaining() / width) throw EReadError("Stream read error");
}

void WriteMatrixName(TStream& S, const std::string& Name, bool useUTF8) {
  WriteStringToStream(S, Name, useUTF8);
}

std::string ReadMatrixName(TStream& S, bool useUTF8) { return ReadStringFromStream(S, useUTF8); }

std::string DumpValueText(double x) { return FloatToStrWidthUS(x, 10, 5); }

void WriteDumpLines(const std::string& FileName, const std::string& Name, int Rows, int Cols,
                    const std::vector<std::string>& Values) {
  TFileStream f(FileName, fmCreate);
  // The dump is single-byte text: the name goes out in the system's code page.
  const std::string name = EncodeText(Name, AnsiCodePage());
  std::string text;
  if (Rows == 0) {
    text = name + " = null matrix\r\n";
  } else {
    size_t k = 0;
    for (int r = 1; r <= Rows; ++r) {
      for (int c = 1; c <= Cols; ++c) {
        text += name;
        text += '(';
        text += IntToStrWidth(r, -1);
        text += ',';
        text += IntToStrWidth(c, -1);
        text += ")=";
        text += Values[k++];
        text += ";\r\n";
      }
    }
  }
  f.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

}  // namespace detail
