#include "case/elements/GenVarLim.h"

#include <algorithm>
#include <cmath>

KS_CLASS_IMPL(TGenVarLim, .Name = "ReactiveCapability", .PrettyName = "Reactive Capability", .Path = "Network",
              .DisplayFiltered = true)

void TGenVarLim::ChangePUValuesForNewSBase(double oldBase, double newBase) {
  if (newBase == 0) return;
  const double f = oldBase / newBase;
  if (!std::isfinite(f)) return;
  fmw = static_cast<float>(fmw * f);
  fmaxvar = static_cast<float>(fmaxvar * f);
  fminvar = static_cast<float>(fminvar * f);
}

TGenVarLim* TGenVarLimList::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

void TGenVarLimList::AddCapabilityPoint(TKsOwned<TGenVarLim> point) {
  if (!point) return;
  auto before = [](const TKsOwned<TGenVarLim>& a, const TGenVarLim* b) {
    return a->fmw < b->fmw || (a->fmw == b->fmw && a->fmaxvar > b->fmaxvar);
  };
  auto it = std::lower_bound(items_.begin(), items_.end(), point.get(), before);
  items_.insert(it, std::move(point));
}

void TGenVarLimList::RemoveCapabilityPoint(TGenVarLim* point) {
  auto it = std::find_if(items_.begin(), items_.end(), [point](const TKsOwned<TGenVarLim>& p) { return p.get() == point; });
  if (it != items_.end()) items_.erase(it);
}

TGenVarLim* TGenVarLimList::FindCapabilityPoint(float mwPerUnit) const {
  for (const auto& p : items_)
    if (p->fmw == mwPerUnit) return p.get();
  return nullptr;
}

void TGenVarLimList::CopyList(const TGenVarLimList& source, TGen* ownerGenerator) {
  if (&source == this) return;
  items_.clear();
  for (const auto& p : source.items_)
    items_.emplace_back(new TGenVarLim(ownerGenerator, p->fmw, p->fminvar, p->fmaxvar));
}
