#include "case/groups/LimitViol.h"

#include <algorithm>
#include <cmath>

#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/interfaces/Interface.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"

KS_CLASS_IMPL(TCTGIslandViolation, .Name = "CTGIslandViolation", .PrettyName = "Contingency Island Violation")
KS_CLASS_IMPL(TDCCALimitViol, .Name = "DCCALimitViolation", .PrettyName = "Limit Violation")
KS_CLASS_IMPL(TCustomMonitor, .Name = "CustomMonitor", .PrettyName = "Custom Monitor")

namespace {
bool IsBranchCategory(TypeOfLimitViol cat) {
  return cat == lmBranchMVA || cat == lmBranchAmp || cat == lmBranchMVA_NA || cat == lmBranchAmp_NA;
}
bool IsInterfaceCategory(TypeOfLimitViol cat) { return cat == lmInterface || cat == lmInterface_NA; }
}  // namespace

// ---------------------------------------------------------------------------------------
// Island results

void TCTGIslandViolation::InitializeResults() {
  IslandedGenMW = IslandedLoadMW = 0;
  IslandedSuperBuses = IslandedBuses = 0;
}
// Counts the bus; its generation and load are added once buses answer their sums.
void TCTGIslandViolation::AddResultsForBus(TBus* localBus, bool) {
  if (localBus == nullptr) return;
  ++IslandedBuses;
  ++IslandedSuperBuses;
}
bool TCTGIslandViolation::VerifyShouldBeReported(float minLoadMW, std::int32_t minSuperBuses) const {
  return IslandedLoadMW >= minLoadMW && IslandedSuperBuses >= minSuperBuses;
}
void TCTGIslandViolation::Store(TKsRecordWriter& w) const {
  w.WriteSingle(IslandedGenMW);
  w.WriteSingle(IslandedLoadMW);
  w.WriteInteger(IslandedSuperBuses);
  w.WriteInteger(IslandedBuses);
  w.WriteInteger(0);
}
void TCTGIslandViolation::Load(TKsRecordReader& r) {
  IslandedGenMW = r.ReadSingle();
  IslandedLoadMW = r.ReadSingle();
  IslandedSuperBuses = r.ReadInteger();
  IslandedBuses = r.ReadInteger();
  const std::int32_t extension = r.ReadInteger();
  if (extension > 0) r.Skip(extension);
}

// ---------------------------------------------------------------------------------------
// Violations

TLimitViol::TLimitViol(TPowerSystem* ps, TKsObject* theRec, TKsObject* theRec2, std::int8_t mwFlowDirection,
                       TypeOfLimitViol category, float value, float limit, TLimitViol*& prev,
                       bool limitSpecifiedInCTGAction)
    : fvalue(value), flimit(limit), ThePS(ps), MWFlowDirection(mwFlowDirection), cat(category), therec(theRec),
      therec2(theRec2), LimitSpecifiedInCTGAction(limitSpecifiedInCTGAction) {
  if (prev != nullptr) prev->next = this;
  prev = this;
}

TLimitViol::~TLimitViol() {
  if (therec2 != nullptr && therec2->InheritsFrom(&TCTGIslandViolation::ClassObject)) delete therec2;
  ClearViolationCTGNotes();
}

std::unique_ptr<TLimitViol> TLimitViol::CreateCopy() const {
  TLimitViol* none = nullptr;
  TKsObject* rec2 = therec2;
  std::unique_ptr<TCTGIslandViolation> island;
  if (const auto* src = dynamic_cast<const TCTGIslandViolation*>(therec2)) {
    // The copy owns island results of its own.
    island = std::make_unique<TCTGIslandViolation>();
    island->IslandedGenMW = src->IslandedGenMW;
    island->IslandedLoadMW = src->IslandedLoadMW;
    island->IslandedSuperBuses = src->IslandedSuperBuses;
    island->IslandedBuses = src->IslandedBuses;
    rec2 = island.get();
  }
  auto copy = std::make_unique<TLimitViol>(ThePS, therec, rec2, MWFlowDirection, cat, fvalue, flimit, none,
                                           LimitSpecifiedInCTGAction);
  island.release();
  copy->UnlinkedTheRec = UnlinkedTheRec;
  copy->boobyte = boobyte;
  copy->fLimitScale = fLimitScale;
  copy->thePTDF = thePTDF;
  copy->theOTDF = theOTDF;
  copy->InitialCTGValue = InitialCTGValue;
  copy->theCTGSpecMonStatus = theCTGSpecMonStatus;
  return copy;
}

namespace {
constexpr std::int32_t kFirstIDString2Version = 291;
constexpr std::int32_t kFirstExtensionVersion = 389;
constexpr std::int32_t kFirstIslandVersion = 450;

bool IsBusCategory(TypeOfLimitViol cat) {
  switch (cat) {
    case lmVLow: case lmVHigh: case lmVLow_NA: case lmVHigh_NA: case lmdVdQ: case lmdVdQ_NA: case lmdVdQneg:
    case lmdVdQneg_NA: case lmDisconnectedBus: case lmDisconnectedBus_NA: case lmIslandSolved: case lmIslandUnsolved:
    case lmIslandReserveLimits:
      return true;
    default:
      return false;
  }
}
}  // namespace

std::unique_ptr<TLimitViol> TLimitViol::Load(TKsRecordReader& r, TPowerSystem* ps, TLimitViol*& prev) {
  const std::int32_t v = r.Version();
  const std::uint8_t flags = r.ReadByte();
  auto viol = std::make_unique<TLimitViol>();
  viol->ThePS = ps;
  viol->boobyte = r.ReadByte();
  viol->fvalue = r.ReadSingle();
  viol->flimit = r.ReadSingle();
  viol->MWFlowDirection = static_cast<std::int8_t>(r.ReadByte());
  viol->cat = static_cast<TypeOfLimitViol>(r.ReadByte());  // codes above 23 are carried unchanged
  viol->StoredIDNum1 = r.ReadInteger();
  viol->StoredIDNum2 = r.ReadInteger();
  viol->StoredIDString = r.ReadString();
  if (KsBit(flags, 1)) viol->thePTDF = r.ReadSingle();
  if (KsBit(flags, 2)) viol->theOTDF = r.ReadSingle();
  if (KsBit(flags, 3)) viol->InitialCTGValue = r.ReadSingle();
  if (v >= kFirstIDString2Version && KsBit(flags, 4)) viol->StoredIDString2 = r.ReadString();
  if (v >= kFirstExtensionVersion) {
    std::int32_t size = r.ReadInteger();
    if (size > 0) {
      viol->fLimitScale = r.ReadSingle();
      size -= 4;
    }
    if (size > 0) r.Skip(size);
  }
  viol->LimitSpecifiedInCTGAction = KsBit(flags, 5);
  TKsObject* rec2 = nullptr;
  viol->therec = LinkFromIDValues(ps, viol->cat, viol->StoredIDNum1, viol->StoredIDNum2, viol->StoredIDString,
                                  viol->StoredIDString2, rec2);
  viol->therec2 = rec2;
  if (v >= kFirstIslandVersion && KsBit(flags, 6)) {
    auto island = std::make_unique<TCTGIslandViolation>();
    island->Load(r);
    viol->therec2 = island.release();
  }
  if (viol->therec == nullptr && viol->cat != lmUnsolved) viol->UnlinkedTheRec = viol->StoredIDString;
  if (prev != nullptr) prev->next = viol.get();
  prev = viol.get();
  return viol;
}

void TLimitViol::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  std::int32_t idNum1 = StoredIDNum1, idNum2 = StoredIDNum2;
  std::string idString = StoredIDString, idString2 = StoredIDString2;
  // A linked element names itself; branches do once their keys are reachable here.
  if (therec != nullptr) GetIDValues(cat, therec, therec2, idNum1, idNum2, idString, idString2);
  const auto* island = dynamic_cast<const TCTGIslandViolation*>(therec2);
  std::uint8_t flags = 0;
  // A NaN counts as not 0 here, so it travels unchanged.
  if (!(thePTDF == 0)) flags |= KsBitMask(1);
  if (!(theOTDF == 0)) flags |= KsBitMask(2);
  if (!(InitialCTGValue == 0)) flags |= KsBitMask(3);
  if (!Trim(idString2).empty()) flags |= KsBitMask(4);
  if (LimitSpecifiedInCTGAction) flags |= KsBitMask(5);
  if (v >= kFirstIslandVersion && island != nullptr) flags |= KsBitMask(6);
  w.WriteByte(flags);
  w.WriteByte(boobyte);
  w.WriteSingle(fvalue);
  w.WriteSingle(flimit);
  w.WriteByte(static_cast<std::uint8_t>(MWFlowDirection));
  w.WriteByte(static_cast<std::uint8_t>(cat));
  w.WriteInteger(idNum1);
  w.WriteInteger(idNum2);
  w.WriteString(idString);
  if (KsBit(flags, 1)) w.WriteSingle(thePTDF);
  if (KsBit(flags, 2)) w.WriteSingle(theOTDF);
  if (KsBit(flags, 3)) w.WriteSingle(InitialCTGValue);
  if (v >= kFirstIDString2Version && KsBit(flags, 4)) w.WriteString(idString2);
  if (v >= kFirstExtensionVersion) {
    w.WriteInteger(4);
    w.WriteSingle(fLimitScale);
  }
  if (KsBit(flags, 6)) island->Store(w);
}

// Buses, interfaces and bus pairs name themselves; branches and monitored objects keep the
// values they were read with until their lookups are reachable here.
void TLimitViol::GetIDValues(TypeOfLimitViol cat, const TKsObject* theRec, const TKsObject* theRec2,
                             std::int32_t& idNum1, std::int32_t& idNum2, std::string& idString,
                             std::string& idString2) {
  idNum1 = idNum2 = 0;
  idString.clear();
  idString2.clear();
  if (const auto* bus = dynamic_cast<const TBus*>(theRec); bus != nullptr && IsBusCategory(cat)) {
    idNum1 = bus->fnum;
    idNum2 = 0;
    idString.clear();
    idString2.clear();
  } else if (cat == lmUnsolved) {
    idNum1 = idNum2 = 0;
    idString = "System";
    idString2.clear();
  } else if (const auto* pair = dynamic_cast<const TBusPair*>(theRec); pair != nullptr) {
    idString = pair->fName;
  } else if (const auto* in = dynamic_cast<const TInterface*>(theRec); in != nullptr) {
    idString = in->name;
  } else if (cat == lmCustom && theRec != nullptr) {
    idString = theRec->WhoAmISimpleString();
    if (const auto* monitor = dynamic_cast<const TCustomMonitor*>(theRec2)) idString2 = monitor->Name();
  } else if (cat == lmTransientModel && theRec != nullptr) {
    idString = theRec->WhoAmISimpleString();
  }
}
TKsObject* TLimitViol::LinkFromIDValues(TPowerSystem*, TypeOfLimitViol, std::int32_t, std::int32_t,
                                        const std::string&, const std::string&, TKsObject*& theRec2) {
  theRec2 = nullptr;
  return nullptr;
}
void TLimitViol::RelinkTheRec(TPowerSystem*) {}

void TLimitViol::AddViolationCTGNote(TKsObject* note) {
  if (note == nullptr) return;
  ViolationCTGNotes.push_back(note);
  ManageReferences(nullptr, note);
}
void TLimitViol::ClearViolationCTGNotes() {
  for (TKsObject* note : ViolationCTGNotes) ManageReferences(note, nullptr);
  ViolationCTGNotes.clear();
}
void TLimitViol::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TKsObject::ObjectNotify(notifier, notification);
  if (notification == ntFree) std::erase(ViolationCTGNotes, notifier);
}

void TLimitViol::SetFlag(TLimitViolFlag bit, bool value) {
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  boobyte = value ? static_cast<std::uint8_t>(boobyte | mask) : static_cast<std::uint8_t>(boobyte & ~mask);
}

// Powers are shown in the case's power unit once the unit option is reachable here (MW now).
float TLimitViol::Limit() const { return flimit; }
float TLimitViol::Value() const { return fvalue; }
// The MVA base and the branches' ampere bases join with the container; 1 until then.
double TLimitViol::PUFlowBase() const { return 1.0; }
double TLimitViol::PULimit() const {
  const double base = PUFlowBase();
  return base == 0 ? 0.0 : Limit() / base;
}
double TLimitViol::PUValue(bool dcpfMode, bool includeSign) const {
  const double base = PUFlowBase();
  if (base == 0) return 0;
  double v = Value() / base;
  if (dcpfMode && includeSign && IsBranchCategory(cat) && MWFlowDirection < 0) v = -v;
  return v;
}
float TLimitViol::Percent() const {
  const double limit = Limit();
  if (limit == 0) return 0;
  const double p = static_cast<double>(Value()) / limit * 100.0;
  return static_cast<float>(IsInterfaceCategory(cat) ? std::abs(p) : p);
}
// Monitoring objects of the contingency tools join with them.
void TLimitViol::SetCTGSpecMonStatus(const TKsObject*) {}


