// What a bus answers for its generators as a whole: lookups and IDs, sums, the voltage they
// hold, var limits and their back-off, the spreading of Mvar and MW over the units, the
// remote-regulation group and line-drop compensation. The bus never owns its generators.
#include <algorithm>
#include <cmath>

#include "case/base/PowerFlowServices.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/SuperArea.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

using ks_bus::NormID;

namespace {
constexpr double kVarTol = 1e-4;
constexpr double kVarHitTol = 1e-5;
constexpr float kMinRMPCT = 1e-5f;
constexpr int kOscillationHits = 5;
constexpr int kBackOffDirectionLimit = 3;

bool Online(TGen* g) { return g->Online(false); }
bool OnlineAVRAble(TGen* g) { return g->Online(false) && g->fAvrable; }
double MaxVar(const TGen* g) { return g->PRIVATE_maxvar; }
// The MW limits in force.
double MaxMWOf(const TGen* g) { return g->fMaxMW; }
double MinMWOf(const TGen* g) { return g->fMinMW; }
double MinVar(const TGen* g) { return g->PRIVATE_minvar; }

// Adds a generator's var limits to the sums; limits given the wrong way round add their mean.
void AddVarLimits(const TGen* g, double& maxSum, double& minSum) {
  if (MaxVar(g) >= MinVar(g)) {
    maxSum += MaxVar(g);
    minSum += MinVar(g);
  } else {
    const double mean = (MaxVar(g) + MinVar(g)) / 2;
    maxSum += mean;
    minSum += mean;
  }
}

// Where a total lies in the range [smin, smax] as a fraction b (0 to 1), and the part c
// beyond the range that every unit shares alike.
void PositionInRange(double total, double smax, double smin, double& b, double& c) {
  const double d = smax - smin;
  b = c = 0;
  if (d == 0) {
    c = total - smax;
    return;
  }
  b = (total - smin) / d;
  if (b > 1) {
    c = (b - 1) * d;
    b = 1;
  } else if (b < 0) {
    c = b * d;
    b = 0;
  }
}

int AllocationType() { return TTavSolutionOptions::getRemoteRegVarAllocationType(); }

TColor GenVarColor() { return static_cast<TColor>(TTavSolutionOptions::getColorGenMVARMessages()); }

void LogGenVar(const std::string& text) { AddToMessageLogWithColors(text, GenVarColor(), clWhite, false); }

std::string Who(const TBus& bus) { return bus.whoAmI(TTavSolutionOptions::GetMessLogIDType(), 0); }

std::string CaptionPair(const char* key, const TBus& bus) {
  return GetLOGCaption("Globals", std::string(key) + ":1") + Who(bus) + GetLOGCaption("Globals", std::string(key) + ":2");
}

// A generator's off-AVR mark cleared while it is looked at, put back afterwards.
struct TSetOffAVRCleared {
  TGen* g;
  bool saved;
  explicit TSetOffAVRCleared(TGen* gen) : g(gen), saved(gen->setoffAVR) { g->setoffAVR = false; }
  ~TSetOffAVRCleared() { g->setoffAVR = saved; }
  TSetOffAVRCleared(const TSetOffAVRCleared&) = delete;
  TSetOffAVRCleared& operator=(const TSetOffAVRCleared&) = delete;
};
}  // namespace

// ---------------------------------------------------------------------------------------
// List and lookups

TGen* TBus::AddGen(TGen* gen) {
  if (!gen) return nullptr;
  if (!gens) gens = std::make_unique<std::vector<TGen*>>();
  const std::string id = NormID(gen->fID);
  auto it = std::find_if(gens->begin(), gens->end(), [&id](const TGen* g) { return NormID(g->fID) >= id; });
  if (it != gens->end() && NormID((*it)->fID) == id) return *it;
  gens->insert(it, gen);
  if (fMyCat == 0) fMyCat = 2;
  return gen;
}

TGen* TBus::RemoveGen(const std::string& id) {
  if (!gens) return nullptr;
  const std::string wanted = NormID(id);
  auto it = std::find_if(gens->begin(), gens->end(), [&wanted](const TGen* g) { return NormID(g->fID) == wanted; });
  if (it == gens->end()) return nullptr;
  TGen* gen = *it;
  gens->erase(it);
  if (gens->empty() && fMyCat == 2) fMyCat = 0;
  return gen;
}

void TBus::DisposeOfBusGenPtrList() { gens.reset(); }

TGen* TBus::FindGensIncludingFakeGens(const std::string& id) const {
  if (!gens) return nullptr;
  const std::string wanted = NormID(id);
  for (TGen* g : *gens)
    if (NormID(g->fID) == wanted) return g;
  return nullptr;
}

TGen* TBus::FindGen(const std::string& id) const {
  if (!gens) return nullptr;
  const std::string wanted = NormID(id);
  for (TGen* g : *gens)
    if (!g->HideGenInGUI() && NormID(g->fID) == wanted) return g;
  return nullptr;
}

TGen* TBus::FindGenOrFirst(const std::string& id) const {
  if (TGen* g = FindGen(id)) return g;
  return gens && !gens->empty() ? gens->front() : nullptr;
}

TGen* TBus::FindGenAllowDefault(const std::string& id) const {
  if (!gens || gens->empty()) return nullptr;
  if (NormID(id).empty()) return gens->front();
  return FindGensIncludingFakeGens(id);
}

// Decimal IDs cut to two characters repeat from 100 on; a bus using "1" to "99" has no
// free decimal ID, and the search answers empty there.
std::string TBus::FindFreeGenID() {
  for (int n = 1; n <= 99; ++n) {
    const std::string id = std::to_string(n);
    if (!FindGen(id)) return id;
  }
  return {};
}

std::string TBus::GenNextID(const std::string& defaultID) {
  if (!FindGen(defaultID)) return defaultID;
  std::string greatest = NormID(defaultID);
  for (const TGen* g : *gens) greatest = std::max(greatest, NormID(g->fID));
  return StringClass::GoToNextCircuitID(greatest, 2);
}

TGen* TBus::GenFirstOnline() {
  if (!gens) return nullptr;
  for (TGen* g : *gens)
    if (Online(g)) return g;
  return nullptr;
}

TGen* TBus::OnlineGen() { return GenFirstOnline(); }

int TBus::GenCount(bool includeHidden) const {
  if (!gens) return 0;
  return static_cast<int>(
      std::count_if(gens->begin(), gens->end(), [&](TGen* g) { return includeHidden || !g->HideGenInGUI(); }));
}

int TBus::GenNumberOnline(bool alsoFastStart) {
  if (!gens) return 0;
  return static_cast<int>(std::count_if(gens->begin(), gens->end(), [&](TGen* g) { return g->Online(alsoFastStart); }));
}

int TBus::GenNumberAGCAble(bool alsoFastStart) {
  if (!gens) return 0;
  return static_cast<int>(
      std::count_if(gens->begin(), gens->end(), [&](TGen* g) { return g->Online(alsoFastStart) && g->fAGCable; }));
}

bool TBus::GenAvrable() {
  if (!gens) return false;
  return std::any_of(gens->begin(), gens->end(), OnlineAVRAble);
}

TGen* TBus::PVGen_Old() {
  if (IsDead() || !gens) return nullptr;
  TGen* last = nullptr;
  for (TGen* g : *gens)
    if (g->ONAVR()) last = g;
  return last;
}

bool TBus::HasAConnectedGen() {
  if (!gens) return false;
  return std::any_of(gens->begin(), gens->end(), [](TGen* g) { return !g->HideGenInGUI() && g->fGstatus == 1; });
}

// The linear contingency's own device statuses join once contingency processing is built.
bool TBus::HasAConnectedGenInLinearCTG() { return HasAConnectedGen(); }

void TBus::TurnOnOffGens(std::uint8_t status) {
  if (!gens) return;
  for (TGen* g : *gens) g->ChangeStatus(status > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// Sums

double TBus::SumGenMW(bool includeHidden) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if (Online(g) && (includeHidden || !g->HideGenInGUI())) sum += g->TermMW(false);
  return sum;
}

double TBus::SumGenMWinMW(bool includeHidden) { return SumGenMW(includeHidden) * ks_bus::PowerBase(); }

double TBus::SumGenMWref(bool includeHidden) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if (includeHidden || !g->HideGenInGUI()) sum += g->MWRef;
  return sum;
}

double TBus::SumGenMVR(bool includeNonAVRAble, bool includeHidden) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if (Online(g) && (includeNonAVRAble || g->fAvrable) && (includeHidden || !g->HideGenInGUI())) sum += g->mvr;
  return sum;
}

double TBus::SumGenMVRinMVR(bool includeNonAVRAble) { return SumGenMVR(includeNonAVRAble, true) * ks_bus::PowerBase(); }

double TBus::SumGenMVRRef(bool includeHidden) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if (includeHidden || !g->HideGenInGUI()) sum += g->mvr;
  return sum;
}

double TBus::GenTotalMVACapacityPU(bool includeOutOfService, bool forDCPF) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens) sum += g->DeviceTotalMVACapacityPU(includeOutOfService, forDCPF);
  return sum;
}

void TBus::GenMVRReserves(double& pos, double& neg) {
  pos = neg = 0;
  if (!gens) return;
  for (TGen* g : *gens)
    if (Online(g)) {
      pos += g->MVRReserves(1);
      neg += g->MVRReserves(-1);
    }
}

void TBus::GenMaxMinMW(double& maxMW, double& minMW, bool& allMWLimits) {
  maxMW = minMW = 0;
  allMWLimits = true;
  if (gens)
    for (TGen* g : *gens) {
      if (!Online(g)) continue;
      maxMW += MaxMWOf(g);
      minMW += MinMWOf(g);
      if (MaxMWOf(g) == 0 && MinMWOf(g) == 0) allMWLimits = false;
    }
  if (maxMW == minMW) allMWLimits = false;
}

double TBus::GenMinMW(bool includeNegMW) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if (Online(g) && (includeNegMW || MinMWOf(g) >= 0)) sum += MinMWOf(g);
  return sum;
}

double TBus::GenMaxMW(bool checkActual, bool onlyAGCAble) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens) {
      if (!Online(g) || (onlyAGCAble && !g->fAGCable)) continue;
      const double term = g->TermMW(false);
      sum += (checkActual && term > MaxMWOf(g)) ? term : MaxMWOf(g);
    }
  return sum;
}

namespace {
template <class F>
double SumOver(std::vector<TGen*>* gens, bool justOnline, bool skipHidden, F part) {
  double sum = 0;
  if (gens)
    for (TGen* g : *gens)
      if ((!justOnline || Online(g)) && (!skipHidden || !g->HideGenInGUI())) sum += part(g);
  return sum;
}
}  // namespace

double TBus::GetGenMaxMW(bool justOnline) {
  return SumOver(gens.get(), justOnline, false, [](TGen* g) { return MaxMWOf(g); });
}
double TBus::GetGenMinMW(bool justOnline) {
  return SumOver(gens.get(), justOnline, false, [](TGen* g) { return MinMWOf(g); });
}
double TBus::GetGenMaxMVar(bool justOnline) {
  return SumOver(gens.get(), justOnline, true, [](TGen* g) { return MaxVar(g); });
}
double TBus::GetGenMinMvar(bool justOnline) {
  return SumOver(gens.get(), justOnline, true, [](TGen* g) { return MinVar(g); });
}

double TBus::GenProductionCost(bool scaled, bool ignoreStatus) {
  return SumOver(gens.get(), false, false,
                 [&](TGen* g) { return g->ProductionCost(scaled, g->TermMW(ignoreStatus), ignoreStatus); });
}

double TBus::GenOPFProfit(double lmp, bool scaled, bool ignoreStatus) {
  return SumOver(gens.get(), false, false,
                 [&](TGen* g) { return g->OPFProfit(g->TermMW(ignoreStatus), lmp, scaled, ignoreStatus); });
}

double TBus::GenParFac(bool includeOffLine, bool onlyAGCAble) {
  return SumOver(gens.get(), !includeOffLine, false,
                 [&](TGen* g) { return (onlyAGCAble && !g->fAGCable) ? 0.0 : static_cast<double>(g->parfac); });
}

bool TBus::GenInfo(double& mw, double& mvr, double& maxVar, double& minVar) {
  mw = mvr = maxVar = minVar = 0;
  bool any = false;
  if (gens)
    for (TGen* g : *gens) {
      if (!Online(g)) continue;
      any = true;
      mw += g->TermMW(false);
      mvr += g->mvr;
      maxVar += MaxVar(g);
      minVar += MinVar(g);
    }
  return any;
}

double TBus::GenVarRange(double& maxVar, double& minVar) {
  maxVar = minVar = 0;
  if (gens)
    for (TGen* g : *gens)
      if (OnlineAVRAble(g)) AddVarLimits(g, maxVar, minVar);
  return maxVar - minVar;
}

float TBus::GenVoltSet() {
  if (!gens) return 1.0f;
  TGen* lastOnline = nullptr;
  TGen* lastOnAVR = nullptr;
  for (TGen* g : *gens) {
    if (!Online(g)) continue;
    lastOnline = g;
    if (g->ONAVR()) lastOnAVR = g;
  }
  if (lastOnAVR) return lastOnAVR->PRIVATE_voltset;
  return lastOnline ? lastOnline->PRIVATE_voltset : 1.0f;
}

void TBus::SetGenVoltSet(float setPoint) {
  if (gens)
    for (TGen* g : *gens) g->ChangeVoltSet(setPoint);
}

// ---------------------------------------------------------------------------------------
// PV and PQ, var limits

void TBus::SetGensAsPV() {
  if (!gens) return;
  for (TGen* g : *gens) {
    g->SetAVRAble(true);
    g->setoffAVR = false;
  }
}

void TBus::SetGensAsPQ(bool includeRemote) {
  if (gens)
    for (TGen* g : *gens) g->SetAVRAble(false);
  if (!includeRemote) return;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    if (!r->TheBus || !r->TheBus->gens) continue;
    for (TGen* g : *r->TheBus->gens)
      if (g->RegBusUsed() == this) g->SetAVRAble(false);
  }
}

void TBus::SetBusAsPQ() {
  SetGensAsPQ(false);
  if (!(TTavSolutionOptions::getEnableSSControl() || TTavSolutionOptions::getEnableSVCControl()) ||
      !TTavSolutionOptions::getSSContPFInnerLoop())
    return;
  for (int i = 0; i < NumSwitchedShunts(); ++i) {
    TSwitchedSHunt* s = GetSwitchedShuntAtPos(i);
    const std::uint8_t mode = s->ConMode();
    if ((mode == 2 || mode == 4) && s->ShuntEnabledForControl(false)) s->fAutoControl = sctNo;
  }
}

void TBus::SetSetOffAVR(bool value, bool resetMVR) {
  if (!gens) return;
  for (TGen* g : *gens) {
    g->setoffAVR = value;
    if (resetMVR && g->ONAVR()) g->mvr = 0;
  }
}

bool TBus::GenNoVarRange() {
  if (!gens || gens->empty()) return true;
  double maxVar = 0, minVar = 0;
  if (std::abs(GenVarRange(maxVar, minVar)) >= kVarTol) return false;
  for (TGen* g : *gens)
    if (OnlineAVRAble(g)) {
      g->setoffAVR = true;
      g->mvr = g->PRIVATE_maxvar;
    }
  return true;
}

void TBus::GenSetAtVarLimit(int maxmin) {
  if (!gens) return;
  for (TGen* g : *gens) {
    if (!OnlineAVRAble(g)) continue;
    g->setoffAVR = true;
    g->mvr = maxmin >= 1 ? g->PRIVATE_maxvar : g->PRIVATE_minvar;
    g->FixVarLimOscillations();
  }
}

bool TBus::GenAtVarLimit(bool maxLimit) {
  if (!gens) return false;
  for (TGen* g : *gens) {
    if (!OnlineAVRAble(g) || std::abs(MaxVar(g) - MinVar(g)) < kVarTol) continue;
    if (maxLimit ? g->mvr >= MaxVar(g) - kVarHitTol : g->mvr <= MinVar(g) + kVarHitTol) return true;
  }
  return false;
}

bool TBus::GenBackOffVarLimit() {
  double maxVar = 0, minVar = 0;
  if (!gens || std::abs(GenVarRange(maxVar, minVar)) <= kVarTol) return false;
  bool any = false;
  for (TGen* g : *gens)
    if (Online(g)) {
      g->setoffAVR = false;
      any = any || g->fAvrable;
    }
  return any;
}

bool TBus::HasOscVarLim() {
  if (!gens) return false;
  return std::any_of(gens->begin(), gens->end(),
                     [](TGen* g) { return OnlineAVRAble(g) && g->setoffAVR && g->OscCnt >= kOscillationHits; });
}

void TBus::SetAsAreaSlack() {
  if (GenFirstOnline()) Setareaslack(true);
}

void TBus::GenScale(double scale, bool enforceLimits, bool onlyAGCable) {
  if (!gens) return;
  for (TGen* g : *gens) {
    if (!Online(g) || (onlyAGCable && !g->fAGCable)) continue;
    double mw = g->MWRef * scale;
    if (enforceLimits) {
      mw = std::min<double>(mw, MaxMWOf(g));
      mw = std::max<double>(mw, MinMWOf(g));
    }
    g->SetMWRef(mw);
  }
}

// ---------------------------------------------------------------------------------------
// Voltage regulation tests

bool TBus::IsPVBus() {
  if (PVGen_Old()) return true;
  bool inRange = false;
  if (SSOnContinuousVoltageControl(inRange)) return inRange;
  return false;
}

bool TBus::NotPVBus() { return !IsPVBus(); }

float TBus::PVBusVoltSet() {
  if (TGen* g = PVGen_Old()) return g->PRIVATE_voltset;
  if (TSwitchedSHunt* s = PVSS(false)) return s->getVdesired(true);
  return 0;
}

TBus* TBus::TheGenRegBus(bool ignoreZBRs) {
  if (IsSlack()) return this;
  if (!gens || gens->empty()) return nullptr;
  TBus* answer = nullptr;
  for (TGen* g : *gens) {
    TBus* reg = g->RegBusUsed();
    if (reg && !ignoreZBRs && reg->ZBRBus) reg = reg->ZBRBus;
    const bool online = Online(g);
    if (online || !answer) answer = reg;
    if (g->RegBusUsed() == this) answer = this;
    if (online) break;
  }
  return answer;
}

TBus* TBus::PVRegBus(bool ignoreZBRs) {
  if (PVGen_Old()) return TheGenRegBus(false);
  if (TSwitchedSHunt* s = PVSS(false)) {
    TBus* reg = s->fRegBus ? s->fRegBus : this;
    return (!ignoreZBRs && reg->ZBRBus) ? reg->ZBRBus : reg;
  }
  return nullptr;
}

TBus* TBus::PVRegBusIgnoreAVR(bool ignoreZBRs) {
  if (gens && !gens->empty()) return TheGenRegBus(ignoreZBRs);
  if (TSwitchedSHunt* s = PVSS(true)) {
    TBus* reg = s->fRegBus ? s->fRegBus : this;
    return (!ignoreZBRs && reg->ZBRBus) ? reg->ZBRBus : reg;
  }
  return nullptr;
}

bool TBus::GenLocalReg() {
  if (PVGen_Old() && (!RegHead || RegHead == this)) return true;
  TSwitchedSHunt* s = PVSS(false);
  return s && (s->fRegBus == nullptr || s->fRegBus == this);
}

int TBus::ReactiveEquationType() {
  if (fstatus == 0 || IsDead()) return 0;
  if (IsSlack()) return 5;
  if (NotPVBus() || fRegSlave || HasAGenOnLineDropComp(false)) return 1;
  if (TSwitchedSHunt* s = PVSS(false)) return (s->fRegBus && s->fRegBus != this) ? 4 : 3;
  TBus* reg = TheGenRegBus(false);
  return (reg && reg != this) ? 4 : 3;
}

std::string TBus::ReactiveEquationTypeString(int type) {
  switch (type) {
    case 0: return "Dead";
    case 1: return "PQ Bus";
    case 3: return "PV Bus";
    case 4: return "Remotely Regulated";
    case 5: return "Slack Bus";
    default: return {};
  }
}

// ---------------------------------------------------------------------------------------
// Spreading Mvar over the generators

void TBus::AllocateMVARToGenList(double total, const std::vector<TGen*>& list) {
  if (list.empty()) return;
  double smax = 0, smin = 0;
  for (const TGen* g : list) AddVarLimits(g, smax, smin);
  const double d = smax - smin;
  if (d < 0) return;
  double b = 0, c = 0;
  PositionInRange(total, smax, smin, b, c);
  const double share = c / static_cast<double>(list.size());
  for (TGen* g : list) {
    const double base = MaxVar(g) < MinVar(g) ? (MaxVar(g) + MinVar(g)) / 2 : MinVar(g) + b * (MaxVar(g) - MinVar(g));
    g->mvr = static_cast<float>(ks_bus::Finite(base + share));
  }
}

void TBus::GenAllocateVars(double mvar, bool checkLineDropCompensation) {
  if (checkLineDropCompensation && GenLineDropCompSetMVAR()) return;
  GenAllocateVarsPrivate(mvar);
}

void TBus::GenAllocateVarsPrivate(double total) {
  if (!gens) return;
  double x = total, smax = 0, smin = 0, sr = 0;
  bool a = AllocationType() == 1;
  int n = 0;
  for (TGen* g : *gens) {
    if (!Online(g)) continue;
    if (!g->fAvrable) {
      x -= g->mvr;
      continue;
    }
    ++n;
    if (MaxVar(g) >= MinVar(g)) {
      smax += MaxVar(g);
      smin += MinVar(g);
      if (MinVar(g) > 0 || MaxVar(g) < 0) a = true;
      sr += g->RMPCT(false, kMinRMPCT);
    } else {
      const double mean = (MaxVar(g) + MinVar(g)) / 2;
      smax += mean;
      smin += mean;
    }
  }
  const double d = smax - smin;
  if (d < 0 || n == 0) return;
  double b = 0, c = 0;
  PositionInRange(x, smax, smin, b, c);
  double e = 0, si = 0;
  auto clampCollect = [&](TGen* g, double value) {
    if (value > MaxVar(g)) {
      e += value - MaxVar(g);
      value = MaxVar(g);
    } else if (value < MinVar(g)) {
      e += value - MinVar(g);
      value = MinVar(g);
    } else if (value > MinVar(g) && value < MaxVar(g)) {
      si += g->RMPCT(false, kMinRMPCT);
    }
    g->mvr = static_cast<float>(ks_bus::Finite(value));
  };
  for (TGen* g : *gens) {
    if (!OnlineAVRAble(g)) continue;
    g->setoffAVR = false;
    if (MaxVar(g) < MinVar(g))
      g->mvr = static_cast<float>((MaxVar(g) + MinVar(g)) / 2 + c / n);
    else if (b == 0)
      g->mvr = static_cast<float>(MinVar(g) + c / n);
    else if (b == 1)
      g->mvr = static_cast<float>(MaxVar(g) + c / n);
    else if (a)
      g->mvr = static_cast<float>(MinVar(g) + b * (MaxVar(g) - MinVar(g)));
    else
      clampCollect(g, sr > 0 ? x * g->RMPCT(false, kMinRMPCT) / sr : MinVar(g));
  }
  if (a) return;
  // The overshoot of units held at a limit goes to the units still inside theirs; each
  // pass either places it or pins one more unit, so the passes end.
  for (int pass = 0; std::abs(e) > kVarTol && si > 0 && pass <= n; ++pass) {
    const double spill = e, inside = si;
    e = si = 0;
    for (TGen* g : *gens) {
      if (!OnlineAVRAble(g) || MaxVar(g) < MinVar(g)) continue;
      if (g->mvr > MinVar(g) && g->mvr < MaxVar(g))
        clampCollect(g, g->mvr + spill * g->RMPCT(false, kMinRMPCT) / inside);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Output from the network solution

void TBus::GenCalcOutputPrivate(std::int32_t busPos, bool forDCPF, double& mw, double& mvar) {
  mw = mvar = 0;
  if (forDCPF) {
    mw = GetTotalLineMWFlow(true) + BLMW(true) + GetTotalShuntNomMW(false);
    return;
  }
  double ir = 0, ii = 0;
  if (BusPS && busPos >= 1 && busPos <= BusPS->YBus.RowCount())
    for (ybspnt y = BusPS->YBus.YbsHd[static_cast<std::size_t>(busPos)]; y; y = y->Next) {
      const TBus* other = BusPS->Bus(y->Col);
      if (!other) continue;
      ir += other->fe * y->G - other->ff * y->B;
      ii += other->ff * y->G + other->fe * y->B;
    }
  mw = BLMW(false) + fe * ir + ff * ii;
  mvar = BLMvr(false) + ff * ir - fe * ii;
}

void TBus::GenCalcOutput(std::int32_t busPos, std::int32_t gtype, bool forDCPF) {
  if (GenNumberOnline(false) == 0) return;
  double tmw = 0, tmvr = 0;
  GenCalcOutputPrivate(busPos, forDCPF, tmw, tmvr);
  if (!forDCPF && (gtype == 2 || gtype == 4) && fMyCat != 3 && PVGen_Old()) GenAllocateVars(tmvr, true);
  if (!((gtype == 3 || gtype == 4) && fMyCat > 2)) return;
  if (fMyCat == 3 && !forDCPF) SetGensAsPV();
  if (!forDCPF && !PVGen_Old()) {
    ShowMessageDialog(GetLOGCaption("Globals", "KsT_Msg_ErrorSlackBusnotonAutomaticVoltageRegulationContro"), mtError,
                      mbOK, 0, mrOk, true);
    return;
  }
  const int n = GenNumberOnline(false);
  const int m = GenNumberAGCAble(false);
  if (m >= 1)
    for (TGen* g : *gens)
      if (Online(g) && !g->fAGCable) tmw -= g->MWRef;
  const TArea* area = BusArea;
  const bool economic =
      area && (area->ControlStatus == acED || area->ControlStatus == acOPF ||
               (area->SuperArea && (area->SuperArea->ControlStatus == acED || area->SuperArea->ControlStatus == acOPF)));
  if (m >= 2 && economic) {
    for (TGen* g : *gens)
      if (Online(g) && g->fAGCable) tmw -= g->MWRef;
    for (TGen* g : *gens)
      if (Online(g) && g->fAGCable) g->ChangeMWRef(tmw / m, gmleIgnore, -1, false);
  } else {
    double smin = 0, smax = 0;
    auto takes = [&](TGen* g) { return Online(g) && (m < 1 || g->fAGCable); };
    for (TGen* g : *gens)
      if (takes(g)) {
        smin += MinMWOf(g);
        smax += MaxMWOf(g);
      }
    for (TGen* g : *gens) {
      if (!takes(g)) continue;
      double h;
      if (smax > 0) {
        if (smin <= 0)
          h = MaxMWOf(g) / smax;
        else
          h = smax == smin ? 1.0 : (MaxMWOf(g) - MinMWOf(g)) / (smax - smin);
      } else {
        h = m >= 1 ? 1.0 / m : 1.0 / n;
      }
      g->SetMWRef((tmw - smin) * h + MinMWOf(g));
      g->ChangeMWRef(0, gmleIgnore, -1, false);
    }
  }
  GenAllocateVars(tmvr, true);
}

double TBus::GenMWAllocate(double& totalMWChange, double deltaMinutes, bool ignoreLimits) {
  const int n = GenNumberOnline(false);
  if (n == 0) return 0;
  const TGenMWLimitEnforcementType enforce = ignoreLimits ? gmleIgnore : gmleCheck;
  if (n == 1) return static_cast<float>(GenFirstOnline()->ChangeMWRef(totalMWChange, enforce, deltaMinutes, false));
  double smax = 0, smin = 0;
  bool all = false;
  GenMaxMinMW(smax, smin, all);
  double applied = 0;
  for (TGen* g : *gens) {
    if (!Online(g)) continue;
    const double share = all ? totalMWChange * (MaxMWOf(g) - MinMWOf(g)) / (smax - smin) : totalMWChange / n;
    applied += g->ChangeMWRef(share, enforce, deltaMinutes, false);
  }
  return static_cast<float>(applied);
}

// ---------------------------------------------------------------------------------------
// Var-limit check of one bus

bool TBus::GenChkVarLim(std::int32_t solutionType, bool allowUnitToHitLimits, bool allowUnitBackOff,
                        bool rectangular, double& newmis, std::string& msg, bool& atMax, bool& atMin,
                        double& limit) {
  msg.clear();
  atMax = atMin = false;
  limit = 0;
  const std::string who = Who(*this);
  if (GenNumberOnline(false) == 0) return false;
  double qmax = 0, qmin = 0;
  GenVarRange(qmax, qmin);
  bool viable = IsViableRemoteRegulator();
  double q = SumGenMVR(false, true);
  if (IsSlack()) {
    if (q > qmax) msg = "Gen at Slack bus " + who + " violating max vars - not enforced";
    if (q < qmin) msg = "Gen at Slack bus " + who + " violating min vars - not enforced";
    SetGensAsPV();
    return false;
  }
  const bool lineDrop = HasAGenOnLineDropComp(false);
  if (lineDrop) {
    q = GenLineDropCompMVAR();
    GenLineDropCompVarRange(qmax, qmin);
    viable = true;
  }
  bool result = false;
  if (!PVGen_Old() && qmin + kVarTol < q && q < qmax - kVarTol && viable && GenBackOffVarLimit()) {
    msg = "Gen(s) at bus " + who + " has backed off var limit";
    result = true;
  }
  if (allowUnitToHitLimits) {
    if (q > qmax + kVarTol) {
      newmis = qmax - q;
      GenSetAtVarLimit(1);
      msg = "Gen(s) at bus " + who + " at max vars";
      atMax = true;
      limit = qmax;
      result = true;
    } else if (q < qmin - kVarTol) {
      newmis = qmin - q;
      GenSetAtVarLimit(-1);
      msg = "Gen(s) at bus " + who + " at min vars";
      atMin = true;
      limit = qmin;
      result = true;
    }
  }
  if (!allowUnitBackOff || result || !viable) return result;
  TBus* regBus = TheGenRegBus(false);
  const double dv = lineDrop ? GenLineDropCompVoltage() - GenVoltSet()
                             : (regBus ? regBus->fvolt : fvolt) - GenVoltSet();
  int s = 1;
  if (HasOscVarLim()) {
    double g = 0;
    if (lineDrop) {
      g = -GenLineDropCompdVdQ(solutionType);
    } else if (regBus && BusPS) {
      double dTheta = 0;
      g = PFdVdQFFFB(*BusPS, solutionType, this, regBus, false, dTheta);
    }
    s = g > 0 ? -1 : (g < 0 ? 1 : 0);
    if (fOscHighLow == 0)
      fOscHighLow = static_cast<std::int8_t>(s < 0 ? -1 : 1);
    else if (fOscHighLow < 0 && s > 0)
      fOscHighLow = static_cast<std::int8_t>(std::min(-fOscHighLow + 1, 127));
    else if (fOscHighLow > 0 && s < 0)
      fOscHighLow = static_cast<std::int8_t>(std::max(-(fOscHighLow + 1), -127));
  }
  if (std::abs(fOscHighLow) >= kBackOffDirectionLimit) return false;
  if (qmax == qmin) return result;
  const bool fromMax = s * dv > 0 && q == qmax;
  const bool fromMin = -s * dv > 0 && q == qmin;
  if ((fromMax || fromMin) && GenBackOffVarLimit()) {
    const double set = GenVoltSet();
    const double vreg = regBus ? regBus->fvolt : fvolt;
    if (lineDrop)
      newmis = GenLineDropCompTargetMVAR() - q;
    else
      newmis = rectangular ? set * set - vreg * vreg : set - vreg;
    msg = "Gen(s) at bus " + who + " has backed off var limit" + (fromMax ? " max" : " min");
    result = true;
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// Remote-regulation group

TRegBus* TBus::GenRegGroupFind(TBus* bus) const {
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (r->TheBus == bus) return r;
  return nullptr;
}

void TBus::GenRegGroupAdd(TBus* bus) {
  if (!bus || GenRegGroupFind(bus)) return;
  TRegBus** link = &RegBuses;
  while (*link && (*link)->TheBus && (*link)->TheBus->fnum < bus->fnum) link = &(*link)->next;
  auto* node = new TRegBus;
  node->TheBus = bus;
  node->next = *link;
  *link = node;
}

void TBus::GenRegGroupDelete(TBus* bus) {
  for (TRegBus** link = &RegBuses; *link; link = &(*link)->next)
    if ((*link)->TheBus == bus) {
      TRegBus* gone = *link;
      *link = gone->next;
      delete gone;
      return;
    }
}

void TBus::GenRegGroupDestroy() {
  while (RegBuses) {
    TRegBus* next = RegBuses->next;
    delete RegBuses;
    RegBuses = next;
  }
}

bool TBus::GenRegGroupMember(TBus*) {
  TBus* reg = TheGenRegBus(false);
  return reg && reg->RegBuses && reg->RegBuses->next;
}

double TBus::getTotalRMPCT(bool onlyAVR) {
  if (GenNoVarRange()) return 0;
  double total = 0;
  int counted = 0;
  bool allOff = true;
  for (TGen* g : *gens) {
    const bool wasOff = g->setoffAVR;
    TSetOffAVRCleared cleared(g);
    if (!OnlineAVRAble(g) || (onlyAVR && !g->ONAVR())) continue;
    total += g->RMPCT(true, kMinRMPCT);
    ++counted;
    if (!wasOff) allOff = false;
  }
  if (onlyAVR && counted > 0 && allOff) return 0;
  if (counted > 0 && AllocationType() != 2) total /= counted;
  return total;
}

double TBus::GenRegGroupTotalRMPCT() {
  double sum = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) sum += r->TheBus->getTotalRMPCT(true);
  return sum;
}

double TBus::GenRegGroupRMPCTFraction(TBus* member) {
  if (!member) return 0;
  const double total = GenRegGroupTotalRMPCT();
  if (total <= 0 || !member->PVGen_Old()) return 0;
  return member->getTotalRMPCT(true) / total;
}

bool TBus::CanBeRegGroupMaster() { return getTotalRMPCT(true) > 0 || AllocationType() == 1; }

void TBus::GenRegGroupSetMasterBus() {
  TBus* master = nullptr;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    const bool eligible = b->PVGen_Old() && b->CanBeRegGroupMaster();
    if (!eligible || (master && b != this)) {
      b->fRegSlave = true;
      continue;
    }
    if (master) master->fRegSlave = true;
    b->fRegSlave = false;
    master = b;
  }
  if (master) GenRegGroupChangeSetVolt(master->GenVoltSet());
}

TBus* TBus::GenRegGroupGetMasterBus() {
  TBus* master = nullptr;
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (!r->TheBus->fRegSlave) master = r->TheBus;
  return master;
}

void TBus::GenRegGroupChangeSetVolt(float setPoint) {
  if (!RegBusesAreValid) return;
  for (TRegBus* r = RegBuses; r; r = r->next) r->TheBus->SetGenVoltSet(setPoint);
}

double TBus::GenOnAVRVarRange(double& maxSum, double& minSum) {
  maxSum = minSum = 0;
  if (GenNoVarRange()) return 0;
  for (TGen* g : *gens)
    if (OnlineAVRAble(g) && g->ONAVR()) AddVarLimits(g, maxSum, minSum);
  return maxSum - minSum;
}

double TBus::GenRegGroupVarRange(double& maxSum, double& minSum, bool onlyOnAVR) {
  maxSum = minSum = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    double mx = 0, mn = 0;
    if (onlyOnAVR) {
      r->TheBus->GenOnAVRVarRange(mx, mn);
    } else {
      double mw = 0, mvr = 0;
      r->TheBus->GenInfo(mw, mvr, mx, mn);
    }
    maxSum += mx;
    minSum += mn;
  }
  return maxSum - minSum;
}

double TBus::GenRegGroupVars(bool includeNonAVRAble) {
  double sum = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) sum += r->TheBus->SumGenMVR(includeNonAVRAble, true);
  return sum;
}

double TBus::GenRegGroupCalcVars(bool onlyPVMembers) {
  double sum = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    if (onlyPVMembers && !b->PVGen_Old()) continue;
    double mw = 0, mvar = 0;
    b->GenCalcOutputPrivate(b->fybspos, false, mw, mvar);
    sum += mvar;
  }
  return sum;
}

double TBus::VarInjectionAtSlave() {
  TBus* reg = RegHead;
  if (!reg) return 0;
  const double qg = reg->GenRegGroupCalcVars(true);
  if (AllocationType() == 1) {
    double gmax = 0, gmin = 0, mmax = 0, mmin = 0;
    const double rg = reg->GenRegGroupVarRange(gmax, gmin, true);
    const double r = GenOnAVRVarRange(mmax, mmin);
    return rg != 0 ? mmin + (qg - gmin) * r / rg : mmin;
  }
  return qg * reg->GenRegGroupRMPCTFraction(this);
}

// A group without on-AVR var range shares nothing by range.
double TBus::IncrementalVarInjectionAtSlave(TBus* member, double) {
  if (!member) return 0;
  if (AllocationType() != 1) return GenRegGroupRMPCTFraction(member);
  double gmax = 0, gmin = 0, mmax = 0, mmin = 0;
  const double rg = GenRegGroupVarRange(gmax, gmin, true);
  const double r = member->GenOnAVRVarRange(mmax, mmin);
  return rg != 0 ? r / rg : 0;
}

int TBus::GenRegGroupAVRAble() {
  bool avr = false, nonAvr = false;
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (r->TheBus->gens)
      for (TGen* g : *r->TheBus->gens) {
        if (!Online(g)) continue;
        (g->fAvrable ? avr : nonAvr) = true;
      }
  if (avr && nonAvr) return 2;
  return avr ? 1 : 0;
}

void TBus::GenRegGroupSetAVRAble(bool value) {
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (r->TheBus->gens)
      for (TGen* g : *r->TheBus->gens)
        if (Online(g)) g->SetAVRAble(value);
}

TBus* TBus::GenRegGroupSlackBus() {
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (r->TheBus->fMyCat == 3) return r->TheBus;
  return nullptr;
}

bool TBus::GenRegGroupPV(int outputLevel, bool changeValues) {
  if (GenRegGroupAVRAble() == 0) return false;
  bool result = false, anyMax = false, anyMin = false;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    if (b->PVGen_Old())
      result = true;
    else if (b->GenAtVarLimit(true))
      anyMax = true;
    else
      anyMin = true;
  }
  if (!changeValues) return result;
  if (anyMax && anyMin) result = true;
  if (!result) return false;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    const bool wasOnAVR = b->PVGen_Old() != nullptr;
    b->SetSetOffAVR(false, false);
    if (!wasOnAVR && outputLevel > 0 && !TTavSolutionOptions::getSuppressGenMVARMessages())
      LogGenVar(CaptionPair("KsT_Log_Gensatbusbackingoffvarlimits", *b));
  }
  return result;
}

bool TBus::GenRegGroupBackOffVarLimit() {
  bool any = false;
  for (TRegBus* r = RegBuses; r; r = r->next)
    if (r->TheBus->GenBackOffVarLimit()) {
      LogGenVar(CaptionPair("KsT_Log_Genatbackingoffvarlimit", *r->TheBus));
      any = true;
    }
  return any;
}

void TBus::GenRegGroupVarsSharingIgnoreSetOffAVR(double& mvar, double& share, bool& allAtHigh, bool& allAtLow) {
  mvar = share = 0;
  allAtHigh = allAtLow = false;
  if (GenNoVarRange()) return;
  allAtHigh = allAtLow = true;
  int counted = 0;
  for (TGen* g : *gens) {
    const bool wasOff = g->setoffAVR;
    TSetOffAVRCleared cleared(g);
    if (!OnlineAVRAble(g) || !g->ONAVR()) continue;
    if (!wasOff) {
      allAtHigh = allAtLow = false;
    } else {
      if (g->mvr > MaxVar(g) - kVarTol) allAtLow = false;
      if (MinVar(g) + kVarTol > g->mvr) allAtHigh = false;
    }
    mvar += g->mvr;
    share += g->RMPCT(true, kMinRMPCT);
    ++counted;
  }
  if (counted > 0 && AllocationType() != 2) share /= counted;
}

bool TBus::GenRegGroupRevaluateSetOffAVR(std::vector<TVarShareRecord>& list, bool doLogMessages) {
  if (!RegBuses || IsSlack()) return false;
  bool anyOn = false, anyOff = false;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    if (b->fstatus != 1 || !b->gens) continue;
    for (TGen* g : *b->gens) {
      if (!Online(g)) continue;
      (g->setoffAVR ? anyOff : anyOn) = true;
    }
  }
  if (!anyOn || !anyOff) return false;
  list.clear();
  double stotal = 0, qtotal = 0;
  int nHigh = 0, nLow = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TVarShareRecord rec;
    rec.MyBus = r->TheBus;
    r->TheBus->GenRegGroupVarsSharingIgnoreSetOffAVR(rec.Mvar, rec.Share, rec.AllSetOffAVRAtHigh, rec.AllSetOffAVRAtLow);
    stotal += rec.Share;
    qtotal += rec.Mvar;
    nHigh += rec.AllSetOffAVRAtHigh ? 1 : 0;
    nLow += rec.AllSetOffAVRAtLow ? 1 : 0;
    list.push_back(rec);
  }
  if ((nHigh > 0) == (nLow > 0)) return false;
  auto fairOf = [&](const TVarShareRecord& rec) { return stotal != 0 ? qtotal * rec.Share / stotal : 0.0; };
  while (nHigh > 1 || nLow > 1) {
    const bool high = nHigh > 0;
    double bound = 1;
    auto chosen = list.end();
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (high ? !it->AllSetOffAVRAtHigh : !it->AllSetOffAVRAtLow) continue;
      const double fair = fairOf(*it);
      const double ratio = std::abs(fair) < 1e-6 ? 1.0 : it->Mvar / fair;
      if (high ? ratio < bound : ratio > bound) {
        bound = ratio;
        chosen = it;
      }
    }
    if (chosen == list.end()) {
      list.clear();
      (high ? nHigh : nLow) = 0;
      break;
    }
    stotal -= chosen->Share;
    qtotal -= chosen->Mvar;
    list.erase(chosen);
    --(high ? nHigh : nLow);
  }
  const double tol = TTavSolutionOptions::getConvergenceTol();
  bool result = false;
  for (const TVarShareRecord& rec : list) {
    const double fair = fairOf(rec);
    const bool atHigh = rec.AllSetOffAVRAtHigh && rec.Mvar - tol > fair;
    const bool atLow = rec.AllSetOffAVRAtLow && fair > rec.Mvar + tol;
    if (!atHigh && !atLow) continue;
    if (rec.MyBus->gens)
      for (TGen* g : *rec.MyBus->gens)
        if (Online(g)) g->setoffAVR = false;
    result = true;
    if (doLogMessages)
      LogGenVar("Gen(s) at bus " + Who(*rec.MyBus) + " has backed off var limit" + (atHigh ? " max" : " min"));
  }
  return result;
}

bool TBus::GenRegGroupCheckSolutionIntegrity() {
  if (!GenRegGroupPV(0, false)) return false;
  struct TCandidate {
    TBus* bus;
    std::vector<TGen*> contributing;
    float mvar = 0;
    float rmpct = 0;
  };
  std::vector<TCandidate> candidates;
  float totalMvar = 0, totalShare = 0;
  for (TRegBus* r = RegBuses; r; r = r->next) {
    TBus* b = r->TheBus;
    double mx = 0, mn = 0;
    if (!b->IsViableRemoteRegulator() || !b->gens || std::abs(b->GenVarRange(mx, mn)) < kVarTol) continue;
    TCandidate c{b, {}, 0, 0};
    bool allOff = true;
    for (TGen* g : *b->gens) {
      if (!g->setoffAVR) allOff = false;
      TBus* reg = g->RegBusUsed();
      if (reg && reg->ZBRBus) reg = reg->ZBRBus;
      if (OnlineAVRAble(g) && reg == this && g->RMPCT(true, kMinRMPCT) != 0) {
        c.contributing.push_back(g);
        c.mvar += g->mvr;
      }
    }
    totalMvar += c.mvar;
    c.rmpct = static_cast<float>(b->getTotalRMPCT(false));
    totalShare += c.rmpct;
    if (allOff && !c.contributing.empty()) candidates.push_back(std::move(c));
  }
  while (!candidates.empty()) {
    auto worst = candidates.end();
    double best = 0;
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
      double maxSum = 0, minSum = 0;
      for (TGen* g : it->contributing) {
        maxSum += MaxVar(g);
        minSum += MinVar(g);
      }
      const float fair = totalShare != 0 ? it->rmpct / totalShare * totalMvar : 0.0f;
      if (fair > minSum && fair < maxSum) continue;
      const double distance = maxSum <= fair ? std::abs(fair - maxSum) : std::abs(fair - minSum);
      if (worst == candidates.end() || distance > best || best == 0) {
        worst = it;
        best = distance;
      }
    }
    if (worst == candidates.end()) break;
    totalMvar -= worst->mvar;
    totalShare -= worst->rmpct;
    candidates.erase(worst);
  }
  for (TCandidate& c : candidates)
    for (TGen* g : *c.bus->gens) g->setoffAVR = false;
  return !candidates.empty();
}

// ---------------------------------------------------------------------------------------
// Line-drop compensation

bool TBus::HasAGenOnLineDropComp(bool checkSetOffAVR) {
  if (!gens) return false;
  for (TGen* g : *gens)
    if (OnlineAVRAble(g) && g->GenIsOnLineDropCompVoltageControl() && (!checkSetOffAVR || !g->setoffAVR)) return true;
  return false;
}

std::vector<TGen*> TBus::GenLineDropCompList() {
  std::vector<TGen*> list;
  if (gens)
    for (TGen* g : *gens)
      if (OnlineAVRAble(g) && g->GenIsOnLineDropCompVoltageControl()) list.push_back(g);
  return list;
}

namespace {
// P and Q of the compensating units, R and X of the last one, its set point squared.
struct TLineDropTerms {
  double p = 0, q = 0, r = 0, x = 0, vs2 = 0, v = 0, z = 0;
  bool any = false;
};
TLineDropTerms LineDropTerms(TBus& bus) {
  TLineDropTerms t;
  for (TGen* g : bus.GenLineDropCompList()) {
    t.any = true;
    t.p += g->TermMW(false);
    t.q += g->mvr;
    t.r = g->GetRLineDropComp();
    t.x = g->GetXLineDropComp();
    t.vs2 = static_cast<double>(g->GetVoltSet()) * g->GetVoltSet();
  }
  t.v = bus.fvolt;
  t.z = std::sqrt(t.r * t.r + t.x * t.x);
  return t;
}
}  // namespace

double TBus::GenLineDropCompMVAR() { return LineDropTerms(*this).q; }

double TBus::GenLineDropCompVarRange(double& maxSum, double& minSum) {
  maxSum = minSum = 0;
  for (TGen* g : GenLineDropCompList()) AddVarLimits(g, maxSum, minSum);
  return maxSum - minSum;
}

double TBus::GenLineDropCompVoltage() {
  const TLineDropTerms t = LineDropTerms(*this);
  if (t.v == 0) return 0;
  const double e = t.q * t.x + t.p * t.r - t.v * t.v;
  const double f = t.p * t.x - t.q * t.r;
  return std::sqrt(e * e + f * f) / t.v;
}

double TBus::LineDropCompVoltage() { return GenLineDropCompVoltage(); }

void TBus::GenLineDropCompSetVoltSet() {
  const float vc = static_cast<float>(GenLineDropCompVoltage());
  for (TGen* g : GenLineDropCompList()) g->ChangeVoltSet(vc);
}

void TBus::SetLineDropCompVoltSetToPresent() { GenLineDropCompSetVoltSet(); }

double TBus::GenLineDropCompTargetMVAR() {
  const TLineDropTerms t = LineDropTerms(*this);
  if (t.z == 0) return 0;
  const double v2 = t.v * t.v;
  const double k = t.p * t.z - (t.r / t.z) * v2;
  const double e = std::sqrt(std::max(0.0, v2 * t.vs2 - k * k));
  const double base = t.x * v2 / (t.z * t.z);
  return ks_bus::Finite(t.x > 0 ? base - e / t.z : base + e / t.z);
}

double TBus::GenLineDropCompdQdVValue() {
  const TLineDropTerms t = LineDropTerms(*this);
  if (t.z == 0) return 0;
  const double v2 = t.v * t.v;
  const double k = t.p * t.z - (t.r / t.z) * v2;
  const double f = v2 * t.vs2 - k * k;
  if (f <= 0) return 0;
  const double inner = (t.vs2 + 2 * t.r * t.p - 2 * (t.r / t.z) * (t.r / t.z) * v2) / std::sqrt(f);
  const double twoXZ = 2 * t.x / t.z;
  return ks_bus::Finite((t.v / t.z) * (t.x > 0 ? twoXZ - inner : twoXZ + inner));
}

double TBus::GenLineDropCompdVdQ(std::int32_t solutionType) {
  const TLineDropTerms t = LineDropTerms(*this);
  if (t.v == 0) return 0;
  const double v2 = t.v * t.v;
  const double e = t.q * t.x + t.p * t.r - v2;
  const double f = t.p * t.x - t.q * t.r;
  const double vc = std::sqrt(e * e + f * f) / t.v;
  if (vc == 0) return 0;
  double h = 0;
  if (BusPS) {
    double dTheta = 0;
    h = PFdVdQFFFB(*BusPS, solutionType, this, this, false, dTheta);
  }
  return ks_bus::Finite((t.q * (t.x * t.x + t.r * t.r) - t.x * v2) / (v2 * vc) +
                        (-2 * e / t.v / vc - vc / t.v) * (-h / (2 * t.v)));
}

bool TBus::GenLineDropCompdQdV(double& genDQdV) {
  genDQdV = 0;
  if (!HasAGenOnLineDropComp(false)) return false;
  if (HasAGenOnLineDropComp(true)) genDQdV = GenLineDropCompdQdVValue();
  return true;
}

bool TBus::GenLineDropCompSetMVAR() {
  if (!HasAGenOnLineDropComp(false)) return false;
  if (HasAGenOnLineDropComp(true)) AllocateMVARToGenList(GenLineDropCompTargetMVAR(), GenLineDropCompList());
  return true;
}

bool TBus::CheckGenLineDropCompdQdVAndChangeToPQBusIfNecessary() {
  const TLineDropTerms t = LineDropTerms(*this);
  if (!t.any || t.z == 0) return false;
  const double v2 = t.v * t.v;
  const double k = t.p * t.z - (t.r / t.z) * v2;
  const double f = v2 * t.vs2 - k * k;
  if (f <= 0) {
    GenAllocateVars(t.x * v2 / (t.z * t.z), false);
  } else {
    const double g = GenLineDropCompdQdVValue();
    if (!((g < 0 && t.x > 0) || (g > 0 && t.x < 0))) return false;
    double mvar = 0;
    const double vs = std::sqrt(t.vs2);
    if (std::abs(t.r / t.z) > 0.05) {
      const double root = std::sqrt(std::max(0.0, t.vs2 + 4 * t.r * t.p));
      const double half = (t.z / t.r) * (t.z / t.r) / 2;
      double r = half * (t.vs2 + 2 * t.r * t.p - t.x * vs / t.z * root);
      if (r < 0) r = half * (t.vs2 + 2 * t.r * t.p + t.x * vs / t.z * root);
      const double tt = r * t.vs2 - std::pow(t.p * t.z - (t.r / t.z) * r, 2);
      if (r >= 0 && tt >= 0)
        mvar = t.x > 0 ? t.x * r / (t.z * t.z) - std::sqrt(tt) / t.z : t.x * r / (t.z * t.z) + std::sqrt(tt) / t.z;
    } else if (t.x != 0 && t.vs2 != 0) {
      mvar = (std::pow(t.p * t.x, 2) / t.vs2 - t.vs2 / 4) / t.x;
    }
    GenAllocateVars(ks_bus::Finite(mvar), false);
  }
  SetGensAsPQ(false);
  AddToMessageLogWithColors(CaptionPair("KsT_Log_TurningallgeneratorsoffAVRcontrolatbusbecauselined", *this), clRed,
                            clWhite, false);
  return true;
}

bool TBus::ConvertSingleGenLineDropToBusLineDrop() {
  const std::vector<TGen*> list = GenLineDropCompList();
  if (list.size() < 2) return false;
  const double v2 = fvolt * fvolt;
  double s1 = 0, sx = 0, sp = 0, sq = 0;
  for (TGen* g : list) {
    const double x = g->GetXLineDropComp();
    const double vs2 = static_cast<double>(g->GetVoltSet()) * g->GetVoltSet();
    const double p = g->TermMW(false);
    if (x != 0) s1 += v2 / x - std::sqrt(std::max(0.0, v2 * vs2 - (p * x) * (p * x))) / x;
    sx += x;
    sp += p;
    sq += g->mvr;
  }
  AllocateMVARToGenList(sq, list);
  const double xavg = sx / static_cast<double>(list.size());
  const double set = fvolt != 0 ? std::sqrt(std::pow(s1 * xavg - v2, 2) + std::pow(sp * xavg, 2)) / fvolt : 0;
  for (TGen* g : list) {
    g->SetXLineDropComp(static_cast<float>(xavg));
    g->ChangeVoltSet(static_cast<float>(ks_bus::Finite(set)));
    g->InitializeSetOffAVR();
  }
  return true;
}
