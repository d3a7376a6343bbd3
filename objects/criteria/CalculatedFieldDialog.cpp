#include "objects/criteria/CalculatedFieldDialog.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/StrUtils.h"

namespace {
constexpr const char* kUnit = "BusGroupCalculatedField";
std::string Msg(const std::string& key) { return GetMSGCaption(kUnit, key); }
const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
constexpr unsigned kNumericKinds =
    FieldTypeTypeBit(SGFieldTypeSingle) | FieldTypeTypeBit(SGFieldTypeInteger) | FieldTypeTypeBit(sgFieldTypeVector);
}  // namespace

TCalculatedFieldDialogPresenter::TCalculatedFieldDialogPresenter(TKsGenericDataModel* model,
                                                                 std::vector<TKsObjectClass> classes,
                                                                 TBGCalculatedFieldList* list)
    : ObjectClasses(std::move(classes)), model_(model), list_(list) {
  FilterDialog = std::make_unique<TFilterDialogPresenter>(nullptr, nullptr, fosmFilter, model,
                                                          &TBGCalculatedFieldCondition::ClassObject);
  if (!ObjectClasses.empty()) ClassChanged(0);
  FillNames();
  SetInfo(nullptr);
}

TKsObjectClass TCalculatedFieldDialogPresenter::SelectedClass() const {
  return ClassIndex >= 0 && ClassIndex < static_cast<int>(ObjectClasses.size())
             ? ObjectClasses[static_cast<std::size_t>(ClassIndex)]
             : nullptr;
}

TBGCalculatedField* TCalculatedFieldDialogPresenter::SelectedField() const {
  return list_ != nullptr && !SelectedName.empty() ? list_->FindCalculatedField(SelectedName) : nullptr;
}

void TCalculatedFieldDialogPresenter::FillNames() {
  Names.clear();
  if (list_ == nullptr) return;
  for (int i = 0; i < list_->Count(); ++i) Names.push_back(list_->Item(i)->Name);
}

void TCalculatedFieldDialogPresenter::ClassChanged(int index) {
  ClassIndex = index;
  const TKsObjectClass cls = SelectedClass();
  if (cls == nullptr) return;
  CommentCaption = Info(cls)->objectNamePretty() + " calculations can be used with the following objects.";
  CommentLines.clear();
  std::vector<TKsObjectClass> users;
  if (model_ != nullptr) model_->ModelClass().GetListOfClassThatHaveMeAsASecondaryFilterClasses(cls, users);
  if (std::find(users.begin(), users.end(), cls) == users.end()) users.push_back(cls);
  for (TKsObjectClass c : users) CommentLines.push_back("   " + Info(c)->objectNamePretty());
  std::sort(CommentLines.begin(), CommentLines.end());
  const std::string kept = FieldText;
  FieldItems.clear();
  Info(cls)->FillAvailFieldList(FieldItems, nullptr, kNumericKinds, model_);
  std::sort(FieldItems.begin(), FieldItems.end());
  FieldText = std::find(FieldItems.begin(), FieldItems.end(), kept) != FieldItems.end() ? kept : kChooseAField;
  FilterDialog = std::make_unique<TFilterDialogPresenter>(nullptr, cls, fosmFilter, model_,
                                                          &TBGCalculatedFieldCondition::ClassObject);
}

void TCalculatedFieldDialogPresenter::SetInfo(const TBGCalculatedField* field) {
  if (field != nullptr) {
    const auto at = std::find(ObjectClasses.begin(), ObjectClasses.end(), field->KsObjectClass);
    ClassChanged(at == ObjectClasses.end() ? -1 : static_cast<int>(at - ObjectClasses.begin()));
    std::int32_t maxLoc = 0;
    FieldText = SelectedClass() ? Info(SelectedClass())->SGGetFieldAvail(field->UseSGFieldType, field->UseBusLoc,
                                                                        maxLoc, model_)
                                : kChooseAField;
    UseAbsoluteValue = field->UseAbsoluteValue;
    Operation = field->Operation;
    BlankEntries = field->TreatBlankEntries;
    UseFilter = field->UseTheFilter;
    FilterDialog->SetInfo(field->Filter.get());
    SelectedName = list_ != nullptr ? field->Name : std::string();
  } else {
    FilterDialog->SetInfo(nullptr);
    SelectedName.clear();
  }
}

bool TCalculatedFieldDialogPresenter::Validate(std::string& message) {
  message.clear();
  const bool fieldChosen = std::find(FieldItems.begin(), FieldItems.end(), FieldText) != FieldItems.end();
  if (FieldGroupEnabled() && !fieldChosen) message = "Specify a bus field.";
  if (!message.empty()) {
    message += Msg("KsT_Msg_CalculatedFieldwasnotsaved");
    return false;
  }
  return !UseFilter || FilterDialog->IsValidFilter(message);
}

void TCalculatedFieldDialogPresenter::StoreIntoCalculatedField(TBGCalculatedField& field) {
  const TKsObjectClass cls = SelectedClass();
  field.KsObjectClass = cls;
  field.UseSGFieldType = 0;
  field.UseBusLoc = 0;
  if (cls != nullptr) Info(cls)->FindFieldListValue(FieldText, field.UseSGFieldType, field.UseBusLoc, model_);
  field.Operation = Operation;
  field.TreatBlankEntries = BlankEntries;
  field.UseAbsoluteValue = UseAbsoluteValue;
  field.UseTheFilter = UseFilter;
  if (UseFilter) {
    auto filter = std::make_unique<TFilter>(cls, "", filtAnd, &TBGCalculatedFieldCondition::ClassObject);
    FilterDialog->SetFilterAccordingToForm(filter.get());
    field.Filter = std::move(filter);
  }
}

bool TCalculatedFieldDialogPresenter::Save(std::string& message) {
  TBGCalculatedField* f = SelectedField();
  if (f == nullptr || !Validate(message)) return false;
  StoreIntoCalculatedField(*f);
  SetInfo(f);
  return true;
}

bool TCalculatedFieldDialogPresenter::SaveAs(const std::string& name, std::string& message, bool& again) {
  again = false;
  if (list_ == nullptr || !Validate(message)) return false;
  if (Trim(name).empty()) {
    message = Msg("KsT_Msg_NonamespecifiedforCalculatedFieldCalculatedFieldwa");
    return false;
  }
  for (const std::string& n : Names)
    if (UpperCase(Trim(n)) == UpperCase(Trim(name))) {
      message = Msg("KsT_Msg_ACalculatedFieldalreadyexistswiththenamePleasechoo:1") + name +
                Msg("KsT_Msg_ACalculatedFieldalreadyexistswiththenamePleasechoo:2");
      again = true;
      return false;
    }
  if (SelectedClass() == nullptr) return false;
  TKsOwned<TBGCalculatedField> f(new TBGCalculatedField(name, model_, SelectedClass()));
  StoreIntoCalculatedField(*f);
  TBGCalculatedField* added = list_->Add(std::move(f));
  FillNames();
  SetInfo(added);
  return true;
}

bool TCalculatedFieldDialogPresenter::Rename(const std::string& name, std::string& message, bool& again) {
  again = false;
  TBGCalculatedField* f = SelectedField();
  if (f == nullptr || !Validate(message)) return false;
  if (Trim(name).empty()) {
    message = Msg("KsT_Msg_NonamespecifiedsoCalculatedFieldwasnotrenamed");
    return false;
  }
  if (UpperCase(Trim(name)) == UpperCase(Trim(f->Name))) return true;
  if (TBGCalculatedField* other = list_->FindCalculatedField(name); other != nullptr && other != f) {
    message = Msg("KsT_Msg_ACalculatedFieldalreadyexistswiththenamePleasechoo:1") + name +
              Msg("KsT_Msg_ACalculatedFieldalreadyexistswiththenamePleasechoo:2");
    again = true;
    return false;
  }
  f->Name = name;
  StoreIntoCalculatedField(*f);
  FillNames();
  SetInfo(f);
  return true;
}

bool TCalculatedFieldDialogPresenter::Delete() {
  TBGCalculatedField* f = SelectedField();
  if (f == nullptr) return false;
  list_->RemoveIt(f);
  FillNames();
  SetInfo(nullptr);
  return true;
}
