#include "objects/core/CompactDataLists.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

KS_CLASS_IMPL(TKsCompactDataListLLObject)

int KsCompactIdentityCompare(const TKsObject* a, const TKsObject* b) {
  if (a == nullptr || b == nullptr) return 0;
  try {
    return a->whoAmINumericCompare(*b);
  } catch (...) {
    return 0;
  }
}

namespace {

float ScaledSum(float mine, double Scale1, bool hasOther, float other, double Scale2) {
  float v = static_cast<float>(static_cast<double>(mine) * Scale1);
  if (hasOther) v = static_cast<float>(static_cast<double>(v) + static_cast<double>(other) * Scale2);
  return v;
}

// Nearest integer, ties to even; values beyond the 32-bit range saturate and NaN gives 0.
std::int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

TKsObject* SecondObjectOf(const TKsCompactDataListObject& item) {
  return item.IsSecondKsObject() ? static_cast<const TKsOneSingleObjectSecondKsObject&>(item).SecondKsObject
                                 : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
std::unique_ptr<TKsCompactDataListObject> TKsCompactDataListObject::CopyAverage(
    double, double, const TKsCompactDataListObject*) const {
  return std::make_unique<TKsCompactDataListObject>(theKsObject);
}

std::unique_ptr<TKsCompactDataListObject> TKsOneIntObject::CopyAverage(double Scale1, double Scale2,
                                                                       const TKsCompactDataListObject* SC2) const {
  double v = static_cast<double>(FirstInt) * Scale1;
  if (SC2 != nullptr && SC2->IsOneInt()) v += static_cast<double>(static_cast<const TKsOneIntObject*>(SC2)->FirstInt) * Scale2;
  return std::make_unique<TKsOneIntObject>(theKsObject, RoundToInt32(v));
}

float TKsOneSingleObject::AverageFirst(double Scale1, double Scale2, const TKsCompactDataListObject* SC2) const {
  const bool has = SC2 != nullptr && SC2->IsOneSingle();
  return ScaledSum(FirstSingle, Scale1, has, has ? static_cast<const TKsOneSingleObject*>(SC2)->FirstSingle : 0.0f,
                   Scale2);
}

std::unique_ptr<TKsCompactDataListObject> TKsOneSingleObject::CopyAverage(double Scale1, double Scale2,
                                                                          const TKsCompactDataListObject* SC2) const {
  return std::make_unique<TKsOneSingleObject>(theKsObject, AverageFirst(Scale1, Scale2, SC2));
}

std::unique_ptr<TKsCompactDataListObject> TKsTwoSingleObject::CopyAverage(double Scale1, double Scale2,
                                                                          const TKsCompactDataListObject* SC2) const {
  const bool has = SC2 != nullptr && SC2->IsTwoSingle();
  const float second = ScaledSum(SecondSingle, Scale1, has,
                                 has ? static_cast<const TKsTwoSingleObject*>(SC2)->SecondSingle : 0.0f, Scale2);
  return std::make_unique<TKsTwoSingleObject>(theKsObject, AverageFirst(Scale1, Scale2, SC2), second);
}

std::unique_ptr<TKsCompactDataListObject> TKsOneSingleObjectSecondKsObject::CopyAverage(
    double Scale1, double Scale2, const TKsCompactDataListObject* SC2) const {
  return std::make_unique<TKsOneSingleObjectSecondKsObject>(theKsObject, SecondKsObject,
                                                            AverageFirst(Scale1, Scale2, SC2));
}

std::unique_ptr<TKsCompactDataListObject> TKsTwoSingleObjectSecondKsObject::CopyAverage(
    double Scale1, double Scale2, const TKsCompactDataListObject* SC2) const {
  float other = 0;
  bool has = false;
  if (SC2 != nullptr && SC2->IsTwoSingle()) {
    has = true;
    other = static_cast<const TKsTwoSingleObject*>(SC2)->SecondSingle;
  } else if (SC2 != nullptr && SC2->Kind() == TKsCompactItemKind::TwoSingleSecondKsObject) {
    has = true;
    other = static_cast<const TKsTwoSingleObjectSecondKsObject*>(SC2)->SecondSingle;
  }
  return std::make_unique<TKsTwoSingleObjectSecondKsObject>(theKsObject, SecondKsObject,
                                                            AverageFirst(Scale1, Scale2, SC2),
                                                            ScaledSum(SecondSingle, Scale1, has, other, Scale2));
}

// ---------------------------------------------------------------------------------------
void TKsCompactDataListLLObject::FreeChain(TKsCompactDataListLLObject*& head) {
  while (head != nullptr) {
    TKsCompactDataListLLObject* next = head->Next;
    TKsObject::Free(head);
    head = next;
  }
}

// ---------------------------------------------------------------------------------------
TKsCompactDataList::TKsCompactDataList(TKsCompactDataListLLObject*& TheHead) {
  while (TheHead != nullptr) {
    TKsCompactDataListLLObject* node = TheHead;
    if (node->TheSecondKsObject != nullptr)
      items_.push_back(std::make_unique<TKsOneSingleObjectSecondKsObject>(node->TheKsObject, node->TheSecondKsObject, 0.0f));
    else
      items_.push_back(std::make_unique<TKsCompactDataListObject>(node->TheKsObject));
    TheHead = node->Next;
    TKsObject::Free(node);
  }
}

TKsCompactDataList::~TKsCompactDataList() { items_.clear(); }

TKsCompactDataListObject* TKsCompactDataList::item(int index) const {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return items_[static_cast<std::size_t>(index)].get();
}

TKsCompactDataListObject* TKsCompactDataList::findDataObject(const TKsObject* o, int& theLoc) const {
  theLoc = 0;
  if (o == nullptr || items_.empty()) return nullptr;
  const int count = Count();
  if (!sorted) {
    for (int i = 0; i < count; ++i)
      if (items_[static_cast<std::size_t>(i)]->theKsObject == o) {
        theLoc = i;
        return items_[static_cast<std::size_t>(i)].get();
      }
    theLoc = count;
    return nullptr;
  }
  auto at = [this](int i) { return items_[static_cast<std::size_t>(i)].get(); };
  int lo = 0, hi = count - 1;
  if (KsCompactIdentityCompare(o, at(hi)->theKsObject) >= 0) {
    if (at(hi)->theKsObject == o) {
      theLoc = hi;
      return at(hi);
    }
    theLoc = count;
    return nullptr;
  }
  int mid = (lo + hi) / 2;
  while (at(mid)->theKsObject != o && hi - lo > 1) {
    if (KsCompactIdentityCompare(o, at(mid)->theKsObject) < 0)
      hi = mid;
    else
      lo = mid;
    mid = (lo + hi) / 2;
  }
  if (at(mid)->theKsObject == o) {
    theLoc = mid;
    return at(mid);
  }
  theLoc = KsCompactIdentityCompare(o, at(mid)->theKsObject) < 0 ? mid : hi;
  return nullptr;
}

int TKsCompactDataList::AddDataObject(std::unique_ptr<TKsCompactDataListObject> NewObject, bool AddSorted) {
  if (NewObject == nullptr) return -1;
  if (!AddSorted) {
    items_.push_back(std::move(NewObject));
    sorted = false;
    return Count() - 1;
  }
  int loc = 0;
  if (findDataObject(NewObject->theKsObject, loc) != nullptr)
    items_[static_cast<std::size_t>(loc)] = std::move(NewObject);
  else
    items_.insert(items_.begin() + loc, std::move(NewObject));
  return loc;
}

void TKsCompactDataList::SetValue(TKsObject* TheKsObject, float TheSingle, bool AddSorted) {
  AddDataObject(std::make_unique<TKsOneSingleObject>(TheKsObject, TheSingle), AddSorted);
}

void TKsCompactDataList::SetValueInt(TKsObject* TheKsObject, std::int32_t TheInt, bool AddSorted) {
  AddDataObject(std::make_unique<TKsOneIntObject>(TheKsObject, TheInt), AddSorted);
}

void TKsCompactDataList::SetValueDouble(TKsObject* TheKsObject, float FirstSingle, float SecondSingle,
                                        bool AddSorted) {
  AddDataObject(std::make_unique<TKsTwoSingleObject>(TheKsObject, FirstSingle, SecondSingle), AddSorted);
}

void TKsCompactDataList::SetValueDoubleKsObject(TKsObject* TheKsObject, TKsObject* TheKsObject2, float TheSingle,
                                                bool IncludeSecondSingle, float SecondSingle, bool AddSorted) {
  if (IncludeSecondSingle)
    AddDataObject(std::make_unique<TKsTwoSingleObjectSecondKsObject>(TheKsObject, TheKsObject2, TheSingle, SecondSingle),
                  AddSorted);
  else
    AddDataObject(std::make_unique<TKsOneSingleObjectSecondKsObject>(TheKsObject, TheKsObject2, TheSingle), AddSorted);
}

void TKsCompactDataList::SetValueString(TKsObject* TheKsObject, float TheSingle, const std::string& TheString,
                                        bool AddSorted) {
  AddDataObject(std::make_unique<TKsOneSingleOneStringObject>(TheKsObject, TheSingle, TheString), AddSorted);
}

int TKsCompactDataList::AddValue(TKsObject* TheKsObject, float TheSingle, bool AddSorted, bool AppendValue) {
  int loc = 0;
  TKsCompactDataListObject* found = findDataObject(TheKsObject, loc);
  // An item that carries no single value is replaced as a new value would be.
  if (found != nullptr && found->IsOneSingle()) {
    auto* one = static_cast<TKsOneSingleObject*>(found);
    one->FirstSingle = AppendValue ? static_cast<float>(static_cast<double>(one->FirstSingle) + TheSingle) : TheSingle;
    return loc;
  }
  return AddDataObject(std::make_unique<TKsOneSingleObject>(TheKsObject, TheSingle), AddSorted);
}

int TKsCompactDataList::AddValueDouble(TKsObject* TheKsObject, float NewFirstSingle, float NewSecondSingle,
                                       bool AppendFirstValue, bool AppendSecondValue) {
  int loc = 0;
  TKsCompactDataListObject* found = findDataObject(TheKsObject, loc);
  if (found != nullptr && found->IsTwoSingle()) {
    auto* two = static_cast<TKsTwoSingleObject*>(found);
    two->FirstSingle = AppendFirstValue ? static_cast<float>(static_cast<double>(two->FirstSingle) + NewFirstSingle)
                                        : NewFirstSingle;
    two->SecondSingle = AppendSecondValue
                            ? static_cast<float>(static_cast<double>(two->SecondSingle) + NewSecondSingle)
                            : NewSecondSingle;
    return loc;
  }
  auto fresh = std::make_unique<TKsTwoSingleObject>(TheKsObject, NewFirstSingle, NewSecondSingle);
  if (found != nullptr)  // an item without the two values is replaced
    items_[static_cast<std::size_t>(loc)] = std::move(fresh);
  else
    items_.insert(items_.begin() + loc, std::move(fresh));
  return loc;
}

namespace {
// The value of an item: FirstSingle or FirstInt, and the second value of a TKsTwoSingleObject.
bool ItemValue(const TKsCompactDataListObject& item, float& value, bool& IsDouble, float& SecondSingle) {
  if (item.IsOneSingle()) {
    value = static_cast<const TKsOneSingleObject&>(item).FirstSingle;
    if (item.IsTwoSingle()) {
      IsDouble = true;
      SecondSingle = static_cast<const TKsTwoSingleObject&>(item).SecondSingle;
    }
    return true;
  }
  if (item.IsOneInt()) {
    value = static_cast<float>(static_cast<const TKsOneIntObject&>(item).FirstInt);
    return true;
  }
  value = 0;
  return false;
}
}  // namespace

float TKsCompactDataList::GetValue(const TKsObject* TheKsObject, bool& Found, bool& IsDouble,
                                   float& SecondSingle) const {
  Found = false;
  IsDouble = false;
  SecondSingle = 0;
  int loc = 0;
  const TKsCompactDataListObject* item = findDataObject(TheKsObject, loc);
  if (item == nullptr) return 0;
  float value = 0;
  Found = ItemValue(*item, value, IsDouble, SecondSingle);
  return value;
}

float TKsCompactDataList::GetValuePos(int ThePos, bool& Found, bool& IsDouble, float& SecondSingle) const {
  Found = true;
  IsDouble = false;
  if (items_.empty() || ThePos >= Count()) {
    Found = false;
    return 0;
  }
  SecondSingle = 0;
  float value = 0;
  ItemValue(*item(ThePos), value, IsDouble, SecondSingle);
  return value;
}

TKsObject* TKsCompactDataList::GetKsObject(int ThePos) const {
  if (ThePos < 0 || ThePos >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(ThePos)]->theKsObject;
}

TKsObject* TKsCompactDataList::GetSecondKsObject(int ThePos) const {
  if (ThePos >= Count()) return nullptr;
  return SecondObjectOf(*item(ThePos));
}

bool TKsCompactDataList::RemoveKsObject(const TKsObject* TheKsObject) {
  int loc = 0;
  if (findDataObject(TheKsObject, loc) == nullptr) return false;
  items_.erase(items_.begin() + loc);
  return true;
}

int TKsCompactDataList::FindInstancesOfString(const std::string& TheString) const {
  int n = 0;
  for (const auto& it : items_)
    if (it->Kind() == TKsCompactItemKind::OneSingleOneString &&
        SameText(static_cast<const TKsOneSingleOneStringObject&>(*it).FirstString, TheString))
      ++n;
  return n;
}

bool TKsCompactDataList::CheckSort() {
  sorted = true;
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (KsCompactIdentityCompare(items_[i]->theKsObject, items_[i - 1]->theKsObject) < 0) {
      sorted = false;
      break;
    }
  return sorted;
}

void TKsCompactDataList::doSort() {
  // A merge sort stays within the list even when the order is inconsistent (a comparison
  // that raises counts as equal).
  std::stable_sort(items_.begin(), items_.end(), [](const auto& a, const auto& b) {
    return KsCompactIdentityCompare(a->theKsObject, b->theKsObject) < 0;
  });
  sorted = true;
}

void TKsCompactDataList::MergeWith(TKsCompactDataListLLObject*& TheHead) const {
  TKsCompactDataListLLObject* prev = nullptr;
  TKsCompactDataListLLObject* cur = TheHead;
  for (const auto& it : items_) {
    TKsObject* o = it->theKsObject;
    while (cur != nullptr && cur->TheKsObject != o && KsCompactIdentityCompare(o, cur->TheKsObject) >= 0) {
      prev = cur;
      cur = cur->Next;
    }
    if (cur == nullptr || cur->TheKsObject != o) {
      auto* node = new TKsCompactDataListLLObject(o, SecondObjectOf(*it), cur);
      if (prev == nullptr)
        TheHead = node;
      else
        prev->Next = node;
      prev = node;
    }
  }
}

bool TKsCompactDataList::IsSubsetOf(const TKsCompactDataListLLObject* TheHead) const {
  const TKsCompactDataListLLObject* cur = TheHead;
  for (const auto& it : items_) {
    while (cur != nullptr && KsCompactIdentityCompare(it->theKsObject, cur->TheKsObject) > 0) cur = cur->Next;
    if (cur == nullptr || cur->TheKsObject != it->theKsObject) return false;
  }
  return true;
}

TKsCompactDataListLLObject* TKsCompactDataList::CreateCompactDataListLL() const {
  TKsCompactDataListLLObject* head = nullptr;
  TKsCompactDataListLLObject* last = nullptr;
  for (const auto& it : items_) {
    auto* node = new TKsCompactDataListLLObject(it->theKsObject, SecondObjectOf(*it), nullptr);
    (last == nullptr ? head : last->Next) = node;
    last = node;
  }
  return head;
}

std::unique_ptr<TKsCompactDataList> TKsCompactDataList::AverageWith(const TKsCompactDataList* SecondList,
                                                                    double Scale1, double Scale2) const {
  auto result = std::make_unique<TKsCompactDataList>();
  result->sorted = sorted;
  std::size_t j = 0;
  const std::size_t nb = SecondList != nullptr ? SecondList->items_.size() : 0;
  for (const auto& a : items_) {
    while (j < nb && KsCompactIdentityCompare(SecondList->items_[j]->theKsObject, a->theKsObject) < 0) {
      result->addRecord(SecondList->items_[j]->CopyAverage(Scale2, Scale1, nullptr));
      ++j;
    }
    if (j < nb && SecondList->items_[j]->theKsObject == a->theKsObject) {
      result->addRecord(a->CopyAverage(Scale1, Scale2, SecondList->items_[j].get()));
      ++j;
    } else {
      result->addRecord(a->CopyAverage(Scale1, Scale2, nullptr));
    }
  }
  for (; j < nb; ++j) result->addRecord(SecondList->items_[j]->CopyAverage(Scale2, Scale1, nullptr));
  return result;
}

double TKsCompactDataList::SumFirstSingle() const {
  double sum = 0;
  for (const auto& it : items_) {
    if (it->IsOneSingle())
      sum += static_cast<const TKsOneSingleObject&>(*it).FirstSingle;
    else if (it->IsOneInt())
      sum += static_cast<const TKsOneIntObject&>(*it).FirstInt;
  }
  return sum;
}

double TKsCompactDataList::SumSecondSingle() const {
  double sum = 0;
  for (const auto& it : items_)
    if (it->IsTwoSingle()) sum += static_cast<const TKsTwoSingleObject&>(*it).SecondSingle;
  return sum;
}

void TKsCompactDataList::addRecord(std::unique_ptr<TKsCompactDataListObject> newRec) {
  items_.push_back(std::move(newRec));
}

void TKsCompactDataList::clearRecords() { items_.clear(); }
