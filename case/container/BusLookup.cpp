// Bus ordering and the lookups of buses by number, name, name and kV, and the typed texts.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

std::string BusNameKey(const std::string& name) { return UpperCase(Trim(name)); }

bool NomkVTreatSame(float a, float b) {
  if (a < 0.000001f) return std::fabs(a - b) < 0.000001f;
  return std::fabs(a - b) / a < 0.001f;
}

namespace {
// An integer key: the whole trimmed text is a (signed) decimal number.
bool ReadInteger(const std::string& text, std::int32_t& value) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > 2147483647LL) return false;
  }
  value = static_cast<std::int32_t>(t[0] == '-' ? -v : v);
  return true;
}

// The width-8 form of the name scans: leading blanks removed, trailing blanks removed while
// longer than 8, then padded to 8.
std::string Width8(const std::string& name) {
  std::string s = TrimLeft(name);
  while (s.size() > 8 && s.back() == ' ') s.pop_back();
  if (s.size() < 8) s.append(8 - s.size(), ' ');
  return UpperCase(s);
}

bool KVMatches(float busKV, float kv, float tolerance) {
  return busKV == kv || (busKV != 0 && std::fabs(busKV - kv) / busKV < tolerance);
}

// Splits name_kV at the last underscore; kv is 0 when the part after it is no positive number.
bool SplitNameKV(const std::string& text, std::string& name, float& kv) {
  const std::size_t us = text.rfind('_');
  kv = 0;
  if (us == std::string::npos) {
    name = Trim(text);
    return false;
  }
  name = Trim(text.substr(0, us));
  bool ok = false;
  const double v = StrToFloatDefOk(Trim(text.substr(us + 1)), 0, ok);
  if (ok && std::isfinite(v) && v > 0) kv = static_cast<float>(v);
  return true;
}

int CompareKeys(const std::string& a, const std::string& b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// By number

std::int32_t TPowerSystem::PSFindBusPos(std::int32_t number, bool returnInsertPosition) const {
  const std::int32_t n = lvbus();
  if (n == 0 || number == 0) return returnInsertPosition ? 1 : 0;
  const std::int32_t* nums = busNums_.data();  // nums[k - 1] is the number at position k
  if (number > nums[n - 1]) return returnInsertPosition ? n + 1 : 0;
  if (number < nums[0]) return returnInsertPosition ? 1 : 0;
  std::int32_t lo = 1, hi = n, mid = (lo + hi) / 2;
  while (nums[mid - 1] != number && lo < hi) {
    if (nums[mid - 1] > number)
      hi = mid;
    else
      lo = mid + 1;
    mid = (lo + hi) / 2;
  }
  const std::int32_t found = nums[mid - 1];
  if (found == number) return mid;
  if (!returnInsertPosition) return 0;
  return found > number ? mid : mid + 1;
}

void TPowerSystem::SyncBusNumbers() {
  busNums_.resize(buses_.size());
  for (std::size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i]) busNums_[i] = buses_[i]->fnum;
}

void TPowerSystem::RenumberBusPositions(std::int32_t from) {
  for (std::int32_t i = std::max(from, 1); i <= lvbus(); ++i)
    if (TBus* bus = buses_[static_cast<std::size_t>(i - 1)].get()) bus->fybspos = i;
}

bool TPowerSystem::OrderBuses() {
  SyncBusNumbers();
  bool ordered = true;
  for (std::size_t i = 1; i < busNums_.size() && ordered; ++i)
    ordered = busNums_[i] >= busNums_[i - 1];
  if (ordered) return false;
  DestroyYBusAndJacobians(true, true);
  std::stable_sort(
      buses_.begin(), buses_.end(),
      [](const TKsOwned<TBus>& a, const TKsOwned<TBus>& b) { return a->fnum < b->fnum; });
  RenumberBusPositions(1);
  SyncBusNumbers();
  return true;
}

int TPowerSystem::DigitsInMaxBusNumber() const {
  if (busNums_.empty()) return 6;
  const std::int32_t x = busNums_.back();
  int digits = 1;
  for (std::int64_t limit = 10; digits < 10 && x >= limit; limit *= 10) ++digits;
  return digits;
}

// ---------------------------------------------------------------------------------------
// Name index

void TPowerSystem::PermuteBusesByName(std::vector<std::int32_t>& nameIndex) const {
  nameIndex.assign(static_cast<std::size_t>(lvbus()) + 1, 0);
  std::iota(nameIndex.begin() + 1, nameIndex.end(), 1);
  std::vector<std::string> keys(nameIndex.size());
  for (std::int32_t k = 1; k <= lvbus(); ++k)
    if (const TBus* bus = Bus(k))
      keys[static_cast<std::size_t>(k)] =
          BusNameKey(bus->fname);  // trimmed, as the search compares
  std::sort(nameIndex.begin() + 1, nameIndex.end(), [&](std::int32_t a, std::int32_t b) {
    return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
  });
}

TBus* TPowerSystem::BusFastFindByName(const std::string& name, int checkDigits,
                                      const std::vector<std::int32_t>& nameIndex,
                                      std::int32_t& firstBusPos, std::int32_t& lastBusPos,
                                      bool exhaustive) const {
  firstBusPos = lastBusPos = 0;
  const std::int32_t n = lvbus();
  if (n == 0 || static_cast<std::int32_t>(nameIndex.size()) <= n) return nullptr;
  auto cut = [checkDigits](std::string s) {
    s = UpperCase(Trim(s));
    if (checkDigits > 0 && s.size() > static_cast<std::size_t>(checkDigits))
      s.resize(static_cast<std::size_t>(checkDigits));
    return s;
  };
  const std::string key = cut(name);
  auto entryKey = [&](std::int32_t k) {
    const TBus* bus = Bus(nameIndex[static_cast<std::size_t>(k)]);
    return bus ? cut(bus->fname) : std::string();
  };
  std::int32_t lo = 1, hi = n, mid = 0;
  bool found = false;
  while (lo <= hi) {
    mid = (lo + hi) / 2;
    const int c = entryKey(mid).compare(key);
    if (c == 0) {
      found = true;
      break;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  if (found) {
    firstBusPos = lastBusPos = mid;
    while (firstBusPos > 1 && entryKey(firstBusPos - 1) == key) --firstBusPos;
    while (lastBusPos < n && entryKey(lastBusPos + 1) == key) ++lastBusPos;
    return Bus(nameIndex[static_cast<std::size_t>(firstBusPos)]);
  }
  if (!exhaustive) return nullptr;
  const std::string whole = UpperCase(Trim(name));
  for (std::int32_t k = 1; k <= n; ++k) {
    const TBus* bus = Bus(nameIndex[static_cast<std::size_t>(k)]);
    if (bus && UpperCase(Trim(bus->fname)) == whole) {
      if (firstBusPos == 0) firstBusPos = k;
      lastBusPos = k;
    }
  }
  return firstBusPos ? Bus(nameIndex[static_cast<std::size_t>(firstBusPos)]) : nullptr;
}

// ---------------------------------------------------------------------------------------
// The temporary list sorted by name

void TPowerSystem::SetupTemporaryBusListSortedByName() {
  auto list = std::make_unique<std::vector<TBus*>>();
  list->reserve(buses_.size());
  for (auto& bus : buses_)
    if (bus) list->push_back(bus.get());
  std::stable_sort(list->begin(), list->end(), [](const TBus* a, const TBus* b) {
    return BusNameKey(a->fname) < BusNameKey(b->fname);
  });
  busesByName_ = std::move(list);
}

const std::vector<TBus*>* TPowerSystem::GetBusListSortedByName() {
  if (!busesByName_ && PRIVATE_AllowCreationOfBusListSortedByNameOnTheFly)
    SetupTemporaryBusListSortedByName();
  return busesByName_.get();
}

int TPowerSystem::FindInBusListSortedByName(const std::string& name, int& insertIndex) {
  const std::vector<TBus*>* list = GetBusListSortedByName();
  if (!list) {
    insertIndex = -1;
    return -1;
  }
  const std::string key = BusNameKey(name);
  const int count = static_cast<int>(list->size());
  if (count == 0 || key.empty()) {
    insertIndex = 0;
    return -1;
  }
  auto keyAt = [&](int i) { return BusNameKey((*list)[static_cast<std::size_t>(i)]->fname); };
  if (CompareKeys(key, keyAt(count - 1)) > 0) {
    insertIndex = count;
    return -1;
  }
  if (CompareKeys(key, keyAt(0)) < 0) {
    insertIndex = 0;
    return -1;
  }
  int hi = count - 1, lo = 0, mid = hi / 2;
  int c = CompareKeys(keyAt(mid), key);
  while (c != 0 && lo < hi) {
    if (c > 0)
      hi = mid;
    else
      lo = mid + 1;
    mid = (hi + lo) / 2;
    c = CompareKeys(keyAt(mid), key);
  }
  if (c == 0) {
    insertIndex = mid;
    return mid;
  }
  insertIndex = c < 0 ? mid + 1 : mid;
  return -1;
}

void TPowerSystem::AddJustCreatedBusToTemporaryBusListSortedByName(TBus* bus) {
  if (!bus || !busesByName_) return;
  int insertIndex = 0;
  const int found = FindInBusListSortedByName(bus->fname, insertIndex);
  const int at = found >= 0 ? found : std::max(insertIndex, 0);
  busesByName_->insert(busesByName_->begin() + at, bus);
}

void TPowerSystem::RemoveBusFromBusListSortedByName(TBus* bus) {
  if (!bus || !busesByName_) return;
  int insertIndex = 0;
  const int i = FindInBusListSortedByName(bus->fname, insertIndex);
  if (i < 0) return;
  auto& list = *busesByName_;
  for (int k = i; k >= 0; --k)
    if (list[static_cast<std::size_t>(k)] == bus) {
      list.erase(list.begin() + k);
      return;
    }
  for (std::size_t k = static_cast<std::size_t>(i) + 1; k < list.size(); ++k)
    if (list[k] == bus) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
      return;
    }
}

// ---------------------------------------------------------------------------------------
// By name

std::int32_t TPowerSystem::FindBusPosByName(const std::string& name) {
  const std::string key = BusNameKey(name);
  if (key.empty()) return 0;
  if (const std::vector<TBus*>* list = GetBusListSortedByName()) {
    int insertIndex = 0;
    const int i = FindInBusListSortedByName(name, insertIndex);
    return i >= 0 ? (*list)[static_cast<std::size_t>(i)]->fybspos : 0;
  }
  for (std::int32_t k = 1; k <= lvbus(); ++k)
    if (Bus(k) && BusNameKey(Bus(k)->fname) == key) return k;
  return 0;
}

namespace {
// Visits the run of equal keys around index i of the sorted list: downward from i, then
// upward from i + 1; stops when visit answers true.
template <class F>
void VisitEqualRun(const std::vector<TBus*>& list, int i, const std::string& key, F visit) {
  for (int k = i; k >= 0 && BusNameKey(list[static_cast<std::size_t>(k)]->fname) == key; --k)
    if (visit(list[static_cast<std::size_t>(k)])) return;
  for (std::size_t k = static_cast<std::size_t>(i) + 1;
       k < list.size() && BusNameKey(list[k]->fname) == key; ++k)
    if (visit(list[k])) return;
}
}  // namespace

void TPowerSystem::FindAllBusesByName(const std::string& name, std::vector<TBus*>& list) {
  const std::string key = BusNameKey(name);
  if (key.empty()) return;
  if (const std::vector<TBus*>* sorted = GetBusListSortedByName()) {
    int insertIndex = 0;
    const int i = FindInBusListSortedByName(name, insertIndex);
    if (i >= 0)
      VisitEqualRun(*sorted, i, key, [&](TBus* b) {
        list.push_back(b);
        return false;
      });
    return;
  }
  for (auto& bus : buses_)
    if (bus && BusNameKey(bus->fname) == key) list.push_back(bus.get());
}

TBus* TPowerSystem::FindBusByNameandBaseKV(const std::string& name, float kv,
                                           bool checkLowerUpperCase) {
  const std::string key = BusNameKey(name);
  const std::string exact = Trim(name);
  auto matches = [&](const TBus* b) {
    return BusNameKey(b->fname) == key && NomkVTreatSame(b->fnomvoltage, kv) &&
           (!checkLowerUpperCase || Trim(b->fname) == exact);
  };
  if (const std::vector<TBus*>* sorted = GetBusListSortedByName()) {
    int insertIndex = 0;
    const int i = FindInBusListSortedByName(name, insertIndex);
    TBus* result = nullptr;
    if (i >= 0)
      VisitEqualRun(*sorted, i, key, [&](TBus* b) {
        if (matches(b)) result = b;
        return result != nullptr;
      });
    return result;
  }
  for (auto& bus : buses_)
    if (bus && matches(bus.get())) return bus.get();
  return nullptr;
}

void TPowerSystem::FindAllBusesMatchingNameAndKV(const std::string& name, float kv, float tolerance,
                                                 std::vector<TBus*>& list) {
  if (const std::vector<TBus*>* sorted = GetBusListSortedByName()) {
    const std::string key = BusNameKey(name);
    int insertIndex = 0;
    const int i = FindInBusListSortedByName(name, insertIndex);
    if (i >= 0)
      VisitEqualRun(*sorted, i, key, [&](TBus* b) {
        if (KVMatches(b->fnomvoltage, kv, tolerance)) list.push_back(b);
        return false;
      });
    return;
  }
  const std::string key8 = Width8(name);
  for (auto& bus : buses_)
    if (bus && Width8(bus->fname) == key8 && KVMatches(bus->fnomvoltage, kv, tolerance))
      list.push_back(bus.get());
}

void TPowerSystem::FindAllBusesByNameAndBaseKV(const std::string& name, float kv,
                                               std::vector<TBus*>& list) {
  if (const std::vector<TBus*>* sorted = GetBusListSortedByName()) {
    const std::string key = BusNameKey(name);
    int insertIndex = 0;
    const int i = FindInBusListSortedByName(name, insertIndex);
    if (i >= 0)
      VisitEqualRun(*sorted, i, key, [&](TBus* b) {
        if (NomkVTreatSame(b->fnomvoltage, kv)) list.push_back(b);
        return false;
      });
    return;
  }
  const std::string key8 = Width8(name);
  for (auto& bus : buses_)
    if (bus && Width8(bus->fname) == key8 && NomkVTreatSame(bus->fnomvoltage, kv))
      list.push_back(bus.get());
}

void TPowerSystem::findAllBusesMatchingNameAndKVAndArea(const std::string& name,
                                                        const std::string& kvText,
                                                        const std::string& areaName,
                                                        float tolerance, std::vector<TBus*>& list) {
  bool ok = false;
  const double kv = StrToFloatDefOk(Trim(kvText), 0, ok);
  const std::size_t first = list.size();
  FindAllBusesMatchingNameAndKV(name, static_cast<float>(std::isfinite(kv) ? kv : 0), tolerance,
                                list);
  const std::string wanted = UpperCase(areaName);
  list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(first), list.end(),
                            [&](const TBus* b) {
                              return !b->BusArea || UpperCase(b->BusArea->fname) != wanted;
                            }),
             list.end());
}

TBus* TPowerSystem::FindBusByNameKVAreaName(const std::string& name, float kv,
                                            const std::string& areaName) {
  std::vector<TBus*> matches;
  FindAllBusesMatchingNameAndKV(name, kv, 0, matches);
  if (matches.empty()) return nullptr;
  const std::string wanted = BusNameKey(areaName);
  for (TBus* b : matches)
    if (b->BusArea && BusNameKey(b->BusArea->fname) == wanted) return b;
  return matches.front();  // none in that area: the first in collection order
}

std::int32_t TPowerSystem::FindBusPosByNameKVAreaName(const std::string& name, float kv,
                                                      const std::string& areaName) {
  const TBus* bus = FindBusByNameKVAreaName(name, kv, areaName);
  return bus ? bus->fybspos : 0;
}

// ---------------------------------------------------------------------------------------
// By text

TBus* TPowerSystem::FindBusByName_KV(const std::string& text) {
  std::string name;
  float kv = 0;
  if (!SplitNameKV(text, name, kv) || kv <= 0) return nullptr;
  return FindBusByNameandBaseKV(name, kv, false);
}

void TPowerSystem::FindAllBusesByName_KV(const std::string& text, std::vector<TBus*>& list) {
  std::string name;
  float kv = 0;
  SplitNameKV(text, name, kv);
  if (kv > 0)
    FindAllBusesByNameAndBaseKV(name, kv, list);
  else
    FindAllBusesByName(name, list);
}

std::int32_t TPowerSystem::FindBusNumByName_KV(const std::string& text) {
  const TBus* bus = FindBusByName_KV(text);
  return bus ? bus->fnum : 0;
}

TBus* TPowerSystem::FindBusByAUXStringID(const std::string& text) {
  const std::string t = Trim(text);
  const std::string id =
      (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') ? "Bus " + t : "Bus '" + t + "'";
  TKsObject* obj = FindObjectFromSimpleString(id);
  return dynamic_cast<TBus*>(obj);
}

TBus* TPowerSystem::FindBusByNumOrName(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return nullptr;
  std::int32_t number = 0;
  TBus* bus = nullptr;
  if (ReadInteger(t, number)) bus = PSFindBus(number);
  if (!bus) bus = FindBusByName(t);
  if (!bus) {
    const std::size_t open = t.rfind('(');
    if (open != std::string::npos) {
      std::string inner = Trim(t.substr(open + 1));
      if (!inner.empty() && inner.back() == ')') {
        inner = Trim(inner.substr(0, inner.size() - 1));
        if (ReadInteger(inner, number)) bus = PSFindBus(number);
      }
    }
  }
  if (!bus) bus = FindBusByName_KV(text);
  return bus;
}

void TPowerSystem::ReDoBusNumbersInSequencyByNameKV() {
  SetupTemporaryBusListSortedByName();
  std::vector<TBus*> order = *busesByName_;
  std::stable_sort(order.begin(), order.end(), [](const TBus* a, const TBus* b) {
    const std::string ka = BusNameKey(a->fname), kb = BusNameKey(b->fname);
    if (ka != kb) return ka < kb;
    return a->fnomvoltage < b->fnomvoltage;
  });
  std::int32_t number = 0;
  for (TBus* bus : order) bus->fnum = ++number;
  // Stored numbers of other records and the order of the case's records follow with the
  // renumbering pass of the power flow; the bus array is put in its new order here.
  OrderBuses();
  SyncBusNumbers();
  ClearTemporaryBusListSortedByName();
}
