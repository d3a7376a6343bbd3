#include "objects/datamodel/KsObjectChooser.h"

#include <algorithm>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsDataObject.h"

TKsObjectChooser::TKsObjectChooser(IKsDataModel* holder, TKsObjectClass cls)
    : thedm(dynamic_cast<TKsGenericDataModel*>(holder)), WhatClass(cls) {}

std::string TKsObjectChooser::ChooserEntrySuffix(const TKsObject& obj) const {
  if (UseOtherFormsFilter && !TKsGenericDataModel::MeetsAuxFilter(obj, auxdatafilterSTANDARD, OtherFormsFilter))
    return " | not shown";
  return {};
}

bool TKsObjectChooser::CanListByLabel(TKsObjectClass cls) const {
  return cls != nullptr && thedm != nullptr && cls->InheritsFrom(&TKsDataObject::ClassObject) &&
         thedm->LabelObjects() != nullptr && thedm->LabelObjects()->ObjectClassHasAtLeastOneLabel(cls);
}

std::unique_ptr<std::vector<TKsObject*>> TKsObjectChooser::AllObjectsOf(TKsObjectClass cls) const {
  return thedm ? thedm->GetListOf(cls) : nullptr;
}

std::string TKsObjectChooser::Caption() const {
  return GetBMCCaption("ksdatamodel", "KsT_BMC_Choosea") + (WhatClass ? KsObjectNamePrettyOf(WhatClass) : "");
}

void TKsObjectChooser::FillCandidateList() {
  entries_.clear();
  if (thedm == nullptr || WhatClass == nullptr) return;
  auto list = thedm->GetListOf(WhatClass, UsePreFilters ? auxdatafilterSTANDARD : auxdatafilterSTANDARDNoPreFilter,
                               thefilter);
  if (!list) return;
  const bool byLabel = ListBy == lbLabel && CanListByLabel(WhatClass);
  for (TKsObject* obj : *list) {
    if (Chooser_AllowObjectAndColor && !Chooser_AllowObjectAndColor(*obj)) continue;
    if (ExcludeObjectList && std::find(ExcludeObjectList->begin(), ExcludeObjectList->end(), obj) !=
                                 ExcludeObjectList->end())
      continue;
    std::string text;
    if (ListBy == lbLabel)
      text = byLabel ? thedm->LabelObjects()->getPrimaryLabelForObjectAsString(*obj, "", false) : std::string();
    else
      text = ListBy == lbName ? obj->WhoAmISecondary() : obj->WhoAmI();
    if (text.empty()) continue;
    entries_.push_back({text + " " + ChooserEntrySuffix(*obj), obj});
  }
}

void TKsObjectChooser::FollowClassOf(const TKsObject& obj) {
  if (WhatClass == &TKsObject::ClassObject || WhatClass == nullptr || !obj.InheritsFrom(WhatClass)) {
    WhatClass = obj.ClassType();
    FillCandidateList();
  }
}

void TKsObjectChooser::SettheKsObject(TKsObject* obj) {
  if (obj == nullptr) return;
  FollowClassOf(*obj);
  chosen_ = {obj};
}

void TKsObjectChooser::SetTheKsObject(TKsObject* obj, TKsObject* other) {
  if (obj == nullptr || other == nullptr) return;
  FollowClassOf(*other);
  chosen_ = {obj, other};
}

void TKsObjectChooser::SettheKsObjects(const std::vector<TKsObject*>& list) {
  if (list.empty() || list[0] == nullptr) return;
  FollowClassOf(*list[0]);
  chosen_ = list;
}

TKsObject* TKsObjectChooser::ReturnKsObject(TKsObject*& other) const {
  other = chosen_.size() > 1 ? chosen_[1] : nullptr;
  return ReturnKsObject();
}
