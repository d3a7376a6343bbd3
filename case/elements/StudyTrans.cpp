#include "case/elements/StudyTrans.h"

#include <cmath>

#include "case/elements/BidCurve.h"

KS_CLASS_IMPL(TStudyTrans, .Name = "StudyMWTransactions", .PrettyName = "Study MW Transactions", .Path = "Aggregations")

TStudyTrans::TStudyTrans(TArea* exporting, TArea* other, const std::string& id, float mw)
    : ExportingArea(exporting), OtherArea(other), fID(id), fMW(mw) {}

TStudyTrans::~TStudyTrans() { TGenBid::BidsClear(AllBids); }

float TStudyTrans::GetMW() const { return fEnabled ? fMW : 0.0f; }

// The OPF control rules arrive with the OPF; no transaction is a control yet.
bool TStudyTrans::CanBeOPFControlTransaction() const { return false; }

void TStudyTrans::GetTransferPrices(float& exportPrice, float& importPrice) const {
  exportPrice = 0;
  importPrice = 0;
}

double TStudyTrans::TotalTransmissionCharge() const { return 0.5 * fExportTransmissionCharge * std::fabs(GetMW()); }

void TStudyTrans::UpdateMirrorImage() {
  if (!MirrorImage) return;
  MirrorImage->fID = fID;
  MirrorImage->fMW = -fMW;
  MirrorImage->fMinMW = -fMaxMW;
  MirrorImage->fMaxMW = -fMinMW;
  MirrorImage->fEnabled = fEnabled;
  MirrorImage->fOPFDispatchable = fOPFDispatchable;
  MirrorImage->fOPFAutoPrice = fOPFAutoPrice;
}

// Empty transactions are recognised once the area lists are built; none is empty yet.
bool TStudyTrans::Empty(TOutputType) const { return false; }

void TStudyTrans::ChangePUValuesForNewSBase(double oldBase, double newBase) {
  if (newBase == 0) return;
  const double f = oldBase / newBase;
  if (!std::isfinite(f)) return;
  fMW = static_cast<float>(fMW * f);
  fMinMW = static_cast<float>(fMinMW * f);
  fMaxMW = static_cast<float>(fMaxMW * f);
  TGenBid::ChangePUValuesForNewSBase(AllBids, oldBase, newBase);
}
