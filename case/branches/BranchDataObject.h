// TKsBranchDataObject: the base of every two-terminal element (AC branches, two-terminal and
// VSC DC lines, multi-terminal DC networks and their lines). It holds the status byte: 0
// open, 1 closed, 2 open at the to end only, 3 open at the from end only.
#pragma once

#include <cstdint>

#include "case/base/PSElement.h"

class TKsBranchDataObject : public TPSElement {
  KS_CLASS(TKsBranchDataObject, TPSElement)

 public:
  TKsBranchDataObject() = default;
  explicit TKsBranchDataObject(TKsRecordReader& r) : TPSElement(r) {}

  std::uint8_t fStatus = 0;
  std::uint8_t fDefStatus = 0;

  std::uint8_t FastAccessStatus() const { return fStatus; }
  std::uint8_t DefStatus() const { return fDefStatus; }
  void SetDefStatus(std::uint8_t value) { fDefStatus = value; }

  std::uint8_t getStatus() const override { return fStatus; }
  bool getStatus01() const { return fStatus == 1; }
  bool hasSecondaryIDField() const override { return true; }
  std::int32_t getBusLocFromObject(const TKsObject* obj) const override;

  bool FullyOpen() const { return fStatus == 0; }
  bool FullyClosed() const { return fStatus == 1; }
  // Stores the status byte; nothing in the network follows.
  void SetStatus(std::uint8_t status) { fStatus = status; }
  void SetFullyOpen() { fStatus = 0; }
  void SetFullyClosed() { fStatus = 1; }
  // An AC branch of near-zero impedance; only AC branches answer true.
  virtual bool IsZBR(bool checkShuntsAndTaps, double threshold) const;

  // Enters the element in the connection lists of both buses as the given kind, and, when
  // doTieLines, as a tie line of every group pair the two buses straddle.
  static void AddToConnectAndTieLines(TBus* bus1, TBus* bus2, Ltype kind, TPSElement* element, bool doTieLines);
  // Takes the element out of both buses' connection lists and its tie-line lists.
  static void RemoveFromConnectAndTieLines(TBus* bus1, TBus* bus2, TPSElement* element);
};
