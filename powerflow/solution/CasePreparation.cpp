#include "powerflow/solution/CasePreparation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "case/base/OwnerObject.h"
#include "case/base/PowerFlowServices.h"
#include "case/branches/BranchTypes.h"
#include "case/branches/CaseChecks.h"
#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "powerflow/BPrimeMatrices.h"
#include "powerflow/Jacobian.h"
#include "powerflow/solution/SolutionLog.h"
#include "powerflow/solution/SolutionStatus.h"

namespace {
using Opt = TTavSolutionOptions;

std::string Cap(const char* key) { return pflog::Caption(pflog::kPowoUnit, key); }
std::string BusName(const TBus& bus) { return bus.whoAmI(Opt::GetMessLogIDType(), 0); }
void AGCLine(const std::string& text) {
  pflog::Colored(text, clBlack, static_cast<TColor>(Opt::getColorAGCMessages()));
}

// Voltage below which an in-service bus counts as having none, and what it is given instead.
constexpr double kNoVoltage = 0.01;
constexpr double kStartVoltage = 0.005;

bool UnderSuperAreaControl(const TArea* area) { return area && !area->Controllable(); }

bool IsViable(const TIsland* island) { return island && island->fViable; }

// The slack's online generator: the bus's own answer, else the first closed generator it
// holds (the bus answers none until its device lists are built).
TGen* SlackGen(TBus& bus) {
  if (TGen* gen = bus.OnlineGen()) return gen;
  if (bus.gens)
    for (TGen* gen : *bus.gens)
      if (gen && gen->getStatus() != 0) return gen;
  return nullptr;
}

// The slack's voltage setpoint; a setpoint that is no voltage leaves the bus's voltage alone.
double SlackVoltSet(TBus& bus, const TGen& gen) {
  if (const double v = bus.GenVoltSet(); v > 0) return v;
  if (const double v = gen.GetVoltSet(); v > 0) return v;
  return bus.fvolt;
}
}  // namespace

bool PrepareCaseForSolution(TPowerSystem& ps, TSolutionType method, TKsAppType analysis) {
  const bool dc = method == stDCPowerFlow;
  bool result = true;
  for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
    TBus* bus = ps.Bus(i);
    if (!bus || bus->fstatus != 1) continue;
    if (bus->IsSlack()) {
      if (TGen* online = SlackGen(*bus)) {
        if (!dc) {
          bus->fvolt = SlackVoltSet(*bus, *online);
          bus->ToRectangular();
        }
        TGen* gen = bus->PVGen_Old() ? bus->PVGen_Old() : online;
        if (gen->RegBusUsed() && gen->RegBusUsed() != bus)
          pflog::Line(Cap("KsT_Log_WarningSlackbusremoteregulationofbusisnotallowedTh:1") +
                      BusName(*gen->RegBusUsed()) +
                      Cap("KsT_Log_WarningSlackbusremoteregulationofbusisnotallowedTh:2"));
      } else {
        pflog::Line(Cap("KsT_Log_ErrorSlackBusnumbermusthaveanonlinegenerator:1") + BusName(*bus) +
                    Cap("KsT_Log_ErrorSlackBusnumbermusthaveanonlinegenerator:2"));
        ps.error = pfstatus::NoSolutionPossible;
        result = false;
      }
    }
    if (!(std::fabs(bus->fvolt) >= kNoVoltage)) {  // a NaN voltage is no voltage either
      pflog::Line(Cap("KsT_Log_WarningZeroVoltageatInserviceBus") + BusName(*bus));
      bus->fvolt = kStartVoltage;
      bus->ToRectangular();
    }
  }

  for (std::int32_t g = 1; g <= ps.lvgen(); ++g) TGenBid::BidOrder(ps.Gen(g)->bids, true);

  if (ps.DoSomeBreakersExist(BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btLoadBreakDisconnect))) {
    bool closed = false;
    if (!dc && (Opt::getEnableSSControl() || Opt::getEnableSVCControl()) && Opt::getCloseCBToEnergizeSShunts()) {
      ps.CloseAllSwitchedShuntsThatCanBeEnergizedAndSetOriginalIslandPointers();
      closed = true;
    }
    bool enforceAGC = false;
    if (((analysis == ksaPVC || analysis == ksaCTGPVC) && ps.ShouldCloseGeneratorsInSinkIGForPV(enforceAGC)) ||
        ((analysis == ksaATC || analysis == ksaCTGATC) && ps.ShouldCloseGeneratorsInSinkIGForATC(enforceAGC))) {
      if (!closed) ps.SetOriginalIslandPointers();
      ps.CloseGeneratorsInSinkIGForPVorATC(enforceAGC);
    }
  }

  if (!dc) {
    int conflicts = 0;
    CheckRegulationConflicts(ps, conflicts);
    PFSetTheRegGensSSs(ps);
    JacobianSetRegBusBJac(ps);
  }
  if (!dc && method != stFastDecoupled && ValidJacobianStructure(ps, true, false) > 0) BuildJacobianStructure(ps);

  if (!dc && (Opt::getEnableSSControl() || Opt::getEnableSVCControl())) {
    if (ps.ValidSwitchedShuntControlGroupList) {
      ps.SortAllSwitchedShuntControlGroups();
    } else {
      ps.DestroySwitchedShuntControlGroups();
      ps.BuildSwitchedShuntControlGroups(nullptr, nullptr);
    }
    ps.UseSwitchedShuntControlGroupIfAvailable = true;
  }

  if (method == stFastDecoupled && ValidJacobianStructure(ps, false, false) > 0) {
    FreeBMatrices(ps, true, true);
    BuildBMatrices(ps, true, true, false);
  } else if (dc && ValidJacobianStructure(ps, false, true) > 0) {
    BuildBMatrices(ps, true, false, true);
  }

  for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
    TArea* area = ps.Area(a);
    if (!area->Controllable() || area->ControlStatus == acNoControl || area->ftolerance != 0) continue;
    pflog::Line(Cap("KsT_Log_WarningAreahaszeroMWtolerancesetoffofcontrol:1") + area->fname +
                Cap("KsT_Log_WarningAreahaszeroMWtolerancesetoffofcontrol:2"));
    area->ControlStatus = acNoControl;
  }

  if (ps.lvarea() > 1) {
    double total = 0, toleranceSum = 0;
    for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
      total += ps.Area(a)->MW();
      toleranceSum += ps.Area(a)->ftolerance;
    }
    if (toleranceSum / ps.lvarea() < std::fabs(total)) {
      pflog::Line(Cap("KsT_Log_WarningTotalofcasetransactionsdonotsumtozero"));
      pflog::Line(Cap("KsT_Log_CaseHasMWMore:1") + FloatToStrWidth(std::fabs(total * GetSystemMVABaseInPowerUnits()), 8, 2) +
                  Cap("KsT_Log_CaseHasMWMore:2") + Cap(total > 0 ? "KsT_Log_CaseHasMWMore:3" : "KsT_Log_CaseHasMWMore:4"));
      for (TIsland* island = ps.Islands; island; island = island->next) {
        if (!IsViable(island) || !island->slack || !island->slack->BusArea) continue;
        TArea* area = island->slack->BusArea;
        const std::string slackName = island->slack->whoAmI(idNameNum, 0);
        if (!UnderSuperAreaControl(area)) {
          if (area->ControlStatus != acNoControl && !island->fSingleArea) {
            area->ControlStatus = acNoControl;
            pflog::Line(Cap("KsT_Log_AreacontainingislandslacksetoffAGC:1") + slackName +
                        Cap("KsT_Log_AreacontainingislandslacksetoffAGC:2"));
          }
        } else if (!island->GetSingleSuperArea() && area->SuperArea->ControlStatus != acNoControl) {
          area->SuperArea->ControlStatus = acNoControl;
          pflog::Line(Cap("KsT_Log_SuperareacontainingislandslacksetoffAGC:1") + slackName +
                      Cap("KsT_Log_SuperareacontainingislandslacksetoffAGC:2"));
        }
      }
    }
  }

  for (const auto& network : ps.MultiTerminalDCList)
    if (network) network->ConverterList.InitRectInvSetting(network->VconvBus());

  if (TOwnersList* owners = TOwnersList::OfCase(&ps); owners && owners->OutOfDate) owners->Rebuild(false);
  return result;
}

std::int32_t TemporaryAreaNumberBase(std::int32_t largest) {
  std::int32_t power = 10;
  for (int digits = 1; digits <= 7; ++digits, power *= 10)
    if (largest <= power - 1) return power;
  return largest + 1;
}

bool CreateAreasForSplitIslands(TPowerSystem& ps, std::vector<TArea*>* created) {
  std::vector<TIsland*> candidates;
  for (TIsland* island = ps.Islands; island; island = island->next) {
    if (!IsViable(island) || !island->slack || !island->slack->BusArea) continue;
    TArea* area = island->slack->BusArea;
    if (UnderSuperAreaControl(area)) {
      if (!island->GetSingleSuperArea()) continue;
      TIsland* previous = nullptr;
      bool differs = false;
      for (int k = 0; k < area->SuperArea->Count() && !differs; ++k)
        if (TArea* member = area->SuperArea->GetArea(k))
          for (TIsland* other : member->ViableIslands()) {
            if (!other) continue;
            if (previous && other != previous) {
              differs = true;
              break;
            }
            previous = other;
          }
      if (differs) candidates.push_back(island);
    } else if (island->fSingleArea && area->ControlStatus != acNoControl && area->ViableIslands().size() > 1) {
      candidates.push_back(island);
    }
  }
  if (candidates.empty()) return false;

  auto isCandidate = [&candidates](const TIsland* island) {
    return std::find(candidates.begin(), candidates.end(), island) != candidates.end();
  };
  // The largest island of a group whose islands are all candidates keeps the group itself.
  auto keepLargest = [&](const std::vector<TIsland*>& islands) {
    TIsland* kept = nullptr;
    bool all = !islands.empty();
    for (TIsland* island : islands) {
      if (!island || island == kept) continue;
      if (!isCandidate(island)) {
        all = false;
        break;
      }
      if (!kept || island->Islandnbuses() > kept->Islandnbuses()) kept = island;
    }
    if (all && kept) candidates.erase(std::find(candidates.begin(), candidates.end(), kept));
  };
  std::int32_t largest = 0;
  for (std::int32_t a = 1; a <= ps.lvarea(); ++a) {
    TArea* area = ps.Area(a);
    largest = std::max(largest, area->fnum);
    if (UnderSuperAreaControl(area) || area->ControlStatus == acNoControl || area->ViableIslands().empty()) continue;
    keepLargest(area->ViableIslands());
  }
  for (const auto& superArea : ps.SuperAreas) {
    if (!superArea || superArea->ControlStatus == acNoControl) continue;
    std::vector<TIsland*> islands;
    for (int k = 0; k < superArea->Count(); ++k)
      if (TArea* member = superArea->GetArea(k))
        islands.insert(islands.end(), member->ViableIslands().begin(), member->ViableIslands().end());
    keepLargest(islands);
  }
  if (candidates.empty()) return false;

  const bool dc = Opt::getDCPFMode();
  const std::int32_t base = TemporaryAreaNumberBase(largest);
  std::string names;
  std::vector<std::pair<TArea*, TArea*>> made;  // new area, the area its slack came from
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    TIsland* island = candidates[k];
    TArea* source = island->slack->BusArea;
    std::string name = source->fname;
    float tolerance = source->ftolerance;
    TAreaControl control = source->ControlStatus;
    if (UnderSuperAreaControl(source)) {
      TSuperArea* superArea = source->SuperArea;
      name = "\"" + superArea->KsClass().objectNamePretty() + " " + superArea->fname + "\"";
      tolerance = superArea->fTolerance;
      control = superArea->ControlStatus;
    }
    const std::int32_t number = base + static_cast<std::int32_t>(k) + 1;
    TArea* area = nullptr;
    for (std::int32_t i = 1; i <= ps.lvbus(); ++i) {
      TBus* bus = ps.Bus(i);
      if (!bus || bus->pIsland != island) continue;
      if (!area) {
        ps.AddBusToArea(bus, number);
        area = ps.FindArea(number);
        if (!area || bus->BusArea != area) break;  // the case holds no more areas
        area->fname = name + "/ Slack = " + island->slack->whoAmI(idNameNum, 0);
      } else {
        ps.AddBusToAreaByPointer(bus, area, true, true);
      }
    }
    if (!area) continue;
    area->ViableIslandsAdd(island);
    area->ftolerance = tolerance;
    area->ControlStatus = control == acASlack ? acNoControl : control;
    names += (names.empty() ? "" : ",") + Trim(area->fname);
    made.emplace_back(area, source);
  }
  for (auto& [area, source] : made) {
    if (created) created->push_back(area);
    area->AddStudyTrans(source, area->Interchange(ptP, dc), "1", true, nullptr);
  }
  if (names.empty()) return false;
  AGCLine(Cap("KsT_Log_Creatingnewareasfortheportionsofexistingareasthats") + ": " + names);
  return true;
}

void RemoveTemporaryAreas(TPowerSystem& ps, std::vector<TArea*>& created) {
  if (created.empty()) return;
  for (TArea* area : created) {
    if (!area) continue;
    area->DestroyBusesLinkedList();
    area->ClearAllStudyTrans(true);
    if (!area->GroupNotEmpty()) ps.DeleteArea(area);
  }
  created.clear();
  AGCLine(Cap("KsT_Log_Removingnewareasfortheportionsofexistingareasthats"));
}
