// Generator lifecycle beyond the record: its text key, ordering, copying, per-unit rescaling,
// moves onto consolidation nodes and other buses, and joining two units.
#include <algorithm>
#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/VSCDCLine.h"
#include "platform/StrUtils.h"

std::string TGen::whoAmI(TIDType IDby, int option) const {
  if (IDby == idLabel) {
    const std::string byLabel = WhoAmIByLabel();
    if (!byLabel.empty()) return byLabel;
    IDby = idNum;
  }
  const TPowerSystem* ps = TheBus ? TheBus->BusPS : nullptr;
  const TBus* bus = ps && ps->ConsolidationStatus != cstFullTopology && OrigBus ? OrigBus : TheBus;
  std::string text = bus ? bus->whoAmI(IDby, option) : std::string();
  if (GenVSCDCLine) return text + " VSC:" + Trim(GenVSCDCLine->fName);
  if (ShuntSVC567) return text + " SVC:" + Trim(ShuntSVC567->whoAmI(IDby, option));
  return text + " #" + Trim(fID);
}

int TGen::whoAmINumericCompare(const TKsObject& other) const {
  const int byName = objectName().compare(other.objectName());
  if (byName != 0) return byName < 0 ? -1 : 1;
  const auto& g = static_cast<const TGen&>(other);
  const std::int32_t a = TheBus ? TheBus->fnum : 0;
  const std::int32_t b = g.TheBus ? g.TheBus->fnum : 0;
  if (a != b) return a > b ? 1 : -1;
  const int c = fID.compare(g.fID);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

TGen* TGen::FindInNewPS(TPowerSystem* newPS) const {
  if (!newPS || !TheBus) return nullptr;
  TBus* bus = newPS->PSFindBus(TheBus->fnum);
  return bus ? bus->FindGen(fID) : nullptr;
}

void TGen::Assign(const TKsObject& source) {
  const auto* s = KsDynCast<TGen>(&source);
  if (!s) return;
  fID = s->fID;
  mvr = s->mvr;
  Setgstatus(s->fGstatus);
  RecentStatusChange = s->RecentStatusChange;
  PRIVATE_voltset = s->PRIVATE_voltset;
  SetMaxVar(s->PRIVATE_maxvar);
  SetMinVar(s->PRIVATE_minvar);
  mwbase = s->mwbase;
  parfac = s->parfac;
  fPostCTGPreventAGCResponse = s->fPostCTGPreventAGCResponse;
  TransientGovernorControlValveResponse = s->TransientGovernorControlValveResponse;
  postCTGparfac = s->postCTGparfac;
  fMaxMW = s->fMaxMW;
  fMinMW = s->fMinMW;
  fOrgMaxMW = s->fOrgMaxMW;
  fOrgMinMW = s->fOrgMinMW;
  fUsingTempMWLimits = s->fUsingTempMWLimits;
  mwuprate = s->mwuprate;
  mwdownrate = s->mwdownrate;
  fCostModel = s->fCostModel;
  ioaFixedCost = s->ioaFixedCost;
  iob = s->iob;
  ioc = s->ioc;
  iod = s->iod;
  VariableOMCost = s->VariableOMCost;
  CostShift = s->CostShift;
  Private_ExtraFuelCost = s->Private_ExtraFuelCost;
  CostMultiplier = s->CostMultiplier;
  PRIVATE_fuelcost = s->PRIVATE_fuelcost;
  EDLossSensitivity = s->EDLossSensitivity;
  SetShouldEnforceMWLimits(s->fShouldEnforceMWLimits);
  Setagcable(s->fAGCable);
  fAvrable = s->fAvrable;
  setoffAVR = s->setoffAVR;
  MWRef = s->MWRef;
  mwsetpoint = s->mwsetpoint;
  mwaccel = s->mwaccel;
  CTGMakeUpGenMax = s->CTGMakeUpGenMax;
  SetXLineDropComp(s->GetXLineDropComp());
  SetRLineDropComp(s->GetRLineDropComp());
  SetUseLineDropComp(s->GetUseLineDropCompStatus());
  Vref = s->Vref;
  if (s->VarLim && s->VarLim->Count() > 0) {
    if (!VarLim) VarLim = std::make_unique<TGenVarLimList>();
    VarLim->CopyList(*s->VarLim, this);
  } else {
    VarLim.reset();
  }
  UseCapCurve = s->UseCapCurve;
  TheBase = s->TheBase;
  ZR = s->ZR;
  SetZX(s->private_ZX);
  stepR = s->stepR;
  stepX = s->stepX;
  steptap = s->steptap;
  PRIVATE_RMPCT = s->PRIVATE_RMPCT;
  TPSShuntObject::Assign(source);
}

void TGen::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  const double a = oldSBase / newSBase;
  const double inv = newSBase / oldSBase;
  if (!std::isfinite(a) || !std::isfinite(inv)) return;
  for (float* v : {&CTGMakeUpGenMax, &mvr, &fMaxMW, &fMinMW, &fEconomicMaxMW, &fEconomicMinMW, &fOrgMaxMW, &fOrgMinMW,
                   &PRIVATE_maxvar, &PRIVATE_minvar, &mwuprate, &mwdownrate, &MWRef, &LPOrgMW})
    *v = static_cast<float>(*v * a);
  PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp =
      static_cast<float>(PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_XLineDropComp * inv);
  PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp =
      static_cast<float>(PRIVATE_ONLY_CALL_IN_SETGET_FUNCTION_RLineDropComp * inv);
  TGenBid::ChangePUValuesForNewSBase(bids, oldSBase, newSBase);
  if (VarLim)
    for (int i = 0; i < VarLim->Count(); ++i) VarLim->Item(i)->ChangePUValuesForNewSBase(oldSBase, newSBase);
  if (OPFReserveMarketBid) OPFReserveMarketBid->ChangePUValuesForNewSBase(oldSBase, newSBase);
}

void TGen::MoveToPnode(bool setOrigData) {
  if (TheBus && TheBus->fpNode && TheBus->fpNode != TheBus) {
    TBus* node = TheBus->fpNode;
    if (setOrigData) {
      OrigBus = TheBus;
      OrigID = fID;
    }
    TheBus->RemoveGen(fID);
    fID = node->GenNextID(fID);
    node->AddGen(this);
    TheBus = node;
  }
  if (setOrigData) {
    OrigRegBus = fRegBusSpecified;
    if (fRegBusSpecified && fRegBusSpecified->fpNode && fRegBusSpecified->fpNode != fRegBusSpecified)
      SetRegBusSpecified(fRegBusSpecified->fpNode);
  }
  // The dynamic-model lists follow once they can move their models.
}

void TGen::MoveToOrigBus() {
  if (OrigBus && OrigBus != TheBus) {
    if (TheBus) TheBus->RemoveGen(fID);
    fID = OrigID;
    OrigBus->AddGen(this);
    TheBus = OrigBus;
  }
  if (OrigRegBus && fRegBusSpecified != OrigRegBus) SetRegBusSpecified(OrigRegBus);
}

bool TGen::ChangeBus(TBus* newTheBus, TBus* newRegBus) {
  if (!newTheBus) return false;
  bool takeArea = false, takeZone = false, takeBA = false;
  PrepareBusChange(newTheBus, takeArea, takeZone, takeBA);
  TBus* oldBus = TheBus;
  if (oldBus) oldBus->RemoveGen(fID);
  if (newRegBus)
    SetRegBusSpecified(newRegBus);
  else if (fRegBusSpecified == oldBus)
    SetRegBusSpecified(newTheBus);
  TheBus = newTheBus;
  newTheBus->AddGen(this);
  FinishBusChange(takeArea, takeZone, takeBA);
  return true;
}

void TGen::JoinGen(TGen* dest) {
  if (!dest || dest == this) return;
  dest->SetMaxMW(dest->fMaxMW + fMaxMW);
  dest->TheBase = dest->TheBase + TheBase;
  if (fMinMW > 0 || dest->fMinMW > 0)
    dest->SetMinMW(std::min(dest->fMinMW, fMinMW));
  else
    dest->SetMinMW(dest->fMinMW + fMinMW);
  dest->SetMaxVar(dest->PRIVATE_maxvar + PRIVATE_maxvar);
  if (!(PRIVATE_minvar > 0) && !(dest->PRIVATE_minvar > 0))
    dest->SetMinVar(dest->PRIVATE_minvar + PRIVATE_minvar);
  else
    dest->SetMinVar(std::min(dest->PRIVATE_minvar, PRIVATE_minvar));
  dest->SetMWRef(static_cast<double>(dest->GetMWRef()) + GetMWRef());
  dest->mvr = dest->mvr + mvr;
  dest->RMPCTSet(dest->PRIVATE_RMPCT + PRIVATE_RMPCT);
}
