// Filters, secondary filter classes and the data-maintainer hooks of the root object.
#include "objects/core/KsObject.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectText.h"

namespace {
// Maintainer chains are acyclic (the maintainer list refuses circular parents); the bound
// only keeps a corrupt chain from hanging a filter.
constexpr int kMaxMaintainerDepth = 10000;

bool IsOfClass(const TKsObject& obj, TKsObjectClass cls) { return cls != nullptr && obj.InheritsFrom(cls); }
}  // namespace

// ---- Data maintainers
bool TKsObject::AlwaysInheritsDataMaintainer() const {
  return KsClass().DataMaintainerSupport() == dmsupYesClassAlwaysInherit;
}

TKsObject* TKsObject::GetDataMaintainerUsed(std::string& theDescription) const {
  theDescription.clear();
  return fDataMaintainer;
}

void TKsObject::SetDataMaintainer(TKsObject* maintainer) {
  if (fDataMaintainer != nullptr)
    if (IKsDataMaintainer* old = AsDataMaintainer(fDataMaintainer)) old->RemoveMaintainedObject(*this);
  fDataMaintainer = maintainer;
  if (maintainer != nullptr)
    if (IKsDataMaintainer* dm = AsDataMaintainer(maintainer)) dm->AddMaintainedObject(*this);
}

void TKsObject::SetDataMaintainerString(const std::string& How) {
  if (AlwaysInheritsDataMaintainer()) return;
  std::string name = ks_detail::Trim(How);
  if (ks_detail::Upper(name) == ks_detail::Upper(KsRemoveDataMaintainerText)) name.clear();
  std::string current;
  if (fDataMaintainer != nullptr)
    if (IKsDataMaintainer* dm = AsDataMaintainer(fDataMaintainer)) current = ks_detail::TrimUpper(dm->GetName());
  if (ks_detail::Upper(name) == current) return;
  TKsObject* found = nullptr;
  if (!name.empty()) {
    found = SupplementalServices().FindDataMaintainer(name);
    if (found == nullptr) return;
  }
  SetDataMaintainer(found);
}

std::string TKsObject::GetDataMaintainerString(bool ShowIfInherited) const {
  std::string description;
  TKsObject* used = GetDataMaintainerUsed(description);
  IKsDataMaintainer* dm = AsDataMaintainer(used);
  if (dm == nullptr) return {};
  if (description.empty()) return dm->GetName();
  if (!ShowIfInherited) return {};
  return dm->GetName() + " [" + description.substr(0, description.size() - 1) + "]";
}

// ---- Filters
bool TKsObject::CheckDataMaintainerDisplayFilter() const {
  if (!KsSettings().UseDataMaintainerFiltering) return true;
  if (KsClass().DataMaintainerSupport() == dmsupNo) return true;
  std::string description;
  TKsObject* m = GetDataMaintainerUsed(description);
  for (int depth = 0; m != nullptr && depth < kMaxMaintainerDepth; ++depth) {
    IKsDataMaintainer* dm = AsDataMaintainer(m);
    if (dm == nullptr) return false;
    if (dm->DisplayFilterFlag()) return true;
    m = dm->ParentDataMaintainer();
  }
  return false;
}

bool TKsObject::MeetsFilter(const TKsObject* filter, bool UsePreFilter) const {
  if (filter == nullptr && !UsePreFilter) return true;
  return MeetsFilter(filter);
}

bool TKsObject::MeetsFilter(const TKsObject* G) const {
  if (G == nullptr) return DisplayFilter() && CheckDataMaintainerDisplayFilter();
  const auto* criteria = dynamic_cast<const TCriteria*>(G);
  TKsObjectClass filterClass = G->ClassType();
  if (criteria != nullptr)
    filterClass = criteria->CriteriaKind() == ckFilter ? criteria->FilterObjectClass() : ClassType();
  IKsSupplementalServices& supp = SupplementalServices();
  const TKsObjectClass suppDataClass = supp.SupplementalDataClass();
  const TKsObjectClass suppClassClass = supp.SupplementalClassificationClass();
  const TKsObjectClass maintainerClass = supp.DataMaintainerClass();
  const bool thisIsSupplemental = IsOfClass(*this, suppDataClass) || IsOfClass(*this, suppClassClass);

  if (filterClass != nullptr && !thisIsSupplemental &&
      (filterClass == suppDataClass || filterClass == suppClassClass)) {
    const bool byData = filterClass == suppDataClass;
    auto contains = [&](const TKsObject& holder) {
      return byData ? supp.IsContainedBy(*this, holder) : supp.IsContainedByClass(*this, holder);
    };
    if (IsOfClass(*G, filterClass)) return contains(*G);
    const int count = byData ? supp.SupplementalDataCount() : supp.ClassificationCount();
    for (int i = 0; i < count; ++i) {
      const TKsObject* holder = byData ? supp.SupplementalData(i) : supp.Classification(i);
      if (holder != nullptr && holder->MeetsFilter(G) && contains(*holder)) return true;
    }
    return false;
  }
  if (filterClass != nullptr && filterClass == maintainerClass && !IsOfClass(*this, maintainerClass)) {
    if (KsClass().DataMaintainerSupport() == dmsupNo) return true;
    std::string description;
    TKsObject* m = GetDataMaintainerUsed(description);
    for (int depth = 0; m != nullptr && depth < kMaxMaintainerDepth; ++depth) {
      if (m->MeetsFilter(G)) return true;
      IKsDataMaintainer* dm = AsDataMaintainer(m);
      m = dm ? dm->ParentDataMaintainer() : nullptr;
    }
    return false;
  }
  if (criteria != nullptr) {
    if (criteria->CriteriaKind() == ckFilter && criteria->PreFilter())
      return DisplayFilter() && criteria->MeetsCriteria(*this) && CheckDataMaintainerDisplayFilter();
    return criteria->MeetsCriteria(*this);
  }
  return G == this;
}

void TKsObject::setPreFilter(bool value) {
  if (!KsSettings().UseDataMaintainerFiltering || KsClass().DataMaintainerSupport() == dmsupNo) return;
  std::string description;
  if (IKsDataMaintainer* dm = AsDataMaintainer(GetDataMaintainerUsed(description))) dm->SetDisplayFilterFlag(value);
}

void TKsObject::CheckSecondaryFilterObject(TKsObject* obj, const TKsObject* filter, std::vector<TKsObject*>& W, int& n) {
  if (obj == nullptr || (filter != nullptr && !obj->MeetsFilter(filter))) return;
  ++n;
  if (static_cast<int>(W.size()) < n) W.resize(static_cast<std::size_t>(n));
  W[static_cast<std::size_t>(n) - 1] = obj;
}

void TKsObject::SecondaryFilterClassObjects(TKsObjectClass S, const TKsObject* G, std::vector<TKsObject*>& W,
                                            int& n) const {
  n = 0;
  IKsSupplementalServices& supp = SupplementalServices();
  if (S == nullptr) return;
  if (S == supp.SupplementalDataClass() || S == supp.SupplementalClassificationClass()) {
    const bool byData = S == supp.SupplementalDataClass();
    auto contains = [&](const TKsObject& holder) {
      return byData ? supp.IsContainedBy(*this, holder) : supp.IsContainedByClass(*this, holder);
    };
    if (G != nullptr && IsOfClass(*G, S)) {
      if (contains(*G)) CheckSecondaryFilterObject(const_cast<TKsObject*>(G), nullptr, W, n);
      return;
    }
    const int count = byData ? supp.SupplementalDataCount() : supp.ClassificationCount();
    for (int i = 0; i < count; ++i) {
      TKsObject* holder = byData ? supp.SupplementalData(i) : supp.Classification(i);
      if (holder != nullptr && contains(*holder)) CheckSecondaryFilterObject(holder, G, W, n);
    }
    return;
  }
  if (S == supp.DataMaintainerClass() && KsClass().DataMaintainerSupport() != dmsupNo) {
    std::string description;
    TKsObject* m = GetDataMaintainerUsed(description);
    for (int depth = 0; m != nullptr && depth < kMaxMaintainerDepth; ++depth) {
      CheckSecondaryFilterObject(m, G, W, n);
      IKsDataMaintainer* dm = AsDataMaintainer(m);
      m = dm ? dm->ParentDataMaintainer() : nullptr;
    }
  }
}
