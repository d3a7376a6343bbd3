#include "case/groups/LimitViol.h"

#include <algorithm>
#include <cmath>

#include "case/base/CaseErrors.h"
#include "objects/core/KsRecordStream.h"

KS_CLASS_IMPL(TCTGIslandViolation, .Name = "CTGIslandViolation", .PrettyName = "Contingency Island Violation")
KS_CLASS_IMPL(TLimitViol, .Name = "LimitViolation", .PrettyName = "Limit Violation")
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

std::unique_ptr<TLimitViol> TLimitViol::Load(TKsRecordReader&, TPowerSystem*, TLimitViol*&) {
  throw EReadError("File Format is Incorrect");
}
void TLimitViol::Store(TKsRecordWriter&) const {
  RaiseCaseHalt("Limit violations cannot be written to a case file yet.");
}

// Identifying values of elements join once branches, interfaces and bus pairs expose them.
void TLimitViol::GetIDValues(TypeOfLimitViol, const TKsObject*, const TKsObject*, std::int32_t& idNum1,
                             std::int32_t& idNum2, std::string& idString, std::string& idString2) {
  idNum1 = idNum2 = 0;
  idString.clear();
  idString2.clear();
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

bool TLimitViol::DecodeLimViolCatString(const std::string&, TypeOfLimitViol&) { return false; }
bool TLimitViol::DecodeLimViolIDString(TPowerSystem*, TypeOfLimitViol, const std::string&, TKsObject*& theRec,
                                       TKsObject*& theRec2) {
  theRec = theRec2 = nullptr;
  return false;
}
bool TLimitViol::ReadViolationTypeandElementID(TPowerSystem*, const std::string&, const std::string&,
                                               TypeOfLimitViol&, TKsObject*& theRec, TKsObject*& theRec2) {
  theRec = theRec2 = nullptr;
  return false;
}
