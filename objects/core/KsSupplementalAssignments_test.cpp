#include "objects/core/KsSupplementalAssignments.h"

#include <gtest/gtest.h>

#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"

namespace {
class TZoneStation : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    int ClassLevelForSecondaryFilterClasses() const override { return 2; }
  };
  KS_CLASS(TZoneStation, TKsDataObject)
 public:
  std::vector<TKsObject*> buses;
  void SecondaryFilterClassObjects(TKsObjectClass cls, const TKsObject* filter, std::vector<TKsObject*>& W,
                                   int& n) const override {
    n = 0;
    for (TKsObject* b : buses)
      if (b->InheritsFrom(cls)) CheckSecondaryFilterObject(b, filter, W, n);
  }
};
// Lies within its station: meets the station as a filter.
class TZoneBus : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    int ClassLevelForSecondaryFilterClasses() const override { return 1; }
  };
  KS_CLASS(TZoneBus, TKsDataObject)
 public:
  const TKsObject* station = nullptr;
  std::int32_t FNumber = 0;
  std::string id;
  bool MeetsFilter(const TKsObject* filter) const override {
    return (filter != nullptr && filter == station) || TKsDataObject::MeetsFilter(filter);
  }
  using TKsObject::whoAmI;
  std::string whoAmI(TIDType, int) const override { return id; }
};
}  // namespace
KS_CLASS_IMPL(TZoneStation)
namespace {
constexpr TKsFieldRow kZoneBusRows[] = {KsField<&TZoneBus::FNumber>(ksfield::BusNum, "BusNum")};
}
KS_CLASS_IMPL(TZoneBus, .Fields = kZoneBusRows, .Keys = KsKeys({ksfield::BusNum, 0}))

namespace {
struct TFindModel : IKsDataModel {
  std::vector<TKsObject*> objects;
  TKsObject* FindObjectFromWhoAmI(const std::string& text) override {
    for (TKsObject* o : objects)
      if (o->WhoAmI(true) == text) return o;
    return nullptr;
  }
};

struct AssignFixture : ::testing::Test {
  TFindModel model;
  TKsSupplementalClassification* zones = nullptr;
  TKsSupplementalData *a = nullptr, *b = nullptr;
  void SetUp() override {
    RegisterSupplementalServices();
    GlobalSupplementalClassifications().Clear();
    zones = GlobalSupplementalClassifications().FindByNameOrInsert("Zones", &model);
    a = GlobalSupplementalData().FindByNameAndClassificationNameOrInsert("Zones", "A", &model);
    b = GlobalSupplementalData().FindByNameAndClassificationNameOrInsert("Zones", "B", &model);
  }
  void TearDown() override {
    GlobalSupplementalClassifications().Clear();
    SetSupplementalServices(nullptr);
  }
  std::string Assigned(const TKsObject& obj) { return KsSupplementalServices().GetSuppObjsAssigned(obj, 0); }
};
}  // namespace

TEST_F(AssignFixture, SingleAssignmentReplacesAndAppendTakesTheFirst) {
  TZoneBus bus;
  EXPECT_EQ(Assigned(bus), "");
  TKsSupplementalDataAssignment* first = TSupplementalClassManager::HandleAssignment(*a, bus);
  EXPECT_EQ(TSupplementalClassManager::HandleAssignment(*a, bus), first);
  TSupplementalClassManager::HandleAssignment(*b, bus);
  EXPECT_EQ(Assigned(bus), "B");
  EXPECT_EQ(a->ContainedObjects.count(&bus), 0u);
  EXPECT_EQ(b->ContainedObjects.count(&bus), 1u);
  EXPECT_TRUE(bus.PutData(ksfield::SDNameAppend, "A,B", "", 0));
  EXPECT_EQ(Assigned(bus), "A");
}

TEST_F(AssignFixture, MultipleAssignmentsAppendAssignAndClear) {
  zones->fAllowMultipleAssignments = true;
  TZoneBus bus;
  struct Step {
    TSGFieldType field;
    const char* text;
    const char* after;
  } steps[] = {{ksfield::SDNameAssign, "A", "A"},
               {ksfield::SDNameAppend, "B, Nowhere", "A,B"},
               {ksfield::SDNameAssign, "\"B\"", "B"},
               {ksfield::SDNameAssign, "", ""}};
  for (const Step& s : steps) {
    EXPECT_TRUE(bus.PutData(s.field, s.text, "", 0));
    EXPECT_EQ(Assigned(bus), s.after) << s.text;
  }
  EXPECT_TRUE(a->ContainedObjects.empty());
  EXPECT_TRUE(b->ContainedObjects.empty());
}

TEST_F(AssignFixture, ContainmentInheritedFromStructures) {
  zones->fObjectsInheritFromStructures = true;
  TZoneStation station;
  TZoneBus bus;
  bus.station = &station;
  TSupplementalClassManager::HandleAssignment(*a, station);
  EXPECT_EQ(TSupplementalClassManager::GetSuppObjs(zones, bus), "<" + station.objectName() + ">A");
  EXPECT_TRUE(TSupplementalClassManager::IsContainedBy(*a, bus));
  EXPECT_FALSE(TSupplementalClassManager::IsContainedBy(*b, bus));
  EXPECT_TRUE(TSupplementalClassManager::IsContainedByClass(*zones, bus));
  EXPECT_TRUE(bus.MeetsFilter(a));
  // A direct assignment hides the inherited one...
  TSupplementalClassManager::HandleAssignment(*b, bus);
  EXPECT_EQ(TSupplementalClassManager::GetSuppObjs(zones, bus), "B");
  EXPECT_FALSE(TSupplementalClassManager::IsContainedBy(*a, bus));
  // ...unless several are allowed: direct items first, then inherited ones not yet listed.
  zones->fAllowMultipleAssignments = true;
  EXPECT_EQ(TSupplementalClassManager::GetSuppObjs(zones, bus), "B,<" + station.objectName() + ">A");
  EXPECT_TRUE(TSupplementalClassManager::IsContainedBy(*a, bus));
}

TEST_F(AssignFixture, DestroyingEitherSideRemovesTheAssignment) {
  {
    TZoneBus bus;
    TSupplementalClassManager::HandleAssignment(*a, bus);
    EXPECT_EQ(a->ContainedObjects.size(), 1u);
  }
  EXPECT_TRUE(a->ContainedObjects.empty());
  TZoneBus bus;
  TSupplementalClassManager::HandleAssignment(*b, bus);
  GlobalSupplementalClassifications().RemoveByName("Zones");
  EXPECT_EQ(Assigned(bus), "");
  auto* manager = dynamic_cast<TSupplementalClassManager*>(bus.SupplementalClassManager.get());
  ASSERT_NE(manager, nullptr);
  for (const auto& [c, list] : manager->Lists) EXPECT_TRUE(list->empty());
}

TEST_F(AssignFixture, ContainedObjectsBlockRoundTrips) {
  zones->fAllowMultipleAssignments = true;
  TZoneBus one, two;
  one.FNumber = 1;
  two.FNumber = 2;
  model.objects = {&one, &two};
  TSupplementalClassManager::HandleAssignment(*a, one);
  TSupplementalClassManager::HandleAssignment(*b, one);
  TSupplementalClassManager::HandleAssignment(*b, two);
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  GlobalSupplementalData().StoreContainedObjects(w);
  w.WriteInteger(1);  // a block of an unknown object must be skipped; appended below
  // Forget the assignments, then read them back.
  for (TZoneBus* bus : {&one, &two}) bus->SupplementalClassManager->CleanupForDestructionOfObject(*bus);
  EXPECT_EQ(Assigned(one), "");
  s.SetPosition(0);
  TKsRecordReader r(s, 300);
  GlobalSupplementalData().LoadContainedObjects(r, &model);
  EXPECT_EQ(Assigned(one), "A,B");
  EXPECT_EQ(Assigned(two), "B");
  EXPECT_EQ(r.Remaining(), 4);
}

TEST_F(AssignFixture, ObjectsFindTheirMaintainerByName) {
  TDataMaintainer* ops = GlobalDataMaintainers().CreateDataMaintainer("Ops", &model);
  TZoneBus bus;
  bus.SetDataMaintainerString(" ops ");
  EXPECT_EQ(bus.DirectDataMaintainer(), ops);
  std::vector<std::string> names;
  KsSupplementalServices().GetDataMaintainerNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"Ops"});
  GlobalDataMaintainers().Clear();
  EXPECT_EQ(bus.DirectDataMaintainer(), nullptr);
}

TEST_F(AssignFixture, ItemsMeetFiltersThroughTheObjectsTheyContain) {
  zones->fObjectsInheritFromStructures = true;
  TZoneStation station;
  TZoneBus inside, directlyElsewhere, outside;
  for (TZoneBus* bus : {&inside, &directlyElsewhere}) {
    bus->station = &station;
    station.buses.push_back(bus);
  }
  TSupplementalClassManager::HandleAssignment(*a, station);
  TSupplementalClassManager::HandleAssignment(*b, directlyElsewhere);
  EXPECT_TRUE(a->MeetsFilter(&inside));
  EXPECT_FALSE(a->MeetsFilter(&directlyElsewhere));  // governed by its own item B
  EXPECT_FALSE(a->MeetsFilter(&outside));
  EXPECT_TRUE(b->MeetsFilter(&directlyElsewhere));
  EXPECT_TRUE(a->MeetsFilter(&station));
  std::vector<TKsObject*> found;
  int n = 0;
  a->SecondaryFilterClassObjects(&TZoneBus::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0], &inside);
  a->SecondaryFilterClassObjects(&TKsSupplementalClassification::ClassObject, nullptr, found, n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(found[0], zones);
}
