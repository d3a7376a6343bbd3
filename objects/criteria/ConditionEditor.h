// The logic of the condition editor frame, without windows: which fields and kinds are
// offered, which controls show, the texts remembered per value type, and checking and
// writing the result. The Qt frame mirrors this state into its controls.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "objects/criteria/filtercond.h"

class TFilter;

enum TFilterOrSortMode : std::uint8_t { fosmFilter, fosmSort };

class TConditionEditorPresenter {
 public:
  static inline const std::string kChooseAField = "Choose a Field";
  static inline const std::string kChooseAFilter = "Choose a Filter";
  static inline const std::string kUseAnotherFilterItem = "_UseAnotherFilter";
  // Value types offered as field and expression values in every editor (off at start).
  static inline bool AllowFilterConditionVariables = false;

  TConditionEditorPresenter(TKsObjectClass cls, TFilterOrSortMode mode, IKsDataModel* dataModel = nullptr);

  // ---- What the frame shows
  std::vector<std::string> FieldItems;      // captions of the fields, sorted, then "_UseAnotherFilter"
  std::string FieldText;                    // the field box
  std::vector<TConditionType> OfferedKinds;  // in kind order
  TConditionType Kind = condBetween;
  bool Ascending = true;
  bool UseAbsolute = false;
  bool EvaluateInRef = false;
  bool UseAnotherFilter = false;
  std::array<TConditionValueType, 2> ValueTypes{condvaluetypeConstant, condvaluetypeConstant};
  std::array<std::string, 2> ValueTexts;
  std::array<double, 2> Dates{kBlankConditionDate, kBlankConditionDate};
  std::string GroupCaption = "Condition";

  // Derived visibility and texts.
  bool AbsoluteVisible() const;
  bool AbsoluteIsCaseSensitivity() const;
  bool SecondValueVisible() const { return InSet(TwoValueConditionTypes, Kind); }
  bool ValueEnabled() const { return !InSet(NoValueConditionTypes, Kind); }
  bool DatesVisible() const { return InSet(DateConditionTypes, Kind); }
  std::string SeparatorWord() const { return SecondValueSeparatorWord(Kind); }
  std::vector<std::string> ValueTypeChoices() const;

  // ---- Reactions
  void SetUpFields();
  void FieldChanged(const std::string& text);
  void KindChanged(TConditionType kind);
  // Switching the value type brings back what was typed for that type before.
  void ValueTypeChanged(int which, TConditionValueType type);
  void ValueTextChanged(int which, const std::string& text);
  void SetInfo(const TCondition* condition);
  // Checks and writes; false with the message (caption key and pieces already joined).
  bool ReturnCondition(TFilter* theMyFilter, std::int32_t theCondNumber, TCondition*& WriteOverCondition,
                       std::string& message);

  TSGFieldType Field() const { return field_; }
  std::int32_t Location() const { return location_; }

 private:
  bool ResolveFieldText(const std::string& text, TSGFieldType& field, std::int32_t& location) const;
  TSGFieldTypeType FieldKind() const;
  bool IsDateField() const;

  TKsObjectClass cls_;
  TFilterOrSortMode mode_;
  IKsDataModel* dataModel_;
  TSGFieldType field_ = 0;
  std::int32_t location_ = 0;
  bool fieldChosen_ = false;
  // The last text typed per value (row) and value type, plus the filter name.
  std::array<std::array<std::string, 3>, 2> remembered_;
  std::string lastFilter_;
};
