#include "case/branches/BranchIdentity.h"

#include "case/branches/MSLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "platform/StrUtils.h"

namespace {
bool gMSLineSections = false;
bool gThreeWindings = false;

std::string Trimmed(const std::string& s) { return std::string(TrimView(s)); }
std::string AuxBus(TBus* bus, std::uint8_t status) {
  return bus ? bus->GetBusAUXStringID(status, "'", false) : std::string("0");
}
TAuxDataKeyTypes KeyKind(std::uint8_t status) { return status == 1 ? adktSecondary : adktPrimary; }
TBus* Terminal(const TTRLine* w) {
  if (!w) return nullptr;
  const T3WXFormer* x = w->xf3w;
  const TBus* star = x ? x->GetStarBus() : nullptr;
  return w->pfbs == star ? w->ptbs : w->pfbs;
}
}  // namespace

bool UseSpecialObjectIDsForMSLineSections() { return gMSLineSections; }
void SetUseSpecialObjectIDsForMSLineSections(bool value) { gMSLineSections = value; }
bool UseSpecialObjectIDsFor3Windings() { return gThreeWindings; }
void SetUseSpecialObjectIDsFor3Windings(bool value) { gThreeWindings = value; }

std::string WhoAmISimpleSpecialMSLine(const TTRLine& branch, std::uint8_t keyFieldStatus, bool nearIsFrom) {
  const TMSLine* line = branch.TheMSLine;
  if (!line) return branch.WhoAmIByKeyFieldStatus(KeyKind(keyFieldStatus));
  const std::string a = AuxBus(line->ReturnFromToClosestToThisBus(&branch, branch.pfbs), keyFieldStatus);
  const std::string b = AuxBus(line->ReturnFromToClosestToThisBus(&branch, branch.ptbs), keyFieldStatus);
  const std::string ends = nearIsFrom ? a + " " + b : b + " " + a;
  return branch.objectName() + " " + ends + " '" + Trimmed(line->id) + "' '" +
         std::to_string(line->findSegment(&branch)) + "'";
}

std::string WhoAmISimpleSpecial3WXF(const TTRLine& branch, std::uint8_t keyFieldStatus) {
  const T3WXFormer* x = branch.xf3w;
  if (!x || !x->TerXF) return branch.WhoAmIByKeyFieldStatus(KeyKind(keyFieldStatus));
  const TTRLine* own = &branch;
  const TTRLine* next = nullptr;
  const TTRLine* third = nullptr;
  if (own == x->PriXF) {
    next = x->SecXF, third = x->TerXF;
  } else if (own == x->SecXF) {
    next = x->PriXF, third = x->TerXF;
  } else {
    next = x->PriXF, third = x->SecXF;
  }
  std::string s = branch.objectName() + " ";
  for (const TTRLine* w : {own, next, third}) s += AuxBus(Terminal(w), keyFieldStatus) + " ";
  return s + Trimmed(branch.circuit);
}

std::string BranchSpecialSimpleString(const TTRLine& branch, bool secondary) {
  const std::uint8_t status = secondary ? 1 : 0;
  if (branch.TheMSLine && gMSLineSections) return WhoAmISimpleSpecialMSLine(branch, status, true);
  if (branch.xf3w && gThreeWindings && (secondary || branch.xf3w->TerXF))
    return WhoAmISimpleSpecial3WXF(branch, status);
  return {};
}
