#include "powerflow/solution/TopologyGroups.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "objects/core/FilterClass.h"
#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsObjectHelpers.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "objects/options/SolutionOptions.h"
#include "objects/options/TopologyOptions.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "powerflow/Mismatch.h"
#include "powerflow/solution/TopologyGroupFlows.h"

namespace {
using TGroup = TTopologyGroup;

// Location 1 (subnets only): the superbuses the members fall into.
double NumNodesAt(const TGroup& g, std::int32_t loc) {
  return loc == 1 ? g.CountSuperBusesBeforeConsolidation() : static_cast<double>(g.TopoGroupBuses.size());
}
double NumNodes(const TGroup& g) { return static_cast<double>(g.TopoGroupBuses.size()); }
double NumCBs(const TGroup& g) { return static_cast<double>(g.TopoGroupBreakers.size()); }
double NumOpenCBs(const TGroup& g) {
  return static_cast<double>(std::count_if(g.TopoGroupBreakers.begin(), g.TopoGroupBreakers.end(),
                                           [](const TTRLine* l) { return l && l->getStatus() == 0; }));
}
std::string NodesText(const TKsObject& o, std::int32_t loc, int, int) {
  const auto& g = static_cast<const TGroup&>(o);
  return loc == 1 ? g.SuperBusesBeforeConsolidation() : g.BusesBeforeConsolidation();
}
std::string NodeText(const TKsObject& o, std::int32_t, int, int) {
  return static_cast<const TGroup&>(o).BusesBeforeConsolidation();
}
std::string ConsolidatedText(const TKsObject& o, std::int32_t, int, int) {
  return BoolToYesNo(static_cast<const TGroup&>(o).ConsolidationStatus == cstConsolidated);
}
std::string StatusText(const TKsObject& o, std::int32_t, int, int) {
  return TopologyStatusText(static_cast<const TGroup&>(o).TopologyStatus);
}
double StatusValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TGroup&>(o).TopologyStatus;
}
double PnodeNumber(const TGroup& g) { return g.pnode ? g.pnode->fnum : 0; }
double PuVolt(const TGroup& g) { return g.pnode ? g.pnode->fvolt : 0.0; }
double AngleDeg(const TGroup& g) { return g.pnode ? g.pnode->fangle * 180 / std::numbers::pi : 0.0; }

// Member fields: the sum over the members that provide the field (none: not available).
template <TSGFieldType F>
double MemberSum(const TGroup& g) {
  double sum = 0;
  for (const TBus* b : g.TopoGroupBuses) {
    bool valid = false;
    const double v = b ? b->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
    if (valid) sum += v;
  }
  return sum;
}
template <TSGFieldType F>
bool SomeMemberHas(const TKsObject& o, std::int32_t) {
  for (const TBus* b : static_cast<const TGroup&>(o).TopoGroupBuses) {
    bool valid = false;
    if (b) b->SGGetValueObj(F, 0, otPresent, valid);
    if (valid) return true;
  }
  return false;
}
// The most frequent member value, rounded to an integer; the first to reach the top count wins.
template <TSGFieldType F>
double MostCommon(const TGroup& g) {
  std::vector<std::pair<long long, int>> counts;
  for (const TBus* b : g.TopoGroupBuses) {
    bool valid = false;
    const double v = b ? b->SGGetValueObj(F, 0, otPresent, valid) : 0.0;
    if (!valid || !std::isfinite(v)) continue;
    const long long key = std::llround(v);
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == key; });
    if (it == counts.end())
      counts.push_back({key, 1});
    else
      ++it->second;
  }
  long long best = 0;
  int top = 0;
  for (const auto& [key, n] : counts)
    if (n > top) {
      best = key;
      top = n;
    }
  return static_cast<double>(best);
}
double PnodeNomKV(const TGroup& g) { return g.pnode ? g.pnode->fnomvoltage : 0.0; }

// The most frequent member text (members without one are skipped); the first to reach the top
// count wins.
template <TSGFieldType F>
std::string MostCommonText(const TKsObject& o, std::int32_t, int, int) {
  std::vector<std::pair<std::string, int>> counts;
  for (const TBus* b : static_cast<const TGroup&>(o).TopoGroupBuses) {
    if (!b) continue;
    std::string text = b->SGGetFieldObj(F, 0, 0, 0);
    if (text.empty()) continue;
    auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == text; });
    if (it == counts.end())
      counts.push_back({std::move(text), 1});
    else
      ++it->second;
  }
  std::string best;
  int top = 0;
  for (const auto& [text, n] : counts)
    if (n > top) {
      best = text;
      top = n;
    }
  return best;
}

// Slack members keep no mismatch in a solved case; while the group sums them, each has its own
// mismatch computed with the slack included, and is put back the usual way afterwards.
void RecomputeSlackMismatches(const TGroup& g, bool includeSlack) {
  const auto method = static_cast<TSolutionType>(TTavSolutionOptions::getSolutionMethod());
  for (TBus* b : g.TopoGroupBuses)
    if (b && b->BusPS && b->fybspos > 0 && b->IsSlack())
      CalcMismatchForBusRange(method, b->fybspos, b->fybspos, *b->BusPS, includeSlack);
}
template <TSGFieldType F>
double MismatchSum(const TGroup& g) {
  RecomputeSlackMismatches(g, true);
  const double sum = MemberSum<F>(g);
  RecomputeSlackMismatches(g, false);
  return sum;
}
double MismatchMVA(const TGroup& g) {
  return std::hypot(MismatchSum<ksfield::BusMismatchP>(g), MismatchSum<ksfield::BusMismatchQ>(g));
}

#define KS_MEMBER_SUM(F, NAME) KsProperty<&MemberSum<ksfield::F>>(ksfield::F, NAME).Valid(&SomeMemberHas<ksfield::F>)
#define KS_MOST_COMMON_TEXT(F, NAME) KsCustomField(ksfield::F, NAME, SGFieldTypeString, &MostCommonText<ksfield::F>)

constexpr TKsFieldRow kGroupRows[] = {
    KsProperty<&PnodeNomKV>(ksfield::BusNomVolt, "NomkV"),
    KsProperty<&MemberSum<ksfield::BusLoadMW>>(ksfield::BusLoadMW, "LoadMW").Valid(&SomeMemberHas<ksfield::BusLoadMW>),
    KsProperty<&MemberSum<ksfield::BusLoadMVR>>(ksfield::BusLoadMVR, "LoadMvar")
        .Valid(&SomeMemberHas<ksfield::BusLoadMVR>),
    KsProperty<&MemberSum<ksfield::BusGenMW>>(ksfield::BusGenMW, "GenMW").Valid(&SomeMemberHas<ksfield::BusGenMW>),
    KsProperty<&MemberSum<ksfield::BusGenMVR>>(ksfield::BusGenMVR, "GenMvar").Valid(&SomeMemberHas<ksfield::BusGenMVR>),
    KsProperty<&MemberSum<ksfield::SSMaxMVR>>(ksfield::SSMaxMVR, "ShuntMvarNomMax")
        .Valid(&SomeMemberHas<ksfield::SSMaxMVR>),
    KsProperty<&MemberSum<ksfield::SSMinMVR>>(ksfield::SSMinMVR, "ShuntMvarNomMin")
        .Valid(&SomeMemberHas<ksfield::SSMinMVR>),
    KsProperty<&MostCommon<ksfield::AreaNum>>(ksfield::AreaNum, "AreaNumber"),
    KsProperty<&MostCommon<ksfield::ZoneNum>>(ksfield::ZoneNum, "ZoneNumber"),
    KsProperty<&MostCommon<ksfield::SubNum>>(ksfield::SubNum, "SubNumber"),
    KS_MOST_COMMON_TEXT(AreaName, "AreaName"),
    KS_MOST_COMMON_TEXT(ZoneName, "ZoneName"),
    KS_MOST_COMMON_TEXT(SubName, "SubName"),
    KS_MOST_COMMON_TEXT(SubID, "SubID"),
    KS_MEMBER_SUM(BusG, "ActG"),
    KS_MEMBER_SUM(BusB, "ActB"),
    KS_MEMBER_SUM(BusSS, "ShuntMvar"),
    KS_MEMBER_SUM(GenMWMin, "GenMWMin"),
    KS_MEMBER_SUM(GenMWMax, "GenMWMax"),
    KS_MEMBER_SUM(GenMVRMin, "GenMvarMin"),
    KS_MEMBER_SUM(GenMVRMax, "GenMvarMax"),
    KsProperty<&MismatchSum<ksfield::BusMismatchP>>(ksfield::BusMismatchP, "MismatchP")
        .Valid(&SomeMemberHas<ksfield::BusMismatchP>),
    KsProperty<&MismatchSum<ksfield::BusMismatchQ>>(ksfield::BusMismatchQ, "MismatchQ")
        .Valid(&SomeMemberHas<ksfield::BusMismatchP>),
    KsProperty<&MismatchMVA>(ksfield::BusMismatchS, "MismatchS").Valid(&SomeMemberHas<ksfield::BusMismatchP>),
    KsProperty<&NumNodesAt>(ksfield::TGnumnodes, "TGnumnodes").Locations(2),
    KsProperty<&NumCBs>(ksfield::TGnumCBs, "TGnumCBs"),
    KsProperty<&NumOpenCBs>(ksfield::TGnumOCBs, "TGnumOCBs"),
    KsCustomField(ksfield::TGnodes, "TGnodes", SGFieldTypeString, &NodesText).Locations(2),
    KsCustomField(ksfield::TGConsolidated, "TGConsolidated", SGFieldTypeString, &ConsolidatedText),
    KsCustomField(ksfield::TGTopologyStatus, "TGTopologyStatus", SGFieldTypeString, &StatusText, &StatusValue),
    KsProperty<&PnodeNumber>(ksfield::TGpnode, "TGpnode"),
};
// A superbus offers one location of the member fields and its pnode's voltage.
constexpr TKsFieldRow kSuperbusRows[] = {
    KsProperty<&NumNodes>(ksfield::TGnumnodes, "TGnumnodes"),
    KsCustomField(ksfield::TGnodes, "TGnodes", SGFieldTypeString, &NodeText),
    KsProperty<&PuVolt>(ksfield::TGpuVolt, "TGpuVolt"),
    KsProperty<&AngleDeg>(ksfield::TGAngleDeg, "TGAngleDeg"),
};
}  // namespace

KS_CLASS_IMPL(TTopologyGroup, .Name = "TopologyGroup", .PrettyName = "Topology Group", .Path = "Topology",
              .Fields = kGroupRows)
KS_CLASS_IMPL(TSubnet, .Name = "Subnet", .PrettyName = "Subnet", .Path = "Topology")
KS_CLASS_IMPL(TSuperbus, .Name = "Superbus", .PrettyName = "Superbus", .Path = "Topology", .Fields = kSuperbusRows)
KS_CLASS_IMPL(TTopologyGroupList, .Name = "TopologyGroupList")
KS_CLASS_IMPL(TSubnetList, .Name = "SubnetList")
KS_CLASS_IMPL(TSuperbusList, .Name = "SuperbusList")

namespace {
TTRLine* Branch(const TConnection* c) { return c->cat == ac ? KsDynCast<TTRLine>(c->TheBranch) : nullptr; }

bool ByNumber(const TBus* a, const TBus* b) { return a->fnum < b->fnum; }

bool HasDevices(const TBus& b) { return b.hasGen() || b.hasLoad() || b.NumSwitchedShunts() > 0; }

bool ConverterAt(const TPowerSystem* ps, const TBus& bus) {
  if (!ps) return false;
  for (const auto& net : ps->MultiTerminalDCList)
    if (net && net->IsConnectedToACBus(&bus)) return true;
  return false;
}

// A closed switching device that consolidation may merge across.
bool MayConsolidate(const TTRLine& l, bool forCTG) {
  return l.ConsolidateBranch() && !l.ModelPreventingConsolidation() &&
         !l.IncrementalTopologyProcessingPreventingConsolidation() &&
         !l.IncrementalTPPreventConsolidationClosedBreaker() && !(forCTG && l.InCTG());
}

template <class T>
T* GroupOf(TKsObject* o) {
  return KsDynCast<T>(o);
}
}  // namespace

std::string TopologyStatusText(TopologyStatusType status) {
  static constexpr const char* kTexts[] = {"Not Processed", "TED Failed", "TED Passed", "Consolidated", "CBs Changed",
                                           "Meas Changed"};
  return status <= tstMeasChanged ? kTexts[status] : "";
}

// ---------------------------------------------------------------------------------------
// Groups

void TTopologyGroup::Start(TBus* firstBus) {
  AddBus(firstBus);
  pnode = firstBus;
  ConsolidationStatus = cstFullTopology;
  TopologyStatus = tstNotProcessed;
}

TBus* TTopologyGroup::findbus(std::int32_t number) const {
  for (TBus* b : TopoGroupBuses)
    if (b && b->fnum == number) return b;
  return nullptr;
}

TTRLine* TTopologyGroup::findbreaker(std::int32_t fromNumber, std::int32_t toNumber, const std::string& circuit) const {
  const std::string want = Trim(circuit);
  for (TTRLine* l : TopoGroupBreakers)
    if (l && l->pfbs && l->ptbs && l->pfbs->fnum == fromNumber && l->ptbs->fnum == toNumber && Trim(l->circuit) == want)
      return l;
  return nullptr;
}

void TTopologyGroup::DoSortByBusNum() { std::stable_sort(TopoGroupBuses.begin(), TopoGroupBuses.end(), ByNumber); }

void TTopologyGroup::SetBusPnodes(TBus* thePnode) {
  pnode = thePnode;
  for (TBus* b : TopoGroupBuses)
    if (b) b->fpNode = thePnode ? thePnode : b;
}

TBus* TTopologyGroup::HighestPriorityBus() const {
  TBus* best = nullptr;
  TBus* fallback = nullptr;
  const bool allowRadial = AllowRadialWithOpenBranchBusToBeHighestPriority();
  for (TBus* b : TopoGroupBuses) {
    if (!b || (best && !CompareBusZBRNodePriority(*b, *best))) continue;
    fallback = b;
    if (allowRadial || !BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt(*b)) best = b;
  }
  return best ? best : fallback;
}

TKsObject* TTopologyGroup::Subnet() const { return pnode ? pnode->fSubnet : nullptr; }

std::string TTopologyGroup::BusesBeforeConsolidation() const {
  std::string text;
  std::int32_t previous = -1;
  bool inRun = false;
  for (std::size_t k = 0; k < TopoGroupBuses.size(); ++k) {
    const std::int32_t n = TopoGroupBuses[k] ? TopoGroupBuses[k]->fnum : 0;
    if (previous >= 0 && n == previous + 1) {
      inRun = true;
      if (k + 1 == TopoGroupBuses.size()) text += "-" + std::to_string(n);
    } else {
      if (inRun) text += "-" + std::to_string(previous);
      inRun = false;
      if (!text.empty()) text += ",";
      text += std::to_string(n);
    }
    previous = n;
  }
  return text;
}

std::string TTopologyGroup::SuperBusesBeforeConsolidation() const {
  std::string text;
  std::vector<std::int32_t> seen;
  for (const TBus* b : TopoGroupBuses) {
    if (!b || !b->fpNode || std::find(seen.begin(), seen.end(), b->fpNode->fnum) != seen.end()) continue;
    seen.push_back(b->fpNode->fnum);
    if (!text.empty()) text += ",";
    text += std::to_string(b->fpNode->fnum);
  }
  return text;
}

int TTopologyGroup::CountSuperBusesBeforeConsolidation() const {
  std::vector<std::int32_t> seen;
  for (const TBus* b : TopoGroupBuses)
    if (b && b->fpNode && std::find(seen.begin(), seen.end(), b->fpNode->fnum) == seen.end())
      seen.push_back(b->fpNode->fnum);
  return static_cast<int>(seen.size());
}

std::string TTopologyGroup::whoAmI(TIDType idBy, int option) const {
  return pnode ? pnode->whoAmI(idBy, option) : std::string();
}

void TTopologyGroup::MapPNodeVoltage() {
  if (!pnode) return;
  for (TBus* b : TopoGroupBuses) {
    if (!b || b == pnode) continue;
    b->fe = pnode->fe;
    b->ff = pnode->ff;
    b->fvolt = pnode->fvolt;
    b->fangle = pnode->fangle;
    b->fstatus = pnode->fstatus;
  }
}

bool TTopologyGroup::ABreakerHasChangedStatus() const {
  return std::any_of(TopoGroupBreakers.begin(), TopoGroupBreakers.end(),
                     [](const TTRLine* l) { return l && l->StatusJustChanged(); });
}

bool TTopologyGroup::ABreakerHasIncrementalTopologyProcessingPreventingConsolidation() const {
  return std::any_of(TopoGroupBreakers.begin(), TopoGroupBreakers.end(), [](const TTRLine* l) {
    return l && l->IncrementalTopologyProcessingPreventingConsolidation();
  });
}

void TTopologyGroup::ResetBreakerStatusJustChanged() {
  for (TTRLine* l : TopoGroupBreakers)
    if (l) l->StatusJustChangedSet(false);
}

void TTopologyGroup::ResetBreakerStatusAndBypassJustChanged() {
  for (TTRLine* l : TopoGroupBreakers)
    if (l) {
      l->StatusJustChangedSet(false);
      l->ByPassJustChangedSet(false);
    }
}

bool TTopologyGroup::IsRadial(bool ignoreStatus, int) const {
  const auto n = std::count_if(TopoGroupNonBreakers.begin(), TopoGroupNonBreakers.end(),
                               [&](const TTRLine* l) { return l && (ignoreStatus || l->FullyClosed()); });
  return n == 1;
}

bool TTopologyGroup::HasSomeShuntObjects() const {
  return std::any_of(TopoGroupBuses.begin(), TopoGroupBuses.end(), [](const TBus* b) {
    return b && (HasDevices(*b) || std::fabs(b->fbcap) > 1e-5f || std::fabs(b->fg) > 1e-5f);
  });
}

namespace {
TBusMoveDevicesToPnode gMoveDevicesToPnode = nullptr;
}  // namespace

void SetBusMoveDevicesToPnode(TBusMoveDevicesToPnode move) { gMoveDevicesToPnode = move; }

int TTopologyGroup::MoveDevicesToPNode(bool setOrigData, bool setYbspos) {
  int moved = 0;
  for (TBus* b : TopoGroupBuses) {
    if (!b || !b->fpNode || b->fpNode == b) continue;
    if (gMoveDevicesToPnode) gMoveDevicesToPnode(*b, setOrigData);
    if (setYbspos) b->fybspos = -1;
    ++moved;
  }
  return moved;
}

int TTopologyGroup::MoveDevicesToOrigBuses() {
  int returned = 0;
  for (TBus* b : TopoGroupBuses)
    if (b && b->fpNode == b) {
      b->MoveDevicesToOrigBuses();
      ++returned;
    }
  for (TBus* b : TopoGroupBuses)
    if (b) {
      b->fpNode = b;
      b->fExamined = false;
      b->fConsolidated = false;
    }
  return returned;
}

bool TTopologyGroup::BusIsPnodeOrVoltLimExtreme(const TBus* bus) const {
  if (!bus || !pnode) return false;
  if (bus == pnode) return true;
  TBus* highestLow = pnode;
  TBus* lowestHigh = pnode;
  float low = pnode->VoltLowLim(), high = pnode->VoltHighLim();
  for (TBus* b : TopoGroupBuses) {
    if (!b) continue;
    if (const float l = b->VoltLowLim(); l > low) {
      low = l;
      highestLow = b;
    }
    if (const float h = b->VoltHighLim(); h < high) {
      high = h;
      lowestHigh = b;
    }
  }
  return bus == highestLow || bus == lowestHigh;
}

namespace {
template <class T>
TKsObjectClass ClassOf() {
  return &T::ClassObject;
}
// The member classes whose filters a group answers through its buses.
const TKsObjectClass* MemberFilterClasses(std::size_t& count) {
  static const TKsObjectClass kClasses[] = {ClassOf<TBus>(),       ClassOf<TGen>(),  ClassOf<TBusLoad>(),
                                            ClassOf<TSwitchedSHunt>(), ClassOf<TSubstation>(), ClassOf<TArea>(),
                                            ClassOf<TZone>()};
  count = std::size(kClasses);
  return kClasses;
}
bool IsMemberFilterClass(TKsObjectClass cls) {
  std::size_t count = 0;
  const TKsObjectClass* classes = MemberFilterClasses(count);
  return cls && std::find(classes, classes + count, cls) != classes + count;
}
// The member's substation, area or zone, by class.
TKsObject* MemberGroup(const TBus& b, TKsObjectClass cls) {
  if (cls == ClassOf<TSubstation>()) return b.fSubstation;
  if (cls == ClassOf<TArea>()) return b.BusArea;
  if (cls == ClassOf<TZone>()) return b.BusZone;
  return nullptr;
}
// Descriptions of the most-common fields, followed by the group kind's pretty name.
struct TMostCommonDescription {
  TSGFieldType Field;
  const char* Text;
};
constexpr TMostCommonDescription kMostCommonDescriptions[] = {
    {ksfield::AreaNum, "Most Common Area Number in the "},   {ksfield::AreaName, "Most Common Area Name in the "},
    {ksfield::ZoneNum, "Most Common Zone Number in the "},   {ksfield::ZoneName, "Most Common Zone Name in the "},
    {ksfield::SubNum, "Most Common Substation Number in the "}, {ksfield::SubName, "Most Common Substation Name in the "},
    {ksfield::SubID, "Most Common Substation ID in the "},
};
}  // namespace

std::string TTopologyGroup::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  for (const auto& d : kMostCommonDescriptions)
    if (d.Field == field) return d.Text + objectNamePretty();
  return TKsDataObject::TClass::sgGetFieldDescription(field, location);
}

void TTopologyGroup::TClass::SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const {
  TKsDataObject::TClass::SecondaryFilterClasses(list);
  std::size_t count = 0;
  const TKsObjectClass* classes = MemberFilterClasses(count);
  for (std::size_t k = 0; k < count; ++k)
    if (std::find(list.begin(), list.end(), classes[k]) == list.end()) list.push_back(classes[k]);
}

bool TTopologyGroup::MeetsFilter(const TKsObject* filter) const {
  if (!IsMemberFilterClass(FilterClassOf(filter))) return TKsDataObject::MeetsFilter(filter);
  return std::any_of(TopoGroupBuses.begin(), TopoGroupBuses.end(),
                     [&](const TBus* b) { return b && b->MeetsFilter(filter); });
}

void TTopologyGroup::SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter,
                                                 std::vector<TKsObject*>& W, int& n) const {
  if (!IsMemberFilterClass(filterClass)) {
    TKsDataObject::SecondaryFilterClassObjects(filterClass, filter, W, n);
    return;
  }
  n = 0;
  if (filterClass == ClassOf<TBus>()) {
    for (TBus* b : TopoGroupBuses) CheckSecondaryFilterObject(b, filter, W, n);
  } else if (filterClass == ClassOf<TGen>() || filterClass == ClassOf<TBusLoad>() ||
             filterClass == ClassOf<TSwitchedSHunt>()) {
    for (const TBus* b : TopoGroupBuses)
      if (b) b->SecondaryFilterClassObjectsContinueCount(filterClass, filter, W, n);
  } else {
    std::vector<TKsObject*> seen;
    for (const TBus* b : TopoGroupBuses) {
      TKsObject* g = b ? MemberGroup(*b, filterClass) : nullptr;
      if (!g || std::find(seen.begin(), seen.end(), g) != seen.end()) continue;
      seen.push_back(g);
      CheckSecondaryFilterObject(g, filter, W, n);
    }
  }
}

void AddTopologyGroupGridLayouts(IKsStringGridCustStore& store) {
  store.AddStringGridCust("TopologyGroupGrid", kGridKindTopologyGroup, &TSuperbus::ClassObject);
  store.AddStringGridCust("SubnetGrid", kGridKindSubnet, &TSubnet::ClassObject);
}

void TSuperbus::AddBreaker(TTRLine* breaker) {
  if (!breaker) return;
  TopoGroupBreakers.push_back(breaker);
  if (breaker->BranchDeviceType() == btBreaker && breaker->fValidBreakerForDerivedStatus == vbtValid)
    ValidBreakersForDerivedStatus = true;
}

namespace {
void PutEveryConnected(const TTopologyGroup& g, TSGFieldType field, double value) {
  const std::string text = FloatToStrWidth(value, 10, 8);
  for (TBus* b : g.TopoGroupBuses)
    if (b && b->fstatus == 1) b->PutData(field, text, std::string(), 0);
}
}  // namespace

void TSuperbus::setpuvolt(double puVolt) { PutEveryConnected(*this, ksfield::BusPUVolt, puVolt); }
void TSuperbus::setangledeg(double angleDeg) { PutEveryConnected(*this, ksfield::BusAngle, angleDeg); }

void PropagateSetVoltagesInSuperbuses(TPowerSystem& ps, const TKsTPOptions& options) {
  if (!options.UseVoltageTop && !options.UseAngleTop) return;
  auto* superbuses = KsDynCast<TSuperbusList>(ps.SuperBusList.get());
  if (!superbuses) return;
  // Only superbuses of the case's list are touched: a bus may still name one of an older list.
  std::vector<TKsObject*> known;
  for (auto& g : superbuses->Items)
    if (auto* sb = KsDynCast<TSuperbus>(g.get())) {
      sb->VoltageSet = false;
      known.push_back(sb);
    }
  std::sort(known.begin(), known.end(), std::less<TKsObject*>());
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus || !bus->fVoltageHasBeenSet ||
        !std::binary_search(known.begin(), known.end(), bus->fSuperBus, std::less<TKsObject*>()))
      continue;
    auto* sb = static_cast<TSuperbus*>(bus->fSuperBus);
    if (sb->VoltageSet) continue;
    sb->VoltageSet = true;
    for (TBus* m : sb->TopoGroupBuses) {
      if (!m || m->fVoltageHasBeenSet) continue;
      if (options.UseVoltageTop) m->fvolt = bus->fvolt;
      if (options.UseAngleTop) m->fangle = bus->fangle;
      m->fVoltageHasBeenSet = true;
      m->ToRectangular();
    }
  }
}

bool TSuperbus::energized() const {
  return std::any_of(TopoGroupBuses.begin(), TopoGroupBuses.end(), [](const TBus* b) { return b && b->fstatus == 1; });
}

bool TSuperbus::SuperBusHasNoShuntObjectsOrMTDCConnectedAndOnlyConnectsToOneOtherSuperBus(bool forCTG,
                                                                                         TSuperbus*& other) const {
  other = nullptr;
  for (TBus* b : TopoGroupBuses) {
    if (!b) continue;
    if (HasDevices(*b) || b->fg != 0 || b->fbcap != 0 || ConverterAt(b->BusPS, *b)) return false;
    for (const TConnection* c = b->conhd; c; c = c->next) {
      TTRLine* l = Branch(c);
      if (!l || !l->IsSwitchingDevice()) return false;
      auto* far = c->TheBus ? GroupOf<TSuperbus>(c->TheBus->fSuperBus) : nullptr;
      if (far == this) continue;
      if (!l->FullyOpen() || !MayConsolidate(*l, forCTG)) return false;
      if (other && far != other) return false;
      other = far;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Lists

TTopologyGroup* TTopologyGroupList::Item(int i) const {
  return i >= 0 && i < Count() ? Items[static_cast<std::size_t>(i)].get() : nullptr;
}

void TTopologyGroupList::SortBypNodeNum() {
  std::stable_sort(Items.begin(), Items.end(), [](const TKsOwned<TTopologyGroup>& a, const TKsOwned<TTopologyGroup>& b) {
    const std::int32_t x = a->pnode ? a->pnode->fnum : 0, y = b->pnode ? b->pnode->fnum : 0;
    return x < y;
  });
}

void TTopologyGroupList::MapAllPnodeVoltages() {
  for (auto& g : Items) g->MapPNodeVoltage();
}
void TTopologyGroupList::ResetBreakerStatusJustChanged() {
  for (auto& g : Items) g->ResetBreakerStatusJustChanged();
}
void TTopologyGroupList::ResetBreakerStatusAndBypassJustChanged() {
  for (auto& g : Items) g->ResetBreakerStatusAndBypassJustChanged();
}
void TTopologyGroupList::CalculateTopoGroupBranchFlowsUsingIncidenceMatrix(bool useDCPF) {
  for (auto& g : Items)
    CalculateTopoGroupBranchFlows(g->TopoGroupBuses, g->TopoGroupBreakers, KsDynCast<TSuperbus>(g.get()) != nullptr,
                                  useDCPF);
}

void TSubnetList::Populate(TPowerSystem& ps, bool preserveBreakers, bool fullTP) {
  if (fullTP) {
    Items.clear();
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
      ps.Bus(i)->fExamined = false;
      ps.Bus(i)->fSubnet = nullptr;
    }
  }
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (bus->fExamined) continue;
    TKsOwned<TTopologyGroup> owned(new TSubnet());
    TTopologyGroup* subnet = owned.get();
    Items.push_back(std::move(owned));
    subnet->Start(bus);
    bus->fSubnet = subnet;
    SetTopologyGroup(bus, *subnet, false, preserveBreakers);
    subnet->pnode = subnet->HighestPriorityBus();
  }
  for (TTRLine* l = ps.Lines; l; l = l->next) {
    if (!l->pfbs || !l->ptbs || !l->pfbs->fSubnet || !l->ptbs->fSubnet) continue;
    auto* a = GroupOf<TTopologyGroup>(l->pfbs->fSubnet);
    auto* b = GroupOf<TTopologyGroup>(l->ptbs->fSubnet);
    if (!a || !b) continue;
    if (a == b) {
      a->TopoGroupBreakers.push_back(l);
    } else {
      a->TopoGroupNonBreakers.push_back(l);
      b->TopoGroupNonBreakers.push_back(l);
    }
  }
  SortBypNodeNum();
  for (auto& g : Items) g->DoSortByBusNum();
}

void TSuperbusList::PopulateFromSubnet(TTopologyGroup& subnet, bool preserveBreakers, bool fullTP,
                                       bool setBranchConsolidationStatus) {
  for (TBus* b : subnet.TopoGroupBuses) {
    b->fExamined = false;
    b->fSuperBus = nullptr;
  }
  const std::size_t firstNew = Items.size();
  for (TBus* b : subnet.TopoGroupBuses) {
    if (b->fExamined) continue;
    TKsOwned<TTopologyGroup> owned(new TSuperbus());
    TTopologyGroup* sb = owned.get();
    Items.push_back(std::move(owned));
    sb->Start(b);
    b->fSuperBus = sb;
    SetTopologyGroup(b, *sb, true, preserveBreakers);
    sb->SetBusPnodes(sb->HighestPriorityBus());
    sb->DoSortByBusNum();
  }
  // Dead superbuses that only lead, through open devices, to one other superbus join it.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t k = Items.size(); k-- > firstNew;) {
      auto* sb = static_cast<TSuperbus*>(Items[k].get());
      TSuperbus* other = nullptr;
      if (!sb->SuperBusHasNoShuntObjectsOrMTDCConnectedAndOnlyConnectsToOneOtherSuperBus(preserveBreakers, other) ||
          !other || other == sb)
        continue;
      for (TBus* b : sb->TopoGroupBuses) {
        b->fSuperBus = other;
        other->TopoGroupBuses.push_back(b);
      }
      other->SetBusPnodes(other->pnode);
      other->DoSortByBusNum();
      Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(k));
      merged = true;
    }
  }
  auto superbusOf = [](TBus* b) { return b ? GroupOf<TSuperbus>(b->fSuperBus) : nullptr; };
  for (TTRLine* l : subnet.TopoGroupBreakers) {
    l->ConsolidationStatus = 0;
    TSuperbus* a = superbusOf(l->pfbs);
    TSuperbus* b = superbusOf(l->ptbs);
    if (l->pfbs && l->ptbs && l->pfbs->fpNode && l->pfbs->fpNode == l->ptbs->fpNode && a) {
      a->AddBreaker(l);
      if (setBranchConsolidationStatus) l->ConsolidationStatus = 1;
    } else {
      if (a) a->TopoGroupNonBreakers.push_back(l);
      if (b && b != a) b->TopoGroupNonBreakers.push_back(l);
    }
  }
  for (TTRLine* l : subnet.TopoGroupNonBreakers) {
    l->ConsolidationStatus = 0;
    for (TBus* end : {l->pfbs, l->ptbs})
      if (end && end->fpNode && end->fpNode->fSubnet == &subnet)
        if (TSuperbus* sb = superbusOf(end)) sb->TopoGroupNonBreakers.push_back(l);
  }
  if (!fullTP) SortBypNodeNum();
}

void TSuperbusList::Populate(TPowerSystem& ps, const TSubnetList& subnets, bool preserveBreakers,
                             bool setBranchConsolidationStatus) {
  Items.clear();
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* b = ps.Bus(i);
    b->fExamined = false;
    b->fSuperBus = nullptr;
    b->fpNode = nullptr;
  }
  for (const auto& subnet : subnets.Items) PopulateFromSubnet(*subnet, preserveBreakers, true, setBranchConsolidationStatus);
  SortBypNodeNum();
}

TSubnetList& CaseSubnets(TPowerSystem& ps) {
  if (!KsDynCast<TSubnetList>(ps.SubnetList.get())) ps.SubnetList.reset(new TSubnetList());
  return *static_cast<TSubnetList*>(ps.SubnetList.get());
}

TSuperbusList& CaseSuperbuses(TPowerSystem& ps) {
  if (!KsDynCast<TSuperbusList>(ps.SuperBusList.get())) ps.SuperBusList.reset(new TSuperbusList());
  return *static_cast<TSuperbusList*>(ps.SuperBusList.get());
}

// ---------------------------------------------------------------------------------------
// Walks and priorities

void SetTopologyGroup(TBus* start, TTopologyGroup& group, bool considerStatus, bool forCTG) {
  if (!start) return;
  // Depth first with an explicit stack: each entry is a bus and the next connection to look at.
  std::vector<std::pair<TBus*, const TConnection*>> stack{{start, start->conhd}};
  start->fExamined = true;
  while (!stack.empty()) {
    const TConnection* c = stack.back().second;
    if (!c) {
      stack.pop_back();
      continue;
    }
    stack.back().second = c->next;
    TBus* far = c->TheBus;
    TTRLine* l = Branch(c);
    if (!l || !far || far->fExamined || !l->IsSwitchingDevice()) continue;
    if (considerStatus && (!MayConsolidate(*l, forCTG) || !l->FullyClosed())) continue;
    group.AddBus(far);
    if (considerStatus)
      far->fSuperBus = &group;
    else
      far->fSubnet = &group;
    far->fExamined = true;
    stack.push_back({far, far->conhd});
  }
}

bool CompareBusZBRNodePriority(const TBus& x, const TBus& y) {
  if (x.UserBusZBRNodePriority != y.UserBusZBRNodePriority) {
    const bool xs = x.IsSlack(), ys = y.IsSlack();
    if (xs != ys) return xs;
    return x.UserBusZBRNodePriority > y.UserBusZBRNodePriority;
  }
  if (x.HardCodedBusZBRNodePriority != y.HardCodedBusZBRNodePriority)
    return x.HardCodedBusZBRNodePriority > y.HardCodedBusZBRNodePriority;
  return x.fnum <= y.fnum;
}

bool BusIsRadialWithOpenBranchAndHasNoShuntObjectsConnectedToIt(const TBus& bus) {
  if (HasDevices(bus) || ConverterAt(bus.BusPS, bus)) return false;
  const TConnection* c = bus.conhd;
  if (!c || c->next) return false;
  const TTRLine* l = Branch(c);
  return l && l->FullyOpen();
}
