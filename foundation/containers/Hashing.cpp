#include "foundation/containers/Hashing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/Utf8.h"

namespace {

constexpr std::uint32_t Rot(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c; a ^= Rot(c, 4);  c += b;
  b -= a; b ^= Rot(a, 6);  a += c;
  c -= b; c ^= Rot(b, 8);  b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4);  b += a;
}

inline void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

inline std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// lookup3 over a sequence of n 16-bit units read little-endian (unit(i) gives unit i); the
// same result as Lookup3 over their 2n bytes, without building that byte buffer.
template <class Unit>
std::uint32_t Lookup3Units(std::size_t n, std::uint32_t start, Unit unit) {
  std::uint32_t a = start, b = start, c = start;
  std::size_t i = 0;
  auto pair = [&](std::size_t k) { return unit(k) | unit(k + 1) << 16; };
  while (n - i > 6) {  // more than 12 bytes left
    a += pair(i);
    b += pair(i + 2);
    c += pair(i + 4);
    Mix(a, b, c);
    i += 6;
  }
  switch (n - i) {
    case 6: c += pair(i + 4); b += pair(i + 2); a += pair(i); break;
    case 5: c += unit(i + 4); b += pair(i + 2); a += pair(i); break;
    case 4: b += pair(i + 2); a += pair(i); break;
    case 3: b += unit(i + 2); a += pair(i); break;
    case 2: a += pair(i); break;
    case 1: a += unit(i); break;
    default: return c;  // nothing left: the third word, unmixed
  }
  Final(a, b, c);
  return c;
}

// ASCII text has one UTF-16 unit per byte, so it is hashed without decoding.
inline bool IsAscii(std::string_view s) {
  for (const char ch : s)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

inline std::uint32_t Fold(std::uint32_t u) { return (u >= 'a' && u <= 'z') ? u - 32 : u; }

// The user's collation as the sorted list needs it: letters without regard to case first
// (punctuation and digits before letters), then lower case before upper case.
bool CollateLess(std::string_view x, std::string_view y) {
  auto lower = [](unsigned char ch) { return (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch; };
  const std::size_t n = std::min(x.size(), y.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int a = lower(static_cast<unsigned char>(x[i])), b = lower(static_cast<unsigned char>(y[i]));
    if (a != b) return a < b;
  }
  if (x.size() != y.size()) return x.size() < y.size();
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != y[i]) return static_cast<unsigned char>(x[i]) > static_cast<unsigned char>(y[i]);
  return false;
}

}  // namespace

std::uint32_t detail::Lookup3(const std::uint8_t* k, std::size_t length, std::uint32_t start) {
  std::uint32_t a = start, b = start, c = start;
  while (length > 12) {
    a += Le32(k);
    b += Le32(k + 4);
    c += Le32(k + 8);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  switch (length) {
    case 12: c += static_cast<std::uint32_t>(k[11]) << 24; [[fallthrough]];
    case 11: c += static_cast<std::uint32_t>(k[10]) << 16; [[fallthrough]];
    case 10: c += static_cast<std::uint32_t>(k[9]) << 8; [[fallthrough]];
    case 9: c += k[8]; [[fallthrough]];
    case 8: b += static_cast<std::uint32_t>(k[7]) << 24; [[fallthrough]];
    case 7: b += static_cast<std::uint32_t>(k[6]) << 16; [[fallthrough]];
    case 6: b += static_cast<std::uint32_t>(k[5]) << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += static_cast<std::uint32_t>(k[3]) << 24; [[fallthrough]];
    case 3: a += static_cast<std::uint32_t>(k[2]) << 16; [[fallthrough]];
    case 2: a += static_cast<std::uint32_t>(k[1]) << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: return c;
  }
  Final(a, b, c);
  return c;
}

std::uint32_t HashLittle(const void* key, std::size_t length, std::uint32_t initval) {
  return detail::Lookup3(static_cast<const std::uint8_t*>(key), length,
                         0xDEADBEEFu + static_cast<std::uint32_t>(length) + initval);
}

void detail::AppendUtf16(std::string_view s, std::vector<char16_t>& out) {
  for (std::size_t i = 0, len; i < s.size(); i += len) {
    std::uint32_t cp = DecodeUtf8At(s, i, len);  // an invalid byte stands for itself
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
}

std::uint32_t detail::Lookup3Utf16(std::string_view utf8, std::uint32_t lengthFactor,
                                   std::uint32_t initval, bool fold) {
  if (IsAscii(utf8)) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    const std::uint32_t start = 0xDEADBEEFu + lengthFactor * static_cast<std::uint32_t>(2 * n) + initval;
    if (fold) return Lookup3Units(n, start, [p](std::size_t i) { return Fold(p[i]); });
    return Lookup3Units(n, start, [p](std::size_t i) { return static_cast<std::uint32_t>(p[i]); });
  }
  std::vector<char16_t> units;
  units.reserve(utf8.size());
  AppendUtf16(utf8, units);
  const std::size_t n = units.size();
  const std::uint32_t start = 0xDEADBEEFu + lengthFactor * static_cast<std::uint32_t>(2 * n) + initval;
  const char16_t* u = units.data();
  if (fold) return Lookup3Units(n, start, [u](std::size_t i) { return Fold(u[i]); });
  return Lookup3Units(n, start, [u](std::size_t i) { return static_cast<std::uint32_t>(u[i]); });
}

// ---------------------------------------------------------------------------------------------
// TObjectHashTable

namespace {
constexpr const char* kSizeMessage = "Hash table sizes are limited from 1 to 2^30 items.";
}

TObjectHashTable::THashBuckets::THashBuckets(std::size_t n)
    : p_(static_cast<THashItem**>(std::calloc(n, sizeof(THashItem*)))), n_(n) {
  if (p_ == nullptr) throw std::bad_alloc();
}

TObjectHashTable::THashBuckets& TObjectHashTable::THashBuckets::operator=(THashBuckets&& o) noexcept {
  if (this != &o) {
    std::free(p_);
    p_ = o.p_, n_ = o.n_;
    o.p_ = nullptr, o.n_ = 0;
  }
  return *this;
}

TObjectHashTable::THashBuckets::~THashBuckets() { std::free(p_); }

void TObjectHashTable::CheckSize(unsigned lg) {
  if (lg > 30) throw EHashSize(kSizeMessage);
}

TObjectHashTable::TObjectHashTable(std::uint8_t LgSize, float ALoadLimit, bool AOwnsObjects)
    : FLoadLimit(ALoadLimit), FOwnsObjects(AOwnsObjects) {
  CheckSize(LgSize);
  Buckets = THashBuckets(std::size_t{1} << LgSize);
  FLgSize = LgSize;
}

TObjectHashTable::~TObjectHashTable() { Clear(); }

std::uint32_t TObjectHashTable::HashOf(std::string_view key) {
  return detail::Lookup3Utf16(key, 1, 0, false);
}

TObjectHashTable::THashItem* TObjectHashTable::NewItem(IHashable* obj, std::string_view key) {
  if (key.size() > UINT32_MAX) throw std::length_error("hash key too long");
  void* block = ::operator new(sizeof(THashItem) + key.size());
  auto* item = new (block) THashItem{nullptr, obj, HashOf(key), static_cast<std::uint32_t>(key.size())};
  if (!key.empty()) std::memcpy(item + 1, key.data(), key.size());
  return item;
}

void TObjectHashTable::DeleteItem(THashItem* item) {
  item->~THashItem();
  ::operator delete(item);
}

TObjectHashTable::THashItem* const* TObjectHashTable::Find(std::string_view key,
                                                           std::uint32_t hash) const {
  THashItem* const* link = Buckets.begin() + (hash & (static_cast<std::uint32_t>(Buckets.size()) - 1));
  while (*link != nullptr && ((*link)->Hash != hash || (*link)->Key() != key)) link = &(*link)->Next;
  return link;
}

void TObjectHashTable::Insert(THashItem* item) {
  THashItem*& head = Buckets[item->Hash & (static_cast<std::uint32_t>(Buckets.size()) - 1)];
  item->Next = head;
  head = item;
  ++FCount;
  GrowIfNeeded();
  if (item->Obj != nullptr) Notify(item->Obj, hnAdded);
}

void TObjectHashTable::GrowIfNeeded() {
  if (FLoadLimit > 0 && FLgSize < 30 && Loading() > FLoadLimit) Rehash(static_cast<std::uint8_t>(FLgSize + 1));
}

void TObjectHashTable::Add(IHashable* Obj) {
  if (Obj == nullptr) throw EIntfCastError("Interface not supported");
  Insert(NewItem(Obj, Obj->HashKey()));
}

TObjectHashTable::THashItem* TObjectHashTable::Unlink(THashItem** link) {
  THashItem* item = *link;
  *link = item->Next;
  --FCount;
  return item;
}

void TObjectHashTable::FreeRemoved(THashItem* item) {
  IHashable* obj = item->Obj;
  DeleteItem(item);
  if (obj != nullptr) Notify(obj, hnRemoved);
  if (FOwnsObjects) delete obj;
}

void TObjectHashTable::Remove(std::string_view Key) {
  auto** link = const_cast<THashItem**>(Find(Key, HashOf(Key)));
  if (*link != nullptr) FreeRemoved(Unlink(link));
}

void TObjectHashTable::Remove(IHashable* Obj) {
  if (Obj == nullptr) return;
  // The object itself, not merely a newer object shadowing its key: removing (and, when
  // owning, freeing) another object would leave Obj filed and lose the other one.
  const std::string key = Obj->HashKey();
  const std::uint32_t hash = HashOf(key);
  for (THashItem** link = &Buckets[hash & (static_cast<std::uint32_t>(Buckets.size()) - 1)];
       *link != nullptr; link = &(*link)->Next)
    if ((*link)->Obj == Obj && (*link)->Hash == hash && (*link)->Key() == key) {
      FreeRemoved(Unlink(link));
      return;
    }
}

bool TObjectHashTable::Update(std::string_view OldKey) {
  auto** link = const_cast<THashItem**>(Find(OldKey, HashOf(OldKey)));
  if (*link == nullptr) return false;
  THashItem* fresh = NewItem((*link)->Obj, (*link)->Obj->HashKey());
  DeleteItem(Unlink(link));
  Insert(fresh);
  return true;
}

void TObjectHashTable::Rehash(std::uint8_t NewLgSize) {
  CheckSize(NewLgSize);
  THashBuckets fresh(std::size_t{1} << NewLgSize);
  THashBuckets old = std::move(Buckets);
  Buckets = std::move(fresh);
  FLgSize = NewLgSize;
  const float limit = FLoadLimit;
  FLoadLimit = 0;  // no growth while refilling
  FCount = 0;
  for (THashItem* item : old) {
    while (item != nullptr) {
      THashItem* next = item->Next;
      if (item->Obj != nullptr) {
        // Each object's current key, as it says now.
        const std::string key = item->Obj->HashKey();
        if (key != item->Key()) {
          THashItem* fresh = NewItem(item->Obj, key);
          DeleteItem(item);
          item = fresh;
        }
      }
      Insert(item);
      item = next;
    }
  }
  SetLoadLimit(limit);
}

void TObjectHashTable::SetLoadLimit(float value) {
  FLoadLimit = value;
  GrowIfNeeded();
}

IHashable* TObjectHashTable::ValueOf(std::string_view Key) const {
  const THashItem* item = *Find(Key, HashOf(Key));
  return item == nullptr ? nullptr : item->Obj;
}

void TObjectHashTable::Clear() {
  if (FCount == 0) return;  // a huge empty table need not be walked
  for (THashItem*& head : Buckets) {
    while (head != nullptr) FreeRemoved(Unlink(&head));
  }
  FCount = 0;
}

std::vector<IHashable*> TObjectHashTable::GetSortedList() const {
  std::vector<const THashItem*> items;
  items.reserve(static_cast<std::size_t>(FCount));
  for (const THashItem* head : Buckets)
    for (const THashItem* item = head; item != nullptr; item = item->Next) items.push_back(item);
  std::sort(items.begin(), items.end(),
            [](const THashItem* x, const THashItem* y) { return CollateLess(x->Key(), y->Key()); });
  std::vector<IHashable*> out;
  out.reserve(items.size());
  for (const THashItem* item : items) out.push_back(item->Obj);
  return out;
}

bool TObjectHashTable::TObjectHashTableEnumerator::MoveNext() {
  if (FBucket != nullptr) FBucket = FBucket->Next;
  const auto n = static_cast<std::int64_t>(FHashTable->Buckets.size());
  while (FBucket == nullptr) {
    if (++FIndex >= n) return false;
    FBucket = FHashTable->Buckets[static_cast<std::size_t>(FIndex)];
  }
  return true;
}
