// Study transactions: a scheduled MW transfer between two areas, held by the exporting area
// with a mirror image in the other.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/PSElement.h"

class TStudyTrans : public TPSElement {
  KS_CLASS(TStudyTrans, TPSElement)

 public:
  TStudyTrans() = default;
  TStudyTrans(TArea* exporting, TArea* other, const std::string& id, float mw);
  ~TStudyTrans() override;

  // What a record holds for the mirror image, applied once the area has linked one.
  struct TMirrorPart {
    bool HasBids = false;
    TGenBid* Bids = nullptr;  // owned until handed to the mirror
    float ExportCharge = 0;
    ~TMirrorPart();
  };
  // The Load constructor: the transaction record at the reader's version; the area numbers
  // and the mirror's part come back to the caller.
  TStudyTrans(TKsRecordReader& r, std::int32_t& exportNum, std::int32_t& otherNum, TMirrorPart& mirror);
  void Store(TKsRecordWriter& w) const override;
  // Hands the mirror its bids and export charge read from the record.
  void ApplyMirrorPart(TMirrorPart& part);
  // Reads a transaction and adds it to its exporting area, which links its mirror; one with
  // the same areas and ID is replaced. Answers none when the areas cannot take it.
  static TStudyTrans* InsertStudyTransFromStream(TKsRecordReader& r, TPowerSystem* ps);

  TArea* ExportingArea = nullptr;  // not owned
  TArea* OtherArea = nullptr;      // not owned
  std::string fID;
  float fMW = 0;  // out of the exporting area, per unit; negative for an import
  float fMinMW = 0;
  float fMaxMW = 0;
  float fExportTransmissionCharge = 0;
  bool fEnabled = true;
  bool fOPFDispatchable = false;
  bool fOPFAutoPrice = true;
  bool fIsOPFControl = false;
  TStudyTrans* MirrorImage = nullptr;  // the twin in the other area; not owned
  TGenBid* AllBids = nullptr;          // owned chain of bid points
  TStudyTrans* next = nullptr;         // the next transaction of the exporting area
  TKsOwned<TKsObject> theGETransactionData;
  TKsObject* BCase = nullptr;

  // The MW when enabled and both areas share a viable island; the scheduled MW until the
  // islands are built.
  float GetMW() const;
  bool CanBeOPFControlTransaction() const;
  // Export and import price per MWh; 0 until area marginal costs are built.
  void GetTransferPrices(float& exportPrice, float& importPrice) const;
  double TotalTransmissionCharge() const;
  // Copies the ID, negated MW and limits and the flags to the mirror.
  void UpdateMirrorImage();
  bool Empty(TOutputType outputType) const;
  void ChangePUValuesForNewSBase(double oldBase, double newBase);
};
