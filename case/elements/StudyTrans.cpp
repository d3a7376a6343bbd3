#include "case/elements/StudyTrans.h"

#include <cmath>

#include "case/container/PowerSystem.h"
#include "case/elements/BidCurve.h"
#include "case/groups/Area.h"
#include "objects/core/KsRecordStream.h"
#include "platform/SysUtils.h"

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

namespace {
// Versions at which items of the transaction record change.
constexpr std::int32_t kOneBidListVersion = 133, kMirrorBidsVersion = 122, kGEAbove = 122;

std::uint8_t Bits(std::initializer_list<std::pair<int, bool>> bits) {
  unsigned v = 0;
  for (const auto& [bit, on] : bits)
    if (on) v |= 1u << (bit - 1);
  return static_cast<std::uint8_t>(v);
}

// A curve: one list from version 133, else its two-list form.
void StoreCurve(TKsRecordWriter& w, const TGenBid* bids, TKsObject* owner) {
  if (w.Version() >= kOneBidListVersion) {
    TGenBid::StoreList(w, bids);
    return;
  }
  TGenBid* pos = nullptr;
  TGenBid* neg = nullptr;
  TGenBid::CopyCreateTo2(owner, bids, pos, neg);
  TGenBid::StoreList(w, pos);
  TGenBid::StoreList(w, neg);
  TGenBid::BidsClear(pos);
  TGenBid::BidsClear(neg);
}
TGenBid* LoadCurve(TKsRecordReader& r, TKsObject* owner, bool secondList, float minMW) {
  TGenBid* first = TGenBid::LoadList(r, owner);
  if (r.Version() >= kOneBidListVersion || !secondList) return first;
  TGenBid* second = nullptr;
  try {
    second = TGenBid::LoadList(r, owner);
  } catch (...) {
    TGenBid::BidsClear(first);
    throw;
  }
  TGenBid* merged = TGenBid::CopyCreateFrom2(owner, first, second, minMW);
  TGenBid::BidsClear(first);
  TGenBid::BidsClear(second);
  return merged;
}
}  // namespace

TStudyTrans::TMirrorPart::~TMirrorPart() { TGenBid::BidsClear(Bids); }

TStudyTrans::TStudyTrans(TKsRecordReader& r, std::int32_t& exportNum, std::int32_t& otherNum, TMirrorPart& mirror)
    : TPSElement(r) {
  const std::int32_t v = r.Version();
  try {
    exportNum = r.ReadInteger();
    otherNum = r.ReadInteger();
    const std::uint8_t flags = r.ReadByte();
    fEnabled = KsBit(flags, 1) || !KsBit(flags, 3);
    fOPFDispatchable = KsBit(flags, 2);
    fOPFAutoPrice = KsBit(flags, 5);
    fIsOPFControl = KsBit(flags, 6);
    fID = r.ReadString();
    fMW = r.ReadSingle();
    fExportTransmissionCharge = r.ReadSingle();
    fMinMW = r.ReadSingle();
    fMaxMW = r.ReadSingle();
    AllBids = LoadCurve(r, this, KsBit(flags, 4), fMinMW);
    // Below version 133 the mirror's charge was this side's export charge.
    mirror.ExportCharge = v >= kOneBidListVersion ? r.ReadSingle() : fExportTransmissionCharge;
    if (KsBit(flags, 7)) {
      mirror.HasBids = true;
      mirror.Bids = LoadCurve(r, nullptr, KsBit(flags, 4), -fMaxMW);
    }
    // The foreign-format transaction record has no length of its own and no reader here.
    if (v > kGEAbove && KsBit(flags, 8)) throw EReadError("File Format is Incorrect");
  } catch (...) {
    TGenBid::BidsClear(AllBids);
    throw;
  }
}

void TStudyTrans::Store(TKsRecordWriter& w) const {
  const std::int32_t v = w.Version();
  TPSElement::Store(w);
  w.WriteInteger(ExportingArea ? ExportingArea->fnum : 0);
  w.WriteInteger(OtherArea ? OtherArea->fnum : 0);
  const bool mirrorBids = v >= kMirrorBidsVersion && MirrorImage;
  w.WriteByte(Bits({{1, fEnabled},
                    {2, fOPFDispatchable},
                    {3, true},
                    {4, true},
                    {5, fOPFAutoPrice},
                    {6, fIsOPFControl},
                    {7, mirrorBids},
                    {8, false}}));  // foreign-format transaction data has no writer here
  w.WriteString(fID);
  w.WriteSingle(fMW);
  w.WriteSingle(fExportTransmissionCharge);
  w.WriteSingle(fMinMW);
  w.WriteSingle(fMaxMW);
  StoreCurve(w, AllBids, const_cast<TStudyTrans*>(this));
  if (v >= kOneBidListVersion)
    w.WriteSingle(MirrorImage ? MirrorImage->fExportTransmissionCharge : fExportTransmissionCharge);
  if (mirrorBids) StoreCurve(w, MirrorImage->AllBids, MirrorImage);
}

void TStudyTrans::ApplyMirrorPart(TMirrorPart& part) {
  if (!MirrorImage) return;
  MirrorImage->fExportTransmissionCharge = part.ExportCharge;
  if (!part.HasBids) return;
  TGenBid::BidsClear(MirrorImage->AllBids);
  MirrorImage->AllBids = part.Bids;
  for (TGenBid* p = part.Bids; p; p = p->Next) p->Owner = MirrorImage;
  part.Bids = nullptr;
}

TStudyTrans* TStudyTrans::InsertStudyTransFromStream(TKsRecordReader& r, TPowerSystem* ps) {
  std::int32_t exportNum = 0, otherNum = 0;
  TMirrorPart mirror;
  TKsOwned<TStudyTrans> trans(new TStudyTrans(r, exportNum, otherNum, mirror));
  trans->finishStreamLoad(r, nullptr);
  trans->ExportingArea = ps ? ps->FindArea(exportNum) : nullptr;
  trans->OtherArea = ps ? ps->FindArea(otherNum) : nullptr;
  if (!trans->ExportingArea || !trans->OtherArea) return nullptr;
  trans->ExportingArea->RemoveStudyTrans(trans->OtherArea, trans->fID);
  TStudyTrans* added = trans.get();
  trans->ExportingArea->AddStudyTrans(trans.release());
  // The area owns the transaction once it lists it; one it did not take is freed.
  bool listed = false;
  for (TStudyTrans* t = added->ExportingArea->HdStudyTrans; t && !listed; t = t->next) listed = t == added;
  if (!listed) {
    TKsObject::Free(added);
    return nullptr;
  }
  added->ApplyMirrorPart(mirror);
  return added;
}
