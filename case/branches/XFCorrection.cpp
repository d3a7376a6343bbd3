#include "case/branches/XFCorrection.h"

#include <algorithm>
#include <cmath>

#include "objects/core/KsRecordStream.h"

namespace {
// The table's number and name identify it in files and scripts; the case keeps its tables
// sorted by number, so both are read-only here.
constexpr TKsFieldRow kXFCorrectionRows[] = {
    KsField<&TXFCorrection::TableNumber>(ksfield::XFCorTableNum, "Number").NoWrite(),
    KsField<&TXFCorrection::TableName>(ksfield::XFCorTableName, "Name").NoWrite(),
};
}  // namespace

KS_CLASS_IMPL(TXFCorrection, .Name = "XFCorrection", .PrettyName = "Transformer Correction", .Path = "Network",
              .Fields = kXFCorrectionRows, .Keys = KsKeys({ksfield::XFCorTableNum, 0}),
              .SecondaryKeys = KsKeys({ksfield::XFCorTableName, 0}), .DataMaintainer = dmsupYes)

TXFCorrection::TXFCorrection(TPowerSystem* ps, std::int32_t tableNumber, const std::string& tableName)
    : theps(ps), TableNumber(tableNumber), TableName(tableName) {}

bool TXFCorrection::IsPhaseTable() const { return !Tap.empty() && (Tap.front() < 0.49f || Tap.back() > 1.51f); }

void TXFCorrection::SetTapAndFactor(const std::vector<float>& taps, const std::vector<float>& factors) {
  Tap.clear();
  Factor.clear();
  const std::size_t n = std::min(taps.size(), factors.size());
  Tap.assign(taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(n));
  Factor.assign(factors.begin(), factors.begin() + static_cast<std::ptrdiff_t>(n));
  ValidateTerms();
}

void TXFCorrection::ValidateTerms() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < Factor.size(); ++i) {
    if (Factor[i] == 0) continue;
    Tap[out] = Tap[i];
    Factor[out] = Factor[i];
    ++out;
  }
  Tap.resize(out);
  Factor.resize(out);
}

void TXFCorrection::GetTapPoints(double tapRatio, double phase, double& lookupValue, int& point1, int& point2,
                                 bool& atEndPoint) const {
  lookupValue = IsPhaseTable() ? phase : tapRatio;
  // Data entry can leave the lists of different lengths; only points with both count.
  const int n = static_cast<int>(std::min(Tap.size(), Factor.size()));
  point1 = point2 = 0;
  atEndPoint = true;
  if (n == 0) return;
  if (lookupValue <= Tap.front()) return;
  if (lookupValue >= Tap.back()) {
    point1 = point2 = n - 1;
    return;
  }
  // The first point above the value; the table is ascending.
  int k = 1;
  while (k < n - 1 && Tap[static_cast<std::size_t>(k)] < lookupValue) ++k;
  point1 = k - 1;
  point2 = k;
  atEndPoint = false;
}

float TXFCorrection::Interpolate(double tapRatio, double phase) const {
  if (Tap.empty() || Factor.empty()) return 1.0f;
  double v = 0;
  int p1 = 0, p2 = 0;
  bool atEnd = false;
  GetTapPoints(tapRatio, phase, v, p1, p2, atEnd);
  const auto i1 = static_cast<std::size_t>(p1), i2 = static_cast<std::size_t>(p2);
  if (atEnd || Tap[i2] == Tap[i1]) return Factor[i1];
  const double f = Factor[i1] + (Factor[i2] - Factor[i1]) * (v - Tap[i1]) / (Tap[i2] - Tap[i1]);
  return std::isfinite(f) ? static_cast<float>(f) : Factor[i1];
}

double TXFCorrection::GetDerivative(double tapRatio, double phase) const {
  if (Tap.size() < 2) return 0;
  double v = 0;
  int p1 = 0, p2 = 0;
  bool atEnd = false;
  GetTapPoints(tapRatio, phase, v, p1, p2, atEnd);
  const auto i1 = static_cast<std::size_t>(p1), i2 = static_cast<std::size_t>(p2);
  if (atEnd || Tap[i2] == Tap[i1]) return 0;
  return (static_cast<double>(Factor[i2]) - Factor[i1]) / (static_cast<double>(Tap[i2]) - Tap[i1]) * 180.0 /
         3.141592653589793;
}

void TXFCorrection::ParseTo11PointsForSaving(std::vector<float>& newTap, std::vector<float>& newFactor) const {
  newTap.clear();
  newFactor.clear();
  if (Tap.empty()) return;
  const auto d = static_cast<float>((static_cast<double>(Tap.back()) - Tap.front()) / 10);
  for (int i = 0; i <= 10; ++i) {
    const float t = Tap.front() + static_cast<float>(i) * d;
    newTap.push_back(t);
    newFactor.push_back(Interpolate(t, t));
  }
}

namespace {
constexpr std::int32_t kTableNumberIntVersion = 146;
}  // namespace

void TXFCorrection::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  std::vector<float> taps(Tap), factors(Factor);
  const std::size_t n = std::min(taps.size(), factors.size());
  taps.resize(n);
  factors.resize(n);
  if (v < kTableNumberIntVersion && n >= 12) ParseTo11PointsForSaving(taps, factors);
  if (v >= kTableNumberIntVersion)
    w.WriteInteger(TableNumber);
  else
    w.WriteByte(static_cast<std::uint8_t>(TableNumber & 0xFF));
  // A count byte holds 255 points; the rest do not fit the format.
  const std::size_t count = std::min<std::size_t>(taps.size(), 255);
  w.WriteByte(static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    w.WriteSingle(taps[i]);
    w.WriteSingle(factors[i]);
  }
  if (v >= kTableNumberIntVersion) w.WriteString(TableName);
}

TKsOwned<TXFCorrection> TXFCorrection::Load(TKsRecordReader& r, TPowerSystem* ps) {
  const std::int32_t v = r.Version();
  const std::int32_t number = v >= kTableNumberIntVersion ? r.ReadInteger() : r.ReadByte();
  const std::uint8_t n = r.ReadCount8(8);
  std::vector<float> taps, factors;
  for (int i = 0; i < n; ++i) {
    taps.push_back(r.ReadSingle());
    factors.push_back(r.ReadSingle());
  }
  const std::string name = v >= kTableNumberIntVersion ? r.ReadString() : std::string("New Table");
  TKsOwned<TXFCorrection> t(new TXFCorrection(ps, number, name));
  t->SetTapAndFactor(taps, factors);
  return t;
}

// The owning case answers as data model once the container is built.
IKsDataModel* TXFCorrection::getDataModel() const { return nullptr; }
