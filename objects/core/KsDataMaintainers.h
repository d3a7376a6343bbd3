// Data maintainers: who maintains the data of case objects, with contact texts and a
// display-filter flag. A maintainer may have a parent maintainer (its own data maintainer),
// forming a tree; the process-wide list keyed by name also flags circular parent chains.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/KsDataObject.h"

class TStream;
class TDataMaintainerList;

namespace ksfield {
constexpr TSGFieldType DataMaintainerFilter = 51;
}

// What maintainers ask of the case layer; the defaults know no case.
class IKsDataMaintainerServices {
 public:
  virtual ~IKsDataMaintainerServices() = default;
  // The object classes of a case, in the case's order.
  virtual void CaseObjectClasses(std::vector<TKsObjectClass>& /*list*/) {}
  // The object an identity text with its object type names, or null.
  virtual TKsObject* FindObjectFromWhoAmI(IKsDataModel* /*model*/, const std::string& /*text*/) { return nullptr; }
  // Whether an object is written under an auxiliary-file filter method and filter.
  virtual bool MeetsAuxFilter(const TKsObject& obj, std::uint8_t /*filterMethod*/, const TKsObject* filter) {
    return filter == nullptr || obj.MeetsFilter(filter);
  }
  // The object chooser over a class with an initial object; the choice or null.
  virtual TKsObject* ChooseObject(IKsDataModel* /*model*/, TKsObjectClass /*cls*/, TKsObject* /*initial*/) {
    return nullptr;
  }
  // The class of base-case copies of maintainers, or null.
  virtual TKsObjectClass BaseCaseClass() { return nullptr; }
};
IKsDataMaintainerServices& DataMaintainerServices();
void SetDataMaintainerServices(IKsDataMaintainerServices* services);  // null restores the default

// ---------------------------------------------------------------------------------------
class TDataMaintainerRoot : public TKsDataObject {
  KS_CLASS(TDataMaintainerRoot, TKsDataObject)
 public:
  TDataMaintainerRoot() = default;
  explicit TDataMaintainerRoot(TKsRecordReader& r) : TKsDataObject(r) {}
  virtual std::string Name() const { return {}; }

  // The objects whose maintainer this is (child maintainers included), in the order they
  // were added.
  std::vector<TKsObject*> MaintainedObjectList() const;
  bool Maintains(const TKsObject* obj) const { return MaintainedObjects.count(const_cast<TKsObject*>(obj)) != 0; }
  int MaintainedCount() const { return static_cast<int>(MaintainedObjects.size()); }

 protected:
  // Object -> order of addition.
  std::unordered_map<TKsObject*, std::uint64_t> MaintainedObjects;
  std::uint64_t nextOrder_ = 0;
};

class TDataMaintainer : public TDataMaintainerRoot, public IKsDataMaintainer {
 public:
  struct TClass : TDataMaintainerRoot::TClass {
    using TDataMaintainerRoot::TClass::TClass;
    bool usesLabels() const override { return false; }
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
    bool AlwaysUseRegisteredVariableNames() const override { return true; }
    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    std::string objectName() const override { return "DataMaintainer"; }
    std::string objectNamePretty() const override { return "Data Maintainer"; }
    std::string objectPathPretty(TKsObjectClass dataModelClass) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
    bool HasSomeSecondaryFilterClasses() const override { return true; }
    void SecondaryFilterClasses(std::vector<TKsObjectClass>& list) const override;
    TKsObjectClass getBCasePointerClass() const override;
  };
  KS_CLASS(TDataMaintainer, TDataMaintainerRoot)

 public:
  TDataMaintainer() { InitializeDataMaintainer(std::string(), nullptr); }
  // Reads one maintainer record.
  static TKsOwned<TDataMaintainer> Load(TStream& S, std::int32_t version, IKsDataModel* dataModel);
  // Clears the maintainer of every object it maintains.
  ~TDataMaintainer() override;

  void InitializeDataMaintainer(const std::string& name, IKsDataModel* dataModel);
  using TDataMaintainerRoot::Store;
  void Store(TStream& S, std::int32_t version) const;
  // The display flag and the five contact texts.
  void AssignProperties(const TDataMaintainer& source);
  void CopyProperties(std::vector<std::string>& list) const { list = fStringProperties; }

  std::string Name() const override { return fName; }
  static constexpr int StringPropertyCountValue = 5;
  // 1 to 5: "Contact", "Phone", "Email", "Company", "Location"; otherwise empty.
  static std::string StringPropertyName(int index);
  void SetStringProperty(int index, const std::string& value);  // 0-based
  std::string GetStringProperty(int index) const;
  std::string Contact() const { return GetStringProperty(0); }
  std::string Phone() const { return GetStringProperty(1); }
  std::string Email() const { return GetStringProperty(2); }
  std::string Company() const { return GetStringProperty(3); }
  std::string Location() const { return GetStringProperty(4); }
  bool DMDisplayFilter() const { return fDMDisplayFilter; }
  void SetDMDisplayFilter(bool value) { fDMDisplayFilter = value; }

  // Null while a circular reference is flagged.
  TKsObject* ParentDataMaintainerObject() const;
  std::string ParentDataMaintainerName() const;

  // IKsDataMaintainer, as the root object sees maintainers.
  std::string GetName() const override { return fName; }
  TKsObject* ParentDataMaintainer() const override { return ParentDataMaintainerObject(); }
  bool DisplayFilterFlag() const override { return fDMDisplayFilter; }
  void SetDisplayFilterFlag(bool value) override { fDMDisplayFilter = value; }
  void AddMaintainedObject(TKsObject& obj) override;
  void RemoveMaintainedObject(TKsObject& obj) override;
  int StringPropertyCount() const override { return StringPropertyCountValue; }

  // Object protocol.
  IKsDataModel* getDataModel() const override { return MyDataModel; }
  TKsObject* getBCasePointer() const override { return BCase; }
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  using TKsObject::GetFieldEnabled;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  using TKsObject::MeetsFilter;
  bool MeetsFilter(const TKsObject* filter) const override;
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;

  TDataMaintainerList* MyDataMaintainerList = nullptr;
  IKsDataModel* MyDataModel = nullptr;
  bool CircularReferenceFound = false;
  TKsObject* BCase = nullptr;  // the base-case copy; set by that copy

 private:
  friend class TDataMaintainerList;
  explicit TDataMaintainer(TKsRecordReader& r) : TDataMaintainerRoot(r) {}
  TDataMaintainerList& CheckList() const;
  // After a parent change: when the change closed a cycle, the former parent is restored
  // and the answer is true.
  bool UndoParentIfCircular(TKsObject* formerParent);
  bool Rename(const std::string& text);
  bool MeetsFilterVisited(const TKsObject* filter, std::vector<const TDataMaintainer*>& visited) const;
  void CollectSecondary(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W, int& n,
                        std::vector<const TKsObject*>& listed, std::vector<const TDataMaintainer*>& visited) const;

  std::string fName;
  bool fDMDisplayFilter = true;
  std::vector<std::string> fStringProperties;
};

// ---------------------------------------------------------------------------------------
// Maintainers keyed by name without regard to case; the list owns them.
class TDataMaintainerList {
 public:
  TDataMaintainerList() = default;
  TDataMaintainerList(const TDataMaintainerList&) = delete;
  TDataMaintainerList& operator=(const TDataMaintainerList&) = delete;
  ~TDataMaintainerList();

  int Count() const { return static_cast<int>(items_.size()); }
  // Every maintainer, in the list's order.
  std::vector<TDataMaintainer*> Maintainers() const;
  // A new maintainer of that name in this list; null when the name is in use.
  TDataMaintainer* CreateDataMaintainer(const std::string& name, IKsDataModel* dataModel);
  // False (and the maintainer is freed) when its name is in use.
  bool AddDataMaintainer(TKsOwned<TDataMaintainer> maintainer);
  // The maintainer of that name without regard to case (the text is not trimmed), or null.
  TDataMaintainer* FindDataMaintainer(const std::string& name) const;
  // Destroys the maintainer; false when it is not in this list.
  bool RemoveDataMaintainer(TDataMaintainer* maintainer);
  // False, with nothing changed, when another maintainer has the new name.
  bool RenameDataMaintainer(TDataMaintainer* maintainer, const std::string& newName);
  void Clear();

  void PauseCircularReferenceCheck() { fPreventCircularReferenceCheck = true; }
  void RestartCircularReferenceCheck();
  void PerformCircularReferenceCheck();

  // The maintainer section of the case file.
  void Store(TStream& S, std::int32_t version) const;
  void Load(TStream& S, std::int32_t version, IKsDataModel* dataModel, bool appending);

  // Appends the maintainers that pass the auxiliary-file filter, sorted by trimmed,
  // upper-cased name.
  void PopulateSortedList(std::vector<TDataMaintainer*>& list, std::uint8_t filterMethod,
                          const TKsObject* filter) const;
  // Adds every name and sorts the texts without regard to case.
  void PopulateStringList(std::vector<std::string>& list) const;
  TDataMaintainer* ChooseNewDataMaintainer(TDataMaintainer* initial) const;

 private:
  static std::string Key(const std::string& name);
  std::map<std::string, TKsOwned<TDataMaintainer>> items_;
  bool fPreventCircularReferenceCheck = false;
};

// -1, 0 or 1 by trimmed, upper-cased names.
int CompareDataMaintainerNames(const TDataMaintainer* a, const TDataMaintainer* b);

// The process-wide maintainer list, created on first use; FreeGlobalDataMaintainers destroys
// it at program end (a later use starts an empty one).
TDataMaintainerList& GlobalDataMaintainers();
void FreeGlobalDataMaintainers();
