#include "objects/core/KsDataMaintainers.h"

#include <gtest/gtest.h>

#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {

constexpr std::int32_t kVersion = 500;
constexpr TSGFieldType kProperty = ksfield::String;

// Elements whose value reaches a threshold.
class TAtLeast : public TCriteria {
  KS_CLASS(TAtLeast, TCriteria)
 public:
  TAtLeast() = default;
  explicit TAtLeast(double t) : threshold(t) {}
  bool MeetsCriteria(const TKsObject& obj) const override {
    return static_cast<const TTestElement&>(obj).FValue >= threshold;
  }
  TKsCriteriaKind CriteriaKind() const override { return ckFilter; }
  TKsObjectClass FilterObjectClass() const override { return &TTestElement::ClassObject; }
  double threshold = 0;
};
KS_CLASS_IMPL(TAtLeast)

// A case with one maintainer list and a few elements, wired as the case layer wires it.
class TCase : public IKsSupplementalServices, public IKsDataMaintainerServices {
 public:
  TCase() {
    for (int k = 0; k < 3; ++k) {
      elements[k].FNumber = k + 1;
      elements[k].FValue = k;
    }
    SetSupplementalServices(this);
    SetDataMaintainerServices(this);
  }
  ~TCase() override {
    list.Clear();
    SetSupplementalServices(nullptr);
    SetDataMaintainerServices(nullptr);
  }
  TKsObjectClass DataMaintainerClass() const override { return &TDataMaintainer::ClassObject; }
  TKsObject* FindDataMaintainer(const std::string& name) const override { return list.FindDataMaintainer(name); }
  TKsObject* FindObjectFromWhoAmI(IKsDataModel*, const std::string& text) override {
    for (TTestElement& e : elements)
      if (e.WhoAmI(true) == text) return &e;
    for (TDataMaintainer* m : list.Maintainers())
      if (m->WhoAmI(true) == text) return m;
    return nullptr;
  }
  void CaseObjectClasses(std::vector<TKsObjectClass>& classes) override {
    classes = {&TTestDerived::ClassObject, &TTestElement::ClassObject, &TDataMaintainer::ClassObject};
  }

  TDataMaintainer* Make(const std::string& name) { return list.CreateDataMaintainer(name, nullptr); }

  TDataMaintainerList list;
  TTestElement elements[3];
};

TEST(KsDataMaintainers, CircularParentsAreFlaggedAndRefused) {
  TCase cs;
  TDataMaintainer* a = cs.Make("A");
  TDataMaintainer* b = cs.Make("B");
  TDataMaintainer* c = cs.Make("C");
  TDataMaintainer* d = cs.Make("D");
  cs.list.PauseCircularReferenceCheck();
  a->SetDataMaintainer(b);
  b->SetDataMaintainer(a);
  c->SetDataMaintainer(a);
  cs.list.RestartCircularReferenceCheck();
  for (TDataMaintainer* m : {a, b, c}) {
    EXPECT_TRUE(m->CircularReferenceFound) << m->Name();
    EXPECT_EQ(m->ParentDataMaintainer(), nullptr) << m->Name();
    EXPECT_FALSE(m->MeetsFilter(nullptr)) << m->Name();
    std::string why;
    EXPECT_EQ(m->GetFieldEnabled(0, kProperty, 1, why), -1);
    EXPECT_EQ(why, "Circular Reference Found");
    EXPECT_EQ(m->GetFieldEnabled(0, ksfield::DataMaintainer, 0, why), 0);
  }
  EXPECT_FALSE(d->CircularReferenceFound);

  // Breaking the cycle clears the flags at the next check.
  b->SetDataMaintainer(nullptr);
  cs.list.PerformCircularReferenceCheck();
  EXPECT_FALSE(a->CircularReferenceFound);
  EXPECT_EQ(c->ParentDataMaintainerName(), "A");

  // A parent assignment that would close a cycle is undone and answers false.
  EXPECT_FALSE(a->PutData(ksfield::DataMaintainer, "C", "", 0));
  EXPECT_EQ(a->ParentDataMaintainer(), b);
  EXPECT_FALSE(a->CircularReferenceFound);
  EXPECT_TRUE(d->PutData(ksfield::DataMaintainer, "c", "", 0));
  EXPECT_EQ(d->ParentDataMaintainer(), c);
}

TEST(KsDataMaintainers, RenameAndFind) {
  TCase cs;
  TDataMaintainer* u = cs.Make("Utility");
  cs.Make("Other");
  EXPECT_EQ(cs.Make("OTHER"), nullptr);
  ClearAutomationMessages();
  EXPECT_TRUE(u->PutData(kProperty, " UTILITY ", "", 0));
  EXPECT_EQ(u->Name(), "UTILITY");
  EXPECT_EQ(cs.list.FindDataMaintainer("utility"), u);
  EXPECT_EQ(cs.list.FindDataMaintainer(" utility"), nullptr);

  EXPECT_FALSE(u->PutData(kProperty, "oTHER", "", 0));
  EXPECT_EQ(u->Name(), "UTILITY");
  EXPECT_EQ(GetAutomationMessages(), (std::vector<std::string>{"Duplicate Data Maintainer Names.  Edit ignored"}));
  EXPECT_FALSE(cs.list.RenameDataMaintainer(u, "Other"));

  EXPECT_TRUE(u->PutData(kProperty, "Grid", "", 0));
  EXPECT_EQ(cs.list.FindDataMaintainer("GRID"), u);
  EXPECT_EQ(cs.list.FindDataMaintainer("Utility"), nullptr);

  // Contact texts: trimmed on write; locations above 5 change nothing and still answer true.
  EXPECT_TRUE(u->PutData(kProperty, "  555-1234 ", "", 2));
  EXPECT_EQ(u->Phone(), "555-1234");
  EXPECT_EQ(u->SGGetField(kProperty, 2, 0, 0), "555-1234");
  EXPECT_TRUE(u->PutData(kProperty, "x", "", 6));
  EXPECT_EQ(u->EnterAuthorityLevel(kProperty, 6), -1);
  EXPECT_EQ(u->EnterAuthorityLevel(ksfield::BGDisplayFilter, 0), 10000);

  std::vector<std::string> names;
  cs.list.PopulateStringList(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Grid", "Other"}));
}

TEST(KsDataMaintainers, FilterFieldExplainsWhyItIsLocked) {
  TCase cs;
  TDataMaintainer* top = cs.Make("Top");
  TDataMaintainer* mid = cs.Make("Mid");
  TDataMaintainer* leaf = cs.Make("Leaf");
  mid->SetDataMaintainer(top);
  leaf->SetDataMaintainer(mid);
  top->SetDMDisplayFilter(false);
  mid->SetDMDisplayFilter(false);
  const bool saved = KsSettings().UseDataMaintainerFiltering;
  struct Case {
    bool global, topFlag;
    int status;
    const char* explanation;
  } cases[] = {
      {false, false, 2, "Global option to filter using DataMaintainers is set to NO"},
      {true, false, 1, ""},
      {true, true, -1, "A parent DataMaintainer (Top) is set to YES which overrides this"},
  };
  for (const Case& c : cases) {
    KsSettings().UseDataMaintainerFiltering = c.global;
    top->SetDMDisplayFilter(c.topFlag);
    std::string why;
    EXPECT_EQ(leaf->GetFieldEnabled(0, ksfield::BGDisplayFilter, 0, why), c.status);
    EXPECT_EQ(why, c.explanation);
  }
  KsSettings().UseDataMaintainerFiltering = saved;
  leaf->ToggleToNext(ksfield::BGDisplayFilter, 0);
  EXPECT_FALSE(leaf->DMDisplayFilter());
  EXPECT_EQ(leaf->SGGetField(ksfield::BGDisplayFilter, 0, 0, 0), "NO ");
}

TEST(KsDataMaintainers, FiltersLookThroughMaintainedObjects) {
  TCase cs;
  TDataMaintainer* parent = cs.Make("Parent");
  TDataMaintainer* child = cs.Make("Child");
  child->SetDataMaintainer(parent);
  cs.elements[0].SetDataMaintainer(parent);
  cs.elements[2].SetDataMaintainer(child);
  cs.elements[1].SetDataMaintainer(child);
  TAtLeast two(2), five(5);
  EXPECT_TRUE(parent->MeetsFilter(&two));  // through the child's element 3
  EXPECT_FALSE(parent->MeetsFilter(&five));
  EXPECT_TRUE(parent->MeetsFilter(nullptr));

  std::vector<TKsObject*> W;
  int n = 0;
  TAtLeast one(1);
  parent->SecondaryFilterClassObjects(&TTestElement::ClassObject, &one, W, n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(W[0], &cs.elements[2]);
  EXPECT_EQ(W[1], &cs.elements[1]);

  std::vector<TKsObjectClass> classes;
  TDataMaintainer::ClassObject.SecondaryFilterClasses(classes);
  EXPECT_EQ(classes, (std::vector<TKsObjectClass>{&TTestElement::ClassObject, &TDataMaintainer::ClassObject}));

  // Removing a maintainer leaves its objects, child maintainers included, without one.
  EXPECT_TRUE(cs.list.RemoveDataMaintainer(parent));
  EXPECT_EQ(cs.elements[0].DirectDataMaintainer(), nullptr);
  EXPECT_EQ(child->DirectDataMaintainer(), nullptr);
  EXPECT_EQ(cs.elements[1].DirectDataMaintainer(), child);
}

TEST(KsDataMaintainers, Records) {
  // Remainder size 0 keeps the display flag set; seven contact texts keep the first five.
  TMemoryStream s;
  {
    TKsRecordWriter w(s, kVersion);
    TDataMaintainer proto;
    proto.TKsDataObject::Store(w);
    w.WriteUTF8String("M");
    w.WriteInteger(7);
    for (int k = 1; k <= 7; ++k) w.WriteUTF8String("t" + std::to_string(k));
    w.WriteInteger(0);
  }
  s.SetPosition(0);
  TKsOwned<TDataMaintainer> m = TDataMaintainer::Load(s, kVersion, nullptr);
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(m->Name(), "M");
  EXPECT_TRUE(m->DMDisplayFilter());
  EXPECT_EQ(m->Location(), "t5");
  std::vector<std::string> copy;
  m->CopyProperties(copy);
  EXPECT_EQ(copy.size(), 5u);
}

TEST(KsDataMaintainers, RecordRoundTripsOnBothSidesOfTheStringFormGate) {
  // The memo follows the version's string form; the maintainer's own texts are always UTF-8.
  for (std::int32_t version : {264, 265}) {
    SCOPED_TRACE(version);
    TDataMaintainer m;
    m.InitializeDataMaintainer("Müller", nullptr);
    m.TheMemo = "Straße";
    m.SetStringProperty(4, "Zürich");
    m.SetDMDisplayFilter(false);
    TMemoryStream s;
    m.Store(s, version);
    s.SetPosition(0);
    TKsOwned<TDataMaintainer> back = TDataMaintainer::Load(s, version, nullptr);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(back->Name(), "Müller");
    EXPECT_EQ(back->TheMemo, "Straße");
    EXPECT_EQ(back->Location(), "Zürich");
    EXPECT_FALSE(back->DMDisplayFilter());
  }
}

TEST(KsDataMaintainers, SectionRoundTripAndAppend) {
  TMemoryStream s;
  {
    TCase source;
    TDataMaintainer* a = source.Make("Alpha");
    TDataMaintainer* b = source.Make("Beta");
    a->SetStringProperty(0, "Ann");
    a->SetDMDisplayFilter(false);
    b->SetDataMaintainer(a);
    source.elements[0].SetDataMaintainer(a);
    source.elements[1].SetDataMaintainer(b);
    source.list.Store(s, kVersion);
  }
  TCase target;
  TDataMaintainer* existing = target.Make("ALPHA");
  existing->SetStringProperty(0, "old");
  s.SetPosition(0);
  target.list.Load(s, kVersion, nullptr, true);
  EXPECT_EQ(s.Remaining(), 0);
  ASSERT_EQ(target.list.Count(), 2);
  EXPECT_EQ(target.list.FindDataMaintainer("alpha"), existing);
  EXPECT_EQ(existing->Contact(), "Ann");
  EXPECT_FALSE(existing->DMDisplayFilter());
  TDataMaintainer* beta = target.list.FindDataMaintainer("Beta");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->ParentDataMaintainer(), existing);
  EXPECT_EQ(target.elements[0].DirectDataMaintainer(), existing);
  EXPECT_EQ(target.elements[1].DirectDataMaintainer(), beta);

  // Every truncation of the section fails cleanly.
  const std::string bytes(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    TCase again;
    TMemoryStream t;
    t.WriteBuffer(bytes.data(), static_cast<std::int64_t>(len));
    t.SetPosition(0);
    EXPECT_THROW(again.list.Load(t, kVersion, nullptr, false), EStreamError) << len;
  }
}

TEST(KsDataMaintainers, FieldsOfTheClass) {
  TCase cs;
  std::int32_t maxLoc = 0;
  const TDataMaintainer::TClass& cls = TDataMaintainer::ClassObject;
  EXPECT_EQ(cls.SGGetFieldAvail(kProperty, 3, maxLoc, nullptr), "Email");
  EXPECT_EQ(maxLoc, 5);
  EXPECT_EQ(cls.SGGetFieldAvail(867, 0, maxLoc, nullptr), "");
  EXPECT_EQ(cls.SGGetColHeader(ksfield::BGDisplayFilter, 0), "Filter");
  TSGFieldList fields;
  cls.addFileFormatFields(fields);
  EXPECT_EQ(fields.Count(), 6);
  TSGFieldTypeRec rec{};
  ASSERT_TRUE(GetVariableNameManager().TryGetFieldRec(&cls, "Company", rec));
  EXPECT_EQ(rec.TheField, kProperty);
  EXPECT_EQ(rec.busloc, 4);
  EXPECT_EQ(TDataMaintainer::StringPropertyName(6), "");
  TDataMaintainer* m = cs.Make("Ops");
  EXPECT_EQ(m->whoAmI(idNum, true), "DataMaintainer Ops");
}

}  // namespace
