#include "case/branches/DFactsObject.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/core/KsRecordStream.h"
#include "objects/options/SimulationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

KS_CLASS_IMPL(TDFACTSCorManager, .Name = "DFACTSCorManager")

namespace {
constexpr std::int32_t kMaxModules = 2000;
constexpr double kNoChange = 1e-4;

void Log(const std::string& text) {
  AddToMessageLogWithColors(text, TTavSolutionOptions::getColorLTCMessages(), clWhite, false);
}
std::string Num6(std::int32_t n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%6d", n);
  return buf;
}
std::string X96(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%9.6f", x);
  return buf;
}
std::string BetweenBuses(const TTRLine& l) {
  return " between bus" + Num6(l.pfbs ? l.pfbs->fnum : 0) + " and bus " + Num6(l.ptbs ? l.ptbs->fnum : 0);
}
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// ---- Correction tables

TDFACTSCorrection::TDFACTSCorrection(std::int32_t number, const std::string& name)
    : fTableNum(number), fTableName(name) {}

TDFACTSCorrection::~TDFACTSCorrection() {
  for (TDFactsObject* d : mydfactsobjects) d->RemoveLinkedCorTable();
}

void TDFACTSCorrection::GetNewXLXCBasedOnLineCurrent(double amps, double& xl, double& xc) const {
  auto at = [](const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; };
  const std::size_t c = fAmpsVector.size();
  xl = xc = 0;
  if (c == 0) return;
  std::size_t lo = 0, hi = 0;
  if (c == 1 || amps <= fAmpsVector[0]) {
    lo = hi = 0;
  } else if (amps >= fAmpsVector[c - 1]) {
    lo = hi = c - 1;
  } else {
    hi = 1;
    while (hi < c - 1 && !(amps <= fAmpsVector[hi])) ++hi;
    lo = hi - 1;
  }
  if (fAmpsVector[lo] != fAmpsVector[hi]) {
    const double f = (amps - fAmpsVector[lo]) / (fAmpsVector[hi] - fAmpsVector[lo]);
    xl = at(fXLMaxVector, lo) + f * (at(fXLMaxVector, hi) - at(fXLMaxVector, lo));
    xc = at(fXCMaxVector, lo) + f * (at(fXCMaxVector, hi) - at(fXCMaxVector, lo));
  } else {
    xl = at(fXLMaxVector, lo);
    xc = at(fXCMaxVector, lo);
  }
}

void TDFACTSCorrection::AddNewSortedEntry(double amps, double xc, double xl) {
  // Columns written apart may differ in length; the amps column decides the place.
  std::size_t k = 0;
  while (k < fAmpsVector.size() && fAmpsVector[k] <= amps) ++k;
  auto put = [k](std::vector<double>& v, double value) {
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(std::min(k, v.size())), value);
  };
  put(fAmpsVector, amps);
  put(fXCMaxVector, xc);
  put(fXLMaxVector, xl);
}

void TDFACTSCorrection::UpdateXCXLEntryAtIndex(int k, double xc, double xl) {
  if (k < 1) return;
  const auto i = static_cast<std::size_t>(k - 1);
  if (i < fXCMaxVector.size()) fXCMaxVector[i] = xc;
  if (i < fXLMaxVector.size()) fXLMaxVector[i] = xl;
}

void TDFACTSCorManager::AddTableToList(std::unique_ptr<TDFACTSCorrection> table) {
  if (table) fDFACTSCor.push_back(std::move(table));
}

std::unique_ptr<TDFACTSCorrection> TDFACTSCorManager::RemoveTableFromList(TDFACTSCorrection* table) {
  for (auto it = fDFACTSCor.begin(); it != fDFACTSCor.end(); ++it)
    if (it->get() == table) {
      std::unique_ptr<TDFACTSCorrection> out = std::move(*it);
      fDFACTSCor.erase(it);
      return out;
    }
  return nullptr;
}

TDFACTSCorrection* TDFACTSCorManager::FindDFACTSCorTableByNum(std::int32_t n) const {
  for (const auto& t : fDFACTSCor)
    if (t->fTableNum == n) return t.get();
  return nullptr;
}

TDFACTSCorrection* TDFACTSCorManager::FindDFACTSCorTableByName(const std::string& name) const {
  const std::string key = Upper(name);
  for (const auto& t : fDFACTSCor)
    if (Upper(t->fTableName) == key) return t.get();
  return nullptr;
}

std::int32_t TDFACTSCorManager::GetNumDFACTSUsingThisCorTable(const TDFACTSCorrection* table) const {
  return static_cast<std::int32_t>(
      std::count_if(fDFACTSCor.begin(), fDFACTSCor.end(), [table](const auto& t) { return t.get() == table; }));
}

void TDFACTSCorManager::AddTableNamesToStringList(std::vector<std::string>& list) const {
  list.emplace_back();
  for (const auto& t : fDFACTSCor) list.push_back(t->fTableName);
}

void TDFACTSCorManager::AddTableNumsToStringList(std::vector<std::string>& list) const {
  list.emplace_back();
  for (const auto& t : fDFACTSCor) list.push_back(std::to_string(t->fTableNum));
}

std::string TDFACTSCorManager::ReturnNextTableName(const TDFACTSCorrection* table) const {
  if (!table) return fDFACTSCor.empty() ? std::string() : fDFACTSCor.front()->fTableName;
  for (std::size_t i = 0; i < fDFACTSCor.size(); ++i)
    if (fDFACTSCor[i].get() == table) return i + 1 < fDFACTSCor.size() ? fDFACTSCor[i + 1]->fTableName : "";
  return "";
}

std::int32_t TDFACTSCorManager::ReturnNextTableNum(const TDFACTSCorrection* table) const {
  if (!table) return fDFACTSCor.empty() ? 0 : fDFACTSCor.front()->fTableNum;
  for (std::size_t i = 0; i < fDFACTSCor.size(); ++i)
    if (fDFACTSCor[i].get() == table) return i + 1 < fDFACTSCor.size() ? fDFACTSCor[i + 1]->fTableNum : 0;
  return -1;
}

// ---- The device

TDFactsObject::TDFactsObject(TTRLine* line, std::unique_ptr<TKsPieceWiseLinearFunctionObject> curve,
                             std::int32_t modules)
    : myLine(line), nDFAXModules(modules < 0 ? 0 : modules), myXversusI(std::move(curve)) {
  if (myLine) myLine->fDFacts.reset(this);
}

TDFactsObject* TDFactsObject::Load(TTRLine* line, std::int32_t modules, TKsRecordReader& r) {
  const std::int32_t v = r.Version();
  // Read the record before the device exists, so a short record leaves the branch untouched.
  const double i0 = r.ReadDouble(), ilim = r.ReadDouble(), xl = r.ReadDouble();
  const double xc = v >= 365 ? r.ReadDouble() : 0.0;
  std::uint8_t mode = tdLimit;
  double storedX = 0, storedActive = 0;
  float lo = 0, hi = 0;
  bool autoN = false, autoI0 = false, autoIlim = false;
  double pN = 0, pI0 = 0, pIlim = 0;
  std::uint8_t lpInclude = 0;
  if (v >= 320) {
    mode = r.ReadByte();
    if (mode > tdTempFixed) mode = tdLimit;
    if (mode == tdFixed && v < 420) storedX = r.ReadDouble();
    if (mode == tdFixed && v >= 420) storedActive = r.ReadDouble();
    if (v >= 347) {
      lo = r.ReadSingle();
      hi = r.ReadSingle();
    }
  }
  if (v >= 324) {
    autoN = r.ReadBool();
    autoI0 = r.ReadBool();
    autoIlim = r.ReadBool();
    pN = r.ReadDouble();
    pI0 = r.ReadDouble();
    pIlim = r.ReadDouble();
  }
  if (v >= 336) lpInclude = r.ReadByte();
  if (v >= 324) r.Skip(r.ReadCount32(1));

  auto* d = new TDFactsObject(line, nullptr, modules);
  d->fPUI0 = i0;
  d->fPUIlim = ilim;
  d->SetNominalXLperModulePU(xl);
  d->SetNominalXCperModulePU(xc);
  d->xLPerDFAXModule = d->nominalXLPerModule;
  d->xCPerDFAXModule = d->nominalXCPerModule;
  d->fNominalPUXmax = d->fPUXmax = d->nominalXLPerModule * d->nDFAXModules;
  d->fNominalPUXmin = d->fPUXmin = d->nominalXCPerModule * d->nDFAXModules;
  d->BuildXVersusI(-1, -1, -1);
  d->fOperationMode = static_cast<TDFACTSOpModeType>(mode);
  d->regLowLim = lo;
  d->regHighLim = hi;
  d->fAutoSetNDFACTS = autoN;
  d->fAutoSetI0 = autoI0;
  d->fAutoSetIlim = autoIlim;
  d->fMaxPercentLineX = pN;
  d->fI0PercentRating = pI0;
  d->fIlimPercentRating = pIlim;
  d->LPIncludeXinj = lpInclude;
  if (mode == tdFixed) {
    if (v < 420) {
      d->xinjValPU_TEMP = storedX;
    } else {
      d->fQuantityOfActive = storedActive;
      d->xinjValPU_TEMP = d->ReturnFValueOfXBasedOnQuantityOfActive();
    }
  }
  return d;
}

TDFactsObject::~TDFactsObject() {
  LinkCorrectionTable(nullptr);
  // Destroyed by its branch, or taken off it: the branch forgets the device either way.
  if (myLine && myLine->fDFacts.get() == this) (void)myLine->fDFacts.release();
}

void TDFactsObject::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  w.WriteDouble(fPUI0);
  w.WriteDouble(fPUIlim);
  w.WriteDouble(nominalXLPerModule);
  if (v >= 365) w.WriteDouble(nominalXCPerModule);
  if (v >= 320) {
    w.WriteByte(fOperationMode);
    if (fOperationMode == tdFixed && v < 420) w.WriteDouble(fValueOfX);
    if (fOperationMode == tdFixed && v >= 420) {
      const_cast<TDFactsObject*>(this)->UpdateQuantityOfActive();
      w.WriteDouble(fQuantityOfActive);
    }
    if (v >= 347) {
      w.WriteSingle(regLowLim);
      w.WriteSingle(regHighLim);
    }
  }
  if (v >= 324) {
    w.WriteBool(fAutoSetNDFACTS);
    w.WriteBool(fAutoSetI0);
    w.WriteBool(fAutoSetIlim);
    w.WriteDouble(fMaxPercentLineX);
    w.WriteDouble(fI0PercentRating);
    w.WriteDouble(fIlimPercentRating);
  }
  if (v >= 336) w.WriteByte(LPIncludeXinj);
  if (v >= 324) w.WriteInteger(0);
}

void TDFactsObject::UpdateAfterCreate(TDFACTSCorManager* manager) {
  SetForNewResponseMode(fOperationMode, true);
  if (myLine) {
    if (fOperationMode == tdFixed) {
      myLine->ChangeDFactsToValueAndUpdateYBus(xinjValPU_TEMP);
    } else {
      bool changed = false, temp = false;
      myLine->ChangeDFactsObjectAndUpdateYBus(changed, temp);
      if (fOperationMode == tdTempFixed) SetForNewResponseMode(tdLimit, false);
    }
  }
  fTheCorManager = manager;
}

void TDFactsObject::SetXinjValPU(double x) {
  const TPowerSystem* ps = myLine && myLine->pfbs ? myLine->pfbs->BusPS : nullptr;
  if (fOperationMode == tdFixed || fOperationMode == tdBypass || fOperationMode == tdRegulate ||
      (ps && ps->DCPFMode()))
    fValueOfX = x;
}

void TDFactsObject::SetUpDFACTSDevice() {
  previousXValsForThisSolution.clear();
  deltaXValsForThisSolution.clear();
}

void TDFactsObject::ClearXVal() {
  if (myLine)
    myLine->ChangeDFactsToValueAndUpdateYBus(0);
  else
    fValueOfX = 0;
}

void TDFactsObject::SetForNewResponseMode(TDFACTSOpModeType mode, bool okToUpdateX) {
  fOperationMode = mode;
  switch (mode) {
    case tdLimit:
      SetUpDFACTSDevice();
      responseEnabled = true;
      if (okToUpdateX && myLine) {
        bool changed = false, temp = false;
        myLine->ChangeDFactsObjectAndUpdateYBus(changed, temp);
        if (fOperationMode == tdTempFixed) SetForNewResponseMode(tdLimit, false);
      }
      break;
    case tdFixed:
    case tdRegulate:
      SetUpDFACTSDevice();
      responseEnabled = false;
      break;
    case tdTempFixed:
      responseEnabled = false;
      break;
    case tdBypass:
      SetUpDFACTSDevice();
      responseEnabled = false;
      ClearXVal();
      break;
  }
}

void TDFactsObject::SetXBasedOnLineCurrent(const TBus* nearBus, bool dcMode, bool& changed, bool& usingTempMode) {
  changed = false;
  if (!responseEnabled || !myXversusI || !myLine) return;
  const double old = fValueOfX;
  previousXValsForThisSolution.push_back(old);
  fValueOfX = myXversusI->XtoYSafe(myLine->Amps(nearBus, dcMode));
  deltaXValsForThisSolution.push_back(fValueOfX - old);
  if (std::fabs(fValueOfX - old) <= kNoChange) return;

  bool oscillating = std::find(previousXValsForThisSolution.begin(), previousXValsForThisSolution.end(),
                               fValueOfX) != previousXValsForThisSolution.end();
  if (!oscillating && deltaXValsForThisSolution.size() > 1) {
    double sum = 0;
    for (auto it = deltaXValsForThisSolution.rbegin(); it != deltaXValsForThisSolution.rend() && !oscillating; ++it) {
      sum += *it;
      oscillating = std::fabs(sum) < kNoChange;
    }
  }
  changed = true;
  if (!oscillating) {
    Log("D-FACTS devices" + BetweenBuses(*myLine) + " have moved");
    Log("Xinj is " + X96(fValueOfX));
    return;
  }
  Log("Xinj is " + X96(fValueOfX));
  if (old > fValueOfX) fValueOfX = old;
  SetForNewResponseMode(tdTempFixed, true);
  usingTempMode = true;
  Log("D-FACTS devices" + BetweenBuses(*myLine) + " were oscillating and have been turned off of control");
  Log("Xinj is " + X96(fValueOfX));
}

void TDFactsObject::BuildXVersusI(double xmax, double i0, double ilim) {
  if (nDFAXModules > kMaxModules) nDFAXModules = kMaxModules;
  if (i0 == -1) i0 = fPUI0;
  if (ilim == -1) ilim = fPUIlim;
  fPUXmax = xmax == -1 ? nDFAXModules * xLPerDFAXModule : xmax;
  auto curve = std::make_unique<TKsPieceWiseLinearFunctionObject>(0.0, 0.0, true);
  const int n = nDFAXModules;
  // A device without modules injects nothing at any current.
  if (n > 0) {
    auto ik = [&](int k) { return i0 + k * (ilim - i0) / n; };
    if (!fCorrectionTable) {
      const double step = fPUXmax / n;
      if (i0 > 0) curve->AddPointAtEnd(i0, 0, true);
      curve->AddPointInOrder(i0, step, true);
      for (int k = 1; k < n; ++k) {
        curve->AddPointInOrder(ik(k), k * step, true);
        curve->AddPointInOrder(ik(k), (k + 1) * step, true);
      }
      curve->AddPointInOrder(ilim, fPUXmax, true);
    } else {
      const double base = AmpBase();
      auto xlAt = [&](double i) {
        double xl = 0, xc = 0;
        fCorrectionTable->GetNewXLXCBasedOnLineCurrent(i * base, xl, xc);
        return xl;
      };
      curve->AddPointInOrder(i0, xlAt(i0), true);
      for (int k = 1; k < n; ++k) curve->AddPointInOrder(ik(k), k * xlAt(ik(k)), true);
      curve->AddPointInOrder(ilim, n * xlAt(ilim), true);
    }
  }
  myXversusI = std::move(curve);
}

void TDFactsObject::AdjustMinMaxBasedOnLineCurrentAndTable() {
  if (fCorrectionTable) {
    double xl = 0, xc = 0;
    fCorrectionTable->GetNewXLXCBasedOnLineCurrent(LineCurrent() * AmpBase(), xl, xc);
    SetXLperModulePU(xl);
    SetXCperModulePU(xc);
    fPUXmin = xc * nDFAXModules;
    fPUXmax = xl * nDFAXModules;
  } else {
    SetXLperModulePU(nominalXLPerModule);
    SetXCperModulePU(nominalXCPerModule);
  }
}

bool TDFactsObject::ApplyAutoConfigSettings() {
  if (fAutoSetNDFACTS && myLine) {
    const double x = myLine->x(), p = fMaxPercentLineX;
    std::int32_t n = 0;
    if (p >= 0) {
      fNominalPUXmax = x * p * 0.01;
      if (nominalXLPerModule > 0) n = static_cast<std::int32_t>(std::min(1e9, std::trunc(fNominalPUXmax / nominalXLPerModule)));
      fNominalPUXmin = n * nominalXCPerModule;
    } else {
      fNominalPUXmin = x * p * 0.01;
      if (nominalXCPerModule < 0) n = static_cast<std::int32_t>(std::min(1e9, std::trunc(fNominalPUXmin / nominalXCPerModule)));
      fNominalPUXmax = n * nominalXLPerModule;
    }
    if (n <= 0) {
      nDFAXModules = 1;
      Log("Line impedance on line" + BetweenBuses(*myLine) + " is too low for D-FACTS devices.");
      return false;
    }
    nDFAXModules = n;
  }
  const double base = AmpBase();
  if (base > 0) {
    const double rating = BranchRating();
    if (fAutoSetI0) fPUI0 = rating / base * fI0PercentRating * 0.01;
    if (fAutoSetIlim) fPUIlim = rating / base * fIlimPercentRating * 0.01;
  }
  BuildXVersusI(-1, -1, -1);
  SetForNewResponseMode(fOperationMode, true);
  return true;
}

std::int32_t TDFactsObject::UpdateQuantityOfActive() {
  const double x = fValueOfX;
  if (x > 0 && xLPerDFAXModule != 0) {
    AdjustMinMaxBasedOnLineCurrentAndTable();
    fQuantityOfActive = xLPerDFAXModule != 0 ? std::nearbyint(x / xLPerDFAXModule) : 0;
  } else if (x < 0 && xCPerDFAXModule != 0) {
    AdjustMinMaxBasedOnLineCurrentAndTable();
    fQuantityOfActive = xCPerDFAXModule != 0 ? -std::nearbyint(x / xCPerDFAXModule) : 0;
  } else {
    fQuantityOfActive = 0;
  }
  return static_cast<std::int32_t>(std::nearbyint(fQuantityOfActive));
}

double TDFactsObject::ReturnFValueOfXBasedOnQuantityOfActive() {
  const double q = fQuantityOfActive;
  if (q > 0 && xLPerDFAXModule != 0) {
    AdjustMinMaxBasedOnLineCurrentAndTable();
    return q * xLPerDFAXModule;
  }
  if (q < 0 && xCPerDFAXModule != 0) {
    AdjustMinMaxBasedOnLineCurrentAndTable();
    return std::fabs(q) * xCPerDFAXModule;
  }
  return 0;
}

double TDFactsObject::GetXlim() {
  AdjustMinMaxBasedOnLineCurrentAndTable();
  return fPUXmax;
}
double TDFactsObject::GetXmin() {
  AdjustMinMaxBasedOnLineCurrentAndTable();
  return fPUXmin;
}

double TDFactsObject::GetPUSlopeA() const {
  const double di = fPUIlim - fPUI0;
  return di != 0 ? (fPUXmax - fPUXmin) / di : 0.0;
}

void TDFactsObject::LinkCorrectionTable(TDFACTSCorrection* table) {
  if (fCorrectionTable == table) return;
  if (fCorrectionTable) {
    auto& list = fCorrectionTable->mydfactsobjects;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  fCorrectionTable = table;
  if (table) table->mydfactsobjects.push_back(this);
}

void TDFactsObject::SetNewfKsLModel(std::unique_ptr<TKsPieceWiseLinearFunctionObject> curve) {
  myXversusI = std::move(curve);
  if (!myXversusI) return;
  fPUI0 = myXversusI->X(2);
  fPUIlim = myXversusI->LastX();
  xLPerDFAXModule = nDFAXModules != 0 ? myXversusI->LastY() / nDFAXModules : 0.0;
  fPUXmax = xLPerDFAXModule * nDFAXModules;
}

bool TDFactsObject::NeedRegDFACTSChange(float p, bool sensitivityKnown, double s) const {
  if ((regLowLim <= p && p <= regHighLim) || std::fabs(regHighLim - regLowLim) <= 0.001f) return false;
  if (!sensitivityKnown) return true;
  bool need = true;
  if (s > 0) {
    if (p < regLowLim && AtXlim()) need = false;
    if (p > regHighLim && AtX0()) need = false;
  } else if (s < 0) {
    if (p < regLowLim && AtX0()) need = false;
    if (p > regHighLim && AtXlim()) need = false;
  }
  return need;
}

bool TDFactsObject::StuckAtRegLimit(float deltaP, double s) const {
  if (s > 0) return (deltaP > 0 && AtXlim()) || (deltaP < 0 && AtX0());
  if (s < 0) return (deltaP > 0 && AtX0()) || (deltaP < 0 && AtXlim());
  return false;
}

void TDFactsObject::GetOmegaAndZBase(double& omega, double& zbase) const {
  omega = 2 * std::numbers::pi * getSysNominalFrequency();
  const double kv = myLine && myLine->pfbs ? myLine->pfbs->fnomvoltage : 0.0;
  const double mva = CaseSystemMVABase();
  zbase = mva != 0 ? kv * kv / mva : 0.0;
}

double TDFactsObject::AmpBase() const { return myLine ? myLine->AmpPUBase(myLine->pfbs, false) : 0.0; }

double TDFactsObject::LineCurrent() const {
  if (!myLine || !myLine->pfbs) return 0;
  const TPowerSystem* ps = myLine->pfbs->BusPS;
  return myLine->Amps(myLine->pfbs, ps && ps->DCPFMode());
}

double TDFactsObject::BranchRating() const { return myLine ? myLine->GetLimAmpMVA(myLine->TheRatingSet(), 0) : 0.0; }

double DFactsXinj(const TKsObject* device) {
  const auto* d = dynamic_cast<const TDFactsObject*>(device);
  return d ? d->fValueOfX : 0.0;
}

// ---- The branch's operations on its device; each keeps the Y-bus in step.

namespace {
TDFactsObject* DeviceOf(const TTRLine& l) { return dynamic_cast<TDFactsObject*>(l.fDFacts.get()); }
}  // namespace

void TTRLine::ChangeDFactsObjectAndUpdateYBus(bool& changed, bool& usingTempMode) {
  changed = false;
  TDFactsObject* d = DeviceOf(*this);
  if (!d || d->fOperationMode == tdBypass) return;
  const TPowerSystem* ps = pfbs ? pfbs->BusPS : nullptr;
  const bool dc = ps && ps->DCPFMode();
  ChangeSeriesTermsAndUpdateYBus(CaseYBus(), [&] { d->SetXBasedOnLineCurrent(pfbs, dc, changed, usingTempMode); });
}

void TTRLine::ChangeDFactsToValueAndUpdateYBus(double x) {
  TDFactsObject* d = DeviceOf(*this);
  if (!d || (d->fOperationMode == tdBypass && x != 0)) return;
  ChangeSeriesTermsAndUpdateYBus(CaseYBus(), [&] { d->SetXinjValPU(x); });
}

void TTRLine::ChangeDFactsToValueAndUpdateYBusEnforceLimits(double x, int& atLimit) {
  atLimit = 0;
  TDFactsObject* d = DeviceOf(*this);
  if (!d) return;
  const double lo = d->GetXmin(), hi = d->GetXlim();
  if (x < lo) {
    x = lo;
    atLimit = -1;
  } else if (x > hi) {
    x = hi;
    atLimit = 1;
  }
  ChangeDFactsToValueAndUpdateYBus(x);
}

void TTRLine::ForceDFactsToZeroAndUpdateYBus() {
  TDFactsObject* d = DeviceOf(*this);
  if (!d) return;
  ChangeSeriesTermsAndUpdateYBus(CaseYBus(), [&] { d->ForceXinjPUToZero(); });
}

void RemoveDFactsFromBranch(TTRLine& line) {
  if (!DeviceOf(line)) return;
  line.ForceDFactsToZeroAndUpdateYBus();
  line.fDFacts.reset();
}

TDFACTSCorManager& DFACTSCorManagerOf(TPowerSystem& ps) {
  if (!dynamic_cast<TDFACTSCorManager*>(ps.fDFACTSCorManager.get())) ps.fDFACTSCorManager.reset(new TDFACTSCorManager);
  return static_cast<TDFACTSCorManager&>(*ps.fDFACTSCorManager);
}
