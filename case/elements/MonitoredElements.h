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
  TYBusMatrixPrimative() = default;
  // Rows for positions 1..size, all empty.
  explicit TYBusMatrixPrimative(std::int32_t size);
  virtual ~TYBusMatrixPrimative() = default;
  TYBusStorage Storage;  // rows by bus position from 1
  std::int32_t fSize = 0;
  bool fBuilt = false;

  // The first off-diagonal entry of a row and its diagonal; none outside 1..fSize.
  ybspnt Head(std::int32_t index) const;
  ybspnt Diag(std::int32_t index) const;
  // Empties every row; the matrix is no longer built.
  virtual void Clear();
  // Builds or refreshes from the case; the base only marks the matrix built.
  virtual void BuildFull(TPowerSystem* ps);
  virtual void RefreshFull(TPowerSystem* ps);
};

class TMonitoredElement : public TKsObject {
  KS_CLASS(TMonitoredElement, TKsObject)

 public:
  TMonitoredElement() = default;
  TMonitoredElement(TKsObject* object, std::int32_t busLoc, std::uint16_t fieldID, const std::string& caption,
                    bool useCaption)
      : obj(object), bloc(busLoc), field(fieldID), FieldCaption(caption), UseFieldCaption(useCaption) {}

  TKsObject* obj = nullptr;  // the monitored object; not owned
  std::int32_t bloc = 0;
  std::uint16_t field = 0;
  bool selectedForPlotting = false;
  std::string FieldCaption;
  bool UseFieldCaption = false;

  TKsObject* theObject() const { return obj; }
  std::int32_t busLoc() const { return bloc; }
  std::uint16_t theField() const { return field; }
  void setObject(TKsObject* object) { obj = object; }
  void setBusLoc(std::int32_t loc) { bloc = loc; }
  void setField(std::uint16_t f) { field = f; }
  void setPlotSelection(bool value) { selectedForPlotting = value; }
  bool shouldPlot() const { return selectedForPlotting; }
  // Selected, and (unless aField is 0) monitoring that field.
  bool shouldPlot(std::uint16_t aField) const { return selectedForPlotting && (aField == 0 || aField == field); }
  // The caption (own or the field's with units), then ": " and the object when there is one.
  std::string ToString() const;
  // The monitored object's description.
  std::string Description() const;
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
