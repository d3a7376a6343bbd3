#include "case/hvdc/DCLine.h"

KS_CLASS_IMPL(TDCLine, .Name = "DCLine", .PrettyName = "DC Line", .Path = "Network")

TDCLine::~TDCLine() = default;

// Both terminal buses connected joins once bus status is readable here.
bool TDCLine::Energized() const { return fStatus == 1 && pRBus != nullptr && pIBus != nullptr; }
std::uint8_t TDCLine::GetDerivedStatus() const {
  return PROTECTED_DerivedStatus == kDerivedStatusNotDerived ? fStatus : PROTECTED_DerivedStatus;
}
void TDCLine::SetSetVLSigned(float value) {
  fPowerSpecifiedAtRectifier = value >= 0;
  fSetVLMag = value < 0 ? -value : value;
}

// The converter equations join with the DC-line solution; no power is drawn until then.
void TDCLine::SetPQ(bool) { sPRect = sQRect = sPInv = sQInv = 0; }
void TDCLine::StaticPQ(const TBus* nearBus, bool, double& p, double& q) {
  p = q = 0;
  if (!Energized() || MDC == 0) return;
  if (nearBus == pRBus) {
    p = sPRect;
    q = sQRect;
  } else if (nearBus == pIBus) {
    p = sPInv;
    q = sQInv;
  }
}
double TDCLine::MW(const TBus* bus, bool forDCPF) {
  double p = 0, q = 0;
  StaticPQ(bus, forDCPF, p, q);
  return p;
}
double TDCLine::MVR(const TBus* bus, bool forDCPF) {
  double p = 0, q = 0;
  StaticPQ(bus, forDCPF, p, q);
  return q;
}
float TDCLine::PDesiredIntoLine(const TBus*, bool) const { return 0; }
bool TDCLine::Solve(bool, bool) { return true; }

// Terminals move with the primary nodes once buses answer them.
void TDCLine::MoveToPnode(bool, int) {}
void TDCLine::MoveToOrigBus(int side) {
  if (side == 0 && OrigpRBus != nullptr) pRBus = OrigpRBus;
  if (side == 1 && OrigpIBus != nullptr) pIBus = OrigpIBus;
}
bool TDCLine::IncludeInEquiv(int code) const { return code == 0; }
void TDCLine::ChangePUValuesForNewSBase(double oldSBase, double newSBase) {
  if (oldSBase == 0 || newSBase == 0) return;
  const double ratio = oldSBase / newSBase;
  sPRect *= ratio;
  sQRect *= ratio;
  sPInv *= ratio;
  sQInv *= ratio;
}

bool TDCLine::GetDeviceOwnerListAndDefaultBus(TBus*& bus, TDeviceOwnerList*& list) const {
  bus = pRBus;
  list = fDevDCLineOwner.get();
  return true;
}
void TDCLine::SetDeviceOwnerList(std::unique_ptr<TDeviceOwnerList> list) { fDevDCLineOwner = std::move(list); }
std::unique_ptr<TDeviceOwnerList> TDCLine::ReleaseDeviceOwnerList() { return std::move(fDevDCLineOwner); }
