// The line outage distribution factors of one outaged branch, as the sensitivity code leaves
// them on the branch: by the monitored branches' LODF index, with whether the outage changes
// the island structure. The matrix form adds a second vector.
#pragma once

#include "foundation/containers/KsVector.h"

class TLODFData {
 public:
  TLODFData() = default;
  virtual ~TLODFData() = default;
  TLODFData(const TLODFData&) = delete;
  TLODFData& operator=(const TLODFData&) = delete;

  TKsSVector LODFValues;
  bool ChangingIslandStructure = false;
};

class TLODFDataMatrix : public TLODFData {
 public:
  TKsSVector LODFValuesMatrix;
};
