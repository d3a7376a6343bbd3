// Points of a generator's reactive capability curve and the generator's list of them, kept
// in curve order (ascending MW; on equal MW, descending maximum Mvar).
#pragma once

#include <vector>

#include "case/base/CaseTypes.h"
#include "objects/core/KsObject.h"

class TGenVarLim : public TKsObject {
  KS_CLASS(TGenVarLim, TKsObject)

 public:
  TGenVarLim() = default;
  TGenVarLim(TGen* gen, float mw, float minvar, float maxvar) : fmw(mw), fmaxvar(maxvar), fminvar(minvar), TheGenVarLimGen(gen) {}
  float fmw = 0;     // per unit
  float fmaxvar = 0;
  float fminvar = 0;
  TGen* TheGenVarLimGen = nullptr;  // not owned
  TKsObject* BCase = nullptr;

  TGen* getGenVarLimGen() const { return TheGenVarLimGen; }
  void ChangePUValuesForNewSBase(double oldBase, double newBase);
};

class TGenVarLimList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TGenVarLim* Item(int index) const;
  // Adds the point and keeps curve order.
  void AddCapabilityPoint(TKsOwned<TGenVarLim> point);
  // Removes (frees) the first occurrence of the point.
  void RemoveCapabilityPoint(TGenVarLim* point);
  // The point of that MW, or none.
  TGenVarLim* FindCapabilityPoint(float mwPerUnit) const;
  // Copies of the source's points, owned by the generator.
  void CopyList(const TGenVarLimList& source, TGen* ownerGenerator);

 private:
  std::vector<TKsOwned<TGenVarLim>> items_;
};
