// Object records of the binary case file: data objects, custom field descriptions,
// geographic rings and data lines, custom monitors, data maintainers and statistics, each read for
// a version taken from the input. (Supplemental classifications and data have their own target.)
#include <cstdint>
#include <vector>

#include "foundation/Foundation.h"
#include "foundation/math/GenericStatistic.h"
#include "fuzz/FuzzSupport.h"
#include "objects/core/KsCustomFields.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsGeoDataLine.h"
#include "objects/core/KsGeoRings.h"
#include "objects/core/KsRecordStream.h"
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
    switch (which % 9) {
      case 0: {
        TKsDataObject obj;
        obj.LoadNonConstructor(r);
        obj.finishStreamLoad(r, nullptr);
        TMemoryStream out;
        TKsRecordWriter w(out, version);
        obj.Store(w);  // what was read can be written back
        obj.finishStreamStore(w);
        break;
      }
      case 1:
        CustomFieldTypeDescriptions().ReadInfo(r, false);
        break;
      case 2:
        TKsGeoRing::Load(s, version, nullptr);
        break;
      case 3:
        TKsGeoPoint::Load(s, version);
        break;
      case 4: {
        TCustomMonitorList monitors;
        monitors.ReadInfo(s, version, nullptr);
        break;
      }
      case 5:
        TDataMaintainer::Load(s, version, nullptr);
        break;
      case 7: {
        TKsGeoDataLine line(r);
        TMemoryStream out;
        TKsRecordWriter w(out, version);
        line.Store(w);
        break;
      }
      case 8:
        TGenericStatistic::LoadStats(s, version);
        break;
      default: {
        TDataMaintainerList maintainers;
        maintainers.Load(s, version, nullptr, false);
        break;
      }
    }
  } catch (const Exception&) {
    // A damaged or truncated record: refused with the format's error.
  }
  // Leave no state for the next input: no class entries, the default's counts as created.
  CustomFieldTypeDescriptions().ClearCustom();
  if (TCustomFieldDescription* def = CustomFieldTypeDescriptions().FindEntry(nullptr, true))
    for (int k = 0; k < 3; ++k)
      if (TCustomFieldTypeDescription* kind = def->Kind(CustomKindField(k))) kind->MaxNumberOf = 5;
  return 0;
}
