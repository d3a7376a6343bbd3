// What a switched shunt keeps for PV and QV studies (its limit state along the curve) and for
// studies of geomagnetically induced currents (its DC conductance to ground).
#include <cmath>
#include <string>
#include <vector>

#include "case/base/TrackRecords.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"

namespace {
struct TTrack {
  std::unique_ptr<std::vector<std::uint8_t>>* status = nullptr;
  std::unique_ptr<std::vector<float>>* transf = nullptr;
};

TTrack TrackOf(TSwitchedSHunt& s, TKsAppType theType) {
  if (theType == ksaPVC) return {&s.PVTrackStatusVector, &s.PVTrackTransfVector};
  if (theType == ksaQVC) return {&s.QVTrackStatusVector, &s.QVTrackTransfVector};
  return {};
}
}  // namespace

bool TSwitchedSHunt::GetPVQVTrackVectors(TKsAppType theType, std::vector<std::uint8_t>*& status,
                                         std::vector<float>*& transf) {
  const TTrack t = TrackOf(*this, theType);
  status = t.status ? t.status->get() : nullptr;
  transf = t.transf ? t.transf->get() : nullptr;
  return t.status != nullptr;
}

void TSwitchedSHunt::InitializePVQVTrackVectors(TKsAppType theType) {
  const TTrack t = TrackOf(*this, theType);
  if (!t.status) return;
  if (!*t.status) *t.status = std::make_unique<std::vector<std::uint8_t>>();
  if (!*t.transf) *t.transf = std::make_unique<std::vector<float>>();
  CleanPVQVTrackVectors(theType);
}

void TSwitchedSHunt::CleanPVQVTrackVectors(TKsAppType theType) {
  const TTrack t = TrackOf(*this, theType);
  if (t.status && *t.status) (*t.status)->clear();
  if (t.transf && *t.transf) (*t.transf)->clear();
}

// A range given backwards reads its ends the other way round.
std::uint8_t TSwitchedSHunt::PresentLimitState() const {
  const float mx = MaxMVR(true, false);
  const float mn = MinMVR(true, false);
  const float q = MVR();
  if (mx > mn) return q >= mx ? 3 : (mn >= q ? 1 : 2);
  return q >= mx ? 1 : (mn >= q ? 3 : 2);
}

void TSwitchedSHunt::RecordPVQVCurrentLimit(TKsAppType theType, float currentTransf, bool mustOrder) {
  std::vector<std::uint8_t>* status = nullptr;
  std::vector<float>* transf = nullptr;
  if (!GetPVQVTrackVectors(theType, status, transf) || !status || !transf) return;
  RecordTrackState(*status, *transf, PresentLimitState(), currentTransf, mustOrder);
}

std::uint8_t TSwitchedSHunt::GetPVQVLimitByteAtTransfer(TKsAppType theType, float transf) const {
  std::vector<std::uint8_t>* status = nullptr;
  std::vector<float>* levels = nullptr;
  if (!const_cast<TSwitchedSHunt*>(this)->GetPVQVTrackVectors(theType, status, levels) || !status || !levels) return 0;
  return TrackStateAtTransfer(*status, *levels, transf);
}

std::string TSwitchedSHunt::GetPVQVLimitStringAtTransfer(TKsAppType theType, float transf) const {
  switch (GetPVQVLimitByteAtTransfer(theType, transf)) {
    case 1: return "At Min";
    case 2: return "Within Range";
    case 3: return "At Max";
    default: return {};
  }
}

bool TSwitchedSHunt::ShouldBeIncludedInTrackPVQVResults(TKsAppType theType, bool onlyIncludeIfChanging) const {
  std::vector<std::uint8_t>* status = nullptr;
  std::vector<float>* levels = nullptr;
  const_cast<TSwitchedSHunt*>(this)->GetPVQVTrackVectors(theType, status, levels);
  return TrackRecordWorthListing(status, onlyIncludeIfChanging);
}

// ---------------------------------------------------------------------------------------
// GIC

void TSwitchedSHunt::GIC_ClearInput() {
  fGIC_Scale = true;
  fGIC_G3Nominal = 0;
  fGIC_NeutralR = 0;
}

float TSwitchedSHunt::GetGIC_R1Nominal() const { return fGIC_G3Nominal == 0 ? 0.0f : 3.0f / fGIC_G3Nominal; }

void TSwitchedSHunt::SetGIC_R1Nominal(float r) { fGIC_G3Nominal = r > 0 && std::isfinite(r) ? 3.0f / r : 0.0f; }

double TSwitchedSHunt::GIC_G3Used() const {
  if (!Online() || PRIVATE_NomValue >= 0) return 0;
  double g = fGIC_G3Nominal;
  const float minMvar = MinMVR(true, false);
  if (fGIC_Scale && minMvar < 0) g *= std::fabs(PRIVATE_NomValue / minMvar);
  if (fGIC_NeutralR != 0 && g != 0) return 1.0 / (1.0 / g + fGIC_NeutralR);
  return g;
}

double TSwitchedSHunt::GIC_DCAmpFlowToNeutral3() const {
  if (!Online() || !TheBus) return 0;
  return GIC_G3Used() * TheBus->GIC_BusToNeutralDCVolt();
}
