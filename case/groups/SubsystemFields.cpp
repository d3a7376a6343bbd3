// The field table of the subsystem base: member counts, bus-number range and totals of load,
// distributed generation and generation with its limits, each member with its share.
// Bus hubs offer them; injection groups and owners answer totals of their own.
#include <string>

#include "case/groups/BusGroup.h"
#include "case/groups/InjectionGroup.h"
#include "objects/datamodel/KsDataModel.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/core/KsFieldTable.h"
#include "objects/options/EnvironmentOptions.h"

namespace {
using TItem = TPSSubsystem;
const TItem& Sub(const TKsObject& o) { return static_cast<const TItem&>(o); }
double PB() { return GetSystemMVABaseInPowerUnits(); }

std::int32_t MinBus(const TItem& s) { return s.MinimumBusNumber(); }
std::int32_t MaxBus(const TItem& s) { return s.MaximumBusNumber(); }
double CountAll(const TItem& s) { return s.GetDeviceCount(); }
double CountBus(const TItem& s) { return s.GetNPSElements(&TBus::ClassObject); }
double CountLoad(const TItem& s) { return s.GetNPSElements(&TBusLoad::ClassObject); }
double CountGen(const TItem& s) { return s.GetNPSElements(&TGen::ClassObject); }
double CountShunt(const TItem& s) { return s.GetNPSElements(&TSwitchedSHunt::ClassObject); }
// Location 0 every branch; 1 to 9 by device type 0, 1, 2, 4 ... 9 (type 3 is never counted).
double BranchCount(const TKsObject& o, std::int32_t loc, bool& valid) {
  static constexpr TBranchDeviceType kTypes[] = {btLine, btXfrmr, btSeriesCap, btBreaker, btDisconnect,
                                                 btZBR,  btFuse,  btLoadBreakDisconnect, btGroundDisconnect};
  valid = true;
  if (loc == 0) return Sub(o).GetNPSElements(&TTRLine::ClassObject);
  if (loc >= 1 && loc <= 9) return Sub(o).GetnLinesByType(kTypes[loc - 1]);
  return 0;
}
std::string BranchCountText(const TKsObject& o, std::int32_t loc, int digits, int rod) {
  bool valid = false;
  return FloatToStrWidth(BranchCount(o, loc, valid), digits, rod);
}
double GenMW(const TItem& s) { return s.GetGeneration(ptP) * PB(); }
double GenMvar(const TItem& s) { return s.GetGeneration(ptQ) * PB(); }
double GenMax(const TItem& s) { return s.GetGenMWMax() * PB(); }
double GenMin(const TItem& s) { return s.GetGenMWMin() * PB(); }
double GenMvarMax(const TItem& s) { return s.GetGenMVRMax() * PB(); }
double GenMvarMin(const TItem& s) { return s.GetGenMVRMin() * PB(); }
double LoadMW(const TItem& s) { return s.GetTotalLoad(ptP) * PB(); }
double LoadMvar(const TItem& s) { return s.GetTotalLoad(ptQ) * PB(); }
double DistMW(const TItem& s) { return s.GetTotalLoadDistGen(ptP) * PB(); }
double DistMvar(const TItem& s) { return s.GetTotalLoadDistGen(ptQ) * PB(); }

constexpr const char* kBranchNames[] = {"CountBranch",     "CountLine",  "CountXF",
                                        "CountSeriesCap",  "CountBreaker", "CountDisconnect",
                                        "CountZBR",        "CountFuse",  "CountLoadBreakDisconnect",
                                        "CountGroundDisconnect"};
constexpr const char* kGenMaxNames[] = {"GenMWMax", "GenMWMaxEcon"};
constexpr const char* kGenMinNames[] = {"GenMWMin", "GenMWMinEcon"};

constexpr TKsFieldRow kSubsystemRows[] = {
    KsProperty<&MinBus>(ksfield::BGMinBusNum, "BusNumMin"),
    KsProperty<&MaxBus>(ksfield::BGMaxBusNum, "BusNumMax"),
    KsProperty<&CountAll>(ksfield::NumItemsOwned, "CountAll").BaseCase(bcfsGeneric),
    KsProperty<&CountBus>(ksfield::NumBusesOwned, "CountBus")
        
        .BaseCase(bcfsGeneric),
    KsProperty<&CountLoad>(ksfield::NumLoadsOwned, "CountLoad")
        
        .BaseCase(bcfsGeneric),
    KsProperty<&CountGen>(ksfield::NumGensOwned, "CountGen")
        
        .BaseCase(bcfsGeneric),
    KsProperty<&CountShunt>(ksfield::NumShuntsOwned, "CountShunt")
        
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::NumLinesOwned, nullptr, SGFieldTypeSingle, &BranchCountText, &BranchCount)
        .LocationNames(kBranchNames)
        
        .BaseCase(bcfsGeneric),
    KsProperty<&GenMW>(ksfield::GenMW, "GenMW").BaseCase(bcfsGeneric),
    KsProperty<&GenMax>(ksfield::GenMWMax, nullptr).LocationNames(kGenMaxNames),
    KsProperty<&GenMin>(ksfield::GenMWMin, nullptr).LocationNames(kGenMinNames),
    KsProperty<&GenMvar>(ksfield::GenMVR, "GenMvar").BaseCase(bcfsGeneric),
    KsProperty<&GenMvarMax>(ksfield::GenMVRMax, "GenMvarMax").BaseCase(bcfsGeneric),
    KsProperty<&GenMvarMin>(ksfield::GenMVRMin, "GenMvarMin").BaseCase(bcfsGeneric),
    KsProperty<&DistMW>(ksfield::DistMW, "DistMW").BaseCase(bcfsGeneric),
    KsProperty<&DistMvar>(ksfield::DistMvar, "DistMvar").BaseCase(bcfsGeneric),
    KsProperty<&LoadMW>(ksfield::LoadMW, "LoadMW").BaseCase(bcfsGeneric),
    KsProperty<&LoadMvar>(ksfield::LoadMVR, "LoadMvar").BaseCase(bcfsGeneric),
};
// ---- An entry of an element subsystem: its area, zone or bus and the voltage range.
using TEntryItem = TSubsystemElement;
std::string EntryName(const TEntryItem& e) {
  if (const auto* g = KsDynCast<TBusGroup>(e.TheElement)) return g->fname;
  if (const auto* b = KsDynCast<TBus>(e.TheElement)) return b->fname;
  return {};
}
bool EntryHasNumber(const TKsObject& o, std::int32_t) {
  const auto& e = static_cast<const TEntryItem&>(o);
  return KsDynCast<TBusGroup>(e.TheElement) != nullptr || KsDynCast<TBus>(e.TheElement) != nullptr;
}
std::int32_t EntryNumber(const TEntryItem& e) {
  if (const auto* g = KsDynCast<TBusGroup>(e.TheElement)) return g->fnum;
  if (const auto* b = KsDynCast<TBus>(e.TheElement)) return b->fnum;
  return 0;
}
void MarkEntryCase(const TEntryItem& e) {
  if (e.TheElement != nullptr)
    if (auto* dm = dynamic_cast<TKsDataModel*>(e.TheElement->getDataModel())) dm->fCaseModified = true;
}
template <float TEntryItem::*M>
double EntryKV(const TEntryItem& e) {
  return e.*M;
}
template <float TEntryItem::*M>
void SetEntryKV(TEntryItem& e, double value) {
  e.*M = static_cast<float>(value);
  MarkEntryCase(e);
}

constexpr TKsFieldRow kEntryRows[] = {
    KsProperty<&EntryName>(ksfield::InjGrpName, "Name"),
    KsProperty<&EntryNumber>(ksfield::IJGNum, "Number").Valid(&EntryHasNumber),
    KsProperty<&EntryKV<&TEntryItem::fMinKV>, &SetEntryKV<&TEntryItem::fMinKV>>(ksfield::IJGMinKV, "MinKV")
        .Auth(1000)
        .PresentOnBadText(),
    KsProperty<&EntryKV<&TEntryItem::fMaxKV>, &SetEntryKV<&TEntryItem::fMaxKV>>(ksfield::IJGMaxKV, "MaxKV")
        .Auth(1000)
        .PresentOnBadText(),
};
}  // namespace

KS_CLASS_IMPL(TSubsystemElement, .Name = "SubsystemElement", .PrettyName = "Subsystem Element", .Fields = kEntryRows)
KS_CLASS_IMPL(TPSSubsystem, .Name = "PSSubsystem", .PrettyName = "Subsystem")
KS_CLASS_IMPL(TBusHub, .Name = "BusHub", .PrettyName = "Bus Hub", .Fields = kSubsystemRows)
