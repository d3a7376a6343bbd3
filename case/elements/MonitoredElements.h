// Monitored elements (an object's field picked for monitoring or plotting), the storage of a
// stand-alone Y-bus matrix, and the marginal-cost result records of a bus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "case/base/YBus.h"
#include "objects/core/KsObject.h"

// Rows and diagonals of a Y-bus that an analysis builds for itself.
class TYBusMatrixPrimative {
 public:
  virtual ~TYBusMatrixPrimative() = default;
  TYBusStorage Storage;  // rows by bus position from 1
  std::int32_t fSize = 0;
  bool fBuilt = false;

  virtual void Clear();
  // Builds or refreshes from the case; the base only marks the matrix built.
  virtual void BuildFull(TPowerSystem* ps);
  virtual void RefreshFull(TPowerSystem* ps);
};

class TMonitoredElement : public TKsObject {
  KS_CLASS(TMonitoredElement, TKsObject)

 public:
  TKsObject* obj = nullptr;  // the monitored object; not owned
  std::int32_t bloc = 0;
  std::uint16_t field = 0;
  bool selectedForPlotting = false;
  std::string FieldCaption;
  bool UseFieldCaption = false;
};

class TMWMarginalCostValues : public TKsObject {
  KS_CLASS(TMWMarginalCostValues, TKsObject)
};
class TMvarMarginalCostValues : public TKsObject {
  KS_CLASS(TMvarMarginalCostValues, TKsObject)
};
class TLPOPFMarginalControls : public TKsObject {
  KS_CLASS(TLPOPFMarginalControls, TKsObject)
};
