// Nomograms: a boundary of two interfaces' flows given by breakpoints; each boundary
// segment becomes an interface of the case (TNomogramInterface).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/interfaces/Interface.h"

class TNomogramBreakPoint : public TKsObject {
 public:
  KS_CLASS(TNomogramBreakPoint, TKsObject)
 public:
  TNomogramBreakPoint() = default;
  TNomogramBreakPoint(float a, float b) : LimIntA(a), LimIntB(b) {}
  float LimIntA = 0;  // per unit
  float LimIntB = 0;
};

struct TNomogramOperatingPoint {
  double A = 0;
  double B = 0;
};

class TNomogram : public TPSElement {
 public:
  KS_CLASS(TNomogram, TPSElement)

 public:
  TNomogram() = default;
  TNomogram(const std::string& name, TPowerSystem* ps);
  // Reads a record with its two interfaces and rebuilds the segment interfaces.
  TNomogram(TKsRecordReader& r, TPowerSystem* ps);
  ~TNomogram() override;
  void Store(TKsRecordWriter& w) const override;

  std::string Name;
  std::int32_t MonEle = 1;
  std::unique_ptr<TInterface> InterfaceA;
  std::unique_ptr<TInterface> InterfaceB;
  std::vector<std::unique_ptr<TNomogramBreakPoint>> NomogramBreakPoints;
  TPowerSystem* ThePS = nullptr;
  TKsObject* BCase = nullptr;

  const std::string& GetName() const { return Name; }
  void SetName(const std::string& name) { Name = name; }
  int BreakPointCount() const { return static_cast<int>(NomogramBreakPoints.size()); }
  TNomogramBreakPoint* BreakPointByIndex(int index) const;
  void AppendBreakPoint(float a, float b);
  void ClearBreakPoints() { NomogramBreakPoints.clear(); }
  // Rebuilds the segment interfaces in the case; none are kept until the case's interface
  // list is reachable here.
  void AddInterfacesToPSFromNomogramDefinition();
  void GetInterfacesInPSWithLinksToThisNomogram(std::vector<TNomogramInterface*>& theList) const;
  void ClearInterfacesInPSWithLinksToThisNomogram();
  // The convexity and closure check of a breakpoint list in display units (the values are
  // multiplied by displayFactor); errInt is the 1-based offending breakpoint or -1.
  static bool CheckNomogramBreakPoints(const std::vector<std::unique_ptr<TNomogramBreakPoint>>* bps,
                                       double displayFactor, int& errInt, std::string& errmsg);
  std::unique_ptr<TNomogramOperatingPoint> GetOperatingPoint() const;
  void ChangePUValuesForNewSBase(double oldSBase, double newSBase);
  void SetSameAsInterfaceA(TInterface& tempInterfaceA) const { tempInterfaceA.Assign(*InterfaceA); }
  void SetSameAsInterfaceB(TInterface& tempInterfaceB) const { tempInterfaceB.Assign(*InterfaceB); }
  void SetInterfaceASameAs(const TInterface& tempInterfaceA) { InterfaceA->Assign(tempInterfaceA); }
  void SetInterfaceBSameAs(const TInterface& tempInterfaceB) { InterfaceB->Assign(tempInterfaceB); }
  void SetMonEle(std::int32_t monEle);
  void SetMonEleOnlyNomogram(std::int32_t monEle) { MonEle = monEle; }
  std::string whoAmI(TIDType, int) const override;
  // Monitoring follows the limit set; a nomogram shows no violation of its own.
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& reason) const override;
  using TPSElement::GetFieldEnabled;
  using TPSElement::whoAmI;
  TKsObject* getBCasePointer() const override { return BCase; }
};

class TNomogramInterface : public TInterface {
 public:
  KS_CLASS(TNomogramInterface, TInterface)
 public:
  TNomogramInterface() = default;
  TNomogramInterface(TPowerSystem* ps, std::int32_t num, const std::string& name, const BranchLimitArray& limits,
                     TNomogram* nomogram, std::int16_t segment)
      : TInterface(ps, num, name, limits), fNomogram(nomogram), fNomogramSegment(segment) {}
  TNomogram* Nomogram() const { return fNomogram; }
  std::int16_t NomogramSegment() const { return fNomogramSegment; }
  // Copies only from another nomogram interface; the nomogram link stays.
  void Assign(const TKsObject& source);
  // A segment's definition comes from its nomogram: only its custom texts and selection are
  // entered.
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

 private:
  TNomogram* fNomogram = nullptr;
  std::int16_t fNomogramSegment = 0;
};

class TNomogramList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TNomogram* Item(int i) const;
  // The first nomogram whose upper-cased name equals the upper-cased text (no trimming).
  TNomogram* FindNomogram(const std::string& theName) const;
  TNomogram* Add(std::unique_ptr<TNomogram> nomogram);
  // Takes the first nomogram of that name (as FindNomogram compares) out of the list; none
  // when there is none.
  std::unique_ptr<TNomogram> Extract(const std::string& theName);

 private:
  std::vector<std::unique_ptr<TNomogram>> items_;
};
