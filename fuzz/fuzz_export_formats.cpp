// Export format descriptions: their case-file record (any file version) and the SUBDATA block
// of their data blocks as an auxiliary file holds it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Foundation.h"
#include "fuzz/FuzzSupport.h"
#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/auxfile/AuxFormatExport.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/ObjectsCore.h"
#include "objects/datamodel/KsDataModel.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterFoundation();
  RegisterObjectsCore();
  RegisterDataModel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  TKsDataModel model;
  if (which % 2 == 0) {
    const std::int32_t version = in.Version();
    const std::string_view rest = in.Rest();
    TMemoryStream s;
    s.WriteBuffer(rest.data(), static_cast<std::int64_t>(rest.size()));
    s.SetPosition(0);
    TKsRecordReader r(s, version);
    try {
      auto d = TExportDescription::Load(TAuxFileExportFormatPS::ClassObject, r, &model, which & 2);
      (void)d;
    } catch (const EReadError&) {
      // A damaged record is refused: the reader's answer.
    } catch (const EStreamError&) {
    }
    return 0;
  }
  auto source = TAuxStringsLineSource::FromText(in.RestText());
  auto d = TExportDescription::Create(TAuxFileExportFormatPS::ClassObject, &model, "Fuzz");
  d->ReadSubObjects(*source, which & 4 ? U',' : U' ', &TDataBlockDescription::ClassObject);
  for (const auto& block : d->DataBlocks)
    TDataBlockDescription::GetDataBlockDescriptionAsString(block.get(), U' ');
  return 0;
}
