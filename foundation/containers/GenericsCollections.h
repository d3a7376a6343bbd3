// Sorted dictionaries: a generic map kept as one key-sorted array of pairs, found by binary
// search, with ascending and descending views of its pairs, keys and values; and the variant
// that owns (frees) its object values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/containers/GenericsComparers.h"
#include "platform/SysUtils.h"

class EArgumentOutOfRangeException : public Exception {
  using Exception::Exception;
};

namespace detail {
[[noreturn]] void RaiseArgumentOutOfRange();     // "Argument out of range"
[[noreturn]] void RaiseDuplicatesNotAllowed();   // EListError "Duplicates not allowed"
[[noreturn]] void RaiseItemNotFound();           // EListError "Item not found"
[[noreturn]] void RaiseInvalidClassTypecast();   // EInvalidCast "Invalid class typecast"

// A pointer to a mutable class object: what an owning container may free. Pointers to const
// (class references among them) are never owned.
template <class T>
inline constexpr bool kIsOwnableObject =
    std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>> &&
    !std::is_const_v<std::remove_pointer_t<T>>;
}  // namespace detail

template <class K, class V>
struct TPair {
  K Key;
  V Value;
};

enum TCollectionNotification : std::int32_t { cnAdded = 0, cnRemoved = 1, cnExtracted = 2 };

using TDictionaryOwnerships = std::uint8_t;
inline constexpr TDictionaryOwnerships doOwnsKeys = 1;
inline constexpr TDictionaryOwnerships doOwnsValues = 2;

// Forward iteration: MoveNext, then Current, while MoveNext answers true.
template <class T>
class TEnumerator {
 public:
  virtual ~TEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual const T& GetCurrent() const = 0;
  const T& Current() const { return GetCurrent(); }
};

// Something that hands out enumerators; range-for walks it with one enumerator per pass.
template <class T>
class TEnumerable {
 public:
  virtual ~TEnumerable() = default;

  // Every item, in enumeration order.
  virtual std::vector<T> ToArray() const {
    std::vector<T> out;
    for (const T& item : *this) out.push_back(item);
    return out;
  }

  class iterator {
   public:
    iterator() = default;
    explicit iterator(std::unique_ptr<TEnumerator<T>> e) : e_(std::move(e)), done_(!e_->MoveNext()) {}
    const T& operator*() const { return e_->GetCurrent(); }
    const T* operator->() const { return &e_->GetCurrent(); }
    iterator& operator++() {
      done_ = !e_->MoveNext();
      return *this;
    }
    bool operator==(const iterator& other) const { return done_ == other.done_; }
    bool operator!=(const iterator& other) const { return done_ != other.done_; }

   private:
    std::unique_ptr<TEnumerator<T>> e_;
    bool done_ = true;
  };
  iterator begin() const { return iterator(DoGetEnumerator()); }
  iterator end() const { return iterator(); }

 protected:
  virtual std::unique_ptr<TEnumerator<T>> DoGetEnumerator() const = 0;
};

template <class K, class V>
class TSortedDictionary : public TEnumerable<TPair<K, V>> {
 public:
  using TPairType = TPair<K, V>;
  using TKeyNotifyEvent = std::function<void(TSortedDictionary& Sender, const K& Item, TCollectionNotification Action)>;
  using TValueNotifyEvent = std::function<void(TSortedDictionary& Sender, const V& Item, TCollectionNotification Action)>;

  // Orders pairs by key alone.
  class TKeyComparerWrapper : public IComparer<TPairType> {
   public:
    explicit TKeyComparerWrapper(std::shared_ptr<IComparer<K>> AKeyComparer) : FKeyComparer(std::move(AKeyComparer)) {}
    std::int32_t Compare(const TPairType& Left, const TPairType& Right) const override {
      return FKeyComparer->Compare(Left.Key, Right.Key);
    }
    const IComparer<K>& KeyComparer() const { return *FKeyComparer; }

   private:
    std::shared_ptr<IComparer<K>> FKeyComparer;
  };

  // Enumerates by position in the entries; Count is read at each step, nothing is copied.
  template <class T>
  class TSortedDictionaryEnumerator : public TEnumerator<T> {
   public:
    explicit TSortedDictionaryEnumerator(const TSortedDictionary* ADictionary) : FDictionary(ADictionary) {}
    bool MoveNext() override {
      if (FIndex < INT32_MAX) ++FIndex;
      return FIndex < FDictionary->Count();
    }
    const T& GetCurrent() const override { return ReadCurrent(); }

   protected:
    virtual const T& ReadCurrent() const = 0;
    const TPairType& PairAt(std::int32_t pos) const {
      if (pos < 0 || pos >= FDictionary->Count()) detail::RaiseArgumentOutOfRange();
      return FDictionary->FList[static_cast<std::size_t>(pos)];
    }
    const TSortedDictionary* FDictionary;
    std::int32_t FIndex = -1;
  };

 private:
  struct SelectPair {
    using type = TPairType;
    static const TPairType& Get(const TPairType& p) { return p; }
  };
  struct SelectKey {
    using type = K;
    static const K& Get(const TPairType& p) { return p.Key; }
  };
  struct SelectValue {
    using type = V;
    static const V& Get(const TPairType& p) { return p.Value; }
  };
  template <class Select, bool Reverse>
  class TPositionEnumerator final : public TSortedDictionaryEnumerator<typename Select::type> {
    using Base = TSortedDictionaryEnumerator<typename Select::type>;

   public:
    using Base::Base;

   protected:
    const typename Select::type& ReadCurrent() const override {
      const std::int32_t pos = Reverse ? this->FDictionary->Count() - 1 - this->FIndex : this->FIndex;
      return Select::Get(this->PairAt(pos));
    }
  };

 public:
  using TPairEnumerator = TPositionEnumerator<SelectPair, false>;
  using TKeyEnumerator = TPositionEnumerator<SelectKey, false>;
  using TValueEnumerator = TPositionEnumerator<SelectValue, false>;
  using TReversePairEnumerator = TPositionEnumerator<SelectPair, true>;
  using TReverseKeyEnumerator = TPositionEnumerator<SelectKey, true>;
  using TReverseValueEnumerator = TPositionEnumerator<SelectValue, true>;

  // A view of the dictionary; it belongs to the dictionary and is never freed by callers.
  template <class T>
  class TSortedDictionaryCollection : public TEnumerable<T> {
   public:
    explicit TSortedDictionaryCollection(const TSortedDictionary* ADictionary) : FDictionary(ADictionary) {}
    std::int32_t Count() const { return FDictionary->Count(); }

   protected:
    const TSortedDictionary* FDictionary;
  };

 private:
  template <class T, class Enumerator>
  class TViewOf final : public TSortedDictionaryCollection<T> {
   public:
    using TSortedDictionaryCollection<T>::TSortedDictionaryCollection;
    std::unique_ptr<Enumerator> GetEnumerator() const { return std::make_unique<Enumerator>(this->FDictionary); }

   protected:
    std::unique_ptr<TEnumerator<T>> DoGetEnumerator() const override { return GetEnumerator(); }
  };

 public:
  using TKeyCollection = TViewOf<K, TKeyEnumerator>;
  using TValueCollection = TViewOf<V, TValueEnumerator>;
  using TReversePairCollection = TViewOf<TPairType, TReversePairEnumerator>;
  using TReverseKeyCollection = TViewOf<K, TReverseKeyEnumerator>;
  using TReverseValueCollection = TViewOf<V, TReverseValueEnumerator>;

  // --- construction ---
  explicit TSortedDictionary(std::int32_t ACapacity = 0) : TSortedDictionary(ACapacity, nullptr) {}
  explicit TSortedDictionary(std::shared_ptr<IComparer<K>> AComparer) : TSortedDictionary(0, std::move(AComparer)) {}
  // Without a comparer, the key type's default order (TComparer::Default).
  TSortedDictionary(std::int32_t ACapacity, std::shared_ptr<IComparer<K>> AComparer)
      : FComparer(AComparer ? std::move(AComparer) : DefaultKeyComparer()) {
    if (ACapacity < 0) detail::RaiseArgumentOutOfRange();
    FList.reserve(static_cast<std::size_t>(ACapacity));
  }
  // Every pair of Collection in its order through AddOrSetValue: of equal keys the later value stays.
  template <class Collection>
    requires requires(const Collection& c) { (*c.begin()).Key; (*c.begin()).Value; c.end(); }
  explicit TSortedDictionary(const Collection& ACollection, std::shared_ptr<IComparer<K>> AComparer = nullptr)
      : TSortedDictionary(0, std::move(AComparer)) {
    for (const auto& pair : ACollection) AddOrSetValue(pair.Key, pair.Value);
  }

  TSortedDictionary(const TSortedDictionary&) = delete;
  TSortedDictionary& operator=(const TSortedDictionary&) = delete;
  // Clears with every notification. A descendant whose notifications free objects clears in
  // its own destructor, where its overrides still run.
  ~TSortedDictionary() override { Clear(); }

  // --- keyed operations ---
  void Add(const K& Key, const V& Value) {
    std::size_t index;
    if (Search(Key, index)) detail::RaiseDuplicatesNotAllowed();
    InsertAt(index, Key, Value);
  }
  void AddOrSetValue(const K& Key, const V& Value) {
    std::size_t index;
    if (Search(Key, index))
      ReplaceAt(index, Value);
    else
      InsertAt(index, Key, Value);
  }
  const V& GetItem(const K& Key) const {
    std::size_t index;
    if (!Search(Key, index)) detail::RaiseItemNotFound();
    return FList[index].Value;
  }
  void SetItem(const K& Key, const V& Value) {
    std::size_t index;
    if (!Search(Key, index)) detail::RaiseItemNotFound();
    ReplaceAt(index, Value);
  }
  bool TryGetValue(const K& Key, V& Value) const {
    Value = V{};
    std::size_t index;
    if (!Search(Key, index)) return false;
    Value = FList[index].Value;
    return true;
  }
  bool ContainsKey(const K& Key) const {
    std::size_t index;
    return Search(Key, index);
  }
  // By the value type's equality: objects by identity, numbers by value, texts by content.
  bool ContainsValue(const V& Value) const {
    for (const TPairType& p : FList)
      if (p.Value == Value) return true;
    return false;
  }
  void Remove(const K& Key) { (void)RemoveEntry(Key, cnRemoved); }
  // The key as passed with the value removed (the default value when absent); never freed.
  TPairType ExtractPair(const K& Key) { return TPairType{Key, RemoveEntry(Key, cnExtracted)}; }
  // Removes every entry, the largest key first, each notified after it has left.
  void Clear() {
    while (!FList.empty()) {
      TPairType p = std::move(FList.back());
      FList.pop_back();
      KeyNotify(p.Key, cnRemoved);
      ValueNotify(p.Value, cnRemoved);
    }
  }
  void TrimExcess() { FList.shrink_to_fit(); }

  // --- reading ---
  std::int32_t Count() const { return static_cast<std::int32_t>(FList.size()); }
  std::int32_t Capacity() const { return static_cast<std::int32_t>(FList.capacity()); }
  std::vector<TPairType> ToArray() const override { return FList; }
  std::unique_ptr<TPairEnumerator> GetEnumerator() const { return std::make_unique<TPairEnumerator>(this); }

  const TKeyCollection& Keys() const { return GetView(FKeyCollection); }
  const TValueCollection& Values() const { return GetView(FValueCollection); }
  const TReversePairCollection& ReversePairs() const { return GetView(FReversePairCollection); }
  const TReverseKeyCollection& ReverseKeys() const { return GetView(FReverseKeyCollection); }
  const TReverseValueCollection& ReverseValues() const { return GetView(FReverseValueCollection); }

  TKeyNotifyEvent OnKeyNotify;
  TValueNotifyEvent OnValueNotify;

 protected:
  std::unique_ptr<TEnumerator<TPairType>> DoGetEnumerator() const override { return GetEnumerator(); }

  virtual void KeyNotify(const K& Key, TCollectionNotification Action) {
    if (OnKeyNotify) OnKeyNotify(*this, Key, Action);
  }
  virtual void ValueNotify(const V& Value, TCollectionNotification Action) {
    if (OnValueNotify) OnValueNotify(*this, Value, Action);
  }
  // The value of an entry was replaced: the old one leaves, the new one arrives.
  virtual void ValueReplaced(const V& Old, const V& Value) {
    ValueNotify(Old, cnRemoved);
    ValueNotify(Value, cnAdded);
  }

 private:
  // Key types without an order of their own (arrays of parameter types...) always come with a
  // comparer; a missing one is a programming error.
  static std::shared_ptr<IComparer<K>> DefaultKeyComparer() {
    if constexpr (detail::kHasDefaultOrder<K>)
      return TComparer<K>::Default();
    else
      throw EInvalidCast("Invalid class typecast");
  }
  // Lower-bound binary search: true and the key's position, or false and where it belongs.
  bool Search(const K& Key, std::size_t& index) const {
    const IComparer<K>& cmp = *FComparer;
    std::size_t lo = 0, hi = FList.size();
    bool found = false;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      const std::int32_t c = cmp.Compare(FList[mid].Key, Key);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid;
        if (c == 0) found = true;
      }
    }
    index = lo;
    return found;
  }
  // Key and Value may refer into the entries (a value read from this dictionary), which
  // growing the array would move: the pair is copied before the array changes.
  void InsertAt(std::size_t index, const K& Key, const V& Value) {
    const TPairType pair{Key, Value};
    if (FList.size() == FList.capacity())
      FList.reserve(FList.capacity() == 0 ? FList.size() + 1 : FList.capacity() * 2);
    FList.insert(FList.begin() + static_cast<std::ptrdiff_t>(index), pair);
    KeyNotify(pair.Key, cnAdded);
    ValueNotify(pair.Value, cnAdded);
  }
  // The stored key stays as it was inserted.
  void ReplaceAt(std::size_t index, const V& Value) {
    const V fresh = Value;
    const V old = std::exchange(FList[index].Value, fresh);
    ValueReplaced(old, fresh);
  }
  // Removes the entry of Key and notifies with the stored key; the default value when absent.
  V RemoveEntry(const K& Key, TCollectionNotification Action) {
    std::size_t index;
    if (!Search(Key, index)) return V{};
    TPairType p = std::move(FList[index]);
    FList.erase(FList.begin() + static_cast<std::ptrdiff_t>(index));
    KeyNotify(p.Key, Action);
    ValueNotify(p.Value, Action);
    return std::move(p.Value);
  }
  template <class TV>
  const TV& GetView(std::unique_ptr<TV>& slot) const {
    if (!slot) slot = std::make_unique<TV>(this);
    return *slot;
  }

  std::vector<TPairType> FList;
  std::shared_ptr<IComparer<K>> FComparer;
  mutable std::unique_ptr<TKeyCollection> FKeyCollection;
  mutable std::unique_ptr<TValueCollection> FValueCollection;
  mutable std::unique_ptr<TReversePairCollection> FReversePairCollection;
  mutable std::unique_ptr<TReverseKeyCollection> FReverseKeyCollection;
  mutable std::unique_ptr<TReverseValueCollection> FReverseValueCollection;
};

// A sorted dictionary that frees the objects it owns when they leave it by removal,
// replacement or clearing; extraction hands them to the caller. Only object keys and values
// (non-const class pointers) can be owned.
template <class K, class V>
class TSortedObjectDictionary : public TSortedDictionary<K, V> {
  using Base = TSortedDictionary<K, V>;

 public:
  TSortedObjectDictionary(TDictionaryOwnerships Ownerships, std::int32_t ACapacity = 0)
      : TSortedObjectDictionary(Ownerships, ACapacity, nullptr) {}
  TSortedObjectDictionary(TDictionaryOwnerships Ownerships, std::shared_ptr<IComparer<K>> AComparer)
      : TSortedObjectDictionary(Ownerships, 0, std::move(AComparer)) {}
  TSortedObjectDictionary(TDictionaryOwnerships Ownerships, std::int32_t ACapacity,
                          std::shared_ptr<IComparer<K>> AComparer)
      : Base(ACapacity, std::move(AComparer)) {
    if ((Ownerships & doOwnsKeys) && !detail::kIsOwnableObject<K>) detail::RaiseInvalidClassTypecast();
    if ((Ownerships & doOwnsValues) && !detail::kIsOwnableObject<V>) detail::RaiseInvalidClassTypecast();
    FOwnerships = Ownerships;
  }
  ~TSortedObjectDictionary() override { this->Clear(); }

  TDictionaryOwnerships Ownerships() const { return FOwnerships; }

 protected:
  void KeyNotify(const K& Key, TCollectionNotification Action) override {
    Base::KeyNotify(Key, Action);
    if constexpr (detail::kIsOwnableObject<K>)
      if (Action == cnRemoved && (FOwnerships & doOwnsKeys)) delete Key;
  }
  void ValueNotify(const V& Value, TCollectionNotification Action) override {
    Base::ValueNotify(Value, Action);
    if constexpr (detail::kIsOwnableObject<V>)
      if (Action == cnRemoved && (FOwnerships & doOwnsValues)) delete Value;
  }
  // Storing the object already held must not free it: it stays stored.
  void ValueReplaced(const V& Old, const V& Value) override {
    if (Old == Value) {
      Base::ValueNotify(Old, cnRemoved);
      Base::ValueNotify(Value, cnAdded);
      return;
    }
    Base::ValueReplaced(Old, Value);
  }

 private:
  TDictionaryOwnerships FOwnerships = 0;
};
