#include "objects/criteria/ModelField.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/fields/VariableNameManager.h"
#include "objects/criteria/Filter.h"
#include "objects/datamodel/KsGenericDataModel.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
const TKsObjectClassInfo* Info(TKsObjectClass cls) { return static_cast<const TKsObjectClassInfo*>(cls); }
}  // namespace

TModelFieldPresenter::TModelFieldPresenter(TKsGenericDataModel* model, std::vector<TKsObjectClass> elementTypes,
                                           bool forCustomMonitor)
    : ElementTypes(std::move(elementTypes)), model_(model), forCustomMonitor_(forCustomMonitor) {
  int remembered = -1;
  for (std::size_t i = 0; i < ElementTypes.size(); ++i)
    if (Info(ElementTypes[i])->objectNamePretty() == LastElementType) remembered = static_cast<int>(i);
  if (remembered >= 0) ElementTypeChanged(remembered);
}

TKsObjectClass TModelFieldPresenter::SelectedType() const {
  return ElementIndex >= 0 && ElementIndex < static_cast<int>(ElementTypes.size())
             ? ElementTypes[static_cast<std::size_t>(ElementIndex)]
             : nullptr;
}

void TModelFieldPresenter::ElementTypeChanged(int index) {
  ElementIndex = index;
  const TKsObjectClass cls = SelectedType();
  if (cls == nullptr) return;
  Objects.clear();
  if (model_ != nullptr)
    if (auto list = model_->GetListOf(cls)) Objects = *list;
  if (std::find(Objects.begin(), Objects.end(), ChosenObject) == Objects.end())
    ChosenObject = Objects.empty() ? nullptr : Objects.front();
  FieldItems.clear();
  Info(cls)->FillAvailFieldList(FieldItems, nullptr, AllFieldTypeTypes, model_);
  std::sort(FieldItems.begin(), FieldItems.end());
  LastElementType = Info(cls)->objectNamePretty();
  if (forCustomMonitor_) {
    PreFilter = PostFilter = nullptr;
    NeverReportIncrease = NeverReportDecrease = false;
    IncreaseValue = DecreaseValue = 0;
    Meaning = tsmvmActualDeviation;
    ChooseObjectEnabled = !Info(cls)->OnlyAllowMonitoringSelfForCustomMonitor();
    if (!ChooseObjectEnabled) SpecificObject = false;
    TrippingFilter = nullptr;
    ActionToTake = 0;
  } else {
    ChooseObjectEnabled = true;
  }
}

bool TModelFieldPresenter::FieldOf(TSGFieldType& field, std::int32_t& location, TKsObjectClass cls) const {
  field = 0;
  location = 0;
  if (cls == nullptr) return false;
  Info(cls)->FindFieldListValue(FieldText, field, location, model_);
  return field != 0;
}

void TModelFieldPresenter::FieldChanged(const std::string& text) {
  FieldText = text;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  BlankEnabled = false;
  if (FieldOf(field, location, SelectedType())) {
    TSGFieldTypeType kind = sgFieldTypeUseDefault;
    std::string units;
    GetVariableNameManager().TryGetVariableTypeUnits(SelectedType(), TSGFieldTypeRec{field, location}, kind, units);
    BlankEnabled = kind == SGFieldTypeSingle || kind == SGFieldTypeInteger;
  }
}

void TModelFieldPresenter::SetInfo(const TVariableObject* m) {
  if (m != nullptr && m->ksobject != nullptr) {
    const auto at = std::find(ElementTypes.begin(), ElementTypes.end(), m->ksobject->ClassType());
    if (at != ElementTypes.end()) ElementTypeChanged(static_cast<int>(at - ElementTypes.begin()));
    ChosenObject = m->ksobject;
    std::int32_t maxLoc = 0;
    FieldChanged(m->ksobject->KsClass().SGGetFieldAvail(m->sgFieldType(), m->BusLoc(), maxLoc, model_));
    if (BlankEnabled) BlankIsZero = m->BlankIsZero;
    EvaluateInRef = m->EvaluateInRef;
  } else if (ElementIndex < 0 && !ElementTypes.empty()) {
    ElementTypeChanged(0);
  }
}

void TModelFieldPresenter::SetInfo(TKsObject* obj, TSGFieldType field, std::int32_t location) {
  if (obj == nullptr) return SetInfo(nullptr);
  const TVariableObject temp(obj, "", field, location, BlankIsZero, false);
  SetInfo(&temp);
}

void TModelFieldPresenter::ReturnModelField(int result, std::unique_ptr<TVariableObject>& modelField) const {
  if (result == mrNo) {
    modelField.reset();
    return;
  }
  if (result != mrOk) return;
  TSGFieldType field = 0;
  std::int32_t location = 0;
  FieldOf(field, location, ChosenObject ? ChosenObject->ClassType() : nullptr);
  modelField = std::make_unique<TVariableObject>(ChosenObject, modelField ? modelField->ExpressionName : "", field,
                                                 location, BlankIsZero, EvaluateInRef);
}

bool TModelFieldPresenter::ReturnModelField(TKsObject*& obj, TSGFieldType& field, std::int32_t& location) const {
  obj = ChosenObject;
  if (obj == nullptr || !FieldOf(field, location, obj->ClassType())) {
    obj = nullptr;
    field = 0;
    location = 0;
    return false;
  }
  return true;
}

bool TModelFieldPresenter::Validate(std::string& message) const {
  message.clear();
  const bool haveObject = forCustomMonitor_ && !SpecificObject ? true : ChosenObject != nullptr;
  if (!haveObject) {
    message = GetMSGCaption("ModelField", "KsT_Msg_NoelementhasbeenchosenPleasechooseanelementNofield:1");
    return false;
  }
  if (std::find(FieldItems.begin(), FieldItems.end(), FieldText) == FieldItems.end()) {
    message = GetMSGCaption("ModelField", "KsT_Msg_NoelementhasbeenchosenPleasechooseanelementNofield:2");
    return false;
  }
  return true;
}

void TModelFieldPresenter::SetInfoForCustomMonitor(const TBasicCustomMonitor* monitor) {
  editing_.reset(new TBasicCustomMonitor("temp", model_));
  if (monitor != nullptr) editing_->Assign(*monitor);
  TBasicCustomMonitor& m = *editing_;
  MonitorName = m.Name();
  MonitorEnabled = m.Enabled();
  Categories = m.CategoryList().CategoriesAsCSVString();
  if (m.TheObject() != nullptr) {
    SpecificObject = true;
    SetInfo(m.TheObject(), m.TheField(), m.TheBusloc());
  } else {
    SpecificObject = false;
    const auto at = std::find(ElementTypes.begin(), ElementTypes.end(), m.TheObjectType());
    ElementTypeChanged(at != ElementTypes.end() ? static_cast<int>(at - ElementTypes.begin())
                                                : std::min<int>(2, static_cast<int>(ElementTypes.size()) - 1));
    std::int32_t maxLoc = 0;
    if (SelectedType() != nullptr)
      FieldChanged(Info(SelectedType())->SGGetFieldAvail(m.TheField(), m.TheBusloc(), maxLoc, model_));
  }
  PreFilter = m.PreFilter();
  PostFilter = m.PostFilter();
  TrippingFilter = m.TrippingFilter();
  ActionToTake = m.ActiontoTake() <= 2 ? m.ActiontoTake() : 0;
  MaximumTimeDelay = m.MaximumTimeDelayToConsider();
  NeverReportIncrease = m.NeverReportIncLessThan();
  NeverReportDecrease = m.NeverReportDecLessThan();
  IncreaseValue = m.IncValueToCheck();
  DecreaseValue = m.DecValueToCheck();
  Meaning = m.MeaningOfValue();
}

TBasicCustomMonitor* TModelFieldPresenter::ReturnCustomMonitor() {
  if (!editing_) editing_.reset(new TBasicCustomMonitor("temp", model_));
  TBasicCustomMonitor& m = *editing_;
  m.SetTheObjectType(SelectedType());
  m.SetTheObject(SpecificObject ? ChosenObject : nullptr);
  TSGFieldType field = 0;
  std::int32_t location = 0;
  FieldOf(field, location, SelectedType());
  m.SetTheField(field);
  m.SetTheBusloc(location);
  m.SetPreFilter(PreFilter);
  m.SetPostFilter(PostFilter);
  m.SetTrippingFilter(TrippingFilter);
  m.SetEnabled(MonitorEnabled);
  m.SetActiontoTake(ActionToTake);
  m.SetMaximumTimeDelayToConsider(MaximumTimeDelay);
  m.CategoryList().SetCategoriesAsCSVString(Categories);
  std::sort(m.CategoryList().Items.begin(), m.CategoryList().Items.end());
  m.SetNeverReportIncLessThan(NeverReportIncrease);
  m.SetNeverReportDecLessThan(NeverReportDecrease);
  m.SetIncValueToCheck(IncreaseValue);
  m.SetDecValueToCheck(DecreaseValue);
  m.SetMeaningOfValue(Meaning);
  if (!Trim(MonitorName).empty()) m.PutData(ksfield::CustomMonitorName, MonitorName, "", 0);
  return &m;
}

bool TModelFieldPresenter::RenameMonitor(const std::string& name, const TCustomMonitorList* monitors,
                                         std::string& message) {
  message.clear();
  const std::string n = Trim(name);
  if (n.empty()) return false;
  if (monitors != nullptr) {
    int index = 0;
    const TBasicCustomMonitor* other = monitors->FindCustomMonitorByNameWithIndex(n, index);
    if (other != nullptr && UpperCase(Trim(other->Name())) != UpperCase(Trim(MonitorName))) {
      message = "Custom Monitor named " + n + " already exists";
      return false;
    }
  }
  MonitorName = n;
  return true;
}

std::string TModelFieldPresenter::FilterText(const TKsObject* filter) const {
  return TFilter::GetNameOrDeviceWhoAmI(filter, SelectedType(), 0);
}
