// The case's own information object (time stamp, PV monitoring choices) and its header
// lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/PSElement.h"

class TKsCaseHeader : public TKsObject {
  KS_CLASS(TKsCaseHeader, TKsObject)

 public:
  std::vector<std::string> CaseHeader;
};

// Bits (from 1) of fBooBytePVMon.
constexpr int kCaseInfoPVMonBusPLoad = 1, kCaseInfoPVMonBusQLoad = 2, kCaseInfoPVMonGenMW = 3,
              kCaseInfoPVMonGenMVR = 4, kCaseInfoPVMonShuntActP = 5, kCaseInfoPVMonShuntActQ = 6,
              kCaseInfoPVMonBranchMWLoss = 7, kCaseInfoPVMonBranchMVRLoss = 8;
// The time stamp of a case that has none.
constexpr double kNoCaseTimestamp = -693594.0;

class TKsCaseInformation : public TPSElement {
 public:
  struct TClass : TPSElement::TClass {
    using TPSElement::TClass::TClass;
    // The case header is the one sub-object: a SUBDATA block of text lines.
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TKsCaseInformation, TPSElement)

 public:
  TKsCaseInformation();
  explicit TKsCaseInformation(TPowerSystem* ps);
  ~TKsCaseInformation() override;

  double fCaseTimestamp = kNoCaseTimestamp;
  std::uint8_t fBooBytePVMon = 0;
  TPowerSystem* thePS = nullptr;
  TKsOwned<TKsCaseHeader> KsCaseHeader;

  bool PVMonBit(int bit) const { return (fBooBytePVMon >> (bit - 1)) & 1u; }
  void SetPVMonBit(int bit, bool value);
  const std::vector<std::string>* CaseHeader() const;
  // The header lines joined by the delimiter.
  std::string getCaseHeaderAsString(const std::string& delimiter) const;
  IKsDataModel* getDataModel() const override;
  std::string whoAmI(TIDType IDby, int option) const override;
  using TPSElement::whoAmI;
  // The header block: "<SUBDATA KsCaseHeader>", a comment line, the lines, "</SUBDATA>".
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
};
