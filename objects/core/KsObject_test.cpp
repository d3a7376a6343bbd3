#include "objects/core/KsObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "foundation/captions/CaptionLookup.h"
#include "objects/core/KsObjectTestClasses.h"
#include "objects/core/ObjectsCore.h"

namespace {
struct TLinkedScreen : IKsLinkedScreenObject {
  bool flagged = false;
  TKsObject* link = nullptr;
  void SetFlaggedForDeletion(bool value) override { flagged = value; }
  void SetTheLink(TKsObject* obj) override { link = obj; }
};

struct TCleanupModel : IKsDataModel {
  bool allow = true;
  std::vector<TKsObject*> cleaned;
  bool ModelAllowBeforeDestructionCleanup() const override { return allow; }
  void CleanUpObjectReferences(TKsObject& obj) override { cleaned.push_back(&obj); }
};

class TModelObject : public TKsObject {
 public:
  IKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};
}  // namespace

TEST(KsObjectClass, ClassObjectsDescribeTheHierarchyAndDispatchOnTheActualClass) {
  const TKsObjectClassInfo& derived = TTestDerived::ClassObject;
  EXPECT_STREQ(derived.ClassName(), "TTestDerived");
  EXPECT_EQ(derived.Parent(), &TTestElement::ClassObject);
  EXPECT_TRUE(derived.InheritsFrom(&TKsObject::ClassObject));
  EXPECT_EQ(derived.objectName(), "TestDerived");
  // Root operations asked of a class reach the class's own overrides.
  EXPECT_TRUE(TTestElement::ClassObject.HasSomeSecondaryFilterClasses());
  EXPECT_FALSE(derived.HasSomeSecondaryFilterClasses());
  EXPECT_FALSE(TTestElement::ClassObject.AlwaysUseRegisteredVariableNames());

  const auto made = derived.CreateObject();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), &TTestDerived::ClassObject);
  EXPECT_EQ(made->objectName(), "TestDerived");
  EXPECT_EQ(TCriteria::ClassObject.CreateObject(), nullptr);  // abstract: no factory
  EXPECT_NE(KsDynCast<TTestElement>(made.get()), nullptr);
  EXPECT_EQ(KsDynCast<TTestInheriting>(made.get()), nullptr);
  EXPECT_FALSE(KsIsA<TKsObject>(static_cast<TKsObject*>(nullptr)));
}

TEST(KsObjectClass, RowsMergeWithTheParentsAndOwnRowsWin) {
  const TKsObjectClassInfo& derived = TTestDerived::ClassObject;
  ASSERT_NE(derived.FindFieldRow(1), nullptr);  // inherited
  ASSERT_NE(derived.FindFieldRow(12), nullptr);  // own
  EXPECT_FALSE(derived.FindFieldRow(2)->Writable());  // replaced by the read-only row
  EXPECT_TRUE(TTestElement::ClassObject.FindFieldRow(2)->Writable());
  EXPECT_EQ(TTestElement::ClassObject.FindFieldRow(12), nullptr);
  TTestDerived obj;
  obj.FName = "Stored";
  EXPECT_EQ(obj.SGGetField(2, 0, 0, 0), "fixed");
  EXPECT_FALSE(obj.PutData(2, "New", "", 0));
  EXPECT_EQ(obj.EnterAuthorityLevel(2, 0), -1);
  EXPECT_EQ(obj.SGGetField(12, 0, 0, 0), "7");
  const auto rows = derived.FieldRows();
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](auto a, auto b) { return a->Field < b->Field; }));
}

TEST(KsObject, NewAndCopiedObjectsCarryTheirFlags) {
  TTestElement fresh;
  EXPECT_FALSE(fresh.getRecordSelected());
  EXPECT_TRUE(fresh.GetDataMaintainerInherit());

  fresh.setRecordSelected(true);
  fresh.SetDataMaintainerInherit(false);
  TKsObject copy(fresh);
  EXPECT_TRUE(copy.getRecordSelected());
  EXPECT_FALSE(copy.GetDataMaintainerInherit());
  EXPECT_EQ(copy.EnabledDynamicFormats(), nullptr);
  EXPECT_FALSE(copy.HasReferencePublisher());
}

TEST(KsObject, AssignToIsRefusedAtTheRoot) {
  TKsObject a, b;
  EXPECT_THROW(a.AssignTo(b), EConvertError);
}

TEST(KsObjectReferences, HolderIsClearedWhenTheReferencedObjectGoesAway) {
  TTestHolder holder;
  auto target = std::make_unique<TTestElement>();
  holder.SetRef(target.get());
  holder.SetRef(target.get());  // subscribed once, whatever the number of calls
  EXPECT_EQ(target->ReferencePublisher().SubscriberCount(), 1);
  target.reset();
  EXPECT_EQ(holder.ref, nullptr);
  EXPECT_EQ(holder.notifications, 1);
}

TEST(KsObjectReferences, PublisherExistsOnlyWhileSomebodySubscribes) {
  TTestElement target;
  TTestHolder first;
  first.ManageReferences(nullptr, nullptr);
  first.ManageReferences(&target, nullptr);  // never subscribed: no publisher is made
  EXPECT_FALSE(target.HasReferencePublisher());

  first.SetRef(&target);
  EXPECT_TRUE(target.HasReferencePublisher());
  first.SetRef(nullptr);
  EXPECT_FALSE(target.HasReferencePublisher());

  auto second = std::make_unique<TTestHolder>();
  {
    TTestElement again;
    second->SetRef(&again);
  }
  EXPECT_EQ(second->ref, nullptr);
  EXPECT_EQ(first.notifications, 0);
}

TEST(KsObjectReferences, FreedDynamicFormatLeavesTheEnabledList) {
  TTestElement obj;
  auto format = std::make_unique<TKsObject>();
  auto other = std::make_unique<TKsObject>();
  obj.AddEnabledDynamicFormat(format.get());
  obj.ObjectNotify(format.get(), ntObjectChange);
  obj.ObjectNotify(other.get(), ntFree);
  ASSERT_NE(obj.EnabledDynamicFormats(), nullptr);
  EXPECT_EQ(obj.EnabledDynamicFormats()->size(), 1u);
  format.reset();
  EXPECT_EQ(obj.EnabledDynamicFormats(), nullptr);
}

TEST(KsObjectLifecycle, BeforeDestructionFlagsDisplayObjectsAndCleansTheModel) {
  TCleanupModel model;
  TLinkedScreen screen;
  auto* obj = new TModelObject();
  obj->model = &model;
  obj->AddLinkedScreenObject(&screen);
  screen.link = obj;
  TKsObject::Free(obj);
  EXPECT_TRUE(screen.flagged);
  EXPECT_EQ(screen.link, nullptr);
  ASSERT_EQ(model.cleaned.size(), 1u);
}

TEST(KsObjectLifecycle, ClassWithoutCleanupLeavesDisplayObjectsAndModelAlone) {
  TCleanupModel model;
  TLinkedScreen screen;
  TKsOwned<TTestInheriting> obj(new TTestInheriting());
  obj->model = &model;
  obj->AddLinkedScreenObject(&screen);
  screen.link = obj.get();
  obj.reset();
  EXPECT_FALSE(screen.flagged);
  EXPECT_TRUE(model.cleaned.empty());
}

TEST(KsObjectLifecycle, DestroyedMaintainedObjectLeavesItsMaintainer) {
  TTestMaintainer maintainer;
  auto obj = std::make_unique<TTestElement>();
  obj->SetDataMaintainer(&maintainer);
  EXPECT_EQ(maintainer.maintained.count(obj.get()), 1u);
  obj.reset();
  EXPECT_TRUE(maintainer.maintained.empty());
}

TEST(KsObjectLifecycle, MetaDataDoesNotOutliveItsObject) {
  // Two objects built one after the other in the same storage share an address.
  alignas(TTestElement) unsigned char storage[sizeof(TTestElement)];
  auto* first = new (storage) TTestElement();
  first->sgPutMetaData(1, 0, mtQuality, "bad");
  EXPECT_EQ(first->sgGetFieldMetaData(1, 0, 10, 2, mtQuality), "bad");
  first->~TTestElement();
  auto* second = new (storage) TTestElement();
  EXPECT_EQ(second->sgGetFieldMetaData(1, 0, 10, 2, mtQuality), "");
  second->~TTestElement();
}

namespace {
class TRenamed : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    std::string objectName() const override { return "Renamed"; }
  };
  KS_CLASS(TRenamed, TKsObject)
};
}  // namespace
KS_CLASS_IMPL(TRenamed)

TEST(KsObjectClass, CaptionsNameAClassByItsOwnObjectName) {
  RegisterObjectsCore();
  std::int32_t maxBusLoc = 0;
  EXPECT_EQ(TRenamed::ClassObject.SGGetFieldAvail(ksfield::Selected, 0, maxBusLoc, nullptr), "FLD::KsObject_Selected");
  EXPECT_EQ(TRenamed::ClassObject.SecondaryAdvancedFilterClassExplanation(&TKsObject::ClassObject),
            "FILADV_EXP::KsObject/Renamed");
  EXPECT_EQ(GetObjectFieldCaption(&TRenamed::ClassObject, 1, 2), "FLD::Renamed_BusNum:2");
}
