// Data maintainers: who maintains the data of case objects, with contact texts and a
// display-filter flag. A maintainer may have a parent maintainer (its own maintainer), which
// forms a tree; the process-wide list keys maintainers by name without regard to case and
// flags maintainers whose parent chain runs into a cycle.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "objects/core/KsDataObject.h"

class TDataMaintainerList;

namespace ksfield {
constexpr TSGFieldType DataMaintainerFilter = 51;
}

// A data object that maintains others; the root object keeps MaintainedObjects current.
class TDataMaintainerRoot : public TKsDataObject, public IKsDataMaintainer {
  KS_CLASS(TDataMaintainerRoot, TKsDataObject)

 public:
  std::map<TKsObject*, std::uint8_t> MaintainedObjects;
  virtual std::string Name() const = 0;

  std::string GetName() const override { return Name(); }
  void AddMaintainedObject(TKsObject& obj) override { MaintainedObjects[&obj] = 0; }
  void RemoveMaintainedObject(TKsObject& obj) override { MaintainedObjects.erase(&obj); }
};

class TDataMaintainer : public TDataMaintainerRoot {
 public:
  struct TClass : TDataMaintainerRoot::TClass {
    using TDataMaintainerRoot::TClass::TClass;
    std::string objectName() const override { return "DataMaintainer"; }
    std::string objectNamePretty() const override { return "Data Maintainer"; }
    std::string objectPathPretty(TKsObjectClass dataModelClass) const override;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
    bool AlwaysUseRegisteredVariableNames() const override { return true; }
    void SGRegisterVariableNames() const override;
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
    TSGFieldTypeRecArray getKeyFields(int& count) const override;
    void addFileFormatFields(TSGFieldList& fieldList) const override;
  };
  KS_CLASS(TDataMaintainer, TDataMaintainerRoot)

 public:
  TDataMaintainer() { InitializeDataMaintainer("", nullptr); }
  // One maintainer record (texts always UTF-8).
  TDataMaintainer(TKsRecordReader& r, IKsDataModel* dataModel);
  ~TDataMaintainer() override;
  void Store(TKsRecordWriter& w) const override;
  void InitializeDataMaintainer(const std::string& name, IKsDataModel* dataModel);

  TDataMaintainerList* MyDataMaintainerList = nullptr;
  IKsDataModel* MyDataModel = nullptr;
  bool CircularReferenceFound = false;
  bool fDMDisplayFilter = true;
  std::vector<std::string> fStringProperties;  // Contact, Phone, Email, Company, Location
  TKsObject* BCase = nullptr;

  std::string Name() const override { return fName; }
  void SetNameDirect(const std::string& name) { fName = name; }
  void AssignProperties(const TDataMaintainer& source);
  void CopyProperties(std::vector<std::string>& list) const { list = fStringProperties; }
  int StringPropertyCount() const override { return 5; }
  static std::string StringPropertyName(int index);  // 1 to 5
  void SetStringProperty(int index, const std::string& text);
  std::string GetStringProperty(int index) const;
  TKsObject* ParentDataMaintainer() const override;
  std::string ParentDataMaintainerName() const;
  bool DisplayFilterFlag() const override { return fDMDisplayFilter; }
  void SetDisplayFilterFlag(bool value) override { fDMDisplayFilter = value; }

  IKsDataModel* getDataModel() const override { return MyDataModel; }
  TKsObject* getBCasePointer() const override { return BCase; }
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType IDby, int option) const override;
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;
  bool PutData(TSGFieldType field, const std::string& value, const std::string& header,
               std::int32_t location) override;
  std::int8_t GetFieldEnabled(int context, TSGFieldType field, std::int32_t location,
                              std::string& explanation) const override;
  bool ToggleAllow(TSGFieldType field, std::int32_t location) const override;
  void ToggleChoices(TSGFieldType field, std::int32_t location, std::vector<std::string>& list) const override;
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  bool MeetsFilter(const TKsObject* filter) const override;
  bool HasSomeSecondaryFilterClasses() const { return true; }
  void SecondaryFilterClassObjects(TKsObjectClass filterClass, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override;

 private:
  TDataMaintainerList& List() const;
  void SecondaryFilterClassObjectsContinueCount(TKsObjectClass filterClass, const TKsObject* filter,
                                                std::vector<TKsObject*>& W, int& n,
                                                std::vector<const TKsObject*>& listed) const;
  std::string fName;
};

class TDataMaintainerList {
 public:
  TDataMaintainerList() = default;
  TDataMaintainerList(const TDataMaintainerList&) = delete;
  TDataMaintainerList& operator=(const TDataMaintainerList&) = delete;
  ~TDataMaintainerList();

  int Count() const { return static_cast<int>(items_.size()); }
  TDataMaintainer* Item(int i) const { return items_[static_cast<std::size_t>(i)].get(); }
  // A new maintainer of an unused name; null when the name is in use.
  TDataMaintainer* CreateDataMaintainer(const std::string& name, IKsDataModel* dataModel);
  void AddDataMaintainer(TKsOwned<TDataMaintainer> maintainer);
  TDataMaintainer* FindDataMaintainer(const std::string& name) const;
  bool RemoveDataMaintainer(TDataMaintainer* maintainer);
  void RenameDataMaintainer(TDataMaintainer* maintainer, const std::string& newName);
  void Clear();

  void PauseCircularReferenceCheck() { fPreventCircularReferenceCheck = true; }
  void RestartCircularReferenceCheck();
  void PerformCircularReferenceCheck();

  // The maintainer section: the records, then one block of maintained objects per record.
  void Load(TKsRecordReader& r, IKsDataModel* dataModel);
  void Store(TKsRecordWriter& w) const;
  std::vector<std::string> SortedNames() const;

 private:
  bool fPreventCircularReferenceCheck = false;
  std::vector<TKsOwned<TDataMaintainer>> items_;
  std::unordered_map<std::string, TDataMaintainer*> index_;  // by the upper-cased name
};

TDataMaintainerList& GlobalDataMaintainers();
