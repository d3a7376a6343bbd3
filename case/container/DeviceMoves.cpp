// Editing moves of the case: a generator, load or switched shunt (or a percentage of it) to
// another bus, a bus's fixed shunt between buses, and a branch's terminals to other buses,
// each asking first when told to (Yes under automation).
#include <string>
#include <utility>

#include "case/base/OwnerObject.h"
#include "case/branches/BranchDataObject.h"
#include "case/branches/BusShuntWrapper.h"
#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/hvdc/DCLine.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
TLinkedDisplayUpdater gDeviceDisplayUpdater;
TLinkedBranchDisplayUpdater gBranchDisplayUpdater;

std::string Num(const TBus* bus) { return bus ? std::to_string(bus->fnum) : std::string(); }
std::string Pct(double p) { return FloatToStrWidth(p, 5, 2); }
std::string Id2(const std::string& id) { return id.substr(0, 2); }
std::string Msg(const std::string& key) { return GetMSGCaption("PwrSys", key); }

// A confirmation with Yes and No (and No to All when asked), default Yes.
TModalResult Ask(const std::string& text, bool includeNeverButton) {
  TMsgDlgButtons buttons = mbYes | mbNo;
  if (includeNeverButton) buttons |= mbNoToAll;
  return ShowMessageDialog(text, mtConfirmation, buttons, 0, mrYes, false);
}
// Asks when prompting; the answer counts as Yes otherwise.
bool Confirmed(bool prompt, const std::string& text, bool includeNeverButton, int& returnButton) {
  returnButton = prompt ? Ask(text, includeNeverButton) : mrYes;
  return returnButton == mrYes;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

void SetLinkedDisplayUpdaters(TLinkedDisplayUpdater device, TLinkedBranchDisplayUpdater branch) {
  gDeviceDisplayUpdater = std::move(device);
  gBranchDisplayUpdater = std::move(branch);
}

void TPowerSystem::updateLinkedDisplayObjects(TKsObject* dataObj, std::int32_t newDevNum, const std::string& newID) {
  if (gDeviceDisplayUpdater && dataObj) gDeviceDisplayUpdater(dataObj, newDevNum, Id2(newID));
}
void TPowerSystem::updateLinkedDisplayObjects(TKsObject* dataObj, std::int32_t newFBusNum, std::int32_t newTBusNum,
                                              const std::string& newID) {
  if (gBranchDisplayUpdater && dataObj) gBranchDisplayUpdater(dataObj, newFBusNum, newTBusNum, Id2(newID));
}

// ---- Generators

bool TPowerSystem::MoveGenRecord(TBus* toBus, TGen* gen, bool promptUser, bool includeNeverButton, int& returnButton) {
  if (!toBus || !gen || gen->TheBus == toBus) return false;
  const bool taken = toBus->FindGen(gen->fID) != nullptr;
  const std::string newID = toBus->GenNextID(gen->fID);
  std::string text = "Move generator " + gen->fID + " from bus " + Num(gen->TheBus) + " to bus " + Num(toBus);
  if (taken) text += " (generator with that ID already exists; ID will be changed to " + newID + ")";
  text += " ?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return false;
  if (taken) {
    if (gen->TheBus) gen->TheBus->RemoveGen(gen->fID);
    gen->fID = newID;
    if (gen->TheBus) gen->TheBus->AddGen(gen);
  }
  gen->ChangeBus(toBus, gen->fRegBusSpecified);
  OrderGens();
  RebuildOrgSystemState = true;
  updateLinkedDisplayObjects(gen, toBus->fnum, gen->fID);
  if (TOwnersList* owners = TOwnersList::OfCase(this)) owners->Rebuild(true);
  return true;
}

void TPowerSystem::moveGenRecord(TBus* toBus, TGen* gen, double percentage, bool promptUser, bool includeNeverButton,
                                 int& returnButton) {
  if (!toBus || !gen || gen->TheBus == toBus || !(percentage > 0)) return;
  const std::string text = "Move " + Pct(percentage) + "% of generator " + gen->fID + " from bus " +
                           Num(gen->TheBus) + " to bus " + Num(toBus) + "?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return;
  const std::string newID = toBus->FindGen(gen->fID) ? toBus->GenNextID(gen->fID) : toBus->GenNextID("1 ");
  const double mw = percentage / 100 * gen->MWRef;
  const double mvar = percentage / 100 * gen->mvr;
  gen->MWRef = static_cast<float>(gen->MWRef - mw);
  gen->mvr = static_cast<float>(gen->mvr - mvar);
  auto* added = new TGen(newID, toBus, gen->fRegBusSpecified, toBus->fnum, mw, mvar, gen->PRIVATE_voltset,
                         gen->PRIVATE_maxvar, gen->PRIVATE_minvar, gen->MaxMW(), gen->MinMW(), gen->fGstatus);
  if (InsertGenIntoGenArray(added) == 0) {
    TKsObject::Free(added);  // the array is full: the share stays with the source
    gen->MWRef = static_cast<float>(gen->MWRef + mw);
    gen->mvr = static_cast<float>(gen->mvr + mvar);
    return;
  }
  RebuildOrgSystemState = true;
  if (percentage >= 100) updateLinkedDisplayObjects(gen, toBus->fnum, gen->fID);
}

// ---- Loads

bool TPowerSystem::MoveLoadRecord(TBus* toBus, TBusLoad* load, bool promptUser, bool includeNeverButton,
                                  int& returnButton) {
  if (!toBus || !load || !load->TheBus || load->TheBus == toBus) return false;
  const std::string newID = toBus->BLNextID(load->fID, "1 ");
  std::string text = "Move load " + load->fID + " from bus " + Num(load->TheBus) + " to bus " + Num(toBus);
  if (toBus->BLFind(load->fID)) text += " (load ID already exists; will be changed to " + newID + ")";
  text += " ?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return false;
  TBus* from = load->TheBus;
  if (!from->BLRemoveByLoadPointer(load)) return false;
  load->fID = newID;
  load->TheBus = toBus;
  if (!toBus->BLAdd(load, false)) {  // cannot happen with a fresh ID; never lose the load
    load->TheBus = from;
    from->BLAdd(load, true);
    return false;
  }
  RebuildOrgSystemState = true;
  updateLinkedDisplayObjects(load, toBus->fnum, newID);
  return true;
}

void TPowerSystem::moveLoadRecord(TBus* toBus, TBusLoad* load, double percentage, bool promptUser,
                                  bool includeNeverButton, int& returnButton) {
  if (!toBus || !load || !load->TheBus || load->TheBus == toBus || !(percentage > 0)) return;
  const std::string newID = toBus->BLNextID(load->fID, "1 ");
  std::string text = "Move load " + load->fID + " from bus " + Num(load->TheBus) + " to bus " + Num(toBus);
  if (toBus->BLFind(load->fID)) text += " (load ID already exists; will be changed to " + newID + ")";
  text += " ?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return;
  float s = 0, i = 0, z = 0, sq = 0, iq = 0, zq = 0;
  load->TheBus->BLGetPercentNominalLoad(static_cast<float>(percentage), s, i, z, sq, iq, zq, true, true, false);
  toBus->BLAddNominalLoad(s, i, z, sq, iq, zq, true, false);
  if (percentage >= 100) updateLinkedDisplayObjects(load, toBus->fnum, load->fID);
}

// ---- Switched shunts and bus shunts

bool TPowerSystem::MoveSShuntRecord(TBus* toBus, TSwitchedSHunt* shunt, bool promptUser, bool includeNeverButton,
                                    int& returnButton) {
  if (!toBus || !shunt || !shunt->TheBus || shunt->TheBus == toBus) return false;
  const std::string text = "Move switched shunt from bus " + Num(shunt->TheBus) + " to bus " + Num(toBus) + " ?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return false;
  TBus* from = shunt->TheBus;
  if (!from->ShuntList) return false;
  std::string newID = shunt->fID;
  if (toBus->ShuntList) newID = toBus->SSNextID(shunt->fID, "1 ");
  updateLinkedDisplayObjects(shunt, toBus->fnum, newID);
  DestroyYBusAndJacobians(false, true);
  TKsOwned<TSwitchedSHunt> owned = from->ShuntList->Remove(shunt);
  if (!owned) return false;
  shunt->fID = newID;
  shunt->TheBus = toBus;
  if (!toBus->ShuntList) toBus->ShuntList = std::make_unique<TSwitchedShuntList>();
  toBus->ShuntList->Add(std::move(owned));
  return true;
}

bool TPowerSystem::moveSShuntRecord(TBus* toBus, TSwitchedSHunt* shunt, double percentage, bool promptUser,
                                    std::string& failReason, bool includeNeverButton, int& returnButton) {
  failReason.clear();
  if (!toBus) {
    failReason = "Cannot move a shunt to a non-existing bus.";
    return false;
  }
  if (!shunt) {
    failReason = "The shunt does not exist.";
    return false;
  }
  if (shunt->TheBus == toBus) {
    failReason = "Cannot move a shunt to its current terminal bus.";
    return false;
  }
  if (!(percentage > 0)) {
    failReason = "Since the specified percentage of the shunt to move is 0, no part of the shunt was moved.";
    return false;
  }
  const std::uint8_t mode = shunt->ConMode();
  if (mode == 0 || mode == 3) {
    failReason = "The shunt is fixed and cannot be changed by a percentage amount.";
    return false;
  }
  const std::string text = "Move " + Pct(percentage) + "% of switched shunt from bus " + Num(shunt->TheBus) +
                           " to bus " + Num(toBus) + "?";
  if (!Confirmed(promptUser, text, includeNeverButton, returnButton)) return false;
  DestroyYBusAndJacobians(false, true);
  const double d = static_cast<double>(shunt->PRIVATE_NomValue) * percentage / 100;
  TKsOwned<TSwitchedSHunt> made(new TSwitchedSHunt(toBus, shunt->fID, shunt->fstatus, 0));
  TSwitchedSHunt* added = made.get();
  added->fRegBus = shunt->fRegBus == shunt->TheBus ? toBus : shunt->fRegBus;
  added->PRIVATE_ConMode = shunt->PRIVATE_ConMode;
  added->fnblocks = shunt->fnblocks;
  added->fVHigh = shunt->fVHigh;
  added->fVLow = shunt->fVLow;
  added->blocks = shunt->blocks;
  added->steps = shunt->steps;
  added->CanBeSwitchedInInnerPowerFlowLoop = shunt->CanBeSwitchedInInnerPowerFlowLoop;
  added->fregType = shunt->fregType;
  added->PRIVATE_NomValueG = shunt->PRIVATE_NomValueG;
  if (toBus->ShuntList)
    added->fID = toBus->SSNextID(added->fID, "1 ");
  else
    toBus->ShuntList = std::make_unique<TSwitchedShuntList>();
  toBus->ShuntList->Add(std::move(made));
  // The new shunt takes what the source actually gave (its steps and range may round the
  // share), so that no Mvar is lost or made by the move.
  double actual = 0, estimate = 0;
  shunt->ChangeShunt(-d, true, YBus, actual, false, 0, 0, false, estimate);
  added->ChangeShunt(-actual, true, YBus, actual, false, 0, 0, false, estimate);
  if (percentage >= 100) updateLinkedDisplayObjects(shunt, toBus->fnum, shunt->fID);
  return true;
}

bool TPowerSystem::moveBusShunt(TBus* toBus, TBusShuntWrapper* bsw, double percentage, bool promptUser) {
  if (!toBus || !bsw || !bsw->fbus || bsw->fbus == toBus || !(percentage > 0)) return false;
  int answer = 0;
  if (!Confirmed(promptUser, "Move bus shunt from bus " + Num(bsw->fbus) + " to bus " + Num(toBus) + "?", false,
                 answer))
    return false;
  const float g = static_cast<float>(percentage / 100 * bsw->fg);
  const float b = static_cast<float>(percentage / 100 * bsw->fb);
  TBus* from = bsw->fbus;
  from->ChangeShunts(from->fybspos, YBus, YBus.YBusBuilt, from->fg - g, from->fbcap - b);
  toBus->ChangeShunts(toBus->fybspos, YBus, YBus.YBusBuilt, toBus->fg + g, toBus->fbcap + b);
  return true;
}

bool TPowerSystem::moveBusShuntElements(TBus* fromBus, TBus* toBus, double percentage, bool promptUser) {
  if (!fromBus || !toBus) return false;
  int answer = 0;
  if (!Confirmed(promptUser,
                 "Move " + Pct(percentage) + "% of bus shunt from bus " + Num(fromBus) + " to bus " + Num(toBus) + "?",
                 false, answer))
    return false;
  const double a = percentage / 100;
  const float g = fromBus->fg, b = fromBus->fbcap;
  fromBus->ChangeShunts(fromBus->fybspos, YBus, YBus.YBusBuilt, static_cast<float>((1 - a) * g),
                        static_cast<float>((1 - a) * b));
  toBus->ChangeShunts(toBus->fybspos, YBus, YBus.YBusBuilt, static_cast<float>(a * g), static_cast<float>(a * b));
  return true;
}

// ---- Branches

int TPowerSystem::LineChangeVerify(const std::string& beginString, TTRLine* line, TBus* oldNearBus, TBus* newNearBus,
                                   TBus* newFarBus, const std::string& newCircuit, bool includeNeverButton) {
  const std::string k = "KsT_Msg_ChangeLine:";
  const std::string text = beginString + Msg(k + "8") + Num(oldNearBus) + Msg(k + "9") +
                           Num(line ? line->OtherEnd(oldNearBus) : nullptr) + Msg(k + "10") +
                           (line ? line->circuit : std::string()) + Msg(k + "11") + Num(newNearBus) + Msg(k + "12") +
                           Num(newFarBus) + Msg(k + "13") + newCircuit + Msg(k + "14");
  return Ask(text, includeNeverButton);
}

int TPowerSystem::MSLineChangeVerify(const std::string& beginString, TMSLine* line, TBus* oldNearBus,
                                     TBus* newNearBus, TBus* newFarBus, const std::string& newCircuit,
                                     bool includeNeverButton) {
  const std::string k = "KsT_Msg_ChangeLine:";
  TBus* otherEnd = line ? (oldNearBus == line->pfbs ? line->ptbs : line->pfbs) : nullptr;
  const std::string text = beginString + Msg(k + "8") + Num(oldNearBus) + Msg(k + "9") + Num(otherEnd) +
                           Msg(k + "10") + (line ? line->id : std::string()) + Msg(k + "11") + Num(newNearBus) +
                           Msg(k + "12") + Num(newFarBus) + Msg(k + "13") + newCircuit + Msg(k + "14");
  return Ask(text, includeNeverButton);
}

int TPowerSystem::DCLineChangeVerify(const std::string& beginString, TDCLine* dcline, TBus* newRect, TBus* newInv,
                                     char newID) {
  const std::string k = "KsT_Msg_ChangeLine:";
  const std::string text = beginString + Msg(k + "8") + Num(dcline ? dcline->pRBus : nullptr) + Msg(k + "9") +
                           Num(dcline ? dcline->pIBus : nullptr) + Msg(k + "10") +
                           (dcline ? std::string(1, dcline->TheID) : std::string()) + Msg(k + "11") + Num(newRect) +
                           Msg(k + "12") + Num(newInv) + Msg(k + "13") + std::string(1, newID) + Msg(k + "14");
  return Ask(text, false);
}

int TPowerSystem::InterfaceChangeVerify(const std::string& beginString, TKsObject* oldInterface,
                                        TKsObject* newInterface, bool includeNeverButton) {
  const std::string k = "KsT_Msg_ChangeInterface:";
  const std::string text = beginString + Msg(k + "2") + (oldInterface ? oldInterface->whoAmI(idNameNum, 0) : "") +
                           Msg(k + "3") + (newInterface ? newInterface->whoAmI(idNameNum, 0) : "") + Msg(k + "4");
  return Ask(text, includeNeverButton);
}

bool TPowerSystem::MoveLineRecord(TTRLine* line, TBus* newFBus, TBus* newTBus, std::string& newCircuit, bool promptUser,
                                  bool includeNeverButton, int& returnButton) {
  if (!line || !newFBus || !newTBus) return false;
  if (newFBus == newTBus) {
    AddToMessageLogWithColors(GetLOGCaption("PwrSys", "KsT_Log_CannotMoveBothLineTerminalsToSameBus") +
                                  std::to_string(newFBus->fnum),
                              clBlack, clWhite, false);
    return false;
  }
  // A winding of a three-winding transformer moves with its transformer's star bus, which the
  // transformers do not offer yet: such a winding is not moved.
  if (line->xf3w) return false;
  if (promptUser) {
    returnButton = LineChangeVerify(Msg("KsT_Msg_ChangeLine:2"), line, line->pfbs, newFBus, newTBus, newCircuit,
                                    includeNeverButton);
    if (returnButton != mrYes) return false;
  } else {
    returnButton = mrYes;
  }
  TBus* oldFrom = line->pfbs;
  TBus* oldTo = line->ptbs;
  TKsBranchDataObject::RemoveFromConnectAndTieLines(oldFrom, oldTo, line);
  const bool hadDefaultOwner = line->GetDefaultOwner();
  line->UpdateOwnersList(false);
  // A terminal that stays keeps its end.
  if ((newFBus == oldTo) != (newTBus == oldFrom)) std::swap(newFBus, newTBus);
  TBus* oldBusOfChangedEnd = nullptr;
  bool changedFrom = false;
  if (newFBus == oldFrom && newTBus != oldTo) {
    oldBusOfChangedEnd = oldTo;
  } else if (newTBus == oldTo && newFBus != oldFrom) {
    oldBusOfChangedEnd = oldFrom;
    changedFrom = true;
  }
  line->pfbs = newFBus;
  line->ptbs = newTBus;
  if (TTRLine* other = newFBus->FindLine(newTBus, newCircuit); other && other != line)
    newCircuit = newFBus->FirstUnusedCircuit(newTBus);
  line->circuit = newCircuit;
  TKsBranchDataObject::AddToConnectAndTieLines(newFBus, newTBus, ac, line, true);
  if (TMSLine* ms = line->TheMSLine) {
    const bool fromEnd = oldBusOfChangedEnd && oldBusOfChangedEnd == ms->pfbs;
    const bool toEnd = oldBusOfChangedEnd && oldBusOfChangedEnd == ms->ptbs;
    if (fromEnd || toEnd) {
      TBus* newBus = changedFrom ? newFBus : newTBus;
      if (fromEnd) ms->pfbs = newBus;
      if (toEnd) ms->ptbs = newBus;
      updateLinkedDisplayObjects(ms, ms->pfbs ? ms->pfbs->fnum : 0, ms->ptbs ? ms->ptbs->fnum : 0, ms->id);
      if (ms->pfbs && ms->ptbs) {
        const std::string circuit = ms->pfbs->FindUnusedMSLineCircuit(ms->ptbs, ms->id, ms);
        if (Upper(Trim(circuit)) != Upper(Trim(ms->id))) {
          AddToMessageLogWithColors(GetLOGCaption("PwrSys", "KsT_LOG_MultiSectionLineChangedTo") + " " +
                                        Num(ms->pfbs) + " " + Num(ms->ptbs) + " " + ms->id + " " + circuit,
                                    clRed, clWhite, false);
          ms->id = circuit;
        }
      }
      ms->ReferencePublisher().ReferenceNotify(ntObjectChange);
    } else {
      MSLineDelete(ms);
    }
  }
  if (hadDefaultOwner) line->SetDefaultOwner(true);
  line->UpdateOwnersList(true);
  DestroyYBusAndJacobians(false, true);
  updateLinkedDisplayObjects(line, newFBus->fnum, newTBus->fnum, newCircuit);
  return true;
}
