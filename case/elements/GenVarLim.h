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

  // Fields without a row of the point are answered by its generator.
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  double SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  IKsDataModel* getDataModel() const override;
};

class TGenVarLimList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  TGenVarLim* Item(int index) const;
  // Adds the point and keeps curve order; the position it was appended at, -1 for none.
  int AddCapabilityPoint(TKsOwned<TGenVarLim> point);
  // Removes (frees) the first occurrence of the point; its former position, -1 when absent.
  int RemoveCapabilityPoint(TGenVarLim* point);
  // The first point within 0.001 MW of that MW (per unit), or none.
  TGenVarLim* FindCapabilityPoint(float mwPerUnit) const;
  // Back into curve order after a point changed.
  void Resort();
  // Copies of the source's points, owned by the generator.
  void CopyList(const TGenVarLimList& source, TGen* ownerGenerator);

 private:
  std::vector<TKsOwned<TGenVarLim>> items_;
};
