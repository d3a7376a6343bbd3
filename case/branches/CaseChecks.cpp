#include "case/branches/CaseChecks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/Counters.h"
#include "platform/UiServices.h"

namespace {
using TOpt = TTavSolutionOptions;
std::string Cap(std::string_view key) { return GetLOGCaption("KsBuild", key); }
std::string Id(const TKsObject* o) { return o ? o->whoAmI(TOpt::GetMessLogIDType(), 0) : std::string(); }
void Log(const std::string& text, std::int32_t colour) {
  AddToMessageLogWithColors(text, static_cast<TColor>(colour), clWhite, true);
}

// Switched-shunt modes and what claimed a regulated bus.
constexpr std::uint8_t kDiscrete = 1, kContinuous = 2, kSVC = 4;
enum TClaim : std::int32_t {
  kNobody, kDiscreteShunt, kAVRGen, kSVCClaim, kContinuousShunt, kLineDropGen, kLineDropSVC
};

// Each shunt is judged on its own band, not on that of a shunt control group it belongs to.
class TOwnBand {
 public:
  explicit TOwnBand(const TSwitchedSHunt& s) : s_(s) {}
  float Low() const { return s_.fVLow; }
  float High() const { return s_.fVHigh; }
  float Mid() const { return (s_.fVHigh + s_.fVLow) / 2; }

 private:
  const TSwitchedSHunt& s_;
};

// The claim table, by solution position, with one entry more than the buses.
class TClaims {
 public:
  explicit TClaims(const TPowerSystem& ps) : claims_(static_cast<std::size_t>(ps.lvbus()) + 1, kNobody) {}
  std::int32_t& At(const TBus* bus) {
    static std::int32_t outside = kNobody;
    const auto pos = static_cast<std::size_t>(bus ? bus->fybspos : -1);
    outside = kNobody;
    return pos < claims_.size() ? claims_[pos] : outside;
  }

 private:
  std::vector<std::int32_t> claims_;
};

TBus* ShuntRegBus(TSwitchedSHunt& s) { return s.fRegBus ? s.fRegBus : s.TheBus; }

void MarkRegulatedBuses(TPowerSystem& ps, TClaims& claims) {
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    bus->fNumRegulators = 0;
    for (int p = 0; p < bus->NumSwitchedShunts(); ++p) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(p);
      if (!s || !s->Online()) continue;
      const std::uint8_t mode = s->ConMode();
      if (mode != kDiscrete && mode != kContinuous && mode != kSVC) continue;
      TBus* reg = ShuntRegBus(*s);
      if (!s->ShuntEnabledForControl(false) || s->getRegType() != ssrtVoltage || !reg) continue;
      const TOwnBand band(*s);
      std::int32_t& c = claims.At(reg);
      if (mode == kSVC && std::fabs(s->SVDXc) > 1e-6) {
        claims.At(s->TheBus) = kLineDropSVC;
        if (s->TheBus) s->TheBus->fRegVolt = band.Mid();
      } else if (mode == kSVC) {
        if (c != kLineDropSVC) c = kSVCClaim, reg->fRegVolt = band.Mid();
      } else if (mode == kContinuous) {
        if (c != kLineDropSVC && c != kSVCClaim) c = kContinuousShunt, reg->fRegVolt = band.Mid();
      } else if (c == kNobody) {
        c = kDiscreteShunt, reg->fRegVolt = band.Mid();
      }
    }
  }
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* g = ps.Gen(k);
    TBus* reg = g->RegBusUsed();
    if (!reg || !g->ONAVR()) continue;
    std::int32_t& c = claims.At(reg);
    if (c == kLineDropSVC || c == kLineDropGen) continue;
    if (g->GenIsOnLineDropCompVoltageControl()) {
      c = kLineDropGen;
      if (g->TheBus) g->TheBus->fRegVolt = g->GetVoltSet();
    } else {
      c = kAVRGen;
      reg->fRegVolt = g->GetVoltSet();
    }
  }
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* g = ps.Gen(k);
    TBus* reg = g->RegBusUsed();
    if (reg && claims.At(reg) == kNobody) reg->fRegVolt = g->GetVoltSet();
  }
}

void CheckGenerators(TPowerSystem& ps, TClaims& claims, int& warnings) {
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* g = ps.Gen(k);
    TBus* reg = g->RegBusUsed();
    if (!g->TheBus || !reg) continue;
    const std::int32_t c = claims.At(reg);
    if ((c != kAVRGen && c != kLineDropGen && c != kLineDropSVC) || g->GenIsOnLineDropCompVoltageControl() ||
        !g->ONAVR())
      continue;
    const std::string closing =
        c == kAVRGen       ? Cap("KsT_Log_WarningGenatbusregulatingbusMultiplegenstryingtore:3")
        : c == kLineDropGen ? ". Generator and generator on line drop control trying to regulate same bus."
                            : ". Generator and SVC on line drop control trying to regulate same bus.";
    if (std::fabs(reg->fRegVolt - g->GetVoltSet()) > 1e-4) {
      ++warnings;
      Log(Cap("KsT_Log_WarningGenatbusregulatingbusMultiplegenstryingtore:1") + Id(g->TheBus) +
              Cap("KsT_Log_WarningGenatbusregulatingbusMultiplegenstryingtore:2") + Id(reg) + closing,
          TOpt::getColorGenMVARMessages());
    }
    ++reg->fNumRegulators;
  }
}

void CheckTransformers(TPowerSystem& ps, TClaims& claims, int& warnings) {
  for (TTRLine* l = ps.Lines; l; l = l->next) {
    TXFormer* xf = l->pxf.get();
    if (!xf || !xf->fRegBus || !l->Online()) continue;
    const bool phase = l->btype == kXFTypePhase;
    const std::int32_t colour = phase ? TOpt::getColorPhaseShifterMessages() : TOpt::getColorLTCMessages();
    if (xf->fLocalControlMode == xflcmYesPowerFlow && (xf->reglow >= xf->reghigh || xf->fTapMin >= xf->fTapMax)) {
      if (l->btype != kXFTypeFixed) {
        if (xf->reglow >= xf->reghigh)
          Log(Cap("KsT_Log_Warning") + Id(l) + Cap("KsT_Log_HasMax") +
                  Cap(phase                      ? "KsT_Log_regulatedMWflowminregulatedMWflowSetoffofcontrol"
                      : l->btype == kXFTypeMvar ? "KsT_Log_regulatedMvarflowminregulatedMvarflowSetoffofcontr"
                                                 : "KsT_Log_regulatedvoltageminregulatedvoltageSetoffofcontrol"),
              colour);
        if (xf->fTapMin >= xf->fTapMax)
          Log(Cap("KsT_Log_Warning") + Id(l) + " " +
                  Cap(phase ? "KsT_Log_phaseangleminphaseangleSetoffofcontrol"
                            : "KsT_Log_tapratiomintapratioSetoffofcontrol"),
              colour);
      }
      xf->fLocalControlMode = xflcmNone;
    }
    if (l->btype != kXFTypeLTC || xf->fLocalControlMode != xflcmYesPowerFlow) continue;
    TBus* reg = xf->fRegBus;
    const std::int32_t c = claims.At(reg);
    const std::string head = Cap("KsT_Log_WarningXFMRRegulatedBusIsAlreadyBeingRegulatedToADiffe") + Id(l) +
                             Cap("KsT_Log_Warningregulatedbusisalreadybeingregulatedtoadiffe:2") + Id(reg);
    if (c >= kDiscreteShunt && c <= kContinuousShunt && (reg->fRegVolt < xf->reglow || reg->fRegVolt > xf->reghigh)) {
      const std::string tail =
          c == kSVCClaim  ? std::string(" is already being regulated by an SVC. Set off of control")
          : c == kAVRGen ? Cap("KsT_Log_Warningregulatedbusisalreadybeingregulatedtoadiffe:3")
                         : Cap("KsT_Log_Warningregulatedbusisalreadybeingregulatedtoadiffe:4");
      Log(head + tail, TOpt::getColorLTCMessages());
      ++warnings;
      xf->fLocalControlMode = xflcmNone;
    } else if (c == kLineDropGen || c == kLineDropSVC) {
      Log(head + (c == kLineDropGen
                      ? " is being regulated by a generator on line drop control.  There are potential voltage "
                        "control conflicts."
                      : " is being regulated by an SVC on line drop control.  There are potential voltage control "
                        "conflicts."),
          TOpt::getColorLTCMessages());
      ++warnings;
      ++reg->fNumRegulators;
    } else {
      ++reg->fNumRegulators;
    }
  }
}

void CheckSwitchedShunts(TPowerSystem& ps, TClaims& claims, int& warnings) {
  const std::int32_t colour = TOpt::getColorSwitchedShuntMessages();
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    for (int p = 0; p < bus->NumSwitchedShunts(); ++p) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(p);
      if (!s) continue;
      const TOwnBand band(*s);
      s->ValidateNegativePositiveBlockOrder();
      const bool discreteOnline = s->ConMode() == kDiscrete && s->Online();
      if (discreteOnline && band.High() == band.Low() && s->fAutoControl != sctNo) {
        ++warnings;
        Log(Cap("KsT_Log_WarningSwitchedShuntatBusmusthaveVHighVLowwhenonau:1") + Id(bus) +
                Cap("KsT_Log_WarningSwitchedShuntatBusmusthaveVHighVLowwhenonau:2"),
            colour);
        s->fAutoControl = sctNo;
      }
      TBus* reg = ShuntRegBus(*s);
      if (!discreteOnline || s->getRegType() != ssrtVoltage || !reg || s->fAutoControl == sctNo) continue;
      const std::int32_t c = claims.At(reg);
      if (c > kNobody && (reg->fRegVolt < band.Low() || reg->fRegVolt > band.High())) {
        ++warnings;
        const std::string tail =
            c == kAVRGen      ? Cap("KsT_Log_WarningSwitchedShuntatBusregulatedbusisbeingregula:2")
            : c == kSVCClaim  ? std::string(" regulated bus is being regulated by an SVC to a different voltage.  Set "
                                            "off of control.")
            : c == kLineDropGen ? std::string(" regulated bus is being regulated by a generator on line drop "
                                              "control.  There are potential voltage conflicts.")
            : c == kLineDropSVC ? std::string(" regulated bus is being regulated by an SVC on line drop control.  "
                                              "There are potential voltage conflicts.")
                                : Cap("KsT_Log_WarningSwitchedShuntatBusregulatedbusisbeingregula:3");
        Log(Cap("KsT_Log_WarningSwitchedShuntatBusregulatedbusisbeingregula:1") + Id(bus) + tail, colour);
        if (c <= kContinuousShunt)
          s->fAutoControl = sctNo;
        else
          ++reg->fNumRegulators;
      } else {
        ++reg->fNumRegulators;
      }
    }
  }
}
}  // namespace

bool CheckRegulatedBusConflicts(TPowerSystem& ps, int& /*errorCount*/, int& warningCount) {
  TClaims claims(ps);
  MarkRegulatedBuses(ps, claims);
  CheckGenerators(ps, claims, warningCount);
  CheckTransformers(ps, claims, warningCount);
  CheckSwitchedShunts(ps, claims, warningCount);
  return true;
}

bool BuildAndValidateSystem(TPowerSystem& ps, int& errorCount, int& warningCount, bool recordSlack,
                            bool makingEquivalent, bool energizingBreakers) {
  const std::int32_t genColour = TOpt::getColorGenMVARMessages();
  errorCount = 0;
  warningCount = 0;
  ps.RebuildACLineVector(false);
  // Generators belong to their buses and regulate a slack bus only from one.
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* g = ps.Gen(k);
    TBus* bus = g->TheBus;
    if (!bus) continue;
    if (!g->RegBusSpecified()) g->SetRegBusSpecified(bus);
    if (!bus->IsSlack() && g->RegBusSpecified() && g->RegBusSpecified()->IsSlack()) {
      ++warningCount;
      AddToMessageLogWithColors(Cap("KsT_Log_WarningGeneratoratbusistryingtoregulateslackbusReg:1") + Id(bus) +
                                    Cap("KsT_Log_WarningGeneratoratbusistryingtoregulateslackbusReg:2"),
                                static_cast<TColor>(genColour), clWhite, false);
      g->SetRegBusSpecified(bus);
    }
    if (!bus->FindGen(g->ID())) bus->AddGen(g);
    if (bus->fMyCat == 0) bus->fMyCat = 2;
  }
  int slacks = 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!bus->IsSlack()) continue;
    ++slacks;
    if (recordSlack && std::find(ps.OrgSlackBusList.begin(), ps.OrgSlackBusList.end(), bus) == ps.OrgSlackBusList.end())
      ps.OrgSlackBusList.push_back(bus);
    const float setPoint = bus->GenVoltSet();
    if (setPoint > 0) bus->fvolt = setPoint;
    if (!bus->gens || bus->gens->empty()) {
      ++errorCount;
      Log(Cap("KsT_Log_ErrorSlackbusdoesnothaveanattachedgenerator:1") + Id(bus) +
              Cap("KsT_Log_ErrorSlackbusdoesnothaveanattachedgenerator:2"),
          genColour);
    }
  }
  if (slacks == 0) {
    ++warningCount;
    Log(Cap("KsT_Log_WarningCasedoesnothaveaslackbusThelargestgenerator"), genColour);
  } else if (slacks > 1) {
    ++warningCount;
    Log(Cap("KsT_Log_NoteCasehasmultipleslackbusesMultipleslacksshouldo"), genColour);
  }
  ps.SetupTieLineData(true, true, true, true);
  ps.DestroyConnect();
  ps.BuildConnect();
  ps.SetPosInArea();
  // A DC-line terminal with neither AC branches nor generation, once per bus.
  std::set<const TBus*> reported;
  for (std::int32_t k = 1; k <= ps.lvdc(); ++k) {
    const TDCLine* dc = ps.DC(k);
    if (!dc) continue;
    for (TBus* bus : {dc->pRBus, dc->pIBus}) {
      if (!bus || reported.count(bus) || bus->NumberOfIncidentLines(ac, false) != 0 || (bus->gens && !bus->gens->empty()))
        continue;
      AddToMessageLogWithColors(Cap("KsT_Log_WarningDCLinebusisinacIslandwithoutgeneration:1") + Id(bus) +
                                    Cap("KsT_Log_WarningDCLinebusisinacIslandwithoutgeneration:2"),
                                0, clWhite, true);
      reported.insert(bus);
      ++warningCount;
    }
  }
  ps.SetBusTopology(true, true, makingEquivalent, false, false, 0);
  CheckRegulatedBusConflicts(ps, errorCount, warningCount);
  if (energizingBreakers) ps.DetermineValidEnergizingBreakersForSwitchedShuntsAndGenerators();
  ps.fValidationTickCount = GetTickCount();
  return true;
}
