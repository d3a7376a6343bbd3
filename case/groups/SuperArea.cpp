#include "case/groups/SuperArea.h"

#include <algorithm>

#include "case/groups/Area.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"


namespace {
// Versions of the super area record.
constexpr std::int32_t kFirstElementPartVersion = 22;
constexpr std::int32_t kFirstStringNameVersion = 268;
constexpr std::int32_t kFirstLongAreaNumberVersion = 399;
constexpr std::int32_t kFirstParFacVersion = 43;
constexpr std::int32_t kFirstLossPFVersion = 10;
constexpr std::int32_t kFirstOPFFlagsVersion = 21;
constexpr std::int32_t kMemoVersion = 64;
constexpr std::int32_t kFirstUCIncludeVersion = 108;
constexpr std::int32_t kFirstToleranceVersion = 22;
constexpr std::int32_t kFirstReferenceVersion = 91;
constexpr std::int32_t kLastTwoReferenceTypesVersion = 144;
constexpr std::int32_t kFirstOldReserveVersion = 182;
constexpr std::int32_t kFirstOldReserveEnforceVersion = 185;
constexpr std::int32_t kFirstReserveConstraintVersion = 189;
constexpr std::size_t kOldNameLength = 20;
constexpr std::uint8_t kExtensionBytes = 5;
}  // namespace

TSuperArea::TSuperArea() : OPFReserveConstraint(std::make_unique<TOPFReserveMarketConstraint>()) {}

TSuperArea::TSuperArea(TAreaControl control, const std::string& name, TPowerSystem* ps)
    : fname(name), OPFReserveConstraint(std::make_unique<TOPFReserveMarketConstraint>()), ThePS(ps),
      ControlStatus(control) {}

TSuperArea::~TSuperArea() { ClearAreas(true); }

TSuperArea::TSuperArea(TKsRecordReader& r, TPowerSystem* ps)
    : OPFReserveConstraint(std::make_unique<TOPFReserveMarketConstraint>()), ThePS(ps) {
  const std::int32_t v = r.Version();
  if (v >= kFirstElementPartVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  if (v >= kFirstStringNameVersion) {
    fname = r.ReadString();
  } else {
    fname = ReadOldGroupName(r, kOldNameLength);
  }
  const std::uint8_t control = r.ReadByte();
  ControlStatus = control <= acIGASlack ? static_cast<TAreaControl>(control) : acNoControl;
  fMWScale = r.ReadSingle();
  fMVRScale = r.ReadSingle();
  const auto n = static_cast<std::int16_t>(r.ReadWord());
  const std::int64_t memberSize = (v >= kFirstLongAreaNumberVersion ? 4 : 2) + (v >= kFirstParFacVersion ? 4 : 0);
  r.Require(std::max<std::int16_t>(n, 0) * memberSize);
  for (std::int16_t i = 0; i < n; ++i) {
    const std::int32_t number =
        v >= kFirstLongAreaNumberVersion ? r.ReadInteger() : static_cast<std::int16_t>(r.ReadWord());
    const float factor = v >= kFirstParFacVersion ? r.ReadSingle() : -1.0f;
    PendingAreas.emplace_back(number, factor);
  }
  r.ReadByte();
  if (v >= kFirstLossPFVersion) {
    r.Skip(2);
    fEdIncludeLossPF = r.ReadBool();
  }
  if (v >= kFirstOPFFlagsVersion) {
    fMWMarginalCost = r.ReadSingle();
    const std::uint8_t f = r.ReadByte();
    fLPUnenforceableMW = KsBit(f, 1);
    fLPOPFUseMarginalLosses = KsBit(f, 3);
    if (v >= kFirstUCIncludeVersion) fUCInclude = KsBit(f, 5);
    if (KsBit(f, 2)) r.Skip(16);  // marginal-cost statistics, for information only
    if (v == kMemoVersion && KsBit(f, 4)) TheMemo = r.ReadString();
  }
  if (v >= kFirstToleranceVersion) fTolerance = r.ReadSingle();
  if (v >= kFirstReferenceVersion) {
    fCostOfEnergyandLossesReferenceType = r.ReadByte();
    fCostOfEnergyAndLossesReferenceString = r.ReadString();
    r.ReadByte();
    r.ReadString();
  }
  if (v >= kFirstReserveConstraintVersion) {
    OPFReserveConstraint->Load(r);
  } else if (v >= kFirstOldReserveVersion) {
    OPFReserveConstraint->OPFRReserveRequirementEnforce = r.ReadBool();
    LoadReserveBidCurve(r, OPFReserveConstraint->OPFRReserveRequirementBids);
    if (v >= kFirstOldReserveEnforceVersion) {
      OPFReserveConstraint->OPFOReserveRequirementEnforce = r.ReadBool();
      LoadReserveBidCurve(r, OPFReserveConstraint->OPFOReserveRequirementBids);
    }
  }
  std::int32_t e = r.ReadByte();
  LossPercent = -1;
  if (e >= 1) {
    fUseAreaPartFactors = r.ReadBool();
    e -= 1;
  }
  if (e >= 4) {
    LossPercent = r.ReadSingle();
    e -= 4;
  }
  if (e > 0) r.Skip(e);
}

void TSuperArea::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstElementPartVersion) TPSElement::Store(w);
  if (v >= kFirstStringNameVersion) {
    w.WriteString(fname);
  } else {
    WriteOldGroupName(w, fname, kOldNameLength);
  }
  w.WriteByte(static_cast<std::uint8_t>(ControlStatus));
  w.WriteSingle(fMWScale);
  w.WriteSingle(fMVRScale);
  // Members not yet resolved to areas are written back as read.
  std::vector<std::pair<std::int32_t, float>> members = PendingAreas;
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) members.emplace_back(m->Area->fnum, m->AreaParFac);
  w.WriteWord(static_cast<std::uint16_t>(members.size()));
  for (const auto& [number, factor] : members) {
    if (v >= kFirstLongAreaNumberVersion) w.WriteInteger(number);
    else w.WriteWord(static_cast<std::uint16_t>(number));
    if (v >= kFirstParFacVersion) w.WriteSingle(factor);
  }
  w.WriteByte(0);
  if (v >= kFirstLossPFVersion) {
    w.WriteWord(0);
    w.WriteBool(fEdIncludeLossPF);
  }
  if (v >= kFirstOPFFlagsVersion) {
    w.WriteSingle(fMWMarginalCost);
    std::uint8_t f = 0;
    if (fLPUnenforceableMW) f |= KsBitMask(1);
    if (fLPOPFUseMarginalLosses) f |= KsBitMask(3);
    if (v == kMemoVersion && !TheMemo.empty()) f |= KsBitMask(4);
    if (v >= kFirstUCIncludeVersion && fUCInclude) f |= KsBitMask(5);
    w.WriteByte(f);
    if (KsBit(f, 4)) w.WriteString(TheMemo);
  }
  if (v >= kFirstToleranceVersion) w.WriteSingle(fTolerance);
  if (v >= kFirstReferenceVersion) {
    std::uint8_t type = fCostOfEnergyandLossesReferenceType;
    if (v <= kLastTwoReferenceTypesVersion && type > 2) type = 0;
    for (int i = 0; i < 2; ++i) {
      w.WriteByte(type);
      w.WriteString(fCostOfEnergyAndLossesReferenceString);
    }
  }
  if (v >= kFirstReserveConstraintVersion) {
    OPFReserveConstraint->Store(w);
  } else if (v >= kFirstOldReserveVersion) {
    w.WriteBool(OPFReserveConstraint->OPFRReserveRequirementEnforce);
    StoreReserveBidCurve(w, OPFReserveConstraint->OPFRReserveRequirementBids);
    if (v >= kFirstOldReserveEnforceVersion) {
      w.WriteBool(OPFReserveConstraint->OPFOReserveRequirementEnforce);
      StoreReserveBidCurve(w, OPFReserveConstraint->OPFOReserveRequirementBids);
    }
  }
  w.WriteByte(kExtensionBytes);
  w.WriteBool(fUseAreaPartFactors);
  w.WriteSingle(LossPercent);
}

// ---------------------------------------------------------------------------------------
// Membership

void TSuperArea::AddArea(TArea* theArea, float areaParFac, bool removeFromOtherSuperAreas, bool updateAreaPointer) {
  if (theArea == nullptr) return;
  float formerFactor = -1;
  TSuperArea* former = theArea->SuperArea;
  if (former != nullptr && former != this) {
    if (const TSuperAreaArea* rec = former->GetSuperAreaAreaFromArea(theArea)) formerFactor = rec->AreaParFac;
    if (removeFromOtherSuperAreas) former->RemoveArea(theArea);
  }
  if (GetSuperAreaAreaFromArea(theArea) == nullptr) {
    const float factor = areaParFac >= 0 ? areaParFac : (formerFactor >= 0 ? formerFactor : 1.0f);
    TheSuperAreaAreas.push_back(std::make_unique<TSuperAreaArea>(theArea, factor));
  }
  if (updateAreaPointer) theArea->SuperArea = this;
}

bool TSuperArea::RemoveArea(TArea* theArea) {
  const int i = IndexOf(theArea);
  if (i < 0) return false;
  if (theArea->SuperArea == this) theArea->SuperArea = nullptr;
  TheSuperAreaAreas.erase(TheSuperAreaAreas.begin() + i);
  return true;
}

void TSuperArea::ClearAreas(bool clearAreaReferences) {
  if (clearAreaReferences)
    for (const auto& m : TheSuperAreaAreas)
      if (m->Area != nullptr && m->Area->SuperArea == this) m->Area->SuperArea = nullptr;
  TheSuperAreaAreas.clear();
}

TSuperAreaArea* TSuperArea::GetSuperAreaArea(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return TheSuperAreaAreas[static_cast<std::size_t>(index)].get();
}
TArea* TSuperArea::GetArea(int index) const {
  const TSuperAreaArea* rec = GetSuperAreaArea(index);
  return rec != nullptr ? rec->Area : nullptr;
}
float TSuperArea::GetAreaParFac(int index) const {
  const TSuperAreaArea* rec = GetSuperAreaArea(index);
  return rec != nullptr ? rec->AreaParFac : 0.0f;
}
TSuperAreaArea* TSuperArea::GetSuperAreaAreaFromArea(const TArea* theArea) const {
  const int i = IndexOf(theArea);
  return i < 0 ? nullptr : TheSuperAreaAreas[static_cast<std::size_t>(i)].get();
}
int TSuperArea::IndexOf(const TArea* theArea) const {
  for (std::size_t i = 0; i < TheSuperAreaAreas.size(); ++i)
    if (TheSuperAreaAreas[i]->Area == theArea) return static_cast<int>(i);
  return -1;
}
void TSuperArea::Sort() {
  std::stable_sort(TheSuperAreaAreas.begin(), TheSuperAreaAreas.end(), [](const auto& a, const auto& b) {
    return (a->Area != nullptr ? a->Area->fnum : 0) < (b->Area != nullptr ? b->Area->fnum : 0);
  });
}

std::string TSuperArea::whoAmI(TIDType, int) const { return Trim(fname); }

// ---------------------------------------------------------------------------------------
// Control: the least until dispatch over member areas is built.

float TSuperArea::ACE(const TIsland* theIsland, bool forDCPF) {
  float sum = 0;
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) sum += m->Area->ACE(theIsland, forDCPF);
  return sum;
}
bool TSuperArea::NeedsToBringGenerationBackToLimit(bool) { return false; }
float TSuperArea::IslandSlackMWChange() const {
  float sum = 0;
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) sum += m->Area->fIslandSlackMWChange;
  return sum;
}
void TSuperArea::GenSetMWSetPoint() {
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) m->Area->GenSetMWSetPoint();
}
float TSuperArea::Generation(TPowerType aType, bool updateGenList) {
  float sum = 0;
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) sum += m->Area->Generation(aType, updateGenList);
  return sum;
}
double TSuperArea::SAGenNeeded(bool estimateLosses, bool ignoreLosses) {
  double sum = 0;
  for (const auto& m : TheSuperAreaAreas)
    if (m->Area != nullptr) sum += m->Area->GenNeeded(estimateLosses, ignoreLosses);
  return sum;
}
void TSuperArea::SetIslandAGCProblem() {}
// Restores a control that islanding switched off; the split check joins with islands.
void TSuperArea::CheckViableIslandsAndSetOffControlIfNecessary(bool) {
  if (!fSetOffControlDueToIslanding) return;
  ControlStatus = PreIslandControlStatus;
  fSetOffControlDueToIslanding = false;
}
bool TSuperArea::HasStudyTransToAnotherOPFArea() const { return false; }
float TSuperArea::AVGMWMarginalCost(bool& valid) const {
  valid = false;
  return 0;
}
void TSuperArea::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  fTolerance = static_cast<float>(fTolerance * ratio);
  lambda = static_cast<float>(lambda / ratio);
}
