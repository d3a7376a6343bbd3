#include "case/branches/XFCorrection.h"

#include <algorithm>
#include <cmath>

KS_CLASS_IMPL(TXFCorrection, .Name = "XFCorrection", .PrettyName = "Transformer Correction", .Path = "Network",
              .DataMaintainer = dmsupYes)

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
  const int n = static_cast<int>(Tap.size());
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
  if (Tap.empty()) return 1.0f;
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
  return (static_cast<double>(Factor[i2]) - Factor[i1]) / (static_cast<double>(Tap[i2]) - Tap[i1]);
}

// The owning case answers as data model once the container is built.
IKsDataModel* TXFCorrection::getDataModel() const { return nullptr; }
