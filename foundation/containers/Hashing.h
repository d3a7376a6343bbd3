// The object hash table (objects filed under the string key each one supplies) and the lookup3
// hash that it and the name comparers use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SysUtils.h"

// Bob Jenkins' public-domain lookup3 hashlittle over length bytes, little-endian reading.
std::uint32_t HashLittle(const void* key, std::size_t length, std::uint32_t initval);

namespace detail {
// lookup3 hashlittle with all three state words starting at `start` (the published form uses
// 0xDEADBEEF + length + initval).
std::uint32_t Lookup3(const std::uint8_t* key, std::size_t length, std::uint32_t start);
// lookup3 over the UTF-16 little-endian bytes of UTF-8 text (ASCII letters a..z folded to
// capitals when fold is set); start is computed from the byte length of that UTF-16 form:
// start = 0xDEADBEEF + lengthFactor * bytes + initval.
std::uint32_t Lookup3Utf16(std::string_view utf8, std::uint32_t lengthFactor, std::uint32_t initval,
                           bool fold);
// Appends the UTF-16 code units of UTF-8 text; an invalid byte becomes one unit of its own value.
void AppendUtf16(std::string_view utf8, std::vector<char16_t>& out);
}  // namespace detail

// Raised for an invalid hash-table size.
class EHashSize : public Exception {
  using Exception::Exception;
};
class EKeyAlignment : public Exception {
  using Exception::Exception;
};
// The platform's interface-cast error ("Interface not supported").
class EIntfCastError : public Exception {
  using Exception::Exception;
};

// An object that can be stored in TObjectHashTable supplies its own key.
class IHashable {
 public:
  virtual ~IHashable() = default;
  virtual std::string HashKey() const = 0;
};

// What happened to an object, as told to TObjectHashTable::Notify.
enum THashNotification : std::int32_t { hnAdded = 0, hnRemoved = 1 };

// A separately chained table of objects keyed by their HashKey, with 2^LgSize buckets that
// double when the count per bucket passes the load limit. Keys match case-sensitively; adding
// a key already present shadows the older item (newest first in its bucket).
class TObjectHashTable {
  // One allocation per item: the key's bytes follow the record, so a lookup touches the bucket
  // and the items of its chain only; the full hash spares comparing keys of other hashes.
  struct THashItem {
    THashItem* Next;
    IHashable* Obj;
    std::uint32_t Hash;
    std::uint32_t KeyLength;
    std::string_view Key() const { return {reinterpret_cast<const char*>(this + 1), KeyLength}; }
  };

 public:
  // LgSize 0..30 gives 1..2^30 buckets; aLoadLimit <= 0 disables growth.
  TObjectHashTable(std::uint8_t LgSize, float ALoadLimit, bool AOwnsObjects);
  TObjectHashTable(const TObjectHashTable&) = delete;
  TObjectHashTable& operator=(const TObjectHashTable&) = delete;
  // Clears; a descendant that needs its Notify to see the clearing calls Clear itself.
  virtual ~TObjectHashTable();

  // Files Obj under its key; a null object raises EIntfCastError "Interface not supported".
  void Add(IHashable* Obj);
  // Removes the newest item whose key equals Key exactly.
  void Remove(std::string_view Key);
  // Removes Obj itself from the bucket of its current key (nothing when it is not filed there).
  void Remove(IHashable* Obj);
  // Files the object stored under OldKey again under its current key; false when not found.
  bool Update(std::string_view OldKey);
  void Rehash(std::uint8_t NewLgSize);
  // The newest object filed under Key exactly; null when none.
  IHashable* ValueOf(std::string_view Key) const;
  void Clear();
  // All objects sorted by key in the user's collation (letter case significant).
  std::vector<IHashable*> GetSortedList() const;

  std::int32_t Count() const { return FCount; }
  std::uint32_t BucketCount() const { return static_cast<std::uint32_t>(Buckets.size()); }
  std::uint8_t LgSize() const { return FLgSize; }
  bool OwnsObjects() const { return FOwnsObjects; }
  float LoadLimit() const { return FLoadLimit; }
  // Stores the limit and grows the table when it is now passed.
  void SetLoadLimit(float value);
  float Loading() const { return static_cast<float>(FCount) / static_cast<float>(Buckets.size()); }

  // Forward iteration: buckets in ascending index, each chain newest first.
  class TObjectHashTableEnumerator {
   public:
    explicit TObjectHashTableEnumerator(const TObjectHashTable* table) : FHashTable(table) {}
    bool MoveNext();
    // Null before the first MoveNext and after the last.
    IHashable* GetCurrent() const { return FBucket == nullptr ? nullptr : FBucket->Obj; }
    IHashable* Current() const { return GetCurrent(); }

   private:
    const TObjectHashTable* FHashTable;
    std::int64_t FIndex = -1;
    const THashItem* FBucket = nullptr;
  };
  TObjectHashTableEnumerator GetEnumerator() const { return TObjectHashTableEnumerator(this); }

  class iterator {
   public:
    explicit iterator(const TObjectHashTable* t) : e_(t), done_(t == nullptr || !e_.MoveNext()) {}
    IHashable* operator*() const { return e_.GetCurrent(); }
    iterator& operator++() {
      done_ = !e_.MoveNext();
      return *this;
    }
    bool operator!=(const iterator& other) const { return done_ != other.done_; }

   private:
    TObjectHashTableEnumerator e_;
    bool done_;
  };
  iterator begin() const { return iterator(this); }
  iterator end() const { return iterator(nullptr); }

 protected:
  // Called after an object was added and before a removed object is freed.
  virtual void Notify(IHashable* /*obj*/, THashNotification /*action*/) {}

 private:
  static std::uint32_t HashOf(std::string_view key);
  static THashItem* NewItem(IHashable* obj, std::string_view key);
  static void DeleteItem(THashItem* item);
  // The link to the newest item filed under key (whose lookup3 value is hash), or to the null
  // that ends the bucket's chain.
  THashItem* const* Find(std::string_view key, std::uint32_t hash) const;
  // Files an item at the front of its bucket, counts it, checks growth and notifies.
  void Insert(THashItem* item);
  void GrowIfNeeded();
  // Unlinks and returns the item at *link.
  THashItem* Unlink(THashItem** link);
  void FreeRemoved(THashItem* item);
  static void CheckSize(unsigned lg);

  // Zero-filled by calloc, so even a table of 2^30 buckets costs only the pages it touches.
  class THashBuckets {
   public:
    THashBuckets() = default;
    explicit THashBuckets(std::size_t n);
    THashBuckets(THashBuckets&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
    THashBuckets& operator=(THashBuckets&& o) noexcept;
    ~THashBuckets();
    std::size_t size() const { return n_; }
    THashItem*& operator[](std::size_t i) { return p_[i]; }
    THashItem* operator[](std::size_t i) const { return p_[i]; }
    THashItem** begin() { return p_; }
    THashItem** end() { return p_ + n_; }
    THashItem* const* begin() const { return p_; }
    THashItem* const* end() const { return p_ + n_; }

   private:
    THashItem** p_ = nullptr;
    std::size_t n_ = 0;
  };
  THashBuckets Buckets;
  std::uint8_t FLgSize = 0;
  std::int32_t FCount = 0;
  float FLoadLimit = 0;
  bool FOwnsObjects = false;
};
