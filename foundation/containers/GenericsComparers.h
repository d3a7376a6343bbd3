// Comparer interfaces of the generic containers, the case-insensitive name comparers (ASCII
// letters only) and the identity comparer for objects.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

// Three-way order: negative, zero or positive; callers use the sign only.
template <class T>
class IComparer {
 public:
  virtual ~IComparer() = default;
  virtual std::int32_t Compare(const T& Left, const T& Right) const = 0;
};

// Equality with a hash code consistent with it.
template <class T>
class IEqualityComparer {
 public:
  virtual ~IEqualityComparer() = default;
  virtual bool Equals(const T& Left, const T& Right) const = 0;
  virtual std::int32_t GetHashCode(const T& Value) const = 0;
};

// Ordinal order of UTF-8 texts by their UTF-16 code units (first differing unit decides, a
// proper prefix first, letter case significant).
std::int32_t CompareOrdinalUtf16(std::string_view Left, std::string_view Right);

// Comparers are created on their own and shared by the containers that use them.
template <class T>
class TComparer : public IComparer<T> {
 public:
  // The type's default order: texts by UTF-16 code units, numbers by value, other types by <=>.
  static std::shared_ptr<IComparer<T>> Default();
  // A comparer that calls a comparison function.
  static std::shared_ptr<IComparer<T>> Construct(std::function<std::int32_t(const T&, const T&)> fn);
};

namespace detail {
// Types with an order of their own: texts and whatever <=> orders.
template <class T>
inline constexpr bool kHasDefaultOrder =
    std::is_convertible_v<const T&, std::string_view> || std::three_way_comparable<T>;

template <class T>
class TDefaultComparer final : public TComparer<T> {
 public:
  std::int32_t Compare(const T& Left, const T& Right) const override {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return CompareOrdinalUtf16(Left, Right);
    } else {
      const auto c = Left <=> Right;
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
  }
};
template <class T>
class TDelegatedComparer final : public TComparer<T> {
 public:
  explicit TDelegatedComparer(std::function<std::int32_t(const T&, const T&)> fn) : fn_(std::move(fn)) {}
  std::int32_t Compare(const T& Left, const T& Right) const override { return fn_(Left, Right); }

 private:
  std::function<std::int32_t(const T&, const T&)> fn_;
};
}  // namespace detail

template <class T>
std::shared_ptr<IComparer<T>> TComparer<T>::Default() {
  static_assert(detail::kHasDefaultOrder<T>, "this type has no default order: pass a comparer");
  static const std::shared_ptr<IComparer<T>> instance = std::make_shared<detail::TDefaultComparer<T>>();
  return instance;
}

template <class T>
std::shared_ptr<IComparer<T>> TComparer<T>::Construct(std::function<std::int32_t(const T&, const T&)> fn) {
  return std::make_shared<detail::TDelegatedComparer<T>>(std::move(fn));
}

// Names equal after trimming codes up to 32 at both ends and folding a..z to capitals.
class TCaseInsensitiveStringEqualityComparer : public IEqualityComparer<std::string> {
 public:
  bool Equals(const std::string& Left, const std::string& Right) const override {
    return ClassEquals(Left, Right);
  }
  std::int32_t GetHashCode(const std::string& Value) const override { return ClassGetHashCode(Value); }

  static bool ClassEquals(std::string_view Left, std::string_view Right);
  // lookup3 of the trimmed, folded UTF-16 form, its state seeded with 4 x its byte length.
  static std::int32_t ClassGetHashCode(std::string_view Value);
};

// Order of names with a..z folded to capitals; blanks are kept.
class TCaseInsensitiveStringComparer : public TComparer<std::string> {
 public:
  std::int32_t Compare(const std::string& Left, const std::string& Right) const override {
    return ClassCompare(Left, Right);
  }
  static std::int32_t ClassCompare(std::string_view Left, std::string_view Right);
};

namespace detail {
std::int32_t HashPointer(const void* p);
}

// Objects match by identity; nothing of the objects is called. T is a pointer to an object.
template <class T>
class TObjectAsPointerEqualityComparer : public IEqualityComparer<T> {
  static_assert(std::is_pointer_v<T>, "the identity comparer works on object references");

 public:
  bool Equals(const T& Left, const T& Right) const override { return ClassEquals(Left, Right); }
  std::int32_t GetHashCode(const T& Value) const override { return ClassGetHashCode(Value); }

  static bool ClassEquals(T Left, T Right) { return Left == Right; }
  // lookup3 of the 8 bytes of the reference, seeded as the name comparer's hash.
  static std::int32_t ClassGetHashCode(T Value) { return detail::HashPointer(static_cast<const void*>(Value)); }
};
