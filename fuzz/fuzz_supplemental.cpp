// Supplemental classifications and supplemental data of the binary case file, with the
// contained-object blocks that follow the items.
#include <cstdint>
#include <vector>

#include "foundation/Foundation.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/KsSupplementalData.h"
#include "objects/core/ObjectsCore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFoundation();
  RegisterObjectsCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const std::int32_t version = in.Version();
  TMemoryStream s;
  in.Fill(s);
  TKsRecordReader r(s, version);
  try {
    if (which % 2 == 0) {
      TKsSupplementalClassificationList classes;
      classes.ReadBinary(r, nullptr, false, true);
    } else {
      TKsSupplementalDataList items;
      std::vector<TKsSupplementalData*> fileItems;
      items.ReadBinary(r, nullptr, false, &fileItems);
      items.LoadContainedObjects(r, nullptr, &fileItems);
    }
  } catch (const Exception&) {
    // A damaged or truncated record: refused with the format's error.
  }
  // Items name their classification in the process-wide list: leave it as it was.
  GlobalSupplementalData().Clear();
  GlobalSupplementalClassifications().Clear();
  return 0;
}
