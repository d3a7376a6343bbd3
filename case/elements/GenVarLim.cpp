#include "case/elements/GenVarLim.h"

#include <algorithm>
#include <cmath>

#include "objects/options/SolutionOptions.h"

namespace {
// Curve order: ascending MW; on equal MW, descending maximum Mvar.
bool CurveBefore(const TGenVarLim* a, const TGenVarLim* b) {
  return a->fmw < b->fmw || (a->fmw == b->fmw && a->fmaxvar > b->fmaxvar);
}
}  // namespace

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

int TGenVarLimList::AddCapabilityPoint(TKsOwned<TGenVarLim> point) {
  if (!point) return -1;
  const int appendedAt = Count();
  auto it = std::upper_bound(items_.begin(), items_.end(), point.get(),
                             [](const TGenVarLim* a, const TKsOwned<TGenVarLim>& b) { return CurveBefore(a, b.get()); });
  items_.insert(it, std::move(point));
  return appendedAt;
}

int TGenVarLimList::RemoveCapabilityPoint(TGenVarLim* point) {
  if (!point) return -1;
  auto it = std::find_if(items_.begin(), items_.end(), [point](const TKsOwned<TGenVarLim>& p) { return p.get() == point; });
  if (it == items_.end()) return -1;
  const int pos = static_cast<int>(it - items_.begin());
  items_.erase(it);
  return pos;
}

TGenVarLim* TGenVarLimList::FindCapabilityPoint(float mwPerUnit) const {
  const double base = GetSystemMVABase() > 0 ? GetSystemMVABase() : 100.0;
  for (const auto& p : items_)
    if (std::fabs(static_cast<double>(p->fmw) - mwPerUnit) < 0.001 / base) return p.get();
  return nullptr;
}

void TGenVarLimList::Resort() {
  std::stable_sort(items_.begin(), items_.end(), [](const TKsOwned<TGenVarLim>& a, const TKsOwned<TGenVarLim>& b) {
    return CurveBefore(a.get(), b.get());
  });
}

void TGenVarLimList::CopyList(const TGenVarLimList& source, TGen* ownerGenerator) {
  if (&source == this) return;
  items_.clear();
  for (const auto& p : source.items_)
    items_.emplace_back(new TGenVarLim(ownerGenerator, p->fmw, p->fminvar, p->fmaxvar));
}
