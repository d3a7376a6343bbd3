// A small family of object classes and stand-ins of later subsystems for the tests of the
// root object model.
#pragma once

#include <map>
#include <span>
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

// A case element as the case classes will declare it: 40 fields, of which 15 are plain
// members, 10 getter/setter pairs, 10 enumerations or yes/no and 5 irregular.
enum TTestGenStatus : std::uint8_t { gsOpen, gsClosed };
enum TTestCostModel : std::uint8_t { cmCubic, cmPiecewiseLinear };
enum TTestFuel : std::uint8_t { fuelUnknown, fuelCoal, fuelGas, fuelHydro, fuelWind };
enum TTestUnit : std::uint8_t { utSteam, utCombustion, utCombined };
class TTestGenerator : public TKsObject {
  KS_CLASS(TTestGenerator, TKsObject)
 public:
  // Plain members.
  std::string FID = "1";
  double FMW = 0, FMWMin = 0, FMWMax = 100, FMvar = 0, FMvarMin = -50, FMvarMax = 50;
  double FVoltSet = 1, FParFac = 1, FIOA = 0, FIOB = 10, FIOC = 0.01, FIOD = 0, FFuelCost = 1, FMVABase = 100;
  // Enumerations and yes/no.
  TTestGenStatus FStatus = gsClosed;
  TTestCostModel FCostModel = cmCubic;
  TTestFuel FFuel = fuelUnknown;
  TTestUnit FUnit = utSteam;
  bool FAGC = true, FAVR = true, FEnforceLimits = false, FUseCapCurve = false, FUseLDC = false, FFastStart = false;
  // Behind getters and setters (the setters keep the step and bid invariants).
  double ZR() const { return fZ[0]; }
  void SetZR(double v) { fZ[0] = v; }
  double ZX() const { return fZ[1]; }
  void SetZX(double v) { fZ[1] = v; }
  double StepR() const { return fStep[0]; }
  void SetStepR(double v) { fStep[0] = v; }
  double StepX() const { return fStep[1]; }
  void SetStepX(double v) { fStep[1] = v; }
  double StepTap() const { return fStepTap; }
  bool SetStepTap(double v);  // refuses a tap outside 0.5 .. 1.5
  std::int32_t RegBus() const { return fRegBus; }
  bool SetRegBus(std::int32_t bus);  // refuses negative numbers
  std::string RegName() const { return fRegName; }
  void SetRegName(const std::string& name);  // trimmed
  double BidMW(std::int32_t point) const;  // three bid points
  bool SetBidMW(std::int32_t point, double mw);
  double BidPrice(std::int32_t point) const;
  bool SetBidPrice(std::int32_t point, double price);
  double VariableOM() const { return fVariableOM; }
  void SetVariableOM(double v) { fVariableOM = v; }

 private:
  double fZ[2] = {0, 1};
  double fStep[2] = {0, 0};
  double fStepTap = 1;
  std::int32_t fRegBus = 0;
  std::string fRegName;
  double fBid[3][2] = {};
  double fVariableOM = 0;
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

// The family's classes, from KsObjectTestClasses.def.
std::span<const TKsObjectClassInfo* const> TestFamilyClasses();
