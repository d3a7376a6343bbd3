// The supplemental seeds' writer: kept apart from the geographic rings' header (the two
// declare the same field constants).
#include <cstdint>
#include <string>

#include "objects/core/KsRecordStream.h"
#include "objects/core/KsSupplementalData.h"
#include "platform/Streams.h"

std::string SupplementalClassificationsRecord(std::int32_t version) {
  TKsSupplementalClassificationList classes;
  classes.FindByNameOrInsert("Regions", nullptr);
  classes.FindByNameOrInsert("Load Zone: North/East", nullptr);
  TMemoryStream s;
  TKsRecordWriter w(s, version);
  classes.WriteBinary(w);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}
