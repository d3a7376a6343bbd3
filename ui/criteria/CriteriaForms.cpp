#include "ui/criteria/CriteriaForms.h"

#include <memory>

#include "ui/criteria/FilterForm.h"

namespace {
bool ChooseFilter(TKsObjectClass cls, IKsDataModel* dataModel, bool /*allowDeviceFilters*/, TKsObject*& MyFilter,
                  std::uint8_t /*defaultToFilterBy*/) {
  // Device filters need the object chooser, which the window layer has not got yet: the
  // dialog offers advanced filters only.
  std::unique_ptr<TfrmFilter> dialog(CreateForm<TfrmFilter>(nullptr, &GlobalFilterList(), cls, fosmFilter, dataModel));
  dialog->SetInfo(KsDynCast<TFilter>(MyFilter));
  const int result = dialog->ShowModal();
  if (result != mrOk && result != mrNo) return false;
  dialog->ReturnFilter(result == mrOk, MyFilter);
  return true;
}

bool EditCriteria(IKsDataModel* dataModel, TKsObjectClass cls, std::string& criteria) {
  TKsOwned<TFilter> temp = TFilterDialogPresenter::MakeCriteriaStringFilter(cls, criteria);
  std::unique_ptr<TfrmFilter> dialog(CreateForm<TfrmFilter>(nullptr, nullptr, cls, fosmFilter, dataModel));
  dialog->setWindowTitle(QStringLiteral("Quick Filter"));
  dialog->SetInfo(temp.get());
  const int result = dialog->ShowModal();
  if (result == mrNo) {
    criteria.clear();
    return true;
  }
  if (result != mrOk) return false;
  TKsObject* own = temp.get();
  dialog->ReturnFilter(true, own);
  criteria = temp->Count() > 0 ? temp->GetFilterCondition(0)->GetStringForStandAlone(cls) : std::string();
  return true;
}
}  // namespace

void RegisterCriteriaForms() {
  SetFilterDialogServices(TFilterDialogServices{.GetAFilter = &ChooseFilter, .EditConditionCriteriaString = &EditCriteria});
}
