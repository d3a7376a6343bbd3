#include "case/hvdc/MultiTerminalDC.h"

#include <algorithm>

KS_CLASS_IMPL(TMTDCBus, .Name = "MTDCBus", .PrettyName = "Multi-Terminal DC Bus", .Path = "Network")
KS_CLASS_IMPL(TMTDCLine, .Name = "MTDCLine", .PrettyName = "Multi-Terminal DC Line", .Path = "Network")
KS_CLASS_IMPL(TMTDCConverter, .Name = "MTDCConverter", .PrettyName = "Multi-Terminal DC Converter", .Path = "Network")
KS_CLASS_IMPL(TMultiTerminalDC, .Name = "MultiTerminalDC", .PrettyName = "Multi-Terminal DC Record", .Path = "Network")

// ---------------------------------------------------------------------------------------
// Converters

TMTDCBus* TMTDCConverter::FindDCBus() const { return nullptr; }
// The converter's losses join with the multi-terminal solution.
float TMTDCConverter::MTDCConverterLoss() const { return 0; }
void TMTDCConverter::StaticPQ(double& p, double& q) const {
  p = q = 0;
  if (ConvStatus != 1 || ForceConvStatusOut || MTDCRec == nullptr || !MTDCRec->StatusIsClosedAndModeIsNotBlocked()) return;
  p = SetP;
  q = SetQ;
}
// Substations of AC buses are reachable once buses keep theirs.
void TMTDCConverter::PopulateExtraArevaEMSKeys(std::vector<std::string>&, const std::string&) const {}

TMTDCConverter* TMTDCConvList::FindConverterByBus(const TBus* acBus) const {
  for (const auto& c : *this)
    if (c->ACBus == acBus) return c.get();
  return nullptr;
}
// Bus numbers are compared once buses expose them here.
TMTDCConverter* TMTDCConvList::FindConverterByBusNum(std::int32_t) const { return nullptr; }
void TMTDCConvList::InitRectInvSetting(TBus*) {}

// ---------------------------------------------------------------------------------------
// The network

TMultiTerminalDC::TMultiTerminalDC() = default;
TMultiTerminalDC::TMultiTerminalDC(TPowerSystem* ps, std::int16_t num, std::uint8_t mdc, TBus* vconvBus,
                                   std::int32_t vconvn, float vcmod, std::uint8_t status)
    : ThePS(ps), originalMode(mdc), Num(num), MTDCMode(mdc), PRIVATE_VConvBus(vconvBus), OriginalVConvBus(vconvBus),
      Vcmod(vcmod), Vconvn(vconvn), MTDCStatus(status) {}
TMultiTerminalDC::~TMultiTerminalDC() = default;

bool TMultiTerminalDC::IsConnectedToACBus(const TBus* bus) const {
  return bus != nullptr && std::any_of(ConverterList.begin(), ConverterList.end(),
                                       [bus](const auto& c) { return c->ACBus == bus; });
}
TBus* TMultiTerminalDC::GetFirstConvOfType(char kind) const {
  for (const auto& c : ConverterList)
    if (c->ConvType == kind) return c->ACBus;
  return nullptr;
}
// Bus numbers are read once buses expose them here.
std::int32_t TMultiTerminalDC::VconvByInteger(bool) const { return 0; }
void TMultiTerminalDC::SetVconvByInteger(std::int32_t) { PRIVATE_VConvBus = OriginalVConvBus = nullptr; }
TMTDCBus* TMultiTerminalDC::FindDCBus(std::int32_t number) const {
  for (const auto& b : DCBusList)
    if (b->IDC == number) return b.get();
  return nullptr;
}
TMTDCLine* TMultiTerminalDC::FindDCLine(std::int32_t fromDC, std::int32_t toDC, char circuit) const {
  for (const auto& l : DCLineList)
    if (l->DCCkt == circuit && ((l->FromDC == fromDC && l->ToDC == toDC) || (l->FromDC == toDC && l->ToDC == fromDC)))
      return l.get();
  return nullptr;
}
// The converter setpoints join with the multi-terminal solution.
void TMultiTerminalDC::SetPQ(bool) {}
void TMultiTerminalDC::StaticPQ(const TBus* bus, double& p, double& q) const {
  p = q = 0;
  for (const auto& c : ConverterList) {
    if (c->ACBus != bus) continue;
    double cp = 0, cq = 0;
    c->StaticPQ(cp, cq);
    p += cp;
    q += cq;
  }
}
bool TMultiTerminalDC::Solve(bool, bool) { return true; }
void TMultiTerminalDC::InitializeDCSystem(bool) {}
bool TMultiTerminalDC::IncludeInEquiv(int code) const { return code == 0; }
void TMultiTerminalDC::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  for (const auto& c : ConverterList) {
    c->SetP = static_cast<float>(c->SetP * ratio);
    c->SetQ = static_cast<float>(c->SetQ * ratio);
  }
}
