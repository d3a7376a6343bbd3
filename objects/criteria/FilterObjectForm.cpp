#include "objects/criteria/FilterObjectForm.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/containers/DataList.h"
#include "platform/StrUtils.h"

namespace {
constexpr const char* kUnit = "Filter";
std::string Msg(const std::string& key) { return GetMSGCaption(kUnit, key); }
std::string ClassName(TKsObjectClass cls) {
  return cls ? static_cast<const TKsObjectClassInfo*>(cls)->objectName() : std::string();
}
}  // namespace

TFilterDialogPresenter::TFilterDialogPresenter(TFilterList* filterList, TKsObjectClass cls, TFilterOrSortMode mode,
                                               IKsDataModel* dataModel, TKsObjectClass conditionClass)
    : filterList_(filterList), cls_(cls), mode_(mode), dataModel_(dataModel),
      conditionClass_(conditionClass ? conditionClass : &TCondition::ClassObject) {
  SetFilterNamesAccordingToList();
  SetInfo(nullptr);
}

std::string TFilterDialogPresenter::Caption() const {
  return (mode_ == fosmFilter ? "Advanced Filters for " : "Sort Order for ") + ClassName(cls_);
}

std::string TFilterDialogPresenter::RowCaption(int index) const {
  const std::string caption = "Condition " + std::to_string(index + 1);
  if (mode_ == fosmFilter) return caption;
  return (index == 0 ? "Sort by (" : "Then by (") + caption + ")";
}

bool TFilterDialogPresenter::LogicEnabled() const {
  if (mode_ != fosmFilter || Rows.empty()) return false;
  return !((Logic == filtAnd || Logic == filtOr) && Rows.size() < 2);
}

void TFilterDialogPresenter::SetFilterNamesAccordingToList() {
  FilterNames.clear();
  if (filterList_ == nullptr) return;
  filterList_->GetListOfFiltersOfType(cls_, FilterNames, nullptr, false);
}

TFilter* TFilterDialogPresenter::SelectedFilter() const {
  if (filterList_ == nullptr || SelectedName.empty()) return nullptr;
  for (int i = 0; i < filterList_->Count(); ++i)
    if (filterList_->Item(i)->fKsObjectType == cls_ && filterList_->Item(i)->GetName() == SelectedName)
      return filterList_->Item(i);
  return nullptr;
}

void TFilterDialogPresenter::ClearRows() { Rows.clear(); }

bool TFilterDialogPresenter::AddRow(const TCondition* condition, std::string& message) {
  if (!AddEnabled()) {
    message = Msg("KsT_Msg_MaxNumberOfConditions:1") + std::to_string(MaximumFilterConditions) +
              Msg("KsT_Msg_MaxNumberOfConditions:2");
    return false;
  }
  auto row = std::make_unique<TConditionEditorPresenter>(cls_, mode_, dataModel_);
  row->SetInfo(condition);
  Rows.push_back(std::move(row));
  for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i]->GroupCaption = RowCaption(static_cast<int>(i));
  return true;
}

bool TFilterDialogPresenter::DeleteRow(int index, std::string& message) {
  if (Rows.empty()) {
    message = Msg("KsT_Msg_NoConditionsToDelete");
    return false;
  }
  if (Rows.size() == 1) {
    message = Msg("KsT_Msg_MustHaveAtLeastCondition");
    return false;
  }
  if (index < 0 || index >= static_cast<int>(Rows.size())) return false;
  Rows.erase(Rows.begin() + index);
  for (std::size_t i = 0; i < Rows.size(); ++i) Rows[i]->GroupCaption = RowCaption(static_cast<int>(i));
  return true;
}

bool TFilterDialogPresenter::DeleteRows(const std::string& ranges) {
  if (Trim(ranges).empty()) return true;
  TIntegerRangeList list;
  if (!list.ReadFromDelimString(ranges, true)) return false;
  for (int i = static_cast<int>(Rows.size()); i >= 1; --i)
    if (list.FindInt(i) >= 0 && Rows.size() > 1) {
      std::string ignored;
      DeleteRow(i - 1, ignored);
    }
  return true;
}

void TFilterDialogPresenter::SetInfo(const TFilter* filter) {
  ClearRows();
  CircularErrorVisible = false;
  CircularErrorText.clear();
  std::string ignored;
  if (filter != nullptr) {
    if (filter->fKsObjectType != nullptr) cls_ = filter->fKsObjectType;
    SelectedName = filterList_ != nullptr ? filter->GetName() : std::string();
    PreFilter = filter->fPreFilter;
    Enabled = filter->EnabledFilter;
    Logic = filter->FilterType;
    for (int i = 0; i < filter->Count(); ++i) AddRow(filter->GetFilterCondition(i), ignored);
    if (filter->CircularReferenceFound) {
      CircularErrorVisible = true;
      CircularErrorText = filter->DescribeCircularReferenceProblem;
    }
  } else {
    PreFilter = PreFilterDefault;
    Enabled = true;
    Logic = filtAnd;
    SelectedName.clear();
  }
  const std::size_t least = mode_ == fosmSort ? 3 : 1;
  while (Rows.size() < least && AddRow(nullptr, ignored)) {
  }
}

bool TFilterDialogPresenter::IsValidFilter(std::string& message) {
  message.clear();
  if (Rows.empty()) {
    message = Msg("KsT_Msg_NoConditionsSpecified");
    return false;
  }
  TFilter test(cls_, "", Logic, conditionClass_);
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    TCondition* c = nullptr;
    if (!Rows[i]->ReturnCondition(&test, static_cast<std::int32_t>(i + 1), c, message)) return false;
  }
  return true;
}

void TFilterDialogPresenter::SetFilterAccordingToForm(TFilter* filter) {
  if (filter == nullptr) return;
  filter->FreeConditions();
  filter->fKsObjectType = cls_;
  filter->fPreFilter = PreFilter;
  filter->EnabledFilter = Enabled;
  filter->FilterType = Logic;
  std::string ignored;
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    TCondition* c = nullptr;
    Rows[i]->ReturnCondition(filter, static_cast<std::int32_t>(i + 1), c, ignored);
  }
  if (filterList_ != nullptr) filterList_->PerformCircularReferenceChecks();
}

bool TFilterDialogPresenter::Save(std::string& message) {
  TFilter* f = SelectedFilter();
  if (f == nullptr || !IsValidFilter(message)) return false;
  SetFilterAccordingToForm(f);
  SetInfo(f);
  return true;
}

bool TFilterDialogPresenter::SaveAs(const std::string& name, std::string& message, bool& again) {
  again = false;
  if (filterList_ == nullptr || !IsValidFilter(message)) return false;
  const std::string n = Trim(name);
  if (n.empty()) {
    message = Msg("KsT_Msg_NoNameSpecifiedNoSaved");
    return false;
  }
  for (const std::string& existing : FilterNames)
    if (UpperCase(existing) == UpperCase(n)) {
      message = Msg("KsT_Msg_FilterAlreadyExistsWithName") + n + Msg("KsT_Msg_PleaseChooseAnotherName");
      again = true;
      return false;
    }
  TFilter* f = filterList_->Add(std::make_unique<TFilter>(cls_, n, filtAnd, &TCondition::ClassObject));
  SetFilterAccordingToForm(f);
  SetFilterNamesAccordingToList();
  SetInfo(f);
  return true;
}

bool TFilterDialogPresenter::Rename(const std::string& name, std::string& message, bool& again) {
  again = false;
  TFilter* f = SelectedFilter();
  if (f == nullptr || !IsValidFilter(message)) return false;
  const std::string n = Trim(name);
  if (n.empty()) {
    message = Msg("KsT_Msg_NoNameSpecifiedNoRenamed");
    return false;
  }
  if (n == SelectedName) return true;
  for (const std::string& existing : FilterNames)
    if (existing != SelectedName && UpperCase(existing) == UpperCase(n)) {
      message = Msg("KsT_Msg_FilterAlreadyExistsWithName:1") + n + Msg("KsT_Msg_FilterAlreadyExistsWithName:2");
      again = true;
      return false;
    }
  filterList_->RenameFilter(f, n);
  SetFilterAccordingToForm(f);
  SetFilterNamesAccordingToList();
  SetInfo(f);
  return true;
}

bool TFilterDialogPresenter::Delete() {
  TFilter* f = SelectedFilter();
  if (f == nullptr) return false;
  filterList_->RemoveIt(f);
  SetFilterNamesAccordingToList();
  SetInfo(nullptr);
  return true;
}

void TFilterDialogPresenter::ReturnFilter(bool ok, TKsObject*& WriteOverFilter, TKsObject* MyModelCondition) {
  if (ok) {
    if (filterList_ != nullptr) {
      WriteOverFilter = SelectedFilter();
    } else {
      auto* f = KsDynCast<TFilter>(WriteOverFilter);
      if (f == nullptr) {
        f = new TFilter(cls_, "", filtAnd, conditionClass_);
        WriteOverFilter = f;
      }
      f->MyModelCondition = MyModelCondition;
      SetFilterAccordingToForm(f);
    }
  } else if (filterList_ != nullptr) {
    WriteOverFilter = nullptr;
  } else {
    if (KsIsA<TFilter>(WriteOverFilter)) TKsObject::Free(WriteOverFilter);
    WriteOverFilter = nullptr;
  }
  if (filterList_ != nullptr) filterList_->PerformCircularReferenceChecks();
}

TKsOwned<TFilter> TFilterDialogPresenter::MakeCriteriaStringFilter(TKsObjectClass cls, const std::string& text) {
  TKsOwned<TFilter> f(new TFilter(cls, "", filtAnd, &TCondition::ClassObject));
  TKsOwned<TCondition> c;
  try {
    c = TCondition::ReadFromStringForStandAlone(cls, text);
  } catch (const std::exception&) {
  }
  if (c) TCondition::CreateBlank(f.get(), 1)->Assign(*c);
  return f;
}
