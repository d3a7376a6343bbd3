#include "objects/core/KsCustomMonitors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "objects/core/KsClassLookup.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsObjectSettings.h"
#include "objects/core/KsObjectTestClasses.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {


// A filter on the test elements: value at or above a threshold.
class TValueFilter : public TCriteria {
  KS_CLASS(TValueFilter, TCriteria)
 public:
  TValueFilter() = default;
  TValueFilter(std::string n, double t) : name(std::move(n)), threshold(t) {}
  bool MeetsCriteria(const TKsObject& obj) const override {
    return static_cast<const TTestElement&>(obj).FValue >= threshold;
  }
  TKsCriteriaKind CriteriaKind() const override { return ckFilter; }
  TKsObjectClass FilterObjectClass() const override { return &TTestElement::ClassObject; }
  std::string name;
  double threshold = 0;
};
KS_CLASS_IMPL(TValueFilter)

TKsObjectClass LookupClass(const std::string& name, bool) {
  return name == "TestElement" ? &TTestElement::ClassObject : nullptr;
}

// A small case: three elements, two filters, one monitor list.
class TCase : public IKsDataModel, public IKsCustomMonitorServices {
 public:
  TCase() {
    for (int k = 0; k < 3; ++k) {
      elements[k].FNumber = k + 1;
      elements[k].FValue = 10.0 * (k + 1);
    }
    SetCustomMonitorServices(this);
    SetKsClassLookupByName(&LookupClass);
  }
  ~TCase() {
    monitors.Clear();
    SetCustomMonitorServices(nullptr);
    SetKsClassLookupByName(nullptr);
  }
  TKsObject* FindObjectFromSimpleString(const std::string& identifier) override {
    for (TTestElement& e : elements)
      if (e.WhoAmISimpleString() == identifier) return &e;
    return nullptr;
  }
  std::vector<TKsObject*> GetListOf(IKsDataModel*, TKsObjectClass cls, const TKsObject* filter) override {
    std::vector<TKsObject*> out;
    for (TTestElement& e : elements)
      if (e.InheritsFrom(cls) && (filter == nullptr || e.MeetsFilter(filter))) out.push_back(&e);
    return out;
  }
  TKsObject* FindFilter(TKsObjectClass, const std::string& name) override {
    for (TValueFilter* f : {&low, &high})
      if (SameText(f->name, name)) return f;
    return nullptr;
  }
  std::string FilterName(const TKsObject& filter, TKsObjectClass) override {
    return static_cast<const TValueFilter&>(filter).name;
  }
  TKsObject* RemovingFilter() override { return removing; }
  TCustomMonitorList* CustomMonitorList(IKsDataModel*) override { return &monitors; }

  TBasicCustomMonitor& Add(const std::string& name) {
    int index = 0;
    monitors.FindCustomMonitorByNameWithIndex(name, index);
    monitors.InsertCustomMonitor(TKsOwned<TBasicCustomMonitor>(new TBasicCustomMonitor(name, this)), index);
    return *monitors.Item(index);
  }

  TTestElement elements[3];
  TValueFilter low{"Low", 15}, high{"High", 25};
  TKsObject* removing = nullptr;
  TCustomMonitorList monitors;
};

std::vector<TKsObject*> Cache(const TBasicCustomMonitor& m) {
  return m.MyObjectCache ? *m.MyObjectCache : std::vector<TKsObject*>();
}

TEST(KsCustomMonitors, ReportRule) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    bool percent, useInc;
    double inc;
    bool useDec;
    double dec, reference, present;
    bool report;
  } cases[] = {
      {true, false, 0, true, 5, 100, 90, true},     // -10 % beyond a 5 % minimum decrease
      {true, false, 0, true, 10, 100, 90, false},   // not above the minimum
      {false, true, 1, false, 0, 50, 40, false},    // increase rule alone suppresses decreases
      {false, true, 1, false, 0, 50, 52, true},
      {false, false, 0, false, 0, 50, 50, true},    // no rule: every change
      {false, true, 5, true, 5, 50, 53, false},     // both rules, each for its own direction
      {false, true, 5, true, 5, 50, 44, true},
      {true, true, 10, false, 0, 0, 0, false},      // no change against a zero reference
      {true, true, 10, false, 0, 0, 5, true},       // any increase from zero is unbounded
      {true, false, 0, true, 10, 0, -5, true},
      {false, true, 1e9, true, 1e9, nan, 5, true},  // a change that is not a number is reported
  };
  for (const Case& c : cases) {
    TBasicCustomMonitor m("M", nullptr);
    m.SetMeaningOfValue(c.percent ? tsmvmPercentDeviation : tsmvmActualDeviation);
    m.SetNeverReportIncLessThan(c.useInc);
    m.SetIncValueToCheck(c.inc);
    m.SetNeverReportDecLessThan(c.useDec);
    m.SetDecValueToCheck(c.dec);
    m.MyReferenceStateValue = std::make_unique<TKsDVector>(1, true);
    m.MyPresentStateValue = std::make_unique<TKsDVector>(1, true);
    m.MyReferenceStateValue->Put(1, c.reference);
    m.MyPresentStateValue->Put(1, c.present);
    EXPECT_EQ(m.ShouldReportFromViolationChangeCriteria(1), c.report)
        << c.reference << " -> " << c.present << (c.percent ? " %" : "");
  }
}

TEST(KsCustomMonitors, ReferenceAndPresentPasses) {
  TCase cs;
  TBasicCustomMonitor& m = cs.Add("M");
  m.SetTheObjectType(&TTestElement::ClassObject);
  m.SetTheField(3);

  // A class watch takes the objects that meet the pre-filter.
  m.SetPreFilter(&cs.low);
  m.BuildObjectCacheAndGetReferenceStateValues();
  ASSERT_EQ(Cache(m), (std::vector<TKsObject*>{&cs.elements[1], &cs.elements[2]}));
  EXPECT_EQ(m.MyReferenceStateValue->Get(1), 20);
  EXPECT_EQ(m.MyReferenceStateValue->Get(2), 30);

  cs.elements[1].FValue = 21;
  cs.elements[2].FValue = 26;
  m.SetPostFilter(&cs.high);
  m.CheckPostFilterAndGetPresentStateValues();
  EXPECT_FALSE(m.ObjectMeetsPostFilter->Get(1));
  EXPECT_TRUE(m.ObjectMeetsPostFilter->Get(2));
  EXPECT_EQ(m.MyPresentStateValue->Get(1), 0);
  EXPECT_EQ(m.MyPresentStateValue->Get(2), 26);
  EXPECT_FALSE(m.PostFilterisTrippingFilter());

  // A tripping filter replaces the post-filter for trip actions until it has fired once.
  m.SetTrippingFilter(&cs.low);
  m.SetActiontoTake(1);
  m.CheckPostFilterAndGetPresentStateValues();
  EXPECT_TRUE(m.PostFilterisTrippingFilter());
  EXPECT_TRUE(m.ObjectMeetsPostFilter->Get(1));
  m.SetUseofTripFiltertoFalse();
  m.CheckPostFilterAndGetPresentStateValues();
  EXPECT_FALSE(m.PostFilterisTrippingFilter());
  EXPECT_FALSE(m.ObjectMeetsPostFilter->Get(1));

  // One watched object: cached only when it meets the pre-filter.
  m.SetTheObject(&cs.elements[0]);
  m.BuildObjectCacheAndGetReferenceStateValues();
  EXPECT_TRUE(Cache(m).empty());
  m.SetPreFilter(nullptr);
  m.BuildObjectCacheAndGetReferenceStateValues();
  EXPECT_EQ(Cache(m), (std::vector<TKsObject*>{&cs.elements[0]}));

  // Disabled: nothing cached, and the present pass does nothing.
  m.SetEnabled(false);
  m.BuildObjectCacheAndGetReferenceStateValues();
  EXPECT_TRUE(Cache(m).empty());
  m.CheckPostFilterAndGetPresentStateValues();
  EXPECT_EQ(m.MyPresentStateValue->Count(), 0);
}

TEST(KsCustomMonitors, ReferencesAreDroppedWhenObjectsGo) {
  TCase cs;
  TBasicCustomMonitor& m = cs.Add("M");
  auto* watched = new TTestElement();
  auto* filter = new TValueFilter("Gone", 0);
  m.SetTheObject(watched);
  m.SetPreFilter(filter);
  m.SetPostFilter(filter);
  m.BuildObjectCacheAndGetReferenceStateValues();
  ASSERT_EQ(Cache(m).size(), 1u);
  TKsObject::Free(watched);
  TKsObject::Free(filter);
  EXPECT_EQ(m.TheObject(), nullptr);
  EXPECT_EQ(m.PreFilter(), nullptr);
  EXPECT_EQ(m.PostFilter(), nullptr);
  EXPECT_TRUE(Cache(m).empty());

  m.SetTrippingFilter(&cs.high);
  m.SetPostFilter(&cs.low);
  cs.removing = &cs.high;
  cs.monitors.RemoveFilterReferences();
  EXPECT_EQ(m.TrippingFilter(), nullptr);
  EXPECT_EQ(m.PostFilter(), &cs.low);
}

TEST(KsCustomMonitors, FieldsReadAndWrite) {
  TCase cs;
  TBasicCustomMonitor& m = cs.Add("M");
  struct Case {
    TSGFieldType field;
    std::int32_t location;
    const char* text;
    const char* shown;
  } cases[] = {
      {ksfield::Enabled, 0, "no", "NO "},
      {ksfield::Enabled, 0, "t", "YES"},
      {ksfield::Category, 0, " A B,C ", "A,B,C"},
      {ksfield::Category, 0, "\"x y\",b", "b,\"x y\""},
      {ksfield::Category, 0, "", ""},
      {ksfield::ObjectType, 0, "TestElement", "TestElement"},
      {ksfield::ObjectType, 0, "NoSuchType", "TestElement"},
      {ksfield::VariableName, 0, "BusPUVolt", "BusPUVolt"},
      {ksfield::Active, 1, "yes", "YES"},
      {ksfield::LimViolValue, 0, "2.5", "2.5"},
      {ksfield::LimViolValue, 0, "abc", "2.5"},
      {ksfield::UnitsType, 0, "percent", "Percent"},
      {ksfield::UnitsType, 0, "x", "Percent"},
      {ksfield::Action, 0, "abort", "Abort Simulation"},
      {ksfield::Action, 0, "trip", "Trip (Open) Device"},
      {ksfield::Action, 0, "?", "Trip (Open) Device"},
      {ksfield::TimeDelay, 0, "0.25", "0.25"},
      {ksfield::FilterName, 0, "low", "Low"},
      {ksfield::FilterName, 0, "nothing of that name", "Low"},
      {ksfield::FilterName, 0, " ", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(m.PutData(c.field, c.text, "", c.location)) << c.field << " " << c.text;
    EXPECT_EQ(m.SGGetField(c.field, c.location, 0, 0), c.shown) << c.field << " " << c.text;
  }
  EXPECT_EQ(m.TheField(), 3);
  // The fields' own answer says when a text was not taken (PutData still reports it handled).
  struct Refusal {
    TSGFieldType field;
    const char* text;
  } refusals[] = {{ksfield::ObjectType, "NoSuchType"}, {ksfield::UnitsType, "x"}, {ksfield::Action, "?"},
                  {ksfield::FilterName, "nothing of that name"}, {ksfield::VariableName, "NoSuchField"},
                  {ksfield::TimeDelay, "soon"}};
  for (const Refusal& r : refusals) {
    const std::string before = m.SGGetField(r.field, 0, 0, 0);
    EXPECT_FALSE(m.KsClass().FindFieldRow(r.field)->Write(m, 0, r.text)) << r.field;
    EXPECT_EQ(m.SGGetField(r.field, 0, 0, 0), before) << r.field;
  }

  // A device as a filter, written with the device prefix.
  const std::string device = std::string(KsDeviceFilterPrefix) + " " + cs.elements[2].WhoAmISimpleString();
  EXPECT_TRUE(m.PutData(ksfield::FilterName, device, "", 1));
  EXPECT_EQ(m.PostFilter(), &cs.elements[2]);
  EXPECT_TRUE(cs.elements[2].MeetsFilter(m.PostFilter()));
  EXPECT_FALSE(cs.elements[1].MeetsFilter(m.PostFilter()));

  // The watched object sets the class; another class resets field and location.
  EXPECT_TRUE(m.PutData(ksfield::WhoAmI, cs.elements[0].WhoAmISimpleString(), "", 0));
  EXPECT_EQ(m.TheObject(), &cs.elements[0]);
  EXPECT_EQ(m.TheField(), 3);

  // Toggles.
  m.ToggleToNext(ksfield::UnitsType, 0);
  EXPECT_EQ(m.MeaningOfValue(), tsmvmActualDeviation);
  m.ToggleToNext(ksfield::Action, 0);
  EXPECT_EQ(m.ActiontoTake(), 2);
  m.ToggleToNext(ksfield::Enabled, 0);
  EXPECT_FALSE(m.Enabled());
  std::string why;
  EXPECT_LE(m.GetFieldEnabled(0, ksfield::CustomMonitorName, 0, why), 0);
  EXPECT_EQ(why, "Custom monitor is not enabled");
  std::vector<std::string> choices;
  m.ToggleChoices(ksfield::UnitsType, 0, choices);
  EXPECT_EQ(choices, (std::vector<std::string>{"Actual Chance", "Percent Change"}));
  EXPECT_TRUE(m.ToggleAllow(ksfield::FilterName, 2));
}

TEST(KsCustomMonitors, RenameKeepsTheListSortedAndUnique) {
  TCase cs;
  cs.Add("Beta");
  TBasicCustomMonitor& alpha = cs.Add("Alpha");
  ClearAutomationMessages();
  EXPECT_TRUE(alpha.PutData(ksfield::CustomMonitorName, "  ALPHA ", "", 0));
  EXPECT_EQ(alpha.Name(), "ALPHA");
  EXPECT_TRUE(alpha.PutData(ksfield::CustomMonitorName, "beta", "", 0));
  EXPECT_EQ(alpha.Name(), "ALPHA");
  EXPECT_EQ(GetAutomationMessages(), (std::vector<std::string>{"A Custom Monitor with the name beta already exists."}));
  EXPECT_TRUE(alpha.PutData(ksfield::CustomMonitorName, "Zeta", "", 0));
  EXPECT_EQ(cs.monitors.Item(1), &alpha);
  EXPECT_TRUE(alpha.PutData(ksfield::CustomMonitorName, "  ", "", 0));
  EXPECT_EQ(alpha.Name(), "Zeta");

  struct Find {
    const char* name;
    bool found;
    int index;
  } finds[] = {{" zeta", true, 1}, {"BETA", true, 0}, {"Gamma", false, 1}, {"A", false, 0}, {"Zz", false, 2}};
  for (const Find& f : finds) {
    int index = -1;
    EXPECT_EQ(cs.monitors.FindCustomMonitorByNameWithIndex(f.name, index) != nullptr, f.found) << f.name;
    EXPECT_EQ(index, f.index) << f.name;
  }
  TCustomMonitorList empty;
  int index = -1;
  EXPECT_EQ(empty.FindCustomMonitorByNameWithIndex("x", index), nullptr);
  EXPECT_EQ(index, 0);
}

TEST(KsCustomMonitors, Categories) {
  TCategoryMonitorList a, b, none;
  a.SetCategoriesAsCSVString("x");
  b.SetCategoriesAsCSVString("Y, X");
  EXPECT_TRUE(a.HaveCommonCategory(b));
  EXPECT_FALSE(a.HaveCommonCategory(none));
  EXPECT_TRUE(none.HasNoCategory());
  b.SetCategoriesAsCSVString("\"a \"\"q\"\"\",,b");
  EXPECT_EQ(b.Items, (std::vector<std::string>{"a \"q\"", "b"}));
  EXPECT_EQ(b.CategoriesAsCSVString(), "\"a \"\"q\"\"\",b");
}

TEST(KsCustomMonitors, VariableNamesInFileOrder) {
  TSGFieldList fields;
  TBasicCustomMonitor::ClassObject.addFileFormatFields(fields);
  ASSERT_EQ(fields.Count(), 16);
  std::string names;
  for (int i = 0; i < fields.Count(); ++i) {
    std::string name;
    GetVariableNameManager().TryGetVariableName(&TBasicCustomMonitor::ClassObject,
                                                TSGFieldTypeRec{fields.item(i)->TheField, fields.item(i)->busloc}, name);
    names += name + " ";
  }
  EXPECT_EQ(names,
            "Name Enabled Category ObjectType Object ObjectField FilterPre FilterPost UseMinIncrease MinIncrease "
            "UseMinDecrease MinDecrease ValueMeaning TrippingFilter ActionToTake MaxTimeDelayToConsider ");
}

// ---- Case file
class KsCustomMonitorRecord : public ::testing::TestWithParam<std::int32_t> {};

TEST_P(KsCustomMonitorRecord, RoundTrip) {
  const std::int32_t version = GetParam();
  TCase cs;
  TBasicCustomMonitor& m = cs.Add("Flow watch");
  m.SetTheObject(&cs.elements[1]);
  m.SetTheObjectType(&TTestElement::ClassObject);
  m.SetTheField(3);
  m.SetTheBusloc(2);
  m.SetPreFilter(&cs.low);
  m.SetPostFilter(&cs.elements[2]);
  m.SetTrippingFilter(&cs.high);
  m.SetEnabled(false);
  m.SetNeverReportDecLessThan(true);
  m.SetDecValueToCheck(4.5);
  m.SetMeaningOfValue(tsmvmPercentDeviation);
  m.CategoryList().SetCategoriesAsCSVString("north,\"south east\"");
  m.SetActiontoTake(2);
  m.SetMaximumTimeDelayToConsider(12.5);
  m.SetCanUseTripFilter(false);

  TMemoryStream s;
  m.Store(s, version);
  s.SetPosition(0);
  TKsOwned<TBasicCustomMonitor> r = TBasicCustomMonitor::Load(s, version, &cs);
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(r->Name(), "Flow watch");
  EXPECT_EQ(r->TheObject(), &cs.elements[1]);
  EXPECT_EQ(r->TheObjectType(), &TTestElement::ClassObject);
  EXPECT_EQ(r->TheField(), 3);
  EXPECT_EQ(r->TheBusloc(), 2);
  EXPECT_EQ(r->PreFilter(), &cs.low);
  EXPECT_EQ(r->PostFilter(), &cs.elements[2]);
  EXPECT_FALSE(r->Enabled());
  EXPECT_TRUE(r->CanUseTripFilter());
  const bool criteria = version > 331, block = version > 299;
  EXPECT_EQ(r->NeverReportDecLessThan(), criteria);
  EXPECT_EQ(r->DecValueToCheck(), criteria ? 4.5 : 0);
  EXPECT_EQ(r->MeaningOfValue(), criteria ? tsmvmPercentDeviation : tsmvmActualDeviation);
  EXPECT_EQ(r->CategoryList().CategoriesAsCSVString(), block ? "north,\"south east\"" : "");
  EXPECT_EQ(r->ActiontoTake(), block ? 2 : 0);
  EXPECT_EQ(r->MaximumTimeDelayToConsider(), block ? 12.5 : 3600);
  EXPECT_EQ(r->TrippingFilter(), block ? &cs.high : nullptr);

  // Every truncation fails cleanly.
  const std::string bytes(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
  for (std::size_t len = 0; len < bytes.size(); ++len) {
    TMemoryStream t;
    t.WriteBuffer(bytes.data(), static_cast<std::int64_t>(len));
    t.SetPosition(0);
    EXPECT_THROW(TBasicCustomMonitor::Load(t, version, &cs), EStreamError) << len;
  }
}
INSTANTIATE_TEST_SUITE_P(Versions, KsCustomMonitorRecord, ::testing::Values(264, 300, 331, 332, 500));

TEST(KsCustomMonitors, ShortAndLongBlocks) {
  TCase cs;
  // Version 300: no change criteria, then a block of N = 0.
  TMemoryStream s;
  {
    TKsRecordWriter w(s, 300);
    w.WriteString("Old");
    w.WriteString("TestElement");
    w.WriteString("");
    w.WriteWord(3);
    w.WriteInteger(0);
    w.WriteByte(0);
    w.WriteBool(true);
    w.WriteByte(0);
    w.WriteInteger(0);
  }
  // Version 400 with a block carrying bytes beyond the known items.
  {
    TKsRecordWriter w(s, 400);
    w.WriteString("New");
    w.WriteString("TestElement");
    w.WriteString("");
    w.WriteWord(3);
    w.WriteInteger(0);
    w.WriteByte(0);
    w.WriteBool(true);
    w.WriteByte(0);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteDouble(1);
    w.WriteDouble(2);
    w.WriteByte(tsmvmActualDeviation);
    w.WriteInteger(10 + 5 + 3);
    w.WriteUTF8String("a");
    w.WriteByte(1);
    w.WriteDouble(7);
    w.WriteByte(0);
    w.WriteByte(9);
    w.WriteByte(9);
    w.WriteByte(9);
    w.WriteString("Next");
  }
  s.SetPosition(0);
  auto old = TBasicCustomMonitor::Load(s, 300, &cs);
  EXPECT_EQ(old->MaximumTimeDelayToConsider(), 3600);
  EXPECT_EQ(old->ActiontoTake(), 0);
  EXPECT_TRUE(old->CategoryList().HasNoCategory());
  auto fresh = TBasicCustomMonitor::Load(s, 400, &cs);
  EXPECT_EQ(fresh->MaximumTimeDelayToConsider(), 7);
  EXPECT_EQ(fresh->ActiontoTake(), 1);
  EXPECT_TRUE(fresh->NeverReportIncLessThan());
  TKsRecordReader r(s, 400);
  EXPECT_EQ(r.ReadString(), "Next");
}

TEST(KsCustomMonitors, ListReadReplacesByName) {
  TCase cs;
  cs.Add("B").SetMaximumTimeDelayToConsider(1);
  cs.Add("A");
  TMemoryStream s;
  {
    TCustomMonitorList other;
    TBasicCustomMonitor* b = new TBasicCustomMonitor("b", &cs);
    b->SetMaximumTimeDelayToConsider(2);
    other.InsertCustomMonitor(TKsOwned<TBasicCustomMonitor>(b), 0);
    other.InsertCustomMonitor(TKsOwned<TBasicCustomMonitor>(new TBasicCustomMonitor("C", &cs)), 1);
    TKsRecordWriter(s, 500).WriteInteger(other.Count());
    other.WriteInfo(s, 500);
  }
  s.SetPosition(0);
  cs.monitors.ReadInfo(s, 500, &cs);
  ASSERT_EQ(cs.monitors.Count(), 3);
  EXPECT_EQ(cs.monitors.Item(1)->Name(), "b");
  EXPECT_EQ(cs.monitors.Item(1)->MaximumTimeDelayToConsider(), 2);
  EXPECT_EQ(cs.monitors.Item(2)->Name(), "C");

  // A count that cannot fit what remains is refused before anything is read.
  TMemoryStream bad;
  TKsRecordWriter(bad, 500).WriteInteger(1000000);
  bad.SetPosition(0);
  EXPECT_THROW(cs.monitors.ReadInfo(bad, 500, &cs), EStreamError);
  EXPECT_EQ(cs.monitors.Count(), 3);
}

TEST(KsCustomMonitors, GridLayoutsAtStart) {
  struct TStore : IKsStringGridCustStore {
    void AddStringGridCust(const std::string& name, int gridKind, TKsObjectClass cls) override {
      added.push_back(name + ":" + std::to_string(gridKind) + (cls != nullptr ? ":" + std::string(cls->ClassName()) : ""));
    }
    std::vector<std::string> added;
  } store;
  AddObjectModelGridLayouts(store);
  EXPECT_EQ(store.added, (std::vector<std::string>{"SupplementalData:360", "SupplementalClassification:361",
                                                   "DataMaintainer:583:TDataMaintainer",
                                                   "DataMaintainerFilter:614:TDataMaintainer"}));
}

}  // namespace
