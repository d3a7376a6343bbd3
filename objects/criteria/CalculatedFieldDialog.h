// The logic of the calculated-field dialog, without windows: the class, field, operation,
// blank treatment and filter of a bus-group calculated field, and the named fields of the
// list (save, save as, rename, delete).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/criteria/BusGroupCalculatedField.h"
#include "objects/criteria/FilterObjectForm.h"

class TCalculatedFieldDialogPresenter {
 public:
  static inline const std::string kChooseAField = "Choose a Field";

  TCalculatedFieldDialogPresenter(TKsGenericDataModel* model, std::vector<TKsObjectClass> classes,
                                  TBGCalculatedFieldList* list);

  std::vector<TKsObjectClass> ObjectClasses;
  int ClassIndex = -1;
  std::vector<std::string> FieldItems;
  std::string FieldText = kChooseAField;
  bool UseAbsoluteValue = false;
  TBGCalculatedFieldOperation Operation = bgcfoMinimum;
  TBGCalculatedFieldBlankEntries BlankEntries = bgcfbeAsZeros;
  bool UseFilter = false;
  std::vector<std::string> Names;
  std::string SelectedName;
  std::unique_ptr<TFilterDialogPresenter> FilterDialog;
  std::string CommentCaption;
  std::vector<std::string> CommentLines;

  bool FieldGroupEnabled() const { return Operation != bgcfoCount; }
  bool NoDefinedVisible() const { return list_ == nullptr || list_->Count() == 0; }
  TKsObjectClass SelectedClass() const;
  TBGCalculatedField* SelectedField() const;

  void ClassChanged(int index);
  void SetInfo(const TBGCalculatedField* field);
  bool Validate(std::string& message);
  void StoreIntoCalculatedField(TBGCalculatedField& field);
  bool Save(std::string& message);
  bool SaveAs(const std::string& name, std::string& message, bool& again);
  bool Rename(const std::string& name, std::string& message, bool& again);
  bool Delete();

 private:
  void FillNames();
  TKsGenericDataModel* model_;
  TBGCalculatedFieldList* list_;
};
