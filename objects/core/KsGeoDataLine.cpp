#include "objects/core/KsGeoDataLine.h"

#include <algorithm>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsObjectText.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
constexpr std::int32_t kCopyVersion = 99999;

void ReadDoubles(TKsRecordReader& r, std::vector<double>& v) {
  const std::int32_t n = r.ReadCount32(8);
  v.resize(static_cast<std::size_t>(n));
  for (double& x : v) x = r.ReadDouble();
}
void WriteDoubles(TKsRecordWriter& w, const std::vector<double>& v) {
  w.WriteInteger(static_cast<std::int32_t>(v.size()));
  for (double x : v) w.WriteDouble(x);
}
}  // namespace

TKsGeoDataLine::TKsGeoDataLine(TKsRecordReader& r) {
  r.ReadWord();
  ReadDoubles(r, fLatitude);
  ReadDoubles(r, fLongitude);
}

void TKsGeoDataLine::Store(TKsRecordWriter& w) const {
  w.WriteWord(0);
  WriteDoubles(w, fLatitude);
  WriteDoubles(w, fLongitude);
}

TKsOwned<TKsGeoDataLine> TKsGeoDataLine::CreateCopy(const TKsObject& source) {
  const auto* line = KsDynCast<TKsGeoDataLine>(&source);
  if (line == nullptr) return TKsOwned<TKsGeoDataLine>(new TKsGeoDataLine());
  TMemoryStream s;
  TKsRecordWriter w(s, kCopyVersion);
  line->Store(w);
  s.SetPosition(0);
  TKsRecordReader r(s, kCopyVersion);
  return TKsOwned<TKsGeoDataLine>(new TKsGeoDataLine(r));
}

double TKsGeoDataLine::Latitude(int aIndex) const {
  return aIndex >= 1 && aIndex <= Count() ? fLatitude[static_cast<std::size_t>(aIndex - 1)] : 0.0;
}
double TKsGeoDataLine::Longitude(int aIndex) const {
  return aIndex >= 1 && aIndex <= Count() ? fLongitude[static_cast<std::size_t>(aIndex - 1)] : 0.0;
}
void TKsGeoDataLine::AddPoint(double newLatitude, double newLongitude) {
  fLatitude.push_back(newLatitude);
  fLongitude.push_back(newLongitude);
}
bool TKsGeoDataLine::PointAtPercent(double, double&, double&) const { return false; }

KS_CLASS_IMPL(TKsGeoDataLine)

void TKsObjectClassList::SetListFromString(const std::string& how) {
  clear();
  std::size_t start = 0;
  while (start <= how.size()) {
    std::size_t comma = how.find(',', start);
    if (comma == std::string::npos) comma = how.size();
    const std::string name = ks_detail::Trim(std::string_view(how).substr(start, comma - start));
    start = comma + 1;
    if (name.empty()) continue;
    const auto* cls = static_cast<const TKsObjectClassInfo*>(FindKsObjectClassByName(name, false));
    if (cls == nullptr || !cls->AllowContainmentInSupplementalData() ||
        cls->AutomaticSuppDataContainmentFrom() != nullptr || std::find(begin(), end(), cls) != end())
      continue;
    push_back(cls);
  }
}

std::string TKsObjectClassList::GetListAsString() const {
  std::string text;
  for (TKsObjectClass cls : *this) {
    if (!text.empty()) text += ",";
    text += static_cast<const TKsObjectClassInfo*>(cls)->objectName();
  }
  return text;
}
