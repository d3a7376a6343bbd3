#include "objects/core/KsGeneralDataList.h"

#include <algorithm>
#include <functional>

KS_CLASS_IMPL(TKsGeneralDataListObject)

namespace {
// Identity order: any fixed total order of references, the same for sorting and searching.
bool Before(const TKsObject* a, const TKsObject* b) { return std::less<const TKsObject*>()(a, b); }
}  // namespace

std::string TKsGeneralDataListObject::getKsObjectAsString(TIDType idBy, bool includeObjectName) const {
  return theKsObject ? theKsObject->whoAmI(idBy, includeObjectName) : std::string();
}

TKsGeneralDataListObject* TKsGeneralDataList::item(int index) const {
  return index >= 0 && index < Count() ? records_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TKsGeneralDataList::addRecord(TKsOwned<TKsGeneralDataListObject> record) { records_.push_back(std::move(record)); }

void TKsGeneralDataList::clearRecords() {
  // Each slot is emptied before its record is freed, so a record's destruction never sees
  // itself in the list.
  for (auto& slot : records_) {
    TKsOwned<TKsGeneralDataListObject> record = std::move(slot);
    record.reset();
  }
  records_.clear();
}

void TKsGeneralDataList::doSort() {
  std::stable_sort(records_.begin(), records_.end(),
                   [](const auto& a, const auto& b) { return Before(a->getKsObject(), b->getKsObject()); });
  sorted = true;
}

TKsGeneralDataListObject* TKsGeneralDataList::findDataObject(const TKsObject* obj, int& position) const {
  position = 0;
  const int n = Count();
  if (obj == nullptr || n == 0) return nullptr;
  if (!sorted) {
    for (int i = 0; i < n; ++i)
      if (records_[static_cast<std::size_t>(i)]->getKsObject() == obj) {
        position = i;
        return records_[static_cast<std::size_t>(i)].get();
      }
    position = n;
    return nullptr;
  }
  const TKsObject* last = records_.back()->getKsObject();
  if (Before(last, obj)) {
    position = n;
    return nullptr;
  }
  if (last == obj) {
    position = n - 1;
    return records_.back().get();
  }
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const TKsObject* probe = records_[static_cast<std::size_t>(mid)]->getKsObject();
    if (probe == obj) {
      position = mid;
      return records_[static_cast<std::size_t>(mid)].get();
    }
    if (Before(probe, obj))
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  position = lo;
  return nullptr;
}
