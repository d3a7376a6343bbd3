// A three-winding transformer named by its terminals and circuit: assembled from a star bus
// and winding branches already in the case, or made with the missing star bus and windings.
#include <cmath>
#include <numbers>

#include "case/branches/BranchTypes.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
const char* const kNeedStarNumber =
    "To create a new three-winding Transformer, you must have a unique star bus number assigned";
const char* const kStarHasDevices =
    "To create a new three-winding Transformer, the star bus assigned must not have shunt devices attached";

// The star bus's branches to each terminal; a refusal text when its connections do not fit.
const char* WindingsAtStar(TBus* star, TBus* terminals[3], TTRLine* windings[3]) {
  static const char* const kTwice[3] = {
      "To create a three-winding transformer, the star bus may have only one connection to the primary bus",
      "To create a three-winding transformer, the star bus may have only one connection to the secondary bus",
      "To create a three-winding transformer, the star bus may have only one connection to the tertiary bus"};
  for (const TConnection* c = star->conhd; c; c = c->next) {
    TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
    if (!line) return "To create a three-winding transformer, the star bus may not be connected to DC branches";
    TBus* other = line->pfbs == star ? line->ptbs : line->pfbs;
    bool placed = false;
    for (int k = 0; k < 3 && !placed; ++k)
      if (terminals[k] && other == terminals[k]) {
        if (windings[k]) return kTwice[k];
        windings[k] = line;
        placed = true;
      }
    if (!placed)
      return "To create a three-winding transformer, the star bus may not have any connections to buses other than "
             "the primary, secondary or tertiary bus";
  }
  return nullptr;
}

int ConnectionCount(const TBus* bus) {
  int n = 0;
  for (const TConnection* c = bus->conhd; c; c = c->next) ++n;
  return n;
}
}  // namespace

T3WXFormer* TPowerSystem::Get3WXFFromExistingBranchesOrMakeANewOne(
    TBus* primary, TBus* secondary, TBus* tertiary, TBus* starBus, std::int32_t starBusNumber,
    const std::string& starBusName, const std::string& circuitIn, bool showRefusals, bool requiredFieldsGiven,
    bool& newOneCreated, bool& newOneCreatedFromExisting2winding) {
  newOneCreated = false;
  newOneCreatedFromExisting2winding = false;
  const std::string circuit = circuitIn.substr(0, 2);
  const std::int32_t givenStarNumber = starBusNumber;
  auto refuse = [&](const std::string& message) -> T3WXFormer* {
    if (showRefusals)
      ShowMessageDialog(" | StarNum = " + std::to_string(givenStarNumber) + ": " + message, mtInformation, mbOK, 0,
                        mrOk, true);
    return nullptr;
  };
  if (!primary || !secondary) return nullptr;
  if (!starBus && starBusNumber <= 0) return refuse(kNeedStarNumber);
  if (starBus && starBus->HasAttachedDevices() && tertiary) return refuse(kStarHasDevices);

  TBus* terminals[3] = {primary, secondary, tertiary};
  TTRLine* windings[3] = {nullptr, nullptr, nullptr};
  if (starBus) {
    if (const char* why = WindingsAtStar(starBus, terminals, windings)) return refuse(why);
  } else {
    const int wanted = tertiary ? 3 : 2;
    for (const TConnection* c = primary->conhd; c && !starBus; c = c->next) {
      const TTRLine* line = c->cat == ac ? c->TheLine() : nullptr;
      if (!line) continue;
      TBus* candidate = line->pfbs == primary ? line->ptbs : line->pfbs;
      if (!candidate || candidate->HasAttachedDevices() || ConnectionCount(candidate) != wanted) continue;
      TTRLine* found[3] = {candidate->FindLine(primary, circuit), candidate->FindLine(secondary, circuit),
                           tertiary ? candidate->FindLine(tertiary, circuit) : nullptr};
      if (!found[0] || !found[1] || (tertiary && !found[2])) continue;
      starBus = candidate;
      starBusNumber = candidate->fnum;
      for (int k = 0; k < 3; ++k) windings[k] = found[k];
    }
  }
  static const char* const kFrom[3] = {
      "To create a three-winding transformer, the FROM bus of the primary winding must be the terminal of the "
      "3-winding transformer",
      "To create a three-winding transformer, the FROM bus of the secondary winding must be the terminal of the "
      "3-winding transformer",
      "To create a three-winding transformer, the FROM bus of the tertiary winding must be the terminal of the "
      "3-winding transformer"};
  for (int k = 0; k < 3; ++k)
    if (windings[k] && windings[k]->pfbs != terminals[k]) return refuse(kFrom[k]);
  const bool fromExisting = windings[0] && windings[1] && (!tertiary || windings[2]);
  if (!fromExisting && !requiredFieldsGiven)
    return refuse("To create a three-winding transformer from scratch, required fields must be specified");
  // A new star bus needs a number no bus has.
  if (!starBus && PSFindBus(starBusNumber)) return refuse(kNeedStarNumber);

  auto* xf = new T3WXFormer(0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 138, 138, 138, nullptr, nullptr, nullptr, circuit, 0,
                            0, false);
  ThreeWindingXF.emplace_back(xf);
  DestroyYBusAndJacobians(false, true);
  newOneCreated = true;
  newOneCreatedFromExisting2winding = fromExisting;

  if (starBus) {
    starBus->setIsStarBus(true);
  } else {
    const std::string name = starBusName.empty() ? primary->fname + "STR" : starBusName;
    starBus = new TBus(this, name, starBusNumber, primary->fareanum, primary->fBalancingAuthorityNum,
                       primary->fzonenum, primary->fvolt, primary->fangle * 180 / std::numbers::pi, 1.0f, 0, 0);
    starBus->setIsStarBus(true);
    starBus->SetG(0, true);
    starBus->SetBCap(0, true);
    if (InsertTheBusIntoBusArray(starBus, true, true) == 0) {
      TKsObject::Free(starBus);
      ThreeWindingXF.pop_back();
      newOneCreated = newOneCreatedFromExisting2winding = false;
      return refuse(LastRefusal());
    }
  }
  if (!fromExisting) starBus->SetBusStatusJustChanged(true);

  TTRLine** slots[3] = {&xf->PriXF, &xf->SecXF, &xf->TerXF};
  for (int k = 0; k < 3; ++k) {
    if (!terminals[k]) continue;
    TTRLine* w = windings[k];
    if (!w) {
      BranchLimitArray limits{};
      TTRLine* standalone = nullptr;
      w = new TTRLine(terminals[k], starBus, circuit, 0, terminals[k]->fnum, starBus->fnum, 0, 0.0001, 0, 1.0, 0,
                      limits, 1, standalone, false);
      w = InsertLineIntoLines(w, false);
      SetCheckTopology(true);
      w->StatusJustChangedSet(true);
    }
    w->SetIsXF(true);
    *slots[k] = w;
    w->circuit = circuit;
    w->xf3w = xf;
    windings[k] = w;
  }

  if (fromExisting) {
    float* nomV[3] = {&xf->NomVpri, &xf->NomVsec, &xf->NomVter};
    float* base[3] = {&xf->tbaseps, &xf->tbasept, &xf->tbasets};
    float* nomTap[3] = {&xf->TapNomPri, &xf->TapNomSec, &xf->TapNomTer};
    float* tap[3] = {&xf->TapPri, &xf->TapSec, &xf->TapTer};
    for (int k = 0; k < 3; ++k) {
      TTRLine* b = windings[k];
      TXFormer* x = b ? b->pxf.get() : nullptr;
      if (!x) continue;
      *nomV[k] = x->NomKVFrom;
      *base[k] = x->MVABase;
      *nomTap[k] = x->FixedTapFrom;
      const double from = b->pfbs ? b->pfbs->fnomvoltage : 0;
      *tap[k] = *nomV[k] != 0 ? static_cast<float>(b->taprat() * from / *nomV[k] - *nomTap[k] + 1) : 1.0f;
      x->PRIVATE_FixedTapTo = 1;
      x->PRIVATE_NomKVTo = b->ptbs ? b->ptbs->fnomvoltage : 1;
    }
    if (!tertiary) {
      xf->TapTer = xf->TapNomTer = 1;
      xf->NomVter = 100;
      xf->tbasets = GetSystemMVABase();
    }
    xf->UpdateImpedanceFrom2WXfr();
  } else if (!primary->GetBusStatusJustChanged() && !secondary->GetBusStatusJustChanged() &&
             !(tertiary && tertiary->GetBusStatusJustChanged())) {
    xf->GetNewStarBusVoltageFromTerminals();
  }
  return xf;
}
