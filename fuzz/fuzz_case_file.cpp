// The binary case file reader over a memory stream: the whole input is the file (no
// parameter bytes). A protected file meets the headless identification, which cancels.
#include <cstdint>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "caseio/ksb/FileIO.h"
#include "foundation/Foundation.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/ObjectsCore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFoundation();
  RegisterObjectsCore();
  RegisterCase();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  TMemoryStream s;
  in.Fill(s);
  TPowerSystem ps;
  TKsCaseFileData fileData;
  const bool ok = ReadBinaryCaseFile("", ps, fileData, false, false, &s, false);
  // A read ends true with no error, or false with its code.
  if (ok != (fileData.FileIOError == 0)) __builtin_trap();
  return 0;
}
