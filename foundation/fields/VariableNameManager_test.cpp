#include "foundation/fields/VariableNameManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SysUtils.h"

namespace {

constexpr TSGFieldType kBusNum = 1, kBusName = 2, kBusPUVolt = 3, kBusKVVolt = 4, kBusNomVolt = 5;
constexpr TSGFieldType kBusLoadMW = 12, kLineLimMVA = 129, kLineMW = 132, kSelected = 505, kYBus = 563;
constexpr TSGFieldType kObjectID = 4065;

TSGFieldTypeRec Rec(TSGFieldType f, int loc = 0) { return TSGFieldTypeRec::Create(f, loc); }
IVariableNameManager& M() { return GetVariableNameManager(); }

// A small class family in the shape the object layer gives its classes: the root override
// counts registrations, and each class adds its own fields after its parent's.
class TTestObjectClass : public TKsClassInfo {
 public:
  using TKsClassInfo::TKsClassInfo;
  void SGRegisterVariableNames() const final {
    ++registrations;
    RegisterFields();
  }
  mutable std::atomic<int> registrations{0};

 protected:
  virtual void RegisterFields() const {
    M().AddVariableNameTypeUnits(this, "ObjectID", SGFieldTypeString, "", Rec(kObjectID));
    M().AddVariableNameTypeUnits(this, "Selected", sgFieldTypeUseDefault, "", Rec(kSelected));
  }
};

class TTestBusClass : public TTestObjectClass {
 public:
  using TTestObjectClass::TTestObjectClass;

 protected:
  void RegisterFields() const override {
    TTestObjectClass::RegisterFields();
    M().AddVariableNameTypeUnits(this, "BusNum", SGFieldTypeInteger, "", Rec(kBusNum));
    M().AddVariableNameTypeUnits(this, "BusName", SGFieldTypeString, "", Rec(kBusName));
    M().AddVariableNameTypeUnits(this, "BusPUVolt", sgFieldTypeUseDefault, "", Rec(kBusPUVolt));
    M().AddVariableNameLegacy(this, "Number", "BusNum");
  }
};

// Flows exist at any number of terminals; limits are registered at explicit locations.
class TTestBranchClass : public TTestObjectClass {
 public:
  using TTestObjectClass::TTestObjectClass;
  bool sgBusLocIncreasesDynamically(TSGFieldType field) const override { return field == kLineMW; }

 protected:
  void RegisterFields() const override {
    TTestObjectClass::RegisterFields();
    M().AddVariableNameTypeUnits(this, "LineMW", sgFieldTypeUseDefault, "ppp", Rec(kLineMW));
    M().AddVariableNameTypeUnits(this, "LimitA", SGFieldTypeSingle, "sss", Rec(kLineLimMVA, 1));
    M().AddVariableNameTypeUnits(this, "LimitB", SGFieldTypeSingle, "sss", Rec(kLineLimMVA, 2));
  }
};

constinit const TTestObjectClass kTestObject("TTestObject", nullptr);
constinit const TTestBusClass kTestBus("TTestBus", &kTestObject);
constinit const TTestBranchClass kTestBranch("TTestBranch", &kTestObject);

// A class whose registration is a plain function, for cases that need a class of their own.
class TFnClass : public TKsClassInfo {
 public:
  using Fn = void (*)(TKsObjectClass self);
  explicit TFnClass(const char* name, Fn fn = nullptr) : TKsClassInfo(name, nullptr), fn_(fn) {}
  void SGRegisterVariableNames() const override {
    ++registrations;
    Log(ClassName());
    if (fn_ != nullptr) fn_(this);
  }
  mutable std::atomic<int> registrations{0};

  static void Log(const char* name) {
    std::lock_guard lock(logMutex);
    log.push_back(name);
  }
  static inline std::mutex logMutex;
  static inline std::vector<std::string> log;

 private:
  Fn fn_;
};

// A data model listing the classes it supports.
class TTestDataModelClass : public TKsClassInfo {
 public:
  TTestDataModelClass(const char* name, std::vector<TKsObjectClass> classes)
      : TKsClassInfo(name, nullptr), classes_(std::move(classes)) {}
  void GetListOfSupportedObjectClasses(std::vector<TKsObjectClass>& list) const override {
    list.insert(list.end(), classes_.begin(), classes_.end());
  }

 private:
  std::vector<TKsObjectClass> classes_;
};

std::string NameOf(TKsObjectClass c, TSGFieldTypeRec rec) {
  std::string name;
  M().TryGetVariableName(c, rec, name);
  return name;
}

template <class F>
std::string MessageOf(F f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "no exception";
}

TEST(VariableNameManager, FirstQueryRegistersTheClassOnceWithItsParentsNames) {
  struct Case {
    TKsObjectClass cls;
    const char* name;
    bool found;
    TSGFieldTypeRec rec;
  };
  const Case cases[] = {
      {&kTestBus, "BusNum", true, Rec(kBusNum)},
      {&kTestBus, "  busnum\t", true, Rec(kBusNum)},
      {&kTestBus, "OBJECTID", true, Rec(kObjectID)},  // inherited, registered again for the bus
      {&kTestBus, "number", true, Rec(kBusNum)},      // legacy name
      {&kTestBus, "Bus Num", false, Rec(0)},
      {&kTestObject, "BusNum", false, Rec(0)},
      {&kTestObject, "Selected", true, Rec(kSelected)},
      {nullptr, "ObjectID", false, Rec(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSGFieldTypeRec rec{};
    EXPECT_EQ(M().TryGetFieldRec(c.cls, c.name, rec), c.found);
    EXPECT_EQ(rec, c.rec);
  }
  EXPECT_EQ(NameOf(&kTestBus, Rec(kBusNum)), "BusNum");
  EXPECT_EQ(NameOf(&kTestBus, Rec(kObjectID)), "ObjectID");
  EXPECT_EQ(kTestBus.registrations, 1);
  EXPECT_EQ(kTestObject.registrations, 1);
}

TEST(VariableNameManager, DuplicateNamesAreRefusedPerClass) {
  static const TFnClass a("TDupA"), b("TDupB");
  M().AddVariableNameTypeUnits(&a, "BusNum", SGFieldTypeInteger, "", Rec(kBusNum));
  EXPECT_EQ(MessageOf([] { M().AddVariableNameTypeUnits(&a, "busnum ", SGFieldTypeInteger, "", Rec(kBusName)); }),
            "Duplicate variable name for Class = TDupA; Variable = busnum ");
  EXPECT_NO_THROW(M().AddVariableNameTypeUnits(&b, "BusNum", SGFieldTypeInteger, "", Rec(kBusNum)));

  // A second name for a field already named: the dictionary's error, and the name stays.
  try {
    M().AddVariableNameTypeUnits(&a, "Other", SGFieldTypeInteger, "", Rec(kBusNum));
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "Duplicates not allowed");
  }
  TSGFieldTypeRec rec{};
  EXPECT_TRUE(M().TryGetFieldRec(&a, "Other", rec));
  EXPECT_EQ(rec, Rec(kBusNum));
  EXPECT_EQ(NameOf(&a, Rec(kBusNum)), "BusNum");

  // Names registered without a class are kept and found like any class's.
  M().AddVariableNameTypeUnits(nullptr, "ClasslessName", SGFieldTypeInteger, "", Rec(kBusNum, 4));
  EXPECT_TRUE(M().TryGetFieldRec(nullptr, "classlessname", rec));
  EXPECT_EQ(rec, Rec(kBusNum, 4));
  EXPECT_EQ(MessageOf([] { M().AddVariableNameTypeUnits(nullptr, "CLASSLESSNAME", SGFieldTypeInteger, "", Rec(1)); }),
            "Duplicate variable name for Class = ; Variable = CLASSLESSNAME");
}

TEST(VariableNameManager, LegacyNamesResolveToThePrimaryField) {
  static const TFnClass c("TLegacy");
  EXPECT_EQ(MessageOf([] { M().AddVariableNameLegacy(&c, "Num", "BusNum"); }),
            "Existing variable name does not exist for Class = TLegacy; Variable = BusNum. Legacy Name can not "
            "be added.");
  M().AddVariableNameTypeUnits(&c, "BusNum", SGFieldTypeInteger, "", Rec(kBusNum));
  M().AddVariableNameTypeUnits(&c, "BusName", SGFieldTypeString, "", Rec(kBusName));
  M().AddVariableNameLegacy(&c, "Num", "busnum");
  TSGFieldTypeRec rec{};
  EXPECT_TRUE(M().TryGetFieldRec(&c, " NUM ", rec));
  EXPECT_EQ(rec, Rec(kBusNum));
  EXPECT_EQ(NameOf(&c, Rec(kBusNum)), "BusNum");
  EXPECT_EQ(MessageOf([] { M().AddVariableNameLegacy(&c, "num", "BusName"); }),
            "Duplicate variable name for Class = TLegacy; Legacy Variable = num");
  EXPECT_EQ(MessageOf([] { M().AddVariableNameLegacy(&c, "BusName", "BusNum"); }),
            "Duplicate variable name for Class = TLegacy; Legacy Variable = BusName");
}

TEST(VariableNameManager, FieldsAtAnyLocationAreNamedAfterLocationZero) {
  struct Case {
    TSGFieldTypeRec rec;
    bool found;
    const char* name;
  };
  const Case cases[] = {
      {Rec(kLineMW, 0), true, "LineMW:0"},       {Rec(kLineMW, 7), true, "LineMW:7"},
      {Rec(kLineLimMVA, 1), true, "LimitA"},     {Rec(kLineLimMVA, 2), true, "LimitB"},
      {Rec(kLineLimMVA, 3), false, ""},          {Rec(kLineLimMVA, 0), false, ""},
      {Rec(kObjectID, 0), true, "ObjectID"},     {Rec(kObjectID, 1), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = "stale";
    EXPECT_EQ(M().TryGetVariableName(&kTestBranch, c.rec, name), c.found);
    EXPECT_EQ(name, c.name);
  }
  TSGFieldTypeType kind = sgFieldTypeVector;
  std::string units;
  EXPECT_TRUE(M().TryGetVariableTypeUnits(&kTestBranch, Rec(kLineMW, 3), kind, units));
  EXPECT_EQ(kind, SGFieldTypeSingle);
  EXPECT_EQ(units, "ppp");
}

TEST(VariableNameManager, UnstatedKindAndUnitsComeFromTheFieldTypeTable) {
  struct Case {
    TKsObjectClass cls;
    TSGFieldTypeRec rec;
    bool registered;
    TSGFieldTypeType kind;
    const char* units;
  };
  static const TFnClass c("TUnits", [](TKsObjectClass self) {
    M().AddVariableNameTypeUnits(self, "Volt", SGFieldTypeInteger, "kV", Rec(kBusKVVolt));
  });
  const Case cases[] = {
      {&kTestBus, Rec(kBusPUVolt), true, SGFieldTypeSingle, "pu"},
      {&kTestBus, Rec(kSelected), true, SGFieldTypeString, ""},
      {&c, Rec(kBusKVVolt), true, SGFieldTypeInteger, "kV"},
      {&c, Rec(kBusLoadMW), false, SGFieldTypeSingle, "ppp"},
      {&c, Rec(kBusName), false, SGFieldTypeString, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rec.TheField);
    TSGFieldTypeType kind = sgFieldTypeVector;
    std::string units = "stale";
    EXPECT_EQ(M().TryGetVariableTypeUnits(k.cls, k.rec, kind, units), k.registered);
    EXPECT_EQ(kind, k.kind);
    EXPECT_EQ(units, k.units);
    TBCFieldStorage storage = bcfsCustom;
    std::int32_t position = 9;
    kind = sgFieldTypeVector;
    EXPECT_EQ(M().TryGetBaseCaseInfo(k.cls, k.rec, storage, position, kind), k.registered);
    EXPECT_EQ(storage, bcfsNone);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(kind, k.kind);
  }
}

TEST(VariableNameManager, GenericBaseCaseSlotsAreNumberedPerKind) {
  static const TFnClass c("TBaseCase", [](TKsObjectClass self) {
    auto& m = M();
    m.AddVariableNameTypeUnitsAndBaseCase(self, "F1", SGFieldTypeSingle, "", Rec(kBusPUVolt), bcfsGeneric, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "I1", sgFieldTypeUseDefault, "", Rec(kBusNum), bcfsGeneric, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "F2", SGFieldTypeSingle, "", Rec(kBusKVVolt, 2), bcfsGeneric, 4);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "S1", SGFieldTypeString, "", Rec(kSelected), bcfsGenericBoolean, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "S2", SGFieldTypeString, "", Rec(kBusName), bcfsGeneric, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "C1", sgFieldTypeUseDefault, "", Rec(kYBus), bcfsGeneric, 0);
    m.AddVariableNameTypeUnitsAndBaseCase(self, "N1", SGFieldTypeSingle, "", Rec(kBusNomVolt), bcfsCustom, 3);
  });
  struct Case {
    TSGFieldTypeRec rec;
    TBCFieldStorage storage;
    std::int32_t position;
    std::uint8_t precision;
  };
  const Case cases[] = {
      {Rec(kBusPUVolt), bcfsGeneric, 0, 6},  {Rec(kBusNum), bcfsGeneric, 0, 6},
      {Rec(kBusKVVolt, 2), bcfsGeneric, 1, 4}, {Rec(kSelected), bcfsGenericBoolean, 0, 6},
      {Rec(kBusName), bcfsGeneric, 0, 6},    {Rec(kYBus), bcfsGeneric, 0, 6},
      {Rec(kBusNomVolt), bcfsCustom, 0, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rec.TheField);
    TBCFieldStorage storage = bcfsNone;
    std::int32_t position = -1;
    TSGFieldTypeType kind;
    EXPECT_TRUE(M().TryGetBaseCaseInfo(&c, k.rec, storage, position, kind));
    EXPECT_EQ(storage, k.storage);
    EXPECT_EQ(position, k.position);
    EXPECT_EQ(M().TryGetBaseCaseStorage(&c, k.rec), k.storage);
    std::uint8_t precision = 0;
    EXPECT_TRUE(M().TryGetBaseCasePrecision(&c, k.rec, precision));
    EXPECT_EQ(precision, k.precision);
  }

  TSGFieldList* list = nullptr;
  std::int32_t values = -1, integers = -1, strings = -1, booleans = -1;
  ASSERT_TRUE(M().TryReferenceTo_SGFieldListHandleGeneric(&c, list, values, integers, strings, booleans));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ((std::vector<int>{values, integers, strings, booleans}), (std::vector<int>{2, 1, 1, 1}));
  const std::vector<TSGFieldTypeRec> expected = {Rec(kBusPUVolt), Rec(kBusNum), Rec(kBusKVVolt, 2), Rec(kSelected),
                                                 Rec(kBusName)};
  ASSERT_EQ(list->Count(), int(expected.size()));
  for (int i = 0; i < list->Count(); ++i) {
    EXPECT_EQ(Rec(list->item(i)->TheField, list->item(i)->busloc), expected[i]) << i;
    EXPECT_EQ(list->item(i)->digits, -1000);
  }

  std::uint8_t precision = 0;
  EXPECT_FALSE(M().TryGetBaseCasePrecision(&c, Rec(kBusLoadMW), precision));
  EXPECT_EQ(precision, 6);
  EXPECT_EQ(M().TryGetBaseCaseStorage(&c, Rec(kBusLoadMW)), bcfsNone);
  EXPECT_FALSE(M().TryReferenceTo_SGFieldListHandleGeneric(nullptr, list, values, integers, strings, booleans));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(values + integers + strings + booleans, 0);
}

TEST(VariableNameManager, AddsBeforeRegistrationGetNoBaseCaseSlot) {
  static const TFnClass c("TEarlyAdd");
  M().AddVariableNameTypeUnitsAndBaseCase(&c, "F1", SGFieldTypeSingle, "", Rec(kBusPUVolt), bcfsGeneric, 0);
  TBCFieldStorage storage;
  std::int32_t position = -1;
  TSGFieldTypeType kind;
  EXPECT_TRUE(M().TryGetBaseCaseInfo(&c, Rec(kBusPUVolt), storage, position, kind));
  EXPECT_EQ(storage, bcfsGeneric);
  EXPECT_EQ(position, 0);
  TSGFieldList* list = nullptr;
  std::int32_t values = -1, integers, strings, booleans;
  EXPECT_TRUE(M().TryReferenceTo_SGFieldListHandleGeneric(&c, list, values, integers, strings, booleans));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(values, 0);
  EXPECT_EQ(c.registrations, 1);
}

TEST(VariableNameManager, CopiedFieldsTakeThePrefixAndKeepTheirDetails) {
  static const TFnClass target("TCopyTarget", [](TKsObjectClass self) {
    M().AddVariableNameTypeUnits(self, "Key", SGFieldTypeInteger, "", Rec(kBusNum));
    TSGFieldList exceptions;
    exceptions.addfield(kBusName, 5);  // excluded at any location
    M().CopyVariableNameTypeUnitsBetweenClasses(&kTestBus, self, "Bus:", &exceptions);
  });
  struct Case {
    const char* name;
    bool found;
    TSGFieldTypeRec rec;
  };
  const Case cases[] = {
      {"Bus:BusNum", true, Rec(kBusNum)},        {"bus:objectid", true, Rec(kObjectID)},
      {"Bus:BusPUVolt", true, Rec(kBusPUVolt)},  {"Bus:BusName", false, Rec(0)},
      {"Bus:Number", false, Rec(0)},             {"BusNum", false, Rec(0)},
      {"Key", true, Rec(kBusNum)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSGFieldTypeRec rec{};
    EXPECT_EQ(M().TryGetFieldRec(&target, c.name, rec), c.found);
    EXPECT_EQ(rec, c.rec);
  }
  EXPECT_EQ(NameOf(&target, Rec(kBusNum)), "Key");  // the target's own entry wins
  EXPECT_EQ(NameOf(&target, Rec(kObjectID)), "Bus:ObjectID");
  TSGFieldTypeType kind;
  std::string units;
  EXPECT_TRUE(M().TryGetVariableTypeUnits(&target, Rec(kBusPUVolt), kind, units));
  EXPECT_EQ(units, "pu");

  static const TFnClass twice("TCopyTwice");
  M().CopyVariableNameTypeUnitsBetweenClasses(&kTestBus, &twice, "", nullptr);
  EXPECT_EQ(MessageOf([] { M().CopyVariableNameTypeUnitsBetweenClasses(&kTestBus, &twice, "", nullptr); }),
            "Duplicate variable name for Class = TCopyTwice; Variable = ObjectID");
  EXPECT_EQ(twice.registrations, 0);  // copying does not register the target
}

TEST(VariableNameManager, DataModelRegistersItsClassesInListOrder) {
  static const TFnClass first("TModelFirst"), second("TModelSecond");
  static const TTestDataModelClass model("TModel", {&second, &first, &second});
  M().InitializeDataModelVariableNames(&model);
  M().InitializeDataModelVariableNames(&model);
  M().InitializeDataModelVariableNames(nullptr);
  EXPECT_EQ(first.registrations, 1);
  EXPECT_EQ(second.registrations, 1);
  std::vector<std::string> order;
  {
    std::lock_guard lock(TFnClass::logMutex);
    for (const std::string& n : TFnClass::log)
      if (n == "TModelFirst" || n == "TModelSecond") order.push_back(n);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"TModelSecond", "TModelFirst"}));
}

TEST(VariableNameManager, FailedRegistrationKeepsWhatItStored) {
  static const TFnClass c("TFails", [](TKsObjectClass self) {
    M().AddVariableNameTypeUnits(self, "A", SGFieldTypeInteger, "", Rec(kBusNum));
    M().AddVariableNameTypeUnits(self, "a", SGFieldTypeInteger, "", Rec(kBusName));
    M().AddVariableNameTypeUnits(self, "C", SGFieldTypeInteger, "", Rec(kBusPUVolt));
  });
  TSGFieldTypeRec rec{};
  EXPECT_EQ(MessageOf([&] { M().TryGetFieldRec(&c, "A", rec); }), "Duplicate variable name for Class = TFails; Variable = a");
  EXPECT_TRUE(M().TryGetFieldRec(&c, "A", rec));
  EXPECT_FALSE(M().TryGetFieldRec(&c, "C", rec));
  EXPECT_EQ(c.registrations, 1);
}

constexpr int kManyNames = 300;

void RegisterMany(TKsObjectClass self) {
  for (int i = 1; i <= kManyNames; ++i)
    M().AddVariableNameTypeUnits(self, "Name" + std::to_string(i), SGFieldTypeSingle, "", Rec(TSGFieldType(i)));
}

TEST(VariableNameManager, ConcurrentFirstQueriesRegisterOnce) {
  static const TFnClass a("TThreadsA", RegisterMany), b("TThreadsB", RegisterMany);
  std::atomic<int> misses{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      TKsObjectClass c = (t % 2 == 0) ? static_cast<TKsObjectClass>(&a) : &b;
      for (int i = kManyNames; i >= 1; --i) {
        TSGFieldTypeRec rec{};
        if (!M().TryGetFieldRec(c, "name" + std::to_string(i), rec) || rec != Rec(TSGFieldType(i))) ++misses;
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(misses, 0);
  EXPECT_EQ(a.registrations, 1);
  EXPECT_EQ(b.registrations, 1);
}

TEST(VariableNameManager, NamesAddedToARegisteredClassReachConcurrentReaders) {
  constexpr int kLateNames = 600;
  static const TFnClass c("TLateAdds", RegisterMany);
  TSGFieldTypeRec rec{};
  ASSERT_TRUE(M().TryGetFieldRec(&c, "Name1", rec));  // registered and published
  std::atomic<bool> done{false};
  std::atomic<int> misses{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!done) {
        for (int i = 1; i <= kManyNames; i += 7) {
          TSGFieldTypeRec r{};
          std::string name;
          if (!M().TryGetFieldRec(&c, "Name" + std::to_string(i), r) || !M().TryGetVariableName(&c, r, name))
            ++misses;
        }
      }
    });
  }
  // Enough names to make the class's tables grow while readers use them.
  for (int i = 1; i <= kLateNames; ++i)
    M().AddVariableNameTypeUnits(&c, "Late" + std::to_string(i), SGFieldTypeSingle, "", Rec(TSGFieldType(1000 + i)));
  done = true;
  for (auto& th : readers) th.join();
  EXPECT_EQ(misses, 0);
  for (int i = 1; i <= kLateNames; ++i) {
    ASSERT_TRUE(M().TryGetFieldRec(&c, "late" + std::to_string(i), rec)) << i;
    EXPECT_EQ(rec, Rec(TSGFieldType(1000 + i)));
  }
}

}  // namespace
