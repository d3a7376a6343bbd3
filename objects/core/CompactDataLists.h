// Compact per-object data lists: small items naming one case object with one or two
// single-precision values, an integer, a second object or a text, kept in the objects'
// identity order so that lookup is a bisection and two lists merge item by item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

// What an item carries; the class tests below read it instead of casting.
enum class TKsCompactItemKind : std::uint8_t {
  Base,
  OneInt,
  OneSingle,
  TwoSingle,
  OneSingleSecondKsObject,
  TwoSingleSecondKsObject,
  OneSingleOneString
};

class TKsCompactDataListObject {
 public:
  explicit TKsCompactDataListObject(TKsObject* tTheKsObject) : theKsObject(tTheKsObject) {}
  virtual ~TKsCompactDataListObject() = default;
  TKsCompactDataListObject(const TKsCompactDataListObject&) = delete;
  TKsCompactDataListObject& operator=(const TKsCompactDataListObject&) = delete;

  // A new item for the same objects: this item's values × Scale1 plus SC2's × Scale2 where
  // SC2 carries the matching value (SC2 may be null).
  virtual std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                                const TKsCompactDataListObject* SC2) const;

  TKsCompactItemKind Kind() const { return kind_; }
  // Class tests: the class or one of its descendants.
  bool IsOneInt() const { return kind_ == TKsCompactItemKind::OneInt; }
  bool IsOneSingle() const { return kind_ >= TKsCompactItemKind::OneSingle; }
  bool IsTwoSingle() const { return kind_ == TKsCompactItemKind::TwoSingle; }
  bool IsSecondKsObject() const {
    return kind_ == TKsCompactItemKind::OneSingleSecondKsObject || kind_ == TKsCompactItemKind::TwoSingleSecondKsObject;
  }

  TKsObject* theKsObject;  // not owned

 protected:
  TKsCompactDataListObject(TKsObject* tTheKsObject, TKsCompactItemKind kind) : theKsObject(tTheKsObject), kind_(kind) {}

 private:
  TKsCompactItemKind kind_ = TKsCompactItemKind::Base;
};

class TKsOneIntObject : public TKsCompactDataListObject {
 public:
  TKsOneIntObject(TKsObject* tTheKsObject, std::int32_t tFirstInt)
      : TKsCompactDataListObject(tTheKsObject, TKsCompactItemKind::OneInt), FirstInt(tFirstInt) {}
  std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                        const TKsCompactDataListObject* SC2) const override;
  std::int32_t FirstInt;
};

class TKsOneSingleObject : public TKsCompactDataListObject {
 public:
  TKsOneSingleObject(TKsObject* tTheKsObject, float tFirstSingle)
      : TKsCompactDataListObject(tTheKsObject, TKsCompactItemKind::OneSingle), FirstSingle(tFirstSingle) {}
  std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                        const TKsCompactDataListObject* SC2) const override;
  float FirstSingle;

 protected:
  TKsOneSingleObject(TKsObject* tTheKsObject, float tFirstSingle, TKsCompactItemKind kind)
      : TKsCompactDataListObject(tTheKsObject, kind), FirstSingle(tFirstSingle) {}
  // FirstSingle × Scale1, plus SC2's FirstSingle × Scale2 when SC2 carries one.
  float AverageFirst(double Scale1, double Scale2, const TKsCompactDataListObject* SC2) const;
};

class TKsTwoSingleObject : public TKsOneSingleObject {
 public:
  TKsTwoSingleObject(TKsObject* tTheKsObject, float tFirstSingle, float tSecondSingle)
      : TKsOneSingleObject(tTheKsObject, tFirstSingle, TKsCompactItemKind::TwoSingle), SecondSingle(tSecondSingle) {}
  std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                        const TKsCompactDataListObject* SC2) const override;
  float SecondSingle;
};

class TKsOneSingleObjectSecondKsObject : public TKsOneSingleObject {
 public:
  TKsOneSingleObjectSecondKsObject(TKsObject* tTheKsObject, TKsObject* tSecondKsObject, float tFirstSingle)
      : TKsOneSingleObject(tTheKsObject, tFirstSingle, TKsCompactItemKind::OneSingleSecondKsObject),
        SecondKsObject(tSecondKsObject) {}
  std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                        const TKsCompactDataListObject* SC2) const override;
  TKsObject* SecondKsObject;  // not owned

 protected:
  TKsOneSingleObjectSecondKsObject(TKsObject* tTheKsObject, TKsObject* tSecondKsObject, float tFirstSingle,
                                   TKsCompactItemKind kind)
      : TKsOneSingleObject(tTheKsObject, tFirstSingle, kind), SecondKsObject(tSecondKsObject) {}
};

class TKsTwoSingleObjectSecondKsObject : public TKsOneSingleObjectSecondKsObject {
 public:
  TKsTwoSingleObjectSecondKsObject(TKsObject* tTheKsObject, TKsObject* tSecondKsObject, float tFirstSingle,
                                   float tSecondSingle)
      : TKsOneSingleObjectSecondKsObject(tTheKsObject, tSecondKsObject, tFirstSingle,
                                         TKsCompactItemKind::TwoSingleSecondKsObject),
        SecondSingle(tSecondSingle) {}
  std::unique_ptr<TKsCompactDataListObject> CopyAverage(double Scale1, double Scale2,
                                                        const TKsCompactDataListObject* SC2) const override;
  float SecondSingle;
};

// Copies (CopyAverage) as a TKsOneSingleObject: the text is not carried over.
class TKsOneSingleOneStringObject : public TKsOneSingleObject {
 public:
  TKsOneSingleOneStringObject(TKsObject* tTheKsObject, float tFirstSingle, std::string tFirstString)
      : TKsOneSingleObject(tTheKsObject, tFirstSingle, TKsCompactItemKind::OneSingleOneString),
        FirstString(std::move(tFirstString)) {}
  std::string FirstString;
};

// A node of a singly linked chain of (object, second object) pairs, sorted like a list.
// Whoever holds the head owns the chain (free it with FreeChain).
class TKsCompactDataListLLObject : public TKsObject {
  KS_CLASS(TKsCompactDataListLLObject, TKsObject)
 public:
  TKsCompactDataListLLObject() = default;
  TKsCompactDataListLLObject(TKsObject* tTheKsObject, TKsObject* tTheSecondKsObject,
                             TKsCompactDataListLLObject* tNext)
      : TheKsObject(tTheKsObject), TheSecondKsObject(tTheSecondKsObject), Next(tNext) {}
  // Frees every node of the chain; head ends null.
  static void FreeChain(TKsCompactDataListLLObject*& head);

  TKsObject* TheKsObject = nullptr;        // not owned
  TKsObject* TheSecondKsObject = nullptr;  // not owned
  TKsCompactDataListLLObject* Next = nullptr;
};

// Owning, 0-based list of compact items.
class TKsCompactDataList {
 public:
  TKsCompactDataList() = default;
  // Takes the chain's pairs in chain order, freeing each node; TheHead ends null.
  explicit TKsCompactDataList(TKsCompactDataListLLObject*& TheHead);
  virtual ~TKsCompactDataList();
  TKsCompactDataList(const TKsCompactDataList&) = delete;
  TKsCompactDataList& operator=(const TKsCompactDataList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TKsCompactDataListObject* item(int index) const;  // raises the list index error outside

  // The item holding the object (by reference) or null, with its position or the position
  // where it belongs.
  TKsCompactDataListObject* findDataObject(const TKsObject* theKsObject, int& theLoc) const;
  int AddDataObject(std::unique_ptr<TKsCompactDataListObject> NewObject, bool AddSorted);
  void SetValue(TKsObject* TheKsObject, float TheSingle, bool AddSorted);
  void SetValueInt(TKsObject* TheKsObject, std::int32_t TheInt, bool AddSorted);
  void SetValueDouble(TKsObject* TheKsObject, float FirstSingle, float SecondSingle, bool AddSorted);
  void SetValueDoubleKsObject(TKsObject* TheKsObject, TKsObject* TheKsObject2, float TheSingle,
                              bool IncludeSecondSingle, float SecondSingle, bool AddSorted);
  void SetValueString(TKsObject* TheKsObject, float TheSingle, const std::string& TheString, bool AddSorted);
  int AddValue(TKsObject* TheKsObject, float TheSingle, bool AddSorted, bool AppendValue);
  int AddValueDouble(TKsObject* TheKsObject, float NewFirstSingle, float NewSecondSingle, bool AppendFirstValue,
                     bool AppendSecondValue);
  float GetValue(const TKsObject* TheKsObject, bool& Found, bool& IsDouble, float& SecondSingle) const;
  float GetValuePos(int ThePos, bool& Found, bool& IsDouble, float& SecondSingle) const;
  TKsObject* GetKsObject(int ThePos) const;
  TKsObject* GetSecondKsObject(int ThePos) const;
  bool RemoveKsObject(const TKsObject* TheKsObject);
  int FindInstancesOfString(const std::string& TheString) const;
  bool CheckSort();
  void doSort();
  void MergeWith(TKsCompactDataListLLObject*& TheHead) const;
  bool IsSubsetOf(const TKsCompactDataListLLObject* TheHead) const;
  // A new chain of the items' pairs in list order; null for an empty list.
  TKsCompactDataListLLObject* CreateCompactDataListLL() const;
  // Scale1 × this + Scale2 × SecondList, item by item (SecondList may be null).
  std::unique_ptr<TKsCompactDataList> AverageWith(const TKsCompactDataList* SecondList, double Scale1,
                                                  double Scale2) const;
  double SumFirstSingle() const;
  double SumSecondSingle() const;

  // Appends without any order check; sorted is left as it is.
  virtual void addRecord(std::unique_ptr<TKsCompactDataListObject> newRec);
  virtual void clearRecords();

  bool sorted = true;

 private:
  std::vector<std::unique_ptr<TKsCompactDataListObject>> items_;
};

// The identity order of two objects (a.whoAmINumericCompare(b)); an exception inside, or a
// missing object, counts as equal.
int KsCompactIdentityCompare(const TKsObject* a, const TKsObject* b);
