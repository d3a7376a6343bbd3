#include "case/branches/TRLine.h"

#include <cmath>
#include <numbers>

#include "case/base/DeviceOwners.h"
#include "case/branches/BranchIdentity.h"
#include "case/branches/DFactsObject.h"
#include "case/branches/LODFData.h"
#include "case/branches/LineShunts.h"
#include "case/branches/MSLine.h"
#include "case/branches/XFCorrection.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/TSModelLists.h"
#include "foundation/math/MathHelpers.h"



namespace {
void SetBit(std::uint8_t& byte, int bit, bool value) {
  const auto mask = static_cast<std::uint8_t>(1u << (bit - 1));
  byte = value ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}
// Characters of code 32 or lower removed from both ends.
std::string TrimCircuit(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
std::string UpperAscii(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}
}  // namespace

TTRLine::TTRLine() = default;

TTRLine::TTRLine(TBus* fromBus, TBus* toBus, const std::string& icircuit, int ibtype, std::int32_t, std::int32_t,
                 double ir, double ix, double ic, double itaprat, double tphase, const BranchLimitArray& limits,
                 int istatus, TTRLine*& lines, bool setAsHead) {
  const std::string kept = KsString2(icircuit);
  TSTRLineRelayModelList = std::make_unique<TTSTRLineRelayModelList>();
  pfbs = fromBus;
  ptbs = toBus;
  circuit = kept;
  btype = static_cast<std::int16_t>(ibtype);
  GEEPC_Section = -1;
  SetTheFields(ir, ix, ic, itaprat, tphase, limits, istatus);
  InsertIntoLines(lines, setAsHead);
}

TTRLine::~TTRLine() {
  // Leave the chain linked without this branch; the chain's head belongs to the case.
  if (prev) prev->next = next;
  if (next) next->prev = prev;
  WithdrawFromOwners();
  ClearLineShunts(true, true);
  pxf.reset();
  xf3w = nullptr;
  Indication = nullptr;
}

void TTRLine::SetTheFields(double ir, double ix, double ic, double itaprat, double tphase,
                           const BranchLimitArray& limits, int status) {
  SetR(ir);
  SetX(ix);
  SetC(ic);
  SetG(0);
  SetTapRat(itaprat == 0 ? 1.0 : itaprat);
  phase = static_cast<float>(tphase);
  SetLimitArray(limits);
  fStatus = static_cast<std::uint8_t>(status);
  SetLineByPass(1);
}

void TTRLine::InsertIntoLines(TTRLine*& lines, bool setAsHead) {
  if (setAsHead || lines == nullptr) {
    next = lines;
    if (lines) lines->prev = this;
    prev = nullptr;
  } else {
    next = lines->next;
    prev = lines;
    if (next) next->prev = this;
    lines->next = this;
  }
  lines = this;
}

void TTRLine::Assign(const TKsObject& source) {
  const auto* s = dynamic_cast<const TTRLine*>(&source);
  if (!s) return;
  fStatus = s->fStatus;
  StatusJustChangedSet(s->StatusJustChanged());
  ByPassJustChangedSet(s->ByPassJustChanged());
  circuit = s->circuit;
  FromEndMetered = s->FromEndMetered;
  SetR(s->PRIVATE_r);
  SetX(s->PRIVATE_x);
  orgx = s->orgx;
  SetC(s->PRIVATE_c);
  SetG(s->PRIVATE_g);
  PRIVATE_ConductorType = s->PRIVATE_ConductorType;
  PRIVATE_TowerConfiguration = s->PRIVATE_TowerConfiguration;
  ClearLineShunts(true, true);
  CloneLineShunts(*s, true, true);
  phase = s->phase;
  btype = s->btype;
  lim = s->lim;
  SetFlagBit(kTRLineBitTCSC, s->FlagBit(kTRLineBitTCSC));
  SetLineByPass(s->PRIVATE_LineBypass);
  if (s->pxf) {
    pxf = std::make_unique<TXFormer>(0, this, nullptr, 0, 0, 0, 0, 0, 0, 0);
    pxf->Assign(*s->pxf);
    pxf->TheLine = this;
    pxf->SetRegBus(nullptr);
  } else {
    pxf.reset();
  }
  SetTapRat(s->PRIVATE_TapRat);
  btype = s->btype;
  ybsf = ybst = nullptr;
  MVAMarginalCost = s->MVAMarginalCost;
  fMVABinding = s->fMVABinding;
  length = s->length;
  SetFlagBit(kTRLineBitModified, s->FlagBit(kTRLineBitModified));
  SetIsXF(s->IsXF());
  fOPFConstraintByte = s->fOPFConstraintByte;
  MonEle = s->MonEle;
  fConsolidateBranch = s->fConsolidateBranch;
  ConsolidationStatus = s->ConsolidationStatus;
  fSpecifiedBranchDeviceType = s->fSpecifiedBranchDeviceType;
  fGIC_UsePFR = s->fGIC_UsePFR;
  fGIC_CustomR1 = s->fGIC_CustomR1;
  TPSElement::Assign(source);
}

void TTRLine::ObjectNotify(TKsObject* notifier, TNotificationType notification) {
  TKsBranchDataObject::ObjectNotify(notifier, notification);
  if (notification == ntFree && notifier != nullptr && notifier == fGIC_InputVoltObject)
    fGIC_InputVoltObject = nullptr;
}

namespace {
std::string BusText(const TBus* bus, TIDType idBy, int width) { return bus ? bus->whoAmI(idBy, width) : std::string(); }
}  // namespace

namespace {
TKsConsolidationStatusType CaseConsolidation(const TBus* bus) {
  return bus && bus->BusPS ? bus->BusPS->ConsolidationStatus : cstFullTopology;
}

}  // namespace

void TTRLine::BusesForKeyText(const TBus*& f, const TBus*& t) const {
  f = pfbs;
  t = ptbs;
  if (CaseConsolidation(pfbs) != cstFullTopology) {
    if (OrigPfbs) f = OrigPfbs;
    if (OrigPtbs) t = OrigPtbs;
  }
}

std::string TTRLine::TrimmedCircuit() const { return TrimCircuit(circuit); }

std::string TTRLine::whoAmI(TIDType IDby, int option) const {
  if (IDby == idLabel) {
    const std::string label = TKsBranchDataObject::whoAmI(IDby, option);
    if (!label.empty()) return label;
    IDby = idNum;
  }
  const int width = option < 0 ? -option : option;
  const TBus *fb = nullptr, *tb = nullptr;
  BusesForKeyText(fb, tb);
  const std::string f = BusText(fb, IDby, width), t = BusText(tb, IDby, width);
  const std::string c = TrimCircuit(circuit);
  if (option >= 0) return f + "  TO  " + t + " CKT " + c;
  return t + " FROM " + f + " CKT " + c;
}

std::string TTRLine::whoAmI(std::int32_t busLoc, TIDType idBy, int option) const {
  if (busLoc == 0) return whoAmI(idBy, 0);
  const int width = option < 0 ? -option : option;
  const TBus *fb = nullptr, *tb = nullptr;
  BusesForKeyText(fb, tb);
  const std::string f = BusText(fb, idBy, width), t = BusText(tb, idBy, width);
  const std::string c = TrimCircuit(circuit);
  if (option >= 0) return f + "  FROM  " + t + " CKT " + c;
  return t + " TO " + f + " CKT " + c;
}

int TTRLine::whoAmINumericCompare(const TKsObject& other) const {
  const std::string a = objectName(), b = other.objectName();
  if (a != b) return a < b ? -1 : 1;
  const auto* o = dynamic_cast<const TTRLine*>(&other);
  if (!o) return 0;
  const auto pair = [](const TTRLine& l) {
    const std::int32_t f = l.pfbs ? l.pfbs->fnum : 0, t = l.ptbs ? l.ptbs->fnum : 0;
    return std::pair<std::int32_t, std::int32_t>{std::min(f, t), std::max(f, t)};
  };
  const auto pa = pair(*this), pb = pair(*o);
  if (pa != pb) return pa < pb ? -1 : 1;
  const int c = circuit.compare(o->circuit);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

double TTRLine::GetUniqueCode(double) const {
  const double from = pfbs ? pfbs->fnum : 0, to = ptbs ? ptbs->fnum : 0;
  const auto byte = [&](std::size_t i) { return i < circuit.size() ? static_cast<unsigned char>(circuit[i]) : 0; };
  const double k = byte(0) + 256.0 * byte(1);
  return std::sqrt(from + to * 250000.0 + k * 62500000000.0);
}

// Needs the container's branch lookup; none until it is built.
TTRLine* TTRLine::FindInNewPS(TPowerSystem*) const { return nullptr; }

bool TTRLine::CircuitsIdentical(const std::string& theCircuit) const {
  return UpperAscii(TrimCircuit(circuit)) == UpperAscii(TrimCircuit(theCircuit));
}

void TTRLine::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double up = newSBase / oldSBase;
  const double down = oldSBase / newSBase;
  // The reactance writer also stores orgx; scale the value it had once, not twice.
  const float oldOrgx = orgx;
  SetR(PRIVATE_r * up);
  SetX(PRIVATE_x * up);
  orgx = static_cast<float>(oldOrgx * up);
  SetG(PRIVATE_g * down);
  SetC(PRIVATE_c * down);
  PRIVATE_FromP *= down;
  PRIVATE_FromQ *= down;
  PRIVATE_ToP *= down;
  PRIVATE_ToQ *= down;
  for (float& l : lim) l = static_cast<float>(l * down);
  InitialATCValue = static_cast<float>(InitialATCValue * down);
  if (LineShuntList)
    for (auto& sh : *LineShuntList) sh->ChangePUValuesForNewSBase(oldSBase, newSBase);
  if (pxf) pxf->ChangePUValuesForNewSBase(oldSBase, newSBase);
}

void TTRLine::MoveToPnode(bool setOrigData, std::uint8_t side) {
  const bool fromMoves = (side == 0 || side == 2) && pfbs && pfbs->fpNode && pfbs->fpNode != pfbs;
  const bool toMoves = (side == 1 || side == 2) && ptbs && ptbs->fpNode && ptbs->fpNode != ptbs;
  if (fromMoves || toMoves) {
    RemoveFromConnectAndTieLines(pfbs, ptbs, this);
    if (fromMoves) {
      if (setOrigData) OrigPfbs = pfbs;
      pfbs = pfbs->fpNode;
    }
    if (toMoves) {
      if (setOrigData) OrigPtbs = ptbs;
      ptbs = ptbs->fpNode;
    }
    TTRLine* parallel = pfbs && ptbs ? pfbs->FindLine(ptbs, circuit) : nullptr;
    AddToConnectAndTieLines(pfbs, ptbs, ac, this, false);
    if (setOrigData) OrigCircuit = circuit;
    if (parallel && parallel != this) circuit = pfbs->FirstUnusedCircuit(ptbs);
  }
  if (pxf && pxf->fRegBus && pxf->fRegBus->fpNode && pxf->fRegBus->fpNode != pxf->fRegBus) {
    if (setOrigData) pxf->OrigRegBus = pxf->fRegBus;
    pxf->SetRegBus(pxf->fRegBus->fpNode);
  }
  // The relay models follow once their list offers the move.
}

// The relay models move back once their list offers the move.
void TTRLine::MoveToOrigBus(std::uint8_t side) {
  const bool fromMoves = (side == 0 || side == 2) && OrigPfbs && OrigPfbs != pfbs;
  const bool toMoves = (side == 1 || side == 2) && OrigPtbs && OrigPtbs != ptbs;
  if (fromMoves || toMoves) {
    RemoveFromConnectAndTieLines(pfbs, ptbs, this);
    if (fromMoves) pfbs = OrigPfbs;
    if (toMoves) ptbs = OrigPtbs;
    AddToConnectAndTieLines(pfbs, ptbs, ac, this, false);
    circuit = OrigCircuit;
  }
  if (pxf && pxf->OrigRegBus && pxf->fRegBus != pxf->OrigRegBus) pxf->SetRegBus(pxf->OrigRegBus);
}

TBus* TTRLine::OriginalFromBus() const { return CaseConsolidation(pfbs) == cstConsolidated ? OrigPfbs : pfbs; }
TBus* TTRLine::OriginalToBus() const { return CaseConsolidation(pfbs) == cstConsolidated ? OrigPtbs : ptbs; }
std::string TTRLine::OriginalCircuit() const {
  return CaseConsolidation(pfbs) == cstConsolidated ? OrigCircuit : circuit;
}

TBus* TTRLine::OtherEnd(const TBus* oneEnd) const {
  if (oneEnd == nullptr) return nullptr;
  if (oneEnd == pfbs) return ptbs;
  if (oneEnd == ptbs) return pfbs;
  return nullptr;
}

TSubstation* TTRLine::OtherSubstation(const TSubstation* substation) const {
  if (!pfbs || !ptbs || !substation) return nullptr;
  if (pfbs->fSubstation == substation) return ptbs->fSubstation;
  if (ptbs->fSubstation == substation) return pfbs->fSubstation;
  return nullptr;
}

TBus* TTRLine::HighNomVoltageBus() const {
  if (pfbs && ptbs && ptbs->fnomvoltage > pfbs->fnomvoltage) return ptbs;
  return pfbs;
}

double TTRLine::NominalTurnsRatio(TBus*& highBus) const {
  const double f = pfbs ? pfbs->fnomvoltage : 0, t = ptbs ? ptbs->fnomvoltage : 0;
  double r = 0;
  if (f > t) {
    highBus = pfbs;
    r = f / t;
  } else {
    highBus = ptbs;
    r = t / f;
  }
  return std::isfinite(r) ? r : 0.0;
}

TBus* TTRLine::LowNumZBRBus() const {
  if (!pfbs || !ptbs) return nullptr;
  TBus* f = pfbs->ZBRBus ? pfbs->ZBRBus : pfbs;
  TBus* t = ptbs->ZBRBus ? ptbs->ZBRBus : ptbs;
  return f->fnum < t->fnum ? f : t;
}
TBus* TTRLine::HighNumZBRBus() const {
  if (!pfbs || !ptbs) return nullptr;
  TBus* f = pfbs->ZBRBus ? pfbs->ZBRBus : pfbs;
  TBus* t = ptbs->ZBRBus ? ptbs->ZBRBus : ptbs;
  return f->fnum > t->fnum ? f : t;
}

std::int32_t TTRLine::MinBusNum() const {
  std::int32_t n = pfbs ? pfbs->fnum : 0;
  if (ptbs && ptbs->fnum < n) n = ptbs->fnum;
  return n;
}

float TTRLine::MaxNomVoltage(float excludeMin, float excludeMax) const {
  if (!pfbs || !ptbs) return 0;
  const float f = pfbs->fnomvoltage, t = ptbs->fnomvoltage;
  if (excludeMax > 0) {
    float chosen = 0;
    if (f >= excludeMin && f <= excludeMax)
      chosen = t;
    else if (t >= excludeMin && t <= excludeMax)
      chosen = f;
    if (chosen != 0) return chosen;
  }
  return std::max(f, t);
}

float TTRLine::MinNomVoltage() const {
  if (!pfbs || !ptbs) return 0;
  return std::min(pfbs->fnomvoltage, ptbs->fnomvoltage);
}

double TTRLine::TerminalNomKV(bool fromEnd) const {
  const TBus* b = fromEnd ? pfbs : ptbs;
  return b ? b->fnomvoltage : 0.0;
}

// Bus groups answer membership once they are built.
bool TTRLine::InBusGroup(const TKsObject*) const { return false; }

float TTRLine::getMinPUTerminalVoltage() const {
  if (!pfbs || !ptbs) return 0;
  return static_cast<float>(std::min(pfbs->fvolt, ptbs->fvolt));
}
float TTRLine::getMaxPUTerminalVoltage() const {
  if (!pfbs || !ptbs) return 0;
  return static_cast<float>(std::max(pfbs->fvolt, ptbs->fvolt));
}

bool TTRLine::IsMSLine(bool& isStartOrEnd) const {
  isStartOrEnd = false;
  if (!TheMSLine) return false;
  isStartOrEnd = pfbs == TheMSLine->pfbs || pfbs == TheMSLine->ptbs || ptbs == TheMSLine->pfbs ||
                 ptbs == TheMSLine->ptbs;
  return true;
}

bool TTRLine::IsParallel(const TTRLine* other) const {
  if (!other) return false;
  return (pfbs == other->pfbs && ptbs == other->ptbs) || (pfbs == other->ptbs && ptbs == other->pfbs);
}

void TTRLine::SetFlagBit(int bit, bool value) { SetBit(TTRLine_BooByte, bit, value); }
void TTRLine::SetOPFConstraintBit(int bit, bool value) { SetBit(fOPFConstraintByte, bit, value); }
void TTRLine::SetTPFlagBit(int bit, bool value) { SetBit(TTRLine_TPBooByte, bit, value); }

// ---- Impedance, tap and device type

void TTRLine::SetR(double value) {
  PRIVATE_r = std::fabs(value) < 1e-7 ? 1e-7f : static_cast<float>(value);
}
void TTRLine::SetX(double value) {
  orgx = static_cast<float>(value);
  PRIVATE_x = std::fabs(value) < 1e-5 ? 1e-5f : static_cast<float>(value);
}

namespace {
// Transformer data made by the transformer switch: fixed control, default limits.
std::unique_ptr<TXFormer> NewSwitchedXF(TTRLine* line) {
  return std::make_unique<TXFormer>(0, line, nullptr, 0.51, 1.5, 0.51, 1.5, 0.00625, 0, 0);
}
}  // namespace

void TTRLine::SetTapRat(double value) {
  PRIVATE_TapRat = static_cast<float>(value);
  if (PRIVATE_TapRat != 1.0f && !pxf) pxf = NewSwitchedXF(this);
}

void TTRLine::SetIsXF(bool value) {
  if (value) {
    if (!pxf) pxf = NewSwitchedXF(this);
    fSpecifiedBranchDeviceType = btXfrmr;
    IsSeriesCap = false;
  } else {
    pxf.reset();
    SetTapRat(1.0);
  }
}

TBranchDeviceType TTRLine::BranchDeviceType() const {
  if (IsSeriesCap) return btSeriesCap;
  if (pxf) return btXfrmr;
  if (fSpecifiedBranchDeviceType == btXfrmr || fSpecifiedBranchDeviceType == btSeriesCap) return btLine;
  return fSpecifiedBranchDeviceType;
}

namespace {
constexpr const char* kDeviceTypeTexts[] = {"Line",       "Transformer", "Series Cap", "",     "Breaker",
                                            "Disconnect", "ZBR",         "Fuse",       "Load Break Disconnect",
                                            "Ground Disconnect"};
}  // namespace

std::string TTRLine::BranchDeviceTypeString(TBranchDeviceType type) {
  if (type >= std::size(kDeviceTypeTexts)) return {};
  return kDeviceTypeTexts[type];
}

TBranchDeviceType TTRLine::DecodeBranchDeviceTypeString(const std::string& text, bool& isValid) {
  const std::string t = UpperAscii(TrimCircuit(text));
  isValid = true;
  if (t.empty()) {
    isValid = false;
    return btLine;
  }
  switch (t[0]) {
    case 'L': return (t.size() >= 2 && t[1] == 'O') ? btLoadBreakDisconnect : btLine;
    case 'T':
    case 'X': return btXfrmr;
    case 'S': return btSeriesCap;
    case 'B': return btBreaker;
    case 'D': return btDisconnect;
    case 'Z': return btZBR;
    case 'F': return btFuse;
    case 'G': return btGroundDisconnect;
    default: isValid = false; return btLine;
  }
}

void TTRLine::SetBranchDeviceTypeFromCustomString() {
  std::string texts[3];
  for (int i = 0; i < 3; ++i) {
    texts[i] = TrimCircuit(GetCustomString(i));
    for (char& ch : texts[i])
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  const auto any = [&](const char* word) { return texts[0] == word || texts[1] == word || texts[2] == word; };
  if (any("breaker"))
    fSpecifiedBranchDeviceType = btBreaker;
  else if (any("zbr"))
    fSpecifiedBranchDeviceType = btZBR;
  else if (any("line"))
    fSpecifiedBranchDeviceType = btLine;
  else if (any("transformer"))
    fSpecifiedBranchDeviceType = btXfrmr;
  if (IsSeriesCap)
    fSpecifiedBranchDeviceType = btSeriesCap;
  else if (pxf)
    fSpecifiedBranchDeviceType = btXfrmr;
}

int TTRLine::BranchMeetsSpecialFilterByBusLoc(int check) const {
  const TBranchDeviceType t = BranchDeviceType();
  bool meets = false;
  switch (check) {
    case 0: meets = t == btLine; break;
    case 1: meets = t == btSeriesCap; break;
    case 2:
    case 3:
    case 4: meets = pxf != nullptr && btype == check; break;
    case 5: meets = t == btBreaker; break;
    case 6: meets = t == btDisconnect; break;
    case 7: meets = t == btZBR; break;
    case 8:
    case 255: meets = true; break;
    case 9: meets = !::IsSwitchingDevice(t); break;
    case 10: meets = pxf != nullptr; break;
    case 11: meets = t == btFuse; break;
    case 12: meets = t == btLoadBreakDisconnect; break;
    case 13: meets = t == btGroundDisconnect; break;
    default: meets = true; break;
  }
  return meets ? 1 : 0;
}

void TTRLine::SetXFMagnetizingImp(double g, double b, double gicFactor) {
  if (!pxf) return;
  pxf->magnetG = static_cast<float>(g);
  pxf->magnetB = static_cast<float>(b);
  pxf->ChangeMagnetGIC_F(gicFactor);
}

namespace {
bool AnyFullyOpen(const std::unique_ptr<std::vector<TTRLine*>>& lines) {
  if (!lines) return false;
  for (const TTRLine* l : *lines)
    if (l && l->FullyOpen()) return true;
  return false;
}
}  // namespace

void TTRLine::dgExtraRX(double& extraR, double& extraX) const {
  extraR = extraX = 0;
  for (const auto* lines : {&DummyLinesFrom, &DummyLinesTo}) {
    if (!*lines) continue;
    for (const TTRLine* l : **lines) {
      if (!l) continue;
      extraR += l->PRIVATE_r;
      extraX += l->PRIVATE_x;
    }
  }
}

TBus* TTRLine::dgPfbs() const { return pfbs && pfbs->DummyMasterBus ? pfbs->DummyMasterBus : pfbs; }
TBus* TTRLine::dgPtbs() const { return ptbs && ptbs->DummyMasterBus ? ptbs->DummyMasterBus : ptbs; }
bool TTRLine::dgFromEndOpen() const { return AnyFullyOpen(DummyLinesFrom); }
bool TTRLine::dgToEndOpen() const { return AnyFullyOpen(DummyLinesTo); }
int TTRLine::dgStatus() const {
  if (!FullyClosed()) return fStatus;
  const bool fromOpen = dgFromEndOpen();
  const bool toOpen = dgToEndOpen();
  if (fromOpen && toOpen) return 0;
  if (fromOpen) return 3;
  if (toOpen) return 2;
  return 1;
}

void TTRLine::AddDummyLine(std::unique_ptr<std::vector<TTRLine*>>& list, TTRLine* line) {
  if (!list) list = std::make_unique<std::vector<TTRLine*>>();
  AddDummyLine(*list, line);
}

void TTRLine::AddDummyLine(std::vector<TTRLine*>& list, TTRLine* line) {
  for (TTRLine* l : list)
    if (l == line) return;
  list.push_back(line);
}

void TTRLine::RXBeingUsed(double& r, double& x, bool doFullDummyGroup, bool specifyCorrectionValue,
                          double correction) const {
  double k = 1.0;
  if (pxf && pxf->xftable) k = specifyCorrectionValue ? correction : pxf->xftable->Interpolate(PRIVATE_TapRat, phase);
  if (k == 0 || !std::isfinite(k)) k = 1.0;
  if (PRIVATE_LineBypass == 0) {
    r = 1e-7;
    x = 1e-5;
  } else {
    r = k * PRIVATE_r;
    x = k * PRIVATE_x;
    if (fDFacts) x += DFactsXinj(fDFacts.get());
  }
  if (doFullDummyGroup) {
    double er = 0, ex = 0;
    dgExtraRX(er, ex);
    r += er;
    x += ex;
  }
}
double TTRLine::RBeingUsed(bool doFullDummyGroup) const {
  double r = 0, x = 0;
  RXBeingUsed(r, x, doFullDummyGroup);
  return r;
}
double TTRLine::XBeingUsed(bool doFullDummyGroup) const {
  double r = 0, x = 0;
  RXBeingUsed(r, x, doFullDummyGroup);
  return x;
}
double TTRLine::TotalXforDCPF() const { return XBeingUsed(true); }
double TTRLine::InvXForDCPD(int) const {
  const double x = TotalXforDCPF();
  return x != 0 ? 1.0 / x : 0.0;
}

bool TTRLine::IsZBR(bool checkShuntsAndTaps, double threshold) const {
  if (std::fabs(PRIVATE_r) >= threshold || std::fabs(PRIVATE_x) >= threshold) return false;
  if (!checkShuntsAndTaps) return true;
  return PRIVATE_c == 0 && !HasLineShunts() && phase == 0 && PRIVATE_TapRat == 1;
}

// ---- Status, switching and topology (least behaviour until topology is built)

// Closed, between two buses that are in service.
// A branch open at one end only still energizes the other end.
bool TTRLine::Energized() const {
  return fStatus != 0 && pfbs != nullptr && ptbs != nullptr && pfbs->fstatus != 0 && ptbs->fstatus != 0;
}
bool TTRLine::OnlineInLinearCTG() const {
  return StatusInCTG != 0 && pfbs != nullptr && ptbs != nullptr && pfbs->StatusInCTG != 0 && ptbs->StatusInCTG != 0;
}
namespace {
// Devices that closing with breakers leaves alone; their derived status is their own.
constexpr TBranchDeviceTypeSet kExcludedFromClosingWithBreakers =
    BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btDisconnect) | BranchDeviceTypeBit(btFuse) |
    BranchDeviceTypeBit(btLoadBreakDisconnect) | BranchDeviceTypeBit(btGroundDisconnect);
constexpr TBranchDeviceTypeSet kAutoSwitched = BranchDeviceTypeBit(btBreaker) | BranchDeviceTypeBit(btLoadBreakDisconnect);
}  // namespace
bool TTRLine::LineEligibleForClosingWithBreakers() const {
  const bool busesOut = (!pfbs || pfbs->fstatus == 0) && (!ptbs || ptbs->fstatus == 0);
  return busesOut && (kExcludedFromClosingWithBreakers & BranchDeviceTypeBit(BranchDeviceType())) == 0;
}
bool TTRLine::IsBranchThatCanBeAutoSwitched() const {
  return (kAutoSwitched & BranchDeviceTypeBit(BranchDeviceType())) != 0;
}
bool TTRLine::DeviceIsEnergized() const { return Energized(); }


// Mode 0 takes every branch, mode 1 those whose both buses are in the equivalent, mode 2
// those with at least one.
bool TTRLine::IncludeInEquiv(int eCode) const {
  if (eCode == 0) return true;
  const bool from = pfbs && pfbs->Equiv(), to = ptbs && ptbs->Equiv();
  return eCode == 1 ? from && to : eCode == 2 && (from || to);
}

// The D-FACTS operations of the branch are with the device (DFactsObject.cpp).

// ---- Flows

namespace {
// S = V conj(I) at the near end of a block: near diagonal gnn + jbnn, coupling gnf + jbnf.
void EndFlow(const TBus& n, const TBus& f, double gnn, double bnn, double gnf, double bnf, double& p, double& q) {
  const double a = gnn * n.fe - bnn * n.ff + gnf * f.fe - bnf * f.ff;
  const double b = gnn * n.ff + bnn * n.fe + gnf * f.ff + bnf * f.fe;
  p = n.fe * a + n.ff * b;
  q = n.ff * a - n.fe * b;
}

// Whether the case says the kept end flows are current; the container keeps that flag, and
// until it does the flows are computed from the bus voltages each time.
bool CaseFlowsAreValid() { return false; }
}  // namespace

void TTRLine::CalculatePQAtBus(const TBus* nearBus, double& p, double& q, bool forDCPF) const {
  p = q = 0;
  if (!nearBus || !pfbs || !ptbs || (nearBus != pfbs && nearBus != ptbs)) return;
  const bool atFrom = nearBus == pfbs;
  if (forDCPF) {
    const double delta = AngleMod2Pi(pfbs->fangle - ptbs->fangle - phase * std::numbers::pi / 180.0);
    const double x = TotalXforDCPF();
    if (x != 0) p = (atFrom ? delta : -delta) / x;
    p += PRIVATE_g / 2.0;
    if (atFrom && pxf) p += pxf->magnetG;
    if (HasLineShunts()) p += atFrom ? gf() : gt();
    return;
  }
  TBus* far = nullptr;
  double gnn = 0, bnn = 0, gnf = 0, bnf = 0;
  if (!YNodeNear(fStatus, nearBus, far, gnn, bnn, gnf, bnf, false) || !far) return;
  EndFlow(*nearBus, *far, gnn, bnn, gnf, bnf, p, q);
  // The GIC reactive losses join with the GIC solution.
}

void TTRLine::PQ(const TBus* nearBus, double& p, double& q, bool forDCPF, bool ignoreStatus) const {
  p = q = 0;
  if (!ignoreStatus && (FullyOpen() || StatusJustChanged())) return;
  if (nearBus == nullptr || (nearBus != pfbs && nearBus != ptbs)) return;
  if (!CaseFlowsAreValid()) {
    CalculatePQAtBus(nearBus, p, q, forDCPF);
    return;
  }
  if (nearBus == pfbs) {
    p = PRIVATE_FromP;
    q = PRIVATE_FromQ;
  } else {
    p = PRIVATE_ToP;
    q = PRIVATE_ToQ;
  }
}
double TTRLine::MW(const TBus* bus, bool forDCPF) const {
  double p = 0, q = 0;
  PQ(bus, p, q, forDCPF);
  return p;
}
double TTRLine::MVR(const TBus* bus, bool forDCPF) const {
  double p = 0, q = 0;
  PQ(bus, p, q, forDCPF);
  return q;
}
double TTRLine::MVA(const TBus* bus, bool forDCPF) const {
  double p = 0, q = 0;
  PQ(bus, p, q, forDCPF);
  return std::hypot(p, q);
}
double TTRLine::MWIgnoreStatus(const TBus* bus, bool forDCPF) const {
  if (FullyClosed()) return MW(bus, forDCPF);
  if (!pfbs || !ptbs || pfbs->fstatus == 0 || ptbs->fstatus == 0 || (bus != pfbs && bus != ptbs)) return 0;
  double a = pfbs->fangle - ptbs->fangle - phase * std::numbers::pi / 180.0;
  if (bus == ptbs) a = -a;
  if (forDCPF) {
    const double x = TotalXforDCPF();
    return x != 0 ? AngleMod2Pi(a) / x : 0.0;
  }
  const double x = XBeingUsed(false);
  return x != 0 ? pfbs->fvolt * ptbs->fvolt * std::sin(a) / x : 0.0;
}
double TTRLine::MWDCFrom() const { return MW(pfbs, true); }
double TTRLine::MaxMVA(bool forDCPF) const { return std::max(MVA(pfbs, forDCPF), MVA(ptbs, forDCPF)); }
double TTRLine::Amps(const TBus* nearBus, bool forDCPF) const {
  if (!nearBus || FullyOpen() || StatusJustChanged() || nearBus->fstatus == 0) return 0;
  double p = 0, q = 0;
  PQ(nearBus, p, q, forDCPF);
  if (forDCPF) return std::fabs(p);
  if (nearBus->fvolt == 0) return 0;
  return std::hypot(p, q) / nearBus->fvolt;
}
double TTRLine::ActAmps(const TBus* bus, bool forDCPF) const { return Amps(bus, forDCPF) * AmpPUBase(bus, forDCPF); }
double TTRLine::AmpPUBase(const TBus* bus, bool) const {
  if (!bus || bus->fnomvoltage <= 0) return 0;
  return CaseSystemMVABase() / (std::sqrt(3.0) * bus->fnomvoltage) * 1000.0;
}
void TTRLine::Losses(double& pLoss, double& qLoss, bool includeShunts, bool forDCPF) const {
  pLoss = qLoss = 0;
  if (forDCPF || FullyOpen()) return;
  double pf = 0, qf = 0, pt = 0, qt = 0;
  PQ(pfbs, pf, qf, false);
  PQ(ptbs, pt, qt, false);
  pLoss = pf + pt;
  qLoss = qf + qt;
  if (!includeShunts && HasLineShunts() && pfbs && ptbs) {
    const double vf2 = pfbs->fvolt * pfbs->fvolt, vt2 = ptbs->fvolt * ptbs->fvolt;
    pLoss -= gf() * vf2 + gt() * vt2;
    qLoss += bf() * vf2 + bt() * vt2;
  }
}

void TTRLine::LossesOnSeriesRandXOnly(double& pLoss, double& qLoss, bool forDCPF) const {
  pLoss = qLoss = 0;
  if (forDCPF || FullyOpen() || !pfbs || !ptbs) return;
  double g11, b11, g12, b12, g21, b21, g22, b22;
  YNode(fStatus, g11, b11, g12, b12, g21, b21, g22, b22, true, true);
  double pf = 0, qf = 0, pt = 0, qt = 0;
  EndFlow(*pfbs, *ptbs, g22, b22, g21, b21, pf, qf);
  EndFlow(*ptbs, *pfbs, g11, b11, g12, b12, pt, qt);
  pLoss = pf + pt;
  qLoss = qf + qt;
}

void TTRLine::CalculatePQAtFromTo(bool forDCPF) {
  PRIVATE_FromP = PRIVATE_FromQ = PRIVATE_ToP = PRIVATE_ToQ = 0;
  if (!FullyOpen()) {
    CalculatePQAtBus(pfbs, PRIVATE_FromP, PRIVATE_FromQ, forDCPF);
    CalculatePQAtBus(ptbs, PRIVATE_ToP, PRIVATE_ToQ, forDCPF);
  }
  SetFlagBit(kTRLineBitFromToPQHaveBeenRead, true);
}
void TTRLine::CalculatePQAtFromToIfValueHaveNotBeenRead(bool forDCPF) {
  if (!FlagBit(kTRLineBitFromToPQHaveBeenRead)) CalculatePQAtFromTo(forDCPF);
}
void TTRLine::SetBreakerPQ(double p, double q) {
  PRIVATE_FromP = p;
  PRIVATE_FromQ = q;
  PRIVATE_ToP = -p;
  PRIVATE_ToQ = -q;
}


// ---- Line shunts

TLineShunts* TTRLine::GetLineShunt(const std::string& id, bool atFromBus) const {
  if (!LineShuntList) return nullptr;
  const std::string wanted = UpperAscii(TrimCircuit(id));
  for (const auto& sh : *LineShuntList)
    if (sh->ShuntAtFromBus() == atFromBus && (wanted.empty() || UpperAscii(TrimCircuit(sh->id)) == wanted))
      return sh.get();
  return nullptr;
}

std::string TTRLine::GetNextAvailID(bool atFromBus) const {
  for (int k = 1;; ++k) {
    const std::string text = std::to_string(k);
    bool taken = false;
    if (LineShuntList)
      for (const auto& sh : *LineShuntList)
        if (sh->ShuntAtFromBus() == atFromBus && sh->id == text) taken = true;
    if (!taken) return KsString2(text);
  }
}

TLineShunts* TTRLine::SetLineShunts(float g, float b, const std::string& id, bool atFromBus, std::uint8_t status,
                                    bool writeToLogIfDuplicate) {
  bool isNew = false;
  return SetLineShunts(g, b, id, atFromBus, status, writeToLogIfDuplicate, isNew);
}

// The warnings for zero and duplicate shunts join with the message log.
TLineShunts* TTRLine::SetLineShunts(float g, float b, const std::string& id, bool atFromBus, std::uint8_t status,
                                    bool, bool& isNewShunt) {
  const std::string theid = KsString2(id);
  TLineShunts* existing = GetLineShunt(theid, atFromBus);
  if (g == 0 && b == 0) {
    if (existing) {
      std::erase_if(*LineShuntList, [&](const std::unique_ptr<TLineShunts>& sh) { return sh.get() == existing; });
      if (LineShuntList->empty()) LineShuntList.reset();
    }
    return nullptr;
  }
  if (existing) {
    // An empty id finds the first shunt at that end; that shunt keeps its own id.
    existing->SetValues(g, b, theid.empty() ? existing->id : theid, atFromBus, status);
    isNewShunt = false;
    return existing;
  }
  if (!LineShuntList) LineShuntList = std::make_unique<std::vector<std::unique_ptr<TLineShunts>>>();
  LineShuntList->push_back(std::make_unique<TLineShunts>(this, g, b, atFromBus, status, theid));
  isNewShunt = true;
  return LineShuntList->back().get();
}

void TTRLine::ClearLineShunts(bool fromShunts, bool toShunts) {
  if (!LineShuntList) return;
  std::erase_if(*LineShuntList, [&](const std::unique_ptr<TLineShunts>& sh) {
    return sh->ShuntAtFromBus() ? fromShunts : toShunts;
  });
  if (LineShuntList->empty()) LineShuntList.reset();
}

void TTRLine::CloneLineShunts(const TTRLine& source, bool fromValues, bool toValues) {
  if (&source == this) return;
  if (!source.LineShuntList) {
    LineShuntList.reset();
    return;
  }
  ClearLineShunts(fromValues, toValues);
  for (bool atFrom : {true, false}) {
    if (atFrom ? !fromValues : !toValues) continue;
    for (const auto& sh : *source.LineShuntList)
      if (sh->ShuntAtFromBus() == atFrom) SetLineShunts(sh->g, sh->b, sh->id, atFrom, sh->status, false);
  }
}

void TTRLine::FlipLineShuntLists() {
  if (!LineShuntList) return;
  for (auto& sh : *LineShuntList) sh->setShuntAtFromBus(!sh->ShuntAtFromBus());
}

namespace {
float EndShunt(const std::vector<std::unique_ptr<TLineShunts>>* list, bool atFrom, TPowerType type, bool getNom,
               const TBus* bus) {
  if (!list) return 0;
  double g = 0, b = 0;
  for (const auto& sh : *list) {
    if (sh->ShuntAtFromBus() != atFrom || sh->status != 1) continue;
    g += sh->g;
    b += sh->b;
  }
  double v = 0;
  if (type == ptP)
    v = g;
  else if (type == ptQ)
    v = b;
  else if (type == ptS)
    v = std::sqrt(g * g + b * b);
  if (!getNom) v *= bus ? bus->fvolt * bus->fvolt : 0.0;
  return static_cast<float>(v);
}
}  // namespace

float TTRLine::FromEndShunt(TPowerType type, bool getNom) const {
  return EndShunt(LineShuntList.get(), true, type, getNom, pfbs);
}
float TTRLine::ToEndShunt(TPowerType type, bool getNom) const {
  return EndShunt(LineShuntList.get(), false, type, getNom, ptbs);
}

// Winding and section texts need bus identification; the ordinary text until then.
std::string TTRLine::WhoAmISimpleSpecial3WXF(std::uint8_t keyFieldStatus) const {
  return ::WhoAmISimpleSpecial3WXF(*this, keyFieldStatus);
}
std::string TTRLine::WhoAmISimpleSpecialMSLine(std::uint8_t keyFieldStatus, bool nearIsFrom) const {
  return ::WhoAmISimpleSpecialMSLine(*this, keyFieldStatus, nearIsFrom);
}
std::string TTRLine::WhoAmISimpleString() const {
  std::string s = BranchSpecialSimpleString(*this, false);
  return s.empty() ? TKsBranchDataObject::WhoAmISimpleString() : s;
}
std::string TTRLine::WhoAmISimpleStringSecondary() const {
  std::string s = BranchSpecialSimpleString(*this, true);
  return s.empty() ? TKsBranchDataObject::WhoAmISimpleStringSecondary() : s;
}

// ---- Owners

bool TTRLine::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = pfbs;
  list = fDevTRLineOwner.get();
  return true;
}
void TTRLine::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevTRLineOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TTRLine::ReleaseDeviceOwnerList() { return std::move(fDevTRLineOwner); }

IKsDataModel* TTRLine::getDataModel() const { return pfbs ? pfbs->getDataModel() : nullptr; }

void UnlinkBranchFromChain(TTRLine*& head, TTRLine* line) {
  if (line->prev)
    line->prev->next = line->next;
  else if (head == line)
    head = line->next;
  if (line->next) line->next->prev = line->prev;
  line->next = line->prev = nullptr;
}

namespace {
bool gBranchDisplayFilterEitherEnd = true;
}  // namespace
bool BranchDisplayFilterEitherEnd() { return gBranchDisplayFilterEitherEnd; }
void SetBranchDisplayFilterEitherEnd(bool value) { gBranchDisplayFilterEitherEnd = value; }
