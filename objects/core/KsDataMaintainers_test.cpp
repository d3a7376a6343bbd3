#include "objects/core/KsDataMaintainers.h"

#include <gtest/gtest.h>

#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/KsSupplementalAssignments.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
class TMaintainedBus : public TKsDataObject {
 public:
  struct TClass : TKsDataObject::TClass {
    using TKsDataObject::TClass::TClass;
    TDataMaintainerSupport DataMaintainerSupport() const override { return dmsupYes; }
  };
  KS_CLASS(TMaintainedBus, TKsDataObject)
 public:
  std::int32_t FNumber = 0;
};
}  // namespace
namespace {
constexpr TKsFieldRow kRows[] = {KsField<&TMaintainedBus::FNumber>(1, "BusNum")};
}
KS_CLASS_IMPL(TMaintainedBus, .Fields = kRows, .Keys = KsKeys({1, 0}))

namespace {
struct TFindModel : IKsDataModel {
  std::vector<TKsObject*> objects;
  TKsObject* FindObjectFromWhoAmI(const std::string& text) override {
    for (TKsObject* o : objects)
      if (o->WhoAmI(true) == text) return o;
    return nullptr;
  }
};

struct MaintainerFixture : ::testing::Test {
  TDataMaintainerList& list = GlobalDataMaintainers();
  TFindModel model;
  void SetUp() override {
    RegisterSupplementalServices();
    list.Clear();
    ClearAutomationMessages();
  }
  void TearDown() override {
    list.Clear();
    SetSupplementalServices(nullptr);
  }
};
}  // namespace

TEST_F(MaintainerFixture, CyclesAreFlaggedAndParentChangesThatCloseOneAreUndone) {
  TDataMaintainer* a = list.CreateDataMaintainer("A", &model);
  TDataMaintainer* b = list.CreateDataMaintainer("B", &model);
  TDataMaintainer* c = list.CreateDataMaintainer("C", &model);
  EXPECT_EQ(list.CreateDataMaintainer("a", &model), nullptr);
  a->SetDataMaintainer(b);
  b->SetDataMaintainer(a);
  c->SetDataMaintainer(a);
  list.PerformCircularReferenceCheck();
  for (TDataMaintainer* m : {a, b, c}) {
    EXPECT_TRUE(m->CircularReferenceFound) << m->Name();
    EXPECT_EQ(m->ParentDataMaintainer(), nullptr);
    EXPECT_FALSE(m->MeetsFilter(nullptr));
  }
  std::string why;
  EXPECT_EQ(a->GetFieldEnabled(0, ksfield::DataMaintainerAssign, 0, why), 0);
  EXPECT_EQ(why, "Circular Reference Found");
  // Break the cycle, then try to close another one.
  EXPECT_TRUE(b->PutData(ksfield::DataMaintainerAssign, "", "", 0));
  EXPECT_FALSE(a->CircularReferenceFound);
  EXPECT_EQ(a->ParentDataMaintainer(), b);
  EXPECT_FALSE(b->PutData(ksfield::DataMaintainerAssign, "C", "", 0));  // C -> A -> B -> C
  EXPECT_EQ(b->ParentDataMaintainer(), nullptr);
  EXPECT_FALSE(b->CircularReferenceFound);
}

TEST_F(MaintainerFixture, RenamesKeepNamesUnique) {
  TDataMaintainer* u = list.CreateDataMaintainer("Utility", &model);
  list.CreateDataMaintainer("Other", &model);
  EXPECT_EQ(list.FindDataMaintainer("utility"), u);
  EXPECT_EQ(list.FindDataMaintainer(" utility"), nullptr);
  EXPECT_TRUE(u->PutData(ksfield::DataMaintainerStringProperty, "UTILITY", "", 0));
  EXPECT_EQ(u->Name(), "UTILITY");
  EXPECT_EQ(list.FindDataMaintainer("Utility"), u);
  EXPECT_TRUE(u->PutData(ksfield::DataMaintainerStringProperty, "other", "", 0));
  EXPECT_EQ(u->Name(), "UTILITY");
  EXPECT_EQ(GetAutomationMessages().size(), 1u);
  EXPECT_TRUE(u->PutData(ksfield::DataMaintainerStringProperty, " Grid Co ", "", 0));
  EXPECT_EQ(list.FindDataMaintainer("grid co"), u);
  EXPECT_EQ(list.FindDataMaintainer("utility"), nullptr);
  EXPECT_TRUE(u->PutData(ksfield::DataMaintainerStringProperty, "x", "", 9));
  EXPECT_TRUE(u->PutData(ksfield::DataMaintainerStringProperty, " 555 ", "", 2));
  EXPECT_EQ(u->SGGetFieldObj(ksfield::DataMaintainerStringProperty, 2, 0, 0), "555");
}

TEST_F(MaintainerFixture, FilterFieldEnablingFollowsParentsAndTheGlobalOption) {
  TDataMaintainer* parent = list.CreateDataMaintainer("Parent", &model);
  TDataMaintainer* child = list.CreateDataMaintainer("Child", &model);
  child->SetDataMaintainer(parent);
  std::string why;
  EXPECT_EQ(child->GetFieldEnabled(0, ksfield::DataMaintainerFilter, 0, why), -1);
  EXPECT_EQ(why, "A parent DataMaintainer (Parent) is set to YES which overrides this");
  parent->fDMDisplayFilter = false;
  EXPECT_EQ(child->GetFieldEnabled(0, ksfield::DataMaintainerFilter, 0, why), 2);
  EXPECT_EQ(why, "Global option to filter using DataMaintainers is set to NO");
  UseDataMaintainerFiltering = true;
  EXPECT_EQ(child->GetFieldEnabled(0, ksfield::DataMaintainerFilter, 0, why), 1);
  UseDataMaintainerFiltering = false;
}

TEST_F(MaintainerFixture, MaintainedObjectsAndFilters) {
  TDataMaintainer* parent = list.CreateDataMaintainer("Parent", &model);
  TDataMaintainer* child = list.CreateDataMaintainer("Child", &model);
  child->SetDataMaintainerString("parent");
  TMaintainedBus bus;
  bus.SetDataMaintainerString("Child");
  EXPECT_EQ(child->MaintainedObjects.count(&bus), 1u);
  EXPECT_TRUE(parent->MeetsFilter(&bus));
  std::vector<TKsObject*> found;
  int n = 0;
  parent->SecondaryFilterClassObjects(&TMaintainedBus::ClassObject, nullptr, found, n);
  EXPECT_EQ(n, 1);
  list.RemoveDataMaintainer(child);
  EXPECT_EQ(bus.DirectDataMaintainer(), nullptr);
  EXPECT_TRUE(parent->MaintainedObjects.empty());
}

TEST_F(MaintainerFixture, SectionRoundTripAndExistingMaintainersTakeTheFile) {
  TMaintainedBus bus;
  bus.FNumber = 7;
  model.objects = {&bus};
  TDataMaintainer* m = list.CreateDataMaintainer("Ops", &model);
  m->SetStringProperty(1, "555-0100");
  m->fDMDisplayFilter = false;
  bus.SetDataMaintainer(m);
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  list.Store(w);
  const std::string bytes(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  bus.SetDataMaintainer(nullptr);
  m->SetStringProperty(1, "");
  m->fDMDisplayFilter = true;
  s.SetPosition(0);
  TKsRecordReader r(s, 300);
  list.Load(r, &model);
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(m->GetStringProperty(1), "555-0100");
  EXPECT_FALSE(m->fDMDisplayFilter);
  EXPECT_EQ(bus.DirectDataMaintainer(), m);
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    TMemoryStream t;
    t.WriteBuffer(bytes.data(), static_cast<std::int64_t>(len));
    t.SetPosition(0);
    TKsRecordReader tr(t, 300);
    TDataMaintainerList other;
    EXPECT_THROW(other.Load(tr, &model), EStreamError) << len;
  }
}

TEST(DataMaintainerRecord, ShortRemainderAndExtraTexts) {
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  w.WriteByte(0);  // data-object part
  w.WriteUTF8String("M");
  w.WriteInteger(6);
  for (int i = 0; i < 6; ++i) w.WriteUTF8String(std::string(1, static_cast<char>('a' + i)));
  w.WriteInteger(0);
  s.SetPosition(0);
  TKsRecordReader r(s, 300);
  TDataMaintainer m(r, nullptr);
  EXPECT_EQ(r.Remaining(), 0);
  EXPECT_TRUE(m.fDMDisplayFilter);
  EXPECT_EQ(m.fStringProperties, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}
