// Dense matrices: the stream form of the real, single and complex matrices, and the
// comma-separated text file of the real one; the bare elements of a single matrix.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/matrix/ComplexMatrix.h"
#include "foundation/matrix/DenseMatrix.h"
#include "foundation/matrix/SingleMatrix.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ksfuzz::TScratchFile file("matrix.csv");
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const std::int32_t version = in.Version();
  try {
    switch (which % 5) {
      case 0: {
        TMemoryStream s;
        in.Fill(s);
        auto m = TKsFullMatrix::Load(s, version);
        TMemoryStream out;
        m->Store(out, version);  // what was read can be written back
        break;
      }
      case 1: {
        TMemoryStream s;
        in.Fill(s);
        TKsFullSingleMatrix::Load(s, version);
        break;
      }
      case 2: {
        TMemoryStream s;
        in.Fill(s);
        TKsComplexFullMatrix::Load(s, version);
        break;
      }
      case 3: {
        // The bare elements of a single matrix whose size the caller knows.
        TMemoryStream s;
        in.Fill(s);
        auto m =
            TKsFullSingleMatrix::CreateKnownSize("", false, 1 + which / 16 % 8, 1 + which / 128);
        m->LoadJustElements(s);
        break;
      }
      default: {
        file.Write(in.Rest());
        std::vector<std::string> header;
        const int columns = version % 12;  // the caller's column count
        TKsFullMatrix::LoadFromTextFile(file.Path(), columns, (which & 4) != 0, &header);
        break;
      }
    }
  } catch (const Exception&) {
    // Truncated streams and unreadable files are refused with the stream's error.
  }
  return 0;
}
