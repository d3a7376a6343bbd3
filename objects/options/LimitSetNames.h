// The names of the limit columns (rating sets) of branches and interfaces ("A" to "O") and
// of buses and bus pairs ("A" to "D"): one process-wide list per element kind, each name with
// a header shown as the column heading of its limit and a description shown in hints; and
// the base-case copies of the names, kept by the stored base case.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsBCDataMaintainer.h"
#include "objects/core/KsBCDataObject.h"
#include "objects/core/KsDataObject.h"
#include "objects/core/KsRecordStream.h"

class TDataMaintainerList;

class TBCGenericLimitName;

// One named limit column of an element kind.
class TGenericLimitName : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     const char* kind = "", std::int32_t count = 0, const TKsObjectClassInfo* bcClass = nullptr)
        : TKsDataObject::TClass(name, parent, factory, decl), Kind(kind), Count(count), BCClass(bcClass) {}
    const char* Kind;
    std::int32_t Count;
    const TKsObjectClassInfo* BCClass;
    // The element kind word ("Branch", "Interface", "Bus", "BusPair") and the number of names.
    std::string LimitNameKind() const { return Kind; }
    std::int32_t NumberOfLimitNames() const { return Count; }
    // The common label, base-case and outage fields are not offered.
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    TKsObjectClass getBCasePointerClass() const override { return BCClass; }
  };
  KS_CLASS(TGenericLimitName, TKsDataObject)

 public:
  TGenericLimitName() = default;
  const TClass& LimitClass() const { return static_cast<const TClass&>(KsClass()); }

  std::string fName;  // the letter, set at creation
  std::string fColHeader;
  std::string fDescription;
  TBCGenericLimitName* BCase = nullptr;  // owned by the stored base case

  std::string GetLimitColHeader() const { return fColHeader; }
  // The description, or the header when the description is empty.
  std::string GetLimitDescription() const { return fDescription.empty() ? fColHeader : fDescription; }
  // Location 0 the letter, 1 the header, 2 the description.
  std::string NameText(std::int32_t location) const;
  // Stores the trimmed header or description; the letter never changes.
  void SetNameText(std::int32_t location, const std::string& text);

  void Store(TKsRecordWriter& w) const override;
  void Load(TKsRecordReader& r);
  IKsDataModel* getDataModel() const override { return GetDataModelHolderSystem(); }
  TKsObject* getBCasePointer() const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
};

#define KS_LIMIT_NAME_CLASS(Cls)                    \
  class Cls : public TGenericLimitName {            \
    KS_CLASS(Cls, TGenericLimitName)                \
  };
KS_LIMIT_NAME_CLASS(TBranchLimitName)
KS_LIMIT_NAME_CLASS(TInterfaceLimitName)
KS_LIMIT_NAME_CLASS(TBusLimitName)
KS_LIMIT_NAME_CLASS(TBusPairLimitName)
#undef KS_LIMIT_NAME_CLASS

// The names of one element kind, one per letter.
template <class T>
class TGenericLimitNameList {
 public:
  TGenericLimitNameList() { Fill(); }
  TGenericLimitNameList(const TGenericLimitNameList&) = delete;
  TGenericLimitNameList& operator=(const TGenericLimitNameList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  T* Item(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
  // The name of a letter (case-sensitive); null when none.
  T* FindByName(const std::string& name) const {
    for (const auto& item : items_)
      if (item->fName == name) return item.get();
    return nullptr;
  }
  // "A", or "A: " and the header when it has one (0-based index).
  std::string GetLimitColHeader(int index) const { return Labelled(index, Item(index)->GetLimitColHeader()); }
  std::string GetLimitDescription(int index) const { return Labelled(index, Item(index)->GetLimitDescription()); }
  void PopulateItems(std::vector<std::string>& strings) const {
    strings.clear();
    for (int i = 0; i < Count(); ++i) strings.push_back(GetLimitDescription(i));
  }
  void UpdateItems(std::vector<std::string>& strings) const {
    for (int i = 0; i < Count() && static_cast<std::size_t>(i) < strings.size(); ++i)
      strings[static_cast<std::size_t>(i)] = GetLimitDescription(i);
  }
  void Store(TKsRecordWriter& w) const {
    w.WriteInteger(Count());
    for (const auto& item : items_) item->Store(w);
  }
  // A list stored with another number of names keeps its letters: missing names stay empty
  // and surplus records are read past.
  void Load(TKsRecordReader& r) {
    const std::int32_t n = r.ReadCount32(4);
    if (n != Count()) Fill();
    for (int i = 0; i < std::min(n, Count()); ++i) Item(i)->Load(r);
    for (std::int32_t i = Count(); i < n; ++i) {
      T surplus;
      surplus.Load(r);
    }
  }

 private:
  void Fill() {
    items_.clear();
    const std::int32_t count = T::ClassObject.NumberOfLimitNames();
    for (std::int32_t i = 1; i <= count; ++i) {
      items_.emplace_back(new T());
      items_.back()->fName = std::string(1, static_cast<char>('A' + i - 1));
    }
  }
  static std::string Labelled(int index, const std::string& text) {
    const std::string letter(1, static_cast<char>('A' + index));
    return text.empty() ? letter : letter + ": " + text;
  }
  std::vector<TKsOwned<T>> items_;
};
using TBranchLimitNameList = TGenericLimitNameList<TBranchLimitName>;
using TInterfaceLimitNameList = TGenericLimitNameList<TInterfaceLimitName>;
using TBusLimitNameList = TGenericLimitNameList<TBusLimitName>;
using TBusPairLimitNameList = TGenericLimitNameList<TBusPairLimitName>;

// The process-wide lists.
TBranchLimitNameList& BranchLimitNames();
TInterfaceLimitNameList& InterfaceLimitNames();
TBusLimitNameList& BusLimitNames();
TBusPairLimitNameList& BusPairLimitNames();

// The base-case copy of a limit name.
class TBCGenericLimitName : public TBCKsDataObject {
 public:
  struct TClass : TBCKsDataObject::TClass {
    constexpr TClass(const char* name, TKsObjectClass parent, TFactory factory, TKsClassDecl decl,
                     const TKsObjectClassInfo* present = nullptr)
        : TBCKsDataObject::TClass(name, parent, factory, decl), PresentClass(present) {}
    const TKsObjectClassInfo* PresentClass;
    TKsObjectClass AssociatedObjectClass() const override { return PresentClass; }
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string CompareSGGetField(const TKsObject& obj, TOutputType outputType, TSGFieldType field,
                                  std::int32_t location, int digits, int rod) const override;
  };
  KS_CLASS(TBCGenericLimitName, TBCKsDataObject)

 public:
  TBCGenericLimitName() = default;
  // Copies the name's texts and becomes its base-case copy.
  explicit TBCGenericLimitName(TGenericLimitName& name);
  // A name linked to this copy is unlinked.
  ~TBCGenericLimitName() override;
  // The custom fields of the name, as part of creating the copy.
  void UpdateAsPartOfCreate(const TGenericLimitName& name, IKsDataModel* dataModel) { UpdateCustom(name, dataModel); }

  std::string Name, ColHeader, Description;

  std::string LinkValidString() const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
};

#define KS_BC_LIMIT_NAME_CLASS(Cls)                    \
  class Cls : public TBCGenericLimitName {             \
    KS_CLASS(Cls, TBCGenericLimitName)                 \
   public:                                             \
    using TBCGenericLimitName::TBCGenericLimitName;    \
    Cls() = default;                                   \
  };
KS_BC_LIMIT_NAME_CLASS(TBCBranchLimitName)
KS_BC_LIMIT_NAME_CLASS(TBCInterfaceLimitName)
KS_BC_LIMIT_NAME_CLASS(TBCBusLimitName)
KS_BC_LIMIT_NAME_CLASS(TBCBusPairLimitName)
#undef KS_BC_LIMIT_NAME_CLASS

// The base-case copies the stored base case keeps.
struct TTavAppBaseCase {
  std::vector<TKsOwned<TBCDataMaintainer>> BCDataMaintainerList;
  std::vector<TKsOwned<TBCBranchLimitName>> BCBranchLimitNameList;
  std::vector<TKsOwned<TBCBusLimitName>> BCBusLimitNameList;
  std::vector<TKsOwned<TBCInterfaceLimitName>> BCInterfaceLimitNameList;
  std::vector<TKsOwned<TBCBusPairLimitName>> BCBusPairLimitNameList;
  // Copies every present limit name into the lists (the base case being stored).
  void StoreLimitNames(IKsDataModel* dataModel);
  // Links every kind's copies to the present names of the same letter: a copy without one
  // is marked as having no present name, a name without a copy has none.
  void SetLimitNameLinksToBaseCase();
  // Links the maintainer copies to the present maintainers of the same name; a copy without
  // one is marked as having no present maintainer, a maintainer without a copy has none.
  void SetDataMaintainerLinksToBaseCase(TDataMaintainerList& maintainers);
};
