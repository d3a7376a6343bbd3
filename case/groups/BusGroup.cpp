#include "case/groups/BusGroup.h"

#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/elements/TieLine.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/InjectionGroup.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/VSCDCLine.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

namespace {
// Versions of the group's record part.
constexpr std::int32_t kFirstElementPartVersion = 17;
constexpr std::int32_t kFirstReserveEnforceVersion = 182;
constexpr std::int32_t kFirstReserveConstraintVersion = 189;
constexpr std::int32_t kFirstSpinPercentCostVersion = 190;
// A bid point takes two singles.
constexpr std::int64_t kBidPointSize = 8;

std::string RightJustified(const std::string& text, int width) {
  if (width <= 0 || static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Reserve demand curves and the reserve constraint

void LoadReserveBidCurve(TKsRecordReader& r, TReserveBidCurve& curve) {
  curve.clear();
  const std::int32_t n = r.ReadCount32(0);
  r.ReadByte();  // reserved
  r.Require(static_cast<std::int64_t>(n) * kBidPointSize);
  curve.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    TReserveBidPoint p;
    p.MW = r.ReadSingle();
    p.CostMWh = r.ReadSingle();
    curve.push_back(p);
  }
}

void StoreReserveBidCurve(TKsRecordWriter& w, const TReserveBidCurve& curve) {
  w.WriteInteger(static_cast<std::int32_t>(curve.size()));
  w.WriteByte(0);
  for (const TReserveBidPoint& p : curve) {
    w.WriteSingle(p.MW);
    w.WriteSingle(p.CostMWh);
  }
}

void TOPFReserveMarketConstraint::SetDefaults() { *this = TOPFReserveMarketConstraint(); }

void TOPFReserveMarketConstraint::Load(TKsRecordReader& r) {
  SetDefaults();
  ScheduledOPFOReserveMW = r.ReadSingle();
  ScheduledOPFRReserveUpMW = r.ReadSingle();
  ScheduledOPFRReserveDownMW = r.ReadSingle();
  ScheduledOPFCReserveMW = r.ReadSingle();
  ScheduledOPFSpinPercentMW = r.ReadSingle();
  OPFOReserveMarginalPrice = r.ReadSingle();
  OPFRReserveUpMarginalPrice = r.ReadSingle();
  OPFRReserveDownMarginalPrice = r.ReadSingle();
  OPFCReserveMarginalPrice = r.ReadSingle();
  OPFSpinPercentMarginalPrice = r.ReadSingle();
  OPFOReserveRequirementEnforce = r.ReadBool();
  OPFRReserveRequirementEnforce = r.ReadBool();
  OPFCReserveRequirementEnforce = r.ReadBool();
  OPFSpinPercentRequirementEnforce = r.ReadBool();
  LoadReserveBidCurve(r, OPFOReserveRequirementBids);
  LoadReserveBidCurve(r, OPFRReserveRequirementBids);
  LoadReserveBidCurve(r, OPFCReserveRequirementBids);
  OPFSpinPercentValue = r.ReadSingle();
  if (r.Version() >= kFirstSpinPercentCostVersion) OPFSpinPercentCost = r.ReadSingle();
}

void TOPFReserveMarketConstraint::Store(TKsRecordWriter& w) const {
  for (float v : {ScheduledOPFOReserveMW, ScheduledOPFRReserveUpMW, ScheduledOPFRReserveDownMW,
                  ScheduledOPFCReserveMW, ScheduledOPFSpinPercentMW, OPFOReserveMarginalPrice,
                  OPFRReserveUpMarginalPrice, OPFRReserveDownMarginalPrice, OPFCReserveMarginalPrice,
                  OPFSpinPercentMarginalPrice})
    w.WriteSingle(v);
  w.WriteBool(OPFOReserveRequirementEnforce);
  w.WriteBool(OPFRReserveRequirementEnforce);
  w.WriteBool(OPFCReserveRequirementEnforce);
  w.WriteBool(OPFSpinPercentRequirementEnforce);
  StoreReserveBidCurve(w, OPFOReserveRequirementBids);
  StoreReserveBidCurve(w, OPFRReserveRequirementBids);
  StoreReserveBidCurve(w, OPFCReserveRequirementBids);
  w.WriteSingle(OPFSpinPercentValue);
  if (w.Version() >= kFirstSpinPercentCostVersion) w.WriteSingle(OPFSpinPercentCost);
}

void TOPFReserveMarketConstraint::Assign(const TOPFReserveMarketConstraint& s) {
  ScheduledOPFOReserveMW = s.ScheduledOPFOReserveMW;
  ScheduledOPFRReserveUpMW = s.ScheduledOPFRReserveUpMW;
  ScheduledOPFRReserveDownMW = s.ScheduledOPFRReserveDownMW;
  ScheduledOPFCReserveMW = s.ScheduledOPFCReserveMW;
  ScheduledOPFSpinPercentMW = s.ScheduledOPFSpinPercentMW;
  OPFOReserveMarginalPrice = s.OPFOReserveMarginalPrice;
  OPFRReserveUpMarginalPrice = s.OPFRReserveUpMarginalPrice;
  OPFRReserveDownMarginalPrice = s.OPFRReserveDownMarginalPrice;
  OPFCReserveMarginalPrice = s.OPFCReserveMarginalPrice;
  OPFSpinPercentMarginalPrice = s.OPFSpinPercentMarginalPrice;
  OPFOReserveRequirementEnforce = s.OPFOReserveRequirementEnforce;
  OPFRReserveRequirementEnforce = s.OPFRReserveRequirementEnforce;
  OPFCReserveRequirementEnforce = s.OPFCReserveRequirementEnforce;
  OPFSpinPercentRequirementEnforce = s.OPFSpinPercentRequirementEnforce;
  OPFOReserveRequirementBids = s.OPFOReserveRequirementBids;
  OPFRReserveRequirementBids = s.OPFRReserveRequirementBids;
  OPFCReserveRequirementBids = s.OPFCReserveRequirementBids;
  OPFSpinPercentValue = s.OPFSpinPercentValue;
  OPFSpinPercentCost = s.OPFSpinPercentCost;
}

void ReadFeederBlock(TKsRecordReader& r, float& mvaBase) {
  std::int32_t length = r.ReadCount32(1);
  if (length > 0) {
    mvaBase = r.ReadSingle();
    const std::string feeder = r.ReadUTF8String();
    length -= 4 + 4 + static_cast<std::int32_t>(feeder.size());
  }
  if (length > 0) r.Skip(length);
}

void WriteFeederBlock(TKsRecordWriter& w, float mvaBase) {
  const std::string feeder;  // feeder types are not kept yet
  w.WriteInteger(4 + 4 + static_cast<std::int32_t>(feeder.size()));
  w.WriteSingle(mvaBase);
  w.WriteUTF8String(feeder);
}

// ---------------------------------------------------------------------------------------
// Construction

TBusGroup::TBusGroup() {
  InitFields();
  OPFReserveConstraint = std::make_unique<TOPFReserveMarketConstraint>();
}

TBusGroup::TBusGroup(std::int32_t number, const std::string& name, TPowerSystem* ps)
    : fnum(number), fname(name), ThePS(ps) {
  InitFields();
  OPFReserveConstraint = std::make_unique<TOPFReserveMarketConstraint>();
}

TBusGroup::TBusGroup(TKsRecordReader& r, TPowerSystem* ps) : ThePS(ps) {
  InitFields();
  OPFReserveConstraint = std::make_unique<TOPFReserveMarketConstraint>();
  LoadGroupPart(r);
}

TBusGroup::~TBusGroup() { DestroyBusesLinkedList(); }

void TBusGroup::InitFields() {
  if (!PRIVATE_tiepnts) PRIVATE_tiepnts = std::make_unique<TTieLineList>();
  fmwscale = 1;
  fmvrscale = 1;
  fDisplayFilter = true;
  fReportLimits = true;
  fReportLimMinKV = 0;
  fReportLimMaxKV = 9999;
  fDCLossMult = 1;
  fUCInclude = true;
  ReturnBGGensWithoutUpdating = false;
}

// A damaged group part is not read past: the error goes to the case reader, which refuses
// the file rather than reading the kind's members from the wrong place.
void TBusGroup::LoadGroupPart(TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  if (v >= kFirstElementPartVersion) {
    LoadNonConstructor(r);
    LoadCommon(r);
  }
  if (v >= kFirstReserveConstraintVersion) {
    OPFReserveConstraint->Load(r);
  } else if (v >= kFirstReserveEnforceVersion) {
    OPFReserveConstraint->OPFOReserveRequirementEnforce = r.ReadBool();
    LoadReserveBidCurve(r, OPFReserveConstraint->OPFOReserveRequirementBids);
  }
}

void TBusGroup::StoreGroupPart(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  if (v >= kFirstElementPartVersion) TPSElement::Store(w);
  if (v >= kFirstReserveConstraintVersion) {
    OPFReserveConstraint->Store(w);
  } else if (v >= kFirstReserveEnforceVersion) {
    w.WriteBool(OPFReserveConstraint->OPFOReserveRequirementEnforce);
    StoreReserveBidCurve(w, OPFReserveConstraint->OPFOReserveRequirementBids);
  }
}

void TBusGroup::Store(TKsRecordWriter& w) const { StoreGroupPart(w); }

void TBusGroup::Assign(const TKsObject& source) {
  if (source.InheritsFrom(&TBusGroup::ClassObject)) TPSElement::Assign(source);
}

void TBusGroup::IgnoreGenericLoadVar(TKsRecordReader& r, std::int16_t& theCat) {
  if (r.ReadByte() == 0) return;
  theCat = static_cast<std::int16_t>(r.ReadWord());
  const auto n = static_cast<std::int16_t>(r.ReadWord());
  const std::int64_t pairs = n < 0 ? -static_cast<std::int64_t>(n) : n;
  r.Skip(pairs * 8);
}

void TBusGroup::WriteEmptyGenericLoadVar(TKsRecordWriter& w, std::int16_t) { w.WriteByte(0); }

// ---------------------------------------------------------------------------------------
// Membership

TBusGroupBusNode* TBusGroup::AddBus(TBus* theBus) {
  auto* node = new TBusGroupBusNode{theBus, Buses};
  Buses = node;
  return node;
}

bool TBusGroup::RemoveBus(TBus* theBus) {
  for (TBusGroupBusNode** link = &Buses; *link != nullptr; link = &(*link)->Next) {
    if ((*link)->TheBus != theBus) continue;
    TBusGroupBusNode* node = *link;
    *link = node->Next;
    delete node;
    return true;
  }
  return false;
}

bool TBusGroup::InBusGroup(const TBus* theBus) const {
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus == theBus) return true;
  return false;
}

bool TBusGroup::NumInBusGroup(std::int32_t busNumber) const {
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr && n->TheBus->fnum == busNumber) return true;
  return false;
}

void TBusGroup::DestroyBusesLinkedList() {
  while (Buses != nullptr) {
    TBusGroupBusNode* next = Buses->Next;
    delete Buses;
    Buses = next;
  }
}

// Counts every member; the equivalence mark of buses is not read yet.
std::int32_t TBusGroup::NumberOfBuses(bool onlyEquiv) {
  std::int32_t count = 0;
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (!onlyEquiv || (n->TheBus != nullptr && n->TheBus->Equiv())) ++count;
  fTempNumberOfBuses = count;
  return count;
}

std::int32_t TBusGroup::minbusnum() const {
  if (Buses == nullptr) return 0;
  std::int32_t least = Buses->TheBus->fnum;
  for (const TBusGroupBusNode* n = Buses->Next; n != nullptr; n = n->Next) least = std::min(least, n->TheBus->fnum);
  return least;
}

std::int32_t TBusGroup::NDeadBuses() const {
  std::int32_t count = 0;
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr && n->TheBus->fstatus == 0) ++count;
  return count;
}

std::int32_t TBusGroup::maxbusnum() const {
  std::int32_t most = 0;
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) most = std::max(most, n->TheBus->fnum);
  return most;
}

void TBusGroup::SetEquivForBuses() {
  for (TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) n->TheBus->SetEquiv(fEquiv);
}

void TBusGroup::SetScaleMeForBuses() {
  for (TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) n->TheBus->SetScaleMe(fScaleMe);
}

bool TBusGroup::BGBusEnergized() const {
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next)
    if (n->TheBus != nullptr && n->TheBus->fstatus != 0) return true;
  return false;
}
// No island slack until buses answer it.
TBus* TBusGroup::HasIslandSlack() const { return nullptr; }

// Nothing to move until the kinds renumber their references.
void TBusGroup::ChangeBusGroupReferenceForAllObjects(std::int32_t) {}

// ---------------------------------------------------------------------------------------
// Identification

std::string TBusGroup::whoAmI(TIDType IDby, int option) const {
  const std::string number = RightJustified(std::to_string(fnum), option);
  const std::string name = Trim(fname);
  switch (IDby) {
    case idNum:
    case idNumKV:
      return number;
    case idNameNum:
    case idNameNumKV:
      return name + " (" + number + ")";
    case idNumName:
    case idNumNameKV:
      return number + " (" + name + ")";
    case idName:
    case idNameKV:
      return name;
    default:
      return {};
  }
}

std::string TBusGroup::NameNum(bool reverse) const {
  if (reverse) return std::to_string(fnum) + " (" + fname + ")";
  std::string name = TrimLeft(fname);
  while (name.size() > 8 && IsBlankChar(name.back())) name.pop_back();
  if (name.size() < 8) name.append(8 - name.size(), ' ');
  return name + " (" + std::to_string(fnum) + ")";
}

std::string TBusGroup::ClassGetAUXIDString(const std::string& name, std::int32_t number, bool nameKV,
                                           const std::string& encloser) {
  if (!nameKV) return std::to_string(number);
  std::string out;
  for (char c : Trim(name)) {
    const std::string one(1, c);
    out += one;
    if (!encloser.empty() && one == encloser) out += one;
    else if (encloser == "'" && c == '"') out += one;
  }
  return encloser + out + encloser;
}

std::string TBusGroup::GetAUXIDString(bool nameKV, const std::string& encloser) const {
  return ClassGetAUXIDString(fname, fnum, nameKV, encloser);
}

// ---------------------------------------------------------------------------------------
// Lists

// The island filter and primary nodes are not applied until buses answer them.
void TBusGroup::BGGetListOfBuses(std::vector<TBus*>& list, const TIsland*, bool clearBusList, bool) const {
  if (clearBusList) list.clear();
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) list.push_back(n->TheBus);
}
bool TBusGroup::OwnsDevice(const TPSShuntObject&) const { return true; }

// Devices at member buses in member-list order, then each bus's own order. Devices reached
// only through tie records join once the tie list is built.
void TBusGroup::BGGetListOfGens(std::vector<TGen*>& list, bool justOnline, bool alsoIncludeFastStart) {
  if (ReturnBGGensWithoutUpdating) {
    list = BGGens;
    return;
  }
  list.clear();
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) {
    if (n->TheBus == nullptr || !n->TheBus->gens) continue;
    for (TGen* g : *n->TheBus->gens) {
      if (g == nullptr) continue;
      if (justOnline && !g->Online(false) && !(alsoIncludeFastStart && g->OPFFastStart())) continue;
      if (!OwnsDevice(*g) || g->HideGenInGUI()) continue;
      list.push_back(g);
    }
  }
}
void TBusGroup::BGGetListOfLoads(std::vector<TBusLoad*>& list) {
  list.clear();
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) {
    if (n->TheBus == nullptr) continue;
    for (TBusLoad* l = n->TheBus->BusLoad; l != nullptr; l = l->next)
      if (OwnsDevice(*l)) list.push_back(l);
  }
}
void TBusGroup::BGGetListOfShunts(std::vector<TSwitchedSHunt*>& list, bool ignoreBusStatus) {
  list.clear();
  for (const TBusGroupBusNode* n = Buses; n != nullptr; n = n->Next) {
    TBus* bus = n->TheBus;
    if (bus == nullptr || (!ignoreBusStatus && bus->fstatus != 1)) continue;
    for (int i = 0; i < bus->NumSwitchedShunts(); ++i)
      if (TSwitchedSHunt* sh = bus->GetSwitchedShuntAtPos(i); sh != nullptr && OwnsDevice(*sh)) list.push_back(sh);
  }
}
void TBusGroup::SetBGGens(bool justOnline, bool alsoIncludeFastStart) {
  if (ReturnBGGensWithoutUpdating) return;
  BGGetListOfGens(BGGens, justOnline, alsoIncludeFastStart);
}
void TBusGroup::SetBGLoads() { BGGetListOfLoads(BGLoads); }
bool TBusGroup::HasGeneration(bool justOnline, bool alsoIncludeFastStart) {
  SetBGGens(justOnline, alsoIncludeFastStart);
  return !BGGens.empty();
}
void TBusGroup::RefreshBGLoads() { BGLoads.clear(); }
namespace {
// The distinct groups of the member buses (picked by `of`) by number (idKind 1, padded so that
// the text sort is numeric) or name, sorted, trimmed, each enclosed, joined by the separator.
template <class Of>
std::string GroupListString(const TBusGroupBusNode* buses, Of of, int idKind, const std::string& separator,
                            const std::string& encloser) {
  std::vector<std::string> keys;
  for (const TBusGroupBusNode* n = buses; n != nullptr; n = n->Next) {
    const TBusGroup* g = n->TheBus != nullptr ? of(*n->TheBus) : nullptr;
    if (g == nullptr) continue;
    std::string key = idKind == 1 ? std::to_string(g->fnum) : g->fname;
    if (idKind == 1 && key.size() < 11) key.insert(0, 11 - key.size(), ' ');
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) text += (i > 0 ? separator : "") + encloser + Trim(keys[i]) + encloser;
  return text;
}
}  // namespace

void TBusGroup::BGAreaListString(std::string& text, int idKind, const std::string& separator,
                                 const std::string& encloser) const {
  text = GroupListString(Buses, [](const TBus& b) -> const TBusGroup* { return b.BusArea; }, idKind, separator,
                         encloser);
}
void TBusGroup::BGZoneListString(std::string& text, int idKind, const std::string& separator,
                                 const std::string& encloser) const {
  text = GroupListString(Buses, [](const TBus& b) -> const TBusGroup* { return b.BusZone; }, idKind, separator,
                         encloser);
}
// Adds nothing until buses list their loads.
// The first in-service load of each member bus within the voltage range joins the group.
void TBusGroup::AddAllLoadsFromBGToInjectionGroup(float minKV, float maxKV, TInjectionGroup* injGroup) {
  if (injGroup == nullptr) return;
  std::vector<TBus*> buses;
  BGGetListOfBuses(buses, nullptr, true, false);
  for (TBus* bus : buses) {
    if (bus->fnomvoltage < minKV || bus->fnomvoltage > maxKV) continue;
    if (TBusLoad* load = bus->BLFirstOnline()) injGroup->AddPartPoint(load, 0, ppntLoad, pfLoadSize, false, "");
  }
}

// ---------------------------------------------------------------------------------------
// Tie records. Records are added once the elements' metered ends are readable here (the
// direction of a record follows its element's meter); deleting and sorting work on the list.

// A tie record of the group's class; fdir turns the metered-end flow of the element into flow
// out of this group, so it is +1 exactly when this group's terminal is the metered end.
void TBusGroup::AddTieline(Ltype tieType, TKsObject* element, TBus* terminal) {
  auto* e = dynamic_cast<TPSElement*>(element);
  const auto* cls = dynamic_cast<const TKsObjectClassInfo*>(TieLineClassToCreate());
  if (!e || !cls) return;
  if (!PRIVATE_tiepnts) PRIVATE_tiepnts = std::make_unique<TTieLineList>();
  int position = PRIVATE_tiepnts->Count();
  const bool verify = !ThePS || ThePS->VerifyTieLineExistanceDuringAddTieLine;
  if (verify && PRIVATE_tiepnts->FindPosByElement(e, position)) return;
  bool fromEndMetered = true;
  std::int32_t dir = 1;
  if (tieType == ltload || tieType == ltgen || tieType == ltshunt) {
    const auto* device = dynamic_cast<const TPSShuntObject*>(e);
    const bool own = device && (device->GetShuntObjectArea() == this ||
                                device->GetShuntObjectZone() == this ||
                                device->GetShuntObjectBalancingAuthority() == this);
    dir = own ? -1 : 1;
  } else if (tieType == ltdcline) {
    const auto* line = dynamic_cast<const TDCLine*>(e);
    fromEndMetered = line && line->Meter == 'R';
    dir = fromEndMetered ? 1 : -1;
    if (line && terminal && terminal == line->pIBus) dir = -dir;
  } else if (tieType == ltVSCDCLine) {
    const auto* line = dynamic_cast<const TVSCDCLine*>(e);
    fromEndMetered = line ? line->FromEndMetered() : true;
    dir = fromEndMetered ? 1 : -1;
    if (line && terminal && terminal == line->ToConvBus()) dir = -dir;
  } else if (tieType == ltmtdcconv || tieType == ltmtdcline) {
    dir = terminal ? 1 : -1;  // the AC side (or the from DC bus) is given as a bus
  } else {
    const auto* line = dynamic_cast<const TTRLine*>(e);
    fromEndMetered = line ? line->FromEndMetered : true;
    dir = fromEndMetered ? 1 : -1;
    if (line && terminal && terminal == line->ptbs) dir = -dir;
  }
  auto record = cls->CreateObject();
  auto* tie = dynamic_cast<TTieLine*>(record.get());
  if (!tie) return;
  record.release();
  tie->ThePS = ThePS;
  tie->IsATieLineForThisBusGroup = this;
  tie->OrgFromEndMetered = fromEndMetered;
  tie->fdir = dir;
  tie->TheTieLine = e;
  tie->TieType = tieType;
  PRIVATE_tiepnts->Items.emplace(PRIVATE_tiepnts->Items.begin() + position, tie);
}
void TBusGroup::DeleteTieLine(TKsObject* element) {
  const auto* e = dynamic_cast<const TPSElement*>(element);
  int position = 0;
  if (e != nullptr && PRIVATE_tiepnts && PRIVATE_tiepnts->FindPosByElement(e, position))
    PRIVATE_tiepnts->Items.erase(PRIVATE_tiepnts->Items.begin() + position);
}
void TBusGroup::DeleteTieLines() {
  if (PRIVATE_tiepnts) PRIVATE_tiepnts->Items.clear();
}
void TBusGroup::ReSortTieLines() {
  if (PRIVATE_tiepnts) PRIVATE_tiepnts->DoSort();
}
bool TBusGroup::InSameIslandForTLRCalculation(TIsland*& theIsland) {
  theIsland = nullptr;
  return false;
}

// ---------------------------------------------------------------------------------------
// Totals: zero until the devices' powers are summed.

namespace {
bool BusConnected(const TBus* bus) { return bus != nullptr && bus->fstatus == 1; }
}  // namespace

float TBusGroup::Generation(TPowerType aType, bool updateGenList) {
  if (updateGenList) SetBGGens(true, false);
  float total = 0;
  for (TGen* g : BGGens)
    if (BusConnected(g->TheBus)) total += aType == ptQ ? g->mvr : g->TermMW(false);
  return total;
}

// Each load's MVA is summed for ptS, not the MVA of the summed load.
float TBusGroup::TotalLoad(TPowerType aType, bool updateLoadList) {
  if (updateLoadList) SetBGLoads();
  const bool dc = ThePS != nullptr && ThePS->DCPFMode();
  float total = 0;
  for (TBusLoad* l : BGLoads) {
    if (!BusConnected(l->TheBus)) continue;
    switch (aType) {
      case ptP: total += l->MW(dc); break;
      case ptQ: total += l->MVR(dc); break;
      case ptS: {
        const float p = l->MW(dc), q = l->MVR(dc);
        total += std::sqrt(p * p + q * q);
        break;
      }
      default: return 0;
    }
  }
  return total;
}
// The balance of the group: shunt Mvar is counted positive when injected.
float TBusGroup::Losses(TPowerType aType, bool forDCPF) {
  const float balance = Generation(aType, true) - Interchange(aType, forDCPF) - TotalLoad(aType, true);
  return aType == ptQ ? balance + Shunt(ptQ) : balance - Shunt(aType);
}
double TBusGroup::GetGenLMPProfit(TOutputType, bool, bool) { return 0; }

void TBusGroup::SetDCLossMultForBuses() {}
// Member buses whose nominal voltage lies in the range are (not) monitored.
void TBusGroup::SetMonEle(std::int32_t newValue, float lowNomVolt, float highNomVolt, bool doIncidentLines) {
  std::vector<TBus*> buses;
  BGGetListOfBuses(buses, nullptr, true, false);
  for (TBus* bus : buses)
    if (bus->fnomvoltage >= lowNomVolt && bus->fnomvoltage <= highNomVolt) bus->SetMonEle(newValue, doIncidentLines);
}


