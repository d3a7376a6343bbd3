// A transfer direction: a named source and sink (areas, zones, super areas, injection
// groups, buses; none means the slack) for which transfer distribution factors are computed.
// The case owns its directions; the terminals are not owned and are cleared when they go.
// Also the seller and buyer of the one transfer the transfer-capability analysis works on.
#pragma once

#include <cstdint>
#include <string>

#include "case/base/PSElement.h"

class TPowerSystem;
class TKsRecordReader;
class TKsRecordWriter;

class TDirection : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    std::unique_ptr<TSGFieldList> RequiredFieldsThatAreNotKeys() const override;
    bool PromptRegardingRequiredFieldsThatAreNotKeysWhenWriting() const override { return true; }
    void addFileFormatFields(TSGFieldList& list) const override;
  };
  KS_CLASS(TDirection, TPSElement)

 public:
  TDirection() = default;
  TDirection(const std::string& name, std::int32_t number, TKsObject* source, TKsObject* sink,
             bool include = true, TPowerSystem* ps = nullptr)
      : Source(source), Sink(sink), Name(name), Number(number), Include(include), ThePS(ps) {}
  // The case-file record; terminals are looked up in the case (none found: the slack).
  TDirection(TKsRecordReader& r, TPowerSystem* ps);
  void Store(TKsRecordWriter& w) const override;

  // 0 the name; 1 the number right-justified to option; 2 "name (number)"; 3 "number (name)".
  std::string whoAmI(TIDType idBy, int option) const override;
  using TPSElement::whoAmI;
  IKsDataModel* getDataModel() const override;

  void SetSource(TKsObject* source) { Source = source; }
  void SetSink(TKsObject* sink) { Sink = sink; }
  TKsObject* Terminal(int which) const { return which == 2 ? Sink : Source; }
  // 0 other class, 1 area, 2 zone, 3 super area, 4 none (slack), 5 injection group, 6 bus.
  int TerminalType(int which) const;
  std::int32_t TerminalNumber(int which) const;
  std::string TerminalName(int which) const;
  std::string TerminalNumberAsString(int which) const;

  TKsObject* Source = nullptr;
  TKsObject* Sink = nullptr;
  // The case has already dropped its references to the direction.
  bool PSReferencesDeleted = false;
  std::string Name;
  std::int32_t Number = 0;
  bool Include = true;
  bool Processed = false;
  std::uint8_t ActiveDir = 0;
  TPowerSystem* ThePS = nullptr;
};

// The seller and buyer of one transfer. Type codes: 0 area, 1 zone, 2 super area, 3 none or
// another class, 4 injection group, 5 bus.
class TGenericTransferDefinition {
 public:
  virtual ~TGenericTransferDefinition() = default;
  virtual void SetSeller(TKsObject* seller) { fSeller = seller; }
  virtual void SetBuyer(TKsObject* buyer) { fBuyer = buyer; }
  void InitFromDirection(const TDirection& direction);
  TKsObject* Seller() const { return fSeller; }
  TKsObject* Buyer() const { return fBuyer; }
  static int TransferType(const TKsObject* object);
  int SellerType() const { return TransferType(fSeller); }
  int BuyerType() const { return TransferType(fBuyer); }
  // The object of a type and number (positions from 0 for super areas and injection
  // groups, from 1 for buses); none for a negative number. Changes nothing.
  static TKsObject* SetBuyerSeller(const TPowerSystem& ps, std::int32_t number, int type);
  static std::int32_t SellerBuyerNum(const TPowerSystem& ps, int type, const TKsObject* object);
  std::int32_t SellerNum(const TPowerSystem& ps) const { return SellerBuyerNum(ps, SellerType(), fSeller); }
  std::int32_t BuyerNum(const TPowerSystem& ps) const { return SellerBuyerNum(ps, BuyerType(), fBuyer); }

 protected:
  TKsObject* fSeller = nullptr;
  TKsObject* fBuyer = nullptr;
};

// The transfer-capability analysis' transfer: its seller and buyer also go to the analysis'
// options, and the phase shifters it may move are coded from the case.
class TTransactionDistributionFactor : public TGenericTransferDefinition {
 public:
  void SetSeller(TKsObject* seller) override;
  void SetBuyer(TKsObject* buyer) override;
  static bool UseFullAC();
  static bool IncludePS();
  static bool IncludePSPostCont();
  // A bit per phase-shifting transformer able to control (counter 1..31, then again from 1).
  static std::uint32_t PhaseShifterCode(const TPowerSystem& ps);
  std::uint16_t OldPhaseShifterCode = 0;
  std::uint8_t ATCStatus = 0;
  std::string ATCFormLastAuxFileRead;
  float LossIncrease = 0;
};
