// A small family of object classes and stand-ins of later subsystems for the tests of the
// root object model.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

enum TTestKind : std::uint8_t { tkLoad, tkGen, tkShunt };
inline constexpr std::string_view kTestKindNames[] = {"Load", "Gen", "Shunt"};

// Highest location of the growing sample field (process-wide, as such counts are).
inline std::int32_t gTestSampleMaxLoc = 2;

// Fields: 1 number (integer, primary key), 2 name (string, secondary key), 3 value (real,
// three fixed locations through FRatings), 20 kind (enumeration), 21 flag (yes/no),
// 22 samples (real, growing locations), 23 circuit (string, extra key).
class TTestElement : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
    std::string GetDataMaintainerHelpExplanation() const override { return "TestArea>"; }
  };
  KS_CLASS(TTestElement, TKsObject)
 public:
  std::int32_t FNumber = 0;
  std::string FName;
  double FValue = 0;
  TTestKind FKind = tkLoad;
  bool FFlag = false;
  std::vector<double> FSamples;
  std::string FCircuit = "1";
};

// Adds a field, replaces the parent's field 2 with a read-only one and never supports
// data maintainers: class-level answers come from the most derived class object.
class TTestDerived : public TTestElement {
 public:
  struct TClass : TTestElement::TClass {
    using TTestElement::TClass::TClass;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupNo; }
    bool AllowContainmentInSupplementalData() const override { return false; }
  };
  KS_CLASS(TTestDerived, TTestElement)
 public:
  std::int32_t FExtra = 7;
};

// Always inherits its maintainer; keeps no clean-up before destruction.
class TTestInheriting : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYesClassAlwaysInherit; }
    bool AllowBeforeDestructionCleanup() const override { return false; }
  };
  KS_CLASS(TTestInheriting, TKsObject)
 public:
  IKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};

// Holds one reference and clears it when the referenced object is freed.
class TTestHolder : public TKsObject {
  KS_CLASS(TTestHolder, TKsObject)
 public:
  ~TTestHolder() override { SetRef(nullptr); }
  void SetRef(TKsObject* obj) {
    ManageReferences(ref, obj);
    ref = obj;
  }
  void ObjectNotify(TKsObject* notifier, TNotificationType notification) override {
    TKsObject::ObjectNotify(notifier, notification);
    ++notifications;
    if (notification == ntFree && notifier == ref) ref = nullptr;
  }
  TKsObject* ref = nullptr;
  int notifications = 0;
};

// A data maintainer as the maintainer layer will provide it.
class TTestMaintainer : public TKsObject, public IKsDataMaintainer {
  KS_CLASS(TTestMaintainer, TKsObject)
 public:
  std::string name;
  TKsObject* parent = nullptr;
  bool display = false;
  std::map<TKsObject*, std::uint8_t> maintained;
  std::vector<std::string> properties;  // field 4170 at locations 1..
  std::string GetName() const override { return name; }
  TKsObject* ParentDataMaintainer() const override { return parent; }
  bool DisplayFilterFlag() const override { return display; }
  void SetDisplayFilterFlag(bool value) override { display = value; }
  void AddMaintainedObject(TKsObject& obj) override { maintained[&obj] = 0; }
  void RemoveMaintainedObject(TKsObject& obj) override { maintained.erase(&obj); }
  int StringPropertyCount() const override { return static_cast<int>(properties.size()); }
  std::string SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const override {
    if (field == ksfield::String && location >= 1 &&
        location <= static_cast<int>(properties.size()))
      return properties[static_cast<std::size_t>(location) - 1];
    return TKsObject::SGGetFieldObj(field, location, digits, rod);
  }
};

// Maintainer lists and (no) supplemental data, installed for a test's lifetime.
class TTestSupplemental : public IKsSupplementalServices {
 public:
  TTestSupplemental() { SetSupplementalServices(this); }
  ~TTestSupplemental() override { SetSupplementalServices(nullptr); }
  TKsObjectClass DataMaintainerClass() const override { return &TTestMaintainer::ClassObject; }
  TKsObject* FindDataMaintainer(const std::string& name) const override;
  void GetDataMaintainerNames(std::vector<std::string>& names) const override {
    for (TTestMaintainer* m : maintainers) names.push_back(m->name);
  }
  std::vector<TTestMaintainer*> maintainers;
};
