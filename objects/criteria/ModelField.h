// The logic of the model field and custom monitor dialog, without windows: an element type,
// one of its objects and a field (with display digits), or the definition of a custom
// monitor with its filters, thresholds and cascading action.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsCustomMonitors.h"
#include "objects/core/KsExpressionVariables.h"

class TKsGenericDataModel;
class TCustomMonitorList;

class TModelFieldPresenter {
 public:
  static inline const std::string kChooseAField = "Choose a Field";
  // Remembered for the rest of the run.
  static inline int TotalDigits = 8;
  static inline int DecimalPlaces = 4;
  static inline bool IncludeUnits = true;
  static inline std::string LastElementType = "Generator";

  TModelFieldPresenter(TKsGenericDataModel* model, std::vector<TKsObjectClass> elementTypes, bool forCustomMonitor);

  std::vector<TKsObjectClass> ElementTypes;
  int ElementIndex = -1;
  std::vector<TKsObject*> Objects;  // the chooser's objects of the element type
  TKsObject* ChosenObject = nullptr;
  std::vector<std::string> FieldItems;
  std::string FieldText = kChooseAField;
  bool BlankIsZero = true;
  bool BlankEnabled = false;
  bool EvaluateInRef = false;
  int RotationAngle = 0;

  // Custom monitor use.
  std::string MonitorName;
  bool MonitorEnabled = true;
  std::string Categories;
  bool SpecificObject = false;
  bool ChooseObjectEnabled = true;
  TKsObject* PreFilter = nullptr;
  TKsObject* PostFilter = nullptr;
  TKsObject* TrippingFilter = nullptr;
  std::uint8_t ActionToTake = 0;
  double MaximumTimeDelay = 3600;
  bool NeverReportIncrease = false;
  bool NeverReportDecrease = false;
  double IncreaseValue = 0;
  double DecreaseValue = 0;
  TTSMonitorValueMeaning Meaning = tsmvmActualDeviation;

  TKsObjectClass SelectedType() const;
  void ElementTypeChanged(int index);
  void FieldChanged(const std::string& text);
  void SetInfo(const TVariableObject* modelField);
  void SetInfo(TKsObject* obj, TSGFieldType field, std::int32_t location);
  // result: mrOk fills (creating when none), mrNo frees, anything else leaves it.
  void ReturnModelField(int result, std::unique_ptr<TVariableObject>& modelField) const;
  bool ReturnModelField(TKsObject*& obj, TSGFieldType& field, std::int32_t& location) const;
  // The check on OK; false with the message when the dialog stays open.
  bool Validate(std::string& message) const;

  void SetInfoForCustomMonitor(const TBasicCustomMonitor* monitor);
  TBasicCustomMonitor* ReturnCustomMonitor();
  // False with the message when another monitor has the name.
  bool RenameMonitor(const std::string& name, const TCustomMonitorList* monitors, std::string& message);
  // The text shown for a local filter.
  std::string FilterText(const TKsObject* filter) const;

 private:
  bool FieldOf(TSGFieldType& field, std::int32_t& location, TKsObjectClass cls) const;
  TKsGenericDataModel* model_;
  bool forCustomMonitor_;
  TKsOwned<TBasicCustomMonitor> editing_;
};
