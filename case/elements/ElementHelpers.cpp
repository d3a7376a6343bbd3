#include "case/elements/ElementHelpers.h"

#include "case/base/CaseErrors.h"
#include "case/elements/Bus.h"
#include "case/elements/PSShuntObject.h"
#include "foundation/captions/CaptionLookup.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

void ResetDerivedStatus(bool someBreakersExist, std::uint8_t& status) {
  status = someBreakersExist ? kDerivedStatusNotDerived : kDerivedStatusNoBreakers;
}

std::uint8_t ComputeDerivedStatus(bool ownStatus, TBus*, TBus*, std::uint8_t& status, TPSElement*) {
  if (status < kDerivedStatusReevaluate) return status;
  status = ownStatus ? kDerivedStatusClosed : kDerivedStatusOpen;
  return status;
}

TBus* BusOfObject(TKsObject* object) {
  if (auto* bus = KsDynCast<TBus>(object)) return bus;
  if (auto* device = KsDynCast<TPSShuntObject>(object)) return device->TheBus;
  return nullptr;
}

bool IsEquivalentCircuitID(const std::string& circuitID, const std::string& extraID) {
  if (circuitID == "99" || circuitID == "98" || circuitID == "97" || circuitID == extraID) return true;
  return UpperCase(circuitID) == "EQ";
}

void ShowErrorAndOptionallyHalt(const std::string& text, const std::string& caption, bool /*beep*/, bool halt,
                                int level) {
  if (level >= 0 || halt)
    ShowMessageDialog(caption.empty() ? text : caption + ": " + text, mtError, mbOK, 0, mrOk, true);
  if (halt) RaiseCaseHalt(text);
}

void CloseOutputFilesAndHalt(bool halt) {
  const std::string line = GetLOGCaption("Globals", halt ? "KsT_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:1"
                                                               : "KsT_Log_ClosingoutputfileshaltrequestedClosingoutputfilesn:2");
  AddToMessageLogWithColors(line, clBlack, clWhite, true);
  if (halt) RaiseCaseHalt(line);
}

int CompareBusesByNumber(const TBus* a, const TBus* b) {
  if (!a || !b || a->fnum == b->fnum) return 0;
  return a->fnum < b->fnum ? -1 : 1;
}
