#include "objects/modelcriteria/ModelCriteria.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "objects/core/KsRecordStream.h"
#include "objects/modelcriteria/ModelCriteriaTestSupport.h"
#include "platform/Streams.h"
#include "ui/core/MessageLogList.h"
#include "platform/StrUtils.h"

namespace {

double Seconds(const TKsTimeStamp& ts) { return TimeStampToSeconds(ts); }

struct TEval {
  bool meets;
  double delay;
  bool disabled;
};
TEval Evaluate(TModelCriteria& c) {
  TKsTimeStamp delay;
  bool disabled = false;
  const bool meets = c.MeetsCriteriaAfterTimeDelay(delay, disabled);
  return {meets, Seconds(delay), disabled};
}

class ModelCriteriaTest : public ::testing::Test {
 protected:
  TCritTestModel model;
  TModelConditionList& conditions = model.Criteria().DataModelConditionList;
  TModelFilterList& filters = model.Criteria().DataModelFilterList;
  // Two elements: "On" meets (value 5 above 0), "Off" does not (value -1).
  TCritTestElement* high = model.Add(1, 5);
  TCritTestElement* low = model.Add(2, -1);
  TModelCondition* on = model.AddCondition("On", high);
  TModelCondition* off = model.AddCondition("Off", low);
};

TEST_F(ModelCriteriaTest, SortedSearchPositions) {
  TModelConditionList list;
  int pos = 7;
  EXPECT_EQ(list.FindSortedModelCriteria("x", pos), nullptr);
  EXPECT_EQ(pos, 0);
  TKsOwned<TModelCriteria> b(new TModelCondition(nullptr, "B", &list));
  ASSERT_EQ(list.AddOrInsert(b), 0);
  EXPECT_EQ(list.FindSortedModelCriteria("a", pos), nullptr);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(list.FindSortedModelCriteria("c", pos), nullptr);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(list.FindSortedModelCriteria(" b ", pos), list.Item(0));
  TKsOwned<TModelCriteria> b2(new TModelCondition(nullptr, "b", &list));
  EXPECT_EQ(list.AddOrInsert(b2), -1);
  EXPECT_NE(b2, nullptr);  // the caller keeps it
  EXPECT_EQ(list.Count(), 1);

  for (const char* name : {"M", "D", "Z", "A", "K", "Q"}) {
    TKsOwned<TModelCriteria> c(new TModelCondition(nullptr, name, &list));
    EXPECT_GE(list.AddOrInsert(c), 0) << name;
  }
  std::string order;
  for (int i = 0; i < list.Count(); ++i) order += list.Item(i)->fName;
  EXPECT_EQ(order, "ABDKMQZ");
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.FindModelCriteria(list.Item(i)->fName), list.Item(i));
}

TEST_F(ModelCriteriaTest, RenamingThroughTheNameField) {
  TModelFilter* f = model.AddFilter("Flt", filtAnd);
  EXPECT_TRUE(on->PutData(ksfield::FilterName, "  Zed  ", "", 0));
  EXPECT_EQ(on->fName, "Zed");
  EXPECT_EQ(conditions.Item(1), on);  // re-sorted after Off
  on->PutData(ksfield::FilterName, "zed", "", 0);  // letter case alone: unchanged
  EXPECT_EQ(on->fName, "Zed");
  on->PutData(ksfield::FilterName, "FLT", "", 0);  // taken by a model filter
  on->PutData(ksfield::FilterName, "   ", "", 0);
  EXPECT_EQ(on->fName, "Zed");

  // Entries that name a filter follow its new name.
  TModelFilter* g = model.AddFilter("Outer", filtOr);
  g->AddModelConditionByName("Flt", false, 0, -1);
  ASSERT_TRUE(g->ModelCondition(0)->IsModelFilter);
  f->PutData(ksfield::FilterName, "Renamed", "", 0);
  EXPECT_EQ(g->ModelCondition(0)->fName, "Renamed");
  EXPECT_EQ(g->ModelCondition(0)->GetModelFilterIfModelConditionIsModelFilter(), f);
}

TEST_F(ModelCriteriaTest, ConditionEvaluationOverridesAndMemos) {
  EXPECT_TRUE(Evaluate(*on).meets);
  EXPECT_FALSE(Evaluate(*off).meets);
  high->FValue = -3;
  EXPECT_FALSE(Evaluate(*on).meets);
  high->FValue = 5;

  TModelCondition* none = model.AddCondition("None", nullptr);
  const TEval e = Evaluate(*none);
  EXPECT_FALSE(e.meets);
  EXPECT_EQ(e.delay, 0);

  // An enabled override stands in and is recorded in the memos in use.
  TModelCriteriaData& d = model.Criteria();
  bool added = false;
  TModelResultOverride* mro = d.ModelResultOverrideDict.AddOrReturnModelResultOverride("M", &model, added);
  mro->SetModelObject(none);
  mro->fEnabled = true;
  mro->fResultBoolean = true;
  d.UseModelCriteriaForBaseCaseDict = true;
  EXPECT_TRUE(Evaluate(*none).meets);
  bool memo = false;
  EXPECT_TRUE(d.CanGetModelCriteriaForBaseCaseValue(none, memo));
  EXPECT_TRUE(memo);
  EXPECT_EQ(none->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "YES");
  EXPECT_EQ(on->SGGetFieldObj(ksfield::Overridden, 0, 0, 0), "NO ");

  // A memo value is taken as it stands, even when the object changed.
  EXPECT_TRUE(Evaluate(*on).meets);
  high->FValue = -3;
  EXPECT_TRUE(Evaluate(*on).meets);
  d.UseModelCriteriaForBaseCaseDict = false;
  EXPECT_FALSE(Evaluate(*on).meets);

  // With the special handling on, a condition evaluated in the reference state answers its
  // reference value without testing the object.
  on->SetEvaluateInCTGRef(true);
  on->fTrueInCTGRef = true;
  model.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = true;
  EXPECT_TRUE(Evaluate(*on).meets);
  model.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
  EXPECT_FALSE(Evaluate(*on).meets);
}

TEST_F(ModelCriteriaTest, ReferenceStateDisablesCriteriaTrueThere) {
  TModelCriteriaData& d = model.Criteria();
  on->DisableIfTrueInCTGReferenceState = true;
  TModelCondition* ref = model.AddCondition("Ref", high);
  ref->SetEvaluateInCTGRef(true);
  TModelFilter* empty = model.AddFilter("Empty", filtAnd);

  // Reference state: the enforce flag on, the base-case memo in use.
  d.ResetModelConditionsAndFiltersForBaseCase();
  model.EnforceDisableIfTrueWhenEvaluatingForBaseCase = true;
  d.UseModelCriteriaForBaseCaseDict = true;
  EXPECT_TRUE(d.CheckModelConditionsAndFiltersForBaseCase());
  EXPECT_TRUE(ref->fTrueInCTGRef);
  EXPECT_FALSE(ref->fDisableForContingency);
  EXPECT_FALSE(on->fTrueInCTGRef);  // reported false once disabled
  EXPECT_TRUE(on->fDisableForContingency);
  EXPECT_TRUE(empty->fDisableForContingency);  // every entry disabled (none at all)
  const TEval inRef = Evaluate(*on);
  EXPECT_FALSE(inRef.meets);
  EXPECT_TRUE(inRef.disabled);

  // During contingencies it keeps reporting false.
  model.EnforceDisableIfTrueWhenEvaluatingForBaseCase = false;
  d.UseModelCriteriaForBaseCaseDict = false;
  d.ModelCriteriaForBaseCaseDict.clear();
  d.UseModelCriteriaDuringCTGDict = true;
  model.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = true;
  EXPECT_FALSE(Evaluate(*on).meets);
  EXPECT_TRUE(on->GetDisableForContingency());
  high->FValue = -3;  // the reference value stands in for the object
  EXPECT_TRUE(Evaluate(*ref).meets);
  high->FValue = 5;

  // With both flags off the mark is not consulted.
  model.GLOBAL_AllowSpecialHandlingOfModelExpressionsConditionsAndFilters = false;
  d.UseModelCriteriaDuringCTGDict = false;
  EXPECT_FALSE(on->GetDisableForContingency());
  EXPECT_TRUE(Evaluate(*on).meets);
  EXPECT_TRUE(Evaluate(*empty).meets);  // an empty AND holds
}

TEST_F(ModelCriteriaTest, FilterOperatorsAndDelays) {
  const struct {
    TFilterType logic;
    // (condition true?, negated, delay) per entry
    std::vector<std::tuple<bool, bool, double>> entries;
    bool meets;
    double delay;
  } cases[] = {
      {filtAnd, {{true, false, 2}, {true, false, 5}}, true, 5},
      {filtOr, {{true, false, 2}, {true, false, 5}}, true, 2},
      {filtAnd, {{true, false, 2}, {false, false, 5}}, false, 0},
      {filtNand, {{true, false, 2}, {false, false, 5}}, true, 5},
      {FiltNOr, {{false, false, 2}, {false, false, 5}}, true, 5},
      {filtXOR, {{true, false, 3}, {false, false, 1}}, true, 3},
      {filtXOR, {{true, false, 3}, {true, false, 1}}, false, 1},
      {filtOneTrue, {{true, false, 2}, {false, false, 1}}, true, 2},
      {filtOneTrue, {{true, false, 2}, {true, false, 4}, {true, false, 9}}, false, 4},
      {filtAnd, {{false, true, 1}}, true, 1},  // a negated false condition holds after its delay
      {filtAnd, {}, true, 0},
      {FiltNOr, {}, true, 0},
      {filtOr, {}, false, 0},
      {filtNand, {}, false, 0},
      {filtXOR, {}, false, 0},
      {filtOneTrue, {}, false, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    TModelFilter* f = model.AddFilter("F" + std::to_string(n++), c.logic);
    for (const auto& [value, negated, delay] : c.entries) f->AddModelConditionEntry(value ? on : off, negated, delay, -1);
    const TEval e = Evaluate(*f);
    EXPECT_EQ(e.meets, c.meets) << f->fName;
    EXPECT_NEAR(e.delay, c.delay, 1e-9) << f->fName;
  }
}

TEST_F(ModelCriteriaTest, LoopsAreFoundInAdvanceAndWhileEvaluating) {
  TModelFilter* a = model.AddFilter("A", filtAnd);
  TModelFilter* b = model.AddFilter("B", filtAnd);
  TModelFilter* c = model.AddFilter("C", filtAnd);
  TModelFilter* plain = model.AddFilter("Plain", filtAnd);
  a->AddModelConditionByName("B", false, 0, -1);
  b->AddModelConditionByName("A", false, 0, -1);
  c->AddModelConditionByName("A", false, 0, -1);
  plain->AddModelConditionByName("On", false, 0, -1);
  filters.PerformCircularReferenceChecks();
  EXPECT_TRUE(a->CircularReferenceFound);
  EXPECT_TRUE(b->CircularReferenceFound);
  EXPECT_EQ(a->DescribeCircularReferenceProblem, "Condition filters loop back to this filter");
  EXPECT_TRUE(c->CircularReferenceFound);
  EXPECT_EQ(c->DescribeCircularReferenceProblem, "some of the condition filters have errors");
  EXPECT_FALSE(plain->CircularReferenceFound);

  const TEval e = Evaluate(*a);
  EXPECT_FALSE(e.meets);
  EXPECT_TRUE(a->CircularReferenceFound);
  EXPECT_EQ(a->SGGetFieldObj(ksfield::MeetsCriteria, 0, 0, 0), "Circular");
  std::string why;
  EXPECT_EQ(a->GetFieldEnabled(0, ksfield::ObjectMemo, 0, why), -1);
  EXPECT_EQ(why, "Model filter has a circular reference.");
  EXPECT_EQ(plain->SGGetFieldObj(ksfield::MeetsCriteria, 0, 0, 0), "YES");
}

TEST_F(ModelCriteriaTest, EntriesLinkUnlinkAndFollowDeletions) {
  TModelFilter* f = model.AddFilter("F", filtOr);
  f->AddModelConditionByName("Later", false, 0, -1);  // matches nothing yet
  f->AddModelConditionByName("on", false, 0, -1);
  EXPECT_EQ(f->UnlinkedCount(), 1);
  EXPECT_EQ(f->ModelFilterCondition(0)->MeetsCriteriaStatus(), 2);
  std::string why = "Other.";
  EXPECT_EQ(f->GetFieldEnabled(0, ksfield::ObjectMemo, 0, why), -1);
  EXPECT_EQ(why, "Other.\nModel filter has unlinked conditions.");
  EXPECT_EQ(f->ModelCondition(1), on);

  TModelCondition* later = model.AddCondition("Later", high);
  EXPECT_TRUE(Evaluate(*f).meets);  // evaluation relinks
  EXPECT_EQ(f->ModelCondition(0), later);
  EXPECT_EQ(f->UnlinkedCount(), 0);

  // Deleting the element removes the conditions that test it; their entries become placeholders.
  conditions.RemoveThoseThatReferenceObject(high);
  EXPECT_EQ(conditions.FindModelCondition("On"), nullptr);
  EXPECT_EQ(conditions.FindModelCondition("Later"), nullptr);
  EXPECT_EQ(f->UnlinkedCount(), 2);
  EXPECT_EQ(f->ModelCondition(1)->fName, "On");
  EXPECT_FALSE(Evaluate(*f).meets);

  // The entry field: same name in other case does nothing; an unknown name leaves a placeholder.
  TModelFilterCondition* entry = f->ModelFilterCondition(0);
  TModelCondition* before = entry->Condition();
  EXPECT_TRUE(entry->PutData(ksfield::FilterName, "LATER", "", 1));
  EXPECT_EQ(entry->Condition(), before);
  EXPECT_TRUE(entry->PutData(ksfield::FilterName, "Off", "", 1));
  EXPECT_EQ(entry->Condition(), off);
  EXPECT_TRUE(entry->PutData(ksfield::FilterLogic, "not", "", 0));
  EXPECT_TRUE(entry->fIsNegated);
  EXPECT_EQ(entry->SGGetFieldObj(ksfield::MeetsCriteria, 0, 0, 0), "YES");
}

// Collects written lines, and reads them back as the auxiliary-file reader hands them over.
struct TLines : IKsAuxLineWriter, IKsAuxLineReader {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
  bool ReadNextNonCommentLine(std::string& line) override {
    while (pos < lines.size()) {
      line = lines[pos++];
      const std::string t = Trim(line);
      if (!t.empty() && t.compare(0, 2, "//") != 0) return true;
    }
    return false;
  }
};

TEST_F(ModelCriteriaTest, FieldConditionsAsSubdata) {
  EXPECT_EQ(TModelCondition::ClassObject.SubObjectClassKind(&TCondition::ClassObject), socRequired);
  TConditionValues v;
  v.field = ksfield::BusNum;
  v.kind = condBetween;
  TCondition* numbers = TCondition::Create(on->Filter.get(), 0, v, on->Filter->ConditionClassToCreate);
  numbers->PutConditionValueString(0, "1");
  numbers->PutConditionValueString(1, "3");
  TLines out;
  on->WriteSubObjects(out, U' ', &TCondition::ClassObject, 2);
  ASSERT_EQ(out.lines.size(), 4u);
  EXPECT_EQ(out.lines[0], "  <SUBDATA Condition>");
  EXPECT_EQ(out.lines[3], "  </SUBDATA>");

  // Read into another model condition: the same conditions, of the field-condition class.
  out.lines.erase(out.lines.begin());
  out.lines.push_back("after");
  ASSERT_TRUE(off->ReadSubObjects(out, U' ', &TCondition::ClassObject));
  EXPECT_EQ(out.pos, out.lines.size() - 1);
  ASSERT_EQ(off->Filter->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TCondition* now = off->Filter->GetFilterCondition(i);
    EXPECT_TRUE(KsIsA<TModelConditionCondition>(now));
    EXPECT_TRUE(now->SameAsOther(*on->Filter->GetFilterCondition(i))) << i;
  }
  // Element 2 (value -1) now meets neither "Value > 0" nor, read as an AND, the filter.
  EXPECT_FALSE(Evaluate(*off).meets);
  off->KsObject = high;
  EXPECT_TRUE(Evaluate(*off).meets);
  EXPECT_FALSE(off->ReadSubObjects(out, U' ', &TModelCondition::ClassObject));  // not its block
}

TEST_F(ModelCriteriaTest, FilterEntriesAsSubdata) {
  TModelFilter* f = model.AddFilter("F", filtAnd);
  TLines in;
  in.lines = {"  \"On\" \"YES\" 1.5", "// note", "", "\"Off\"", "\"Nothing\" \"no\" x", "</SUBDATA>", "after"};
  f->ReadSubObjects(in, U' ', &TModelCondition::ClassObject);
  ASSERT_EQ(f->ModelConditionCount(), 3);
  EXPECT_TRUE(f->ModelFilterCondition(0)->fIsNegated);
  EXPECT_DOUBLE_EQ(f->ModelFilterCondition(0)->GetTimeInSeconds(), 1.5);
  EXPECT_FALSE(f->ModelFilterCondition(1)->fIsNegated);
  EXPECT_EQ(f->ModelFilterCondition(1)->GetTimeInSeconds(), 0);
  EXPECT_TRUE(f->ModelFilterCondition(2)->Unlinked());
  EXPECT_EQ(f->ModelFilterCondition(2)->fMyConditionNumber, 3);
  EXPECT_EQ(in.pos, in.lines.size() - 1);

  f->ModelFilterCondition(1)->SetTimeInSeconds(4e-7);
  TLines out;
  f->WriteSubObjects(out, U' ', &TModelCondition::ClassObject, 2);
  ASSERT_EQ(out.lines.size(), 6u);
  EXPECT_EQ(out.lines[0], "  <SUBDATA ModelCondition>");
  EXPECT_EQ(out.lines[1], "  // ModelConditionName NotCondition");
  EXPECT_EQ(out.lines[2], "    \"On\"  \"Yes\" 1.500000");
  EXPECT_EQ(out.lines[3], "    \"Off\"  \"No\" 0");
  EXPECT_EQ(out.lines[5], "  </SUBDATA>");
}

// Writes both lists for a version and reads them into a fresh model.
struct TRoundTrip {
  TCritTestModel target;
  void Run(TCritTestModel& source, std::int32_t version) {
    TMemoryStream m;
    TKsRecordWriter w(m, version);
    source.Criteria().DataModelConditionList.WriteInfo(w);
    source.Criteria().DataModelFilterList.WriteInfo(w);
    m.SetPosition(0);
    for (auto& e : source.elements) target.Add(e->FNumber, e->FValue);
    TKsRecordReader r(m, version);
    target.Criteria().DataModelConditionList.ReadInfo(&target, r);
    target.Criteria().DataModelFilterList.ReadInfo(&target, r);
    EXPECT_EQ(r.Remaining(), 0) << version;
  }
};

TEST_F(ModelCriteriaTest, CaseFileRecordsByVersion) {
  on->fTheMemo = "why";
  on->DisableIfTrueInCTGReferenceState = true;
  on->SetEvaluateInCTGRef(true);
  TModelFilter* x = model.AddFilter("X", filtXOR);
  x->AddModelConditionEntry(on, false, 0, -1);
  TModelFilter* a = model.AddFilter("A", filtAnd);
  a->AddModelConditionEntry(on, true, 2.5, -1);
  a->AddModelConditionByName("X", false, 0, -1);
  off->Filter->FilterType = filtOneTrue;

  const struct {
    std::int32_t version;
    int conditions, filters;
    bool negated;
    double delay;
    const char* memo;
  } cases[] = {
      {425, 2, 2, true, 2.5, "why"}, {424, 1, 1, true, 2.5, "why"}, {397, 1, 1, true, 0, "why"},
      {291, 1, 1, false, 0, ""},     {265, 1, 1, false, 0, ""},     {106, 1, 0, false, 0, ""},
  };
  for (const auto& c : cases) {
    TRoundTrip rt;
    rt.Run(model, c.version);
    TModelConditionList& conds = rt.target.Criteria().DataModelConditionList;
    TModelFilterList& filts = rt.target.Criteria().DataModelFilterList;
    ASSERT_EQ(conds.Count(), c.conditions) << c.version;
    ASSERT_EQ(filts.Count(), c.filters) << c.version;
    TModelCondition* back = conds.FindModelCondition("On");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fTheMemo, c.memo) << c.version;
    EXPECT_EQ(back->KsObject, rt.target.elements[0].get()) << c.version;
    EXPECT_EQ(back->Filter->fKsObjectType, nullptr);  // the test model registers no classes
    EXPECT_EQ(back->EvaluateInCTGRef, c.version >= 300 ? 1 : 0) << c.version;
    if (c.filters == 0) continue;
    TModelFilter* fa = filts.FindModelFilter("A");
    ASSERT_NE(fa, nullptr);
    EXPECT_EQ(fa->ModelFilterCondition(0)->fIsNegated, c.negated) << c.version;
    EXPECT_NEAR(fa->ModelFilterCondition(0)->GetTimeInSeconds(), c.delay, 1e-9) << c.version;
    EXPECT_EQ(fa->ModelCondition(0), back);
    EXPECT_EQ(fa->ModelCondition(1)->IsModelFilter, c.filters == 2) << c.version;
  }
}

TEST_F(ModelCriteriaTest, FieldConditionsRoundTripThroughTheCaseFile) {
  TConditionValues between;
  between.field = ksfield::BusNum;
  between.kind = condBetween;
  TCondition* numbers = TCondition::Create(on->Filter.get(), 0, between, on->Filter->ConditionClassToCreate);
  numbers->PutConditionValueString(0, "1");
  numbers->PutConditionValueString(1, "3");
  on->Filter->FilterType = filtOr;
  on->Filter->EnabledFilter = false;

  const struct {
    std::int32_t version;
    bool enabledKept;  // the flag is written from version 210
  } cases[] = {{425, true}, {300, true}, {265, true}, {210, true}, {124, false}};
  for (const auto& c : cases) {
    TRoundTrip rt;
    rt.Run(model, c.version);
    TModelCondition* back = rt.target.Criteria().DataModelConditionList.FindModelCondition("On");
    ASSERT_NE(back, nullptr) << c.version;
    ASSERT_EQ(back->Filter->Count(), 2) << c.version;
    EXPECT_EQ(back->Filter->MyModelCondition, back);
    EXPECT_EQ(back->Filter->FilterType, filtOr) << c.version;
    EXPECT_EQ(back->Filter->EnabledFilter, !c.enabledKept) << c.version;
    for (int i = 0; i < 2; ++i) {
      const TCondition* was = on->Filter->GetFilterCondition(i);
      const TCondition* now = back->Filter->GetFilterCondition(i);
      EXPECT_TRUE(KsIsA<TModelConditionCondition>(now)) << c.version;
      EXPECT_EQ(now->fMyConditionNumber, was->fMyConditionNumber) << c.version;
      EXPECT_EQ(now->condsgFieldType, was->condsgFieldType) << c.version;
      EXPECT_EQ(now->condtype, was->condtype) << c.version;
      EXPECT_EQ(now->str, was->str) << c.version;
      EXPECT_EQ(now->otherstr, was->otherstr) << c.version;
      EXPECT_FLOAT_EQ(now->value, was->value) << c.version;
      EXPECT_EQ(now->intothervalue, was->intothervalue) << c.version;
    }
    // Written again, the record is the same bytes (the type is set again: the test model
    // registers no classes, so the type name is not found on reading).
    back->Filter->fKsObjectType = on->Filter->fKsObjectType;
    TMemoryStream first, second;
    TKsRecordWriter w1(first, c.version), w2(second, c.version);
    on->StoreInfo(w1);
    back->StoreInfo(w2);
    ASSERT_EQ(first.Size(), second.Size()) << c.version;
    EXPECT_EQ(std::memcmp(first.Memory(), second.Memory(), static_cast<std::size_t>(first.Size())), 0) << c.version;
  }
}

TEST_F(ModelCriteriaTest, FieldConditionsDecideTheModelCondition) {
  // "On" tests element 1 (value 5) for Value > 0; a second condition narrows it.
  const struct {
    TFilterType logic;
    const char* first;
    const char* second;
    bool meets;
  } cases[] = {
      {filtAnd, "1", "1", true},   {filtAnd, "2", "3", false}, {filtOr, "2", "3", true},
      {filtNand, "1", "1", false}, {FiltNOr, "2", "3", false},
  };
  TConditionValues number;
  number.field = ksfield::BusNum;
  number.kind = condBetween;
  TCondition* extra = TCondition::Create(on->Filter.get(), 0, number, on->Filter->ConditionClassToCreate);
  for (const auto& c : cases) {
    on->Filter->FilterType = c.logic;
    extra->PutConditionValueString(0, c.first);
    extra->PutConditionValueString(1, c.second);
    EXPECT_EQ(Evaluate(*on).meets, c.meets) << FilterTypeToText(c.logic) << " " << c.first;
  }
  on->Filter->FilterType = filtAnd;
  on->Filter->RemoveCondition(extra);
  EXPECT_TRUE(Evaluate(*on).meets);
  AddValueAboveCondition(*on, 10);  // 5 is not above 10
  EXPECT_FALSE(Evaluate(*on).meets);
  EXPECT_EQ(Trim(on->SGGetField(ksfield::NumElements, 0, 0, 0)), "2");
}

TEST_F(ModelCriteriaTest, ValidityIsReportedPerModelCondition) {
  TConditionValues unknown;
  unknown.field = ksfield::FilterLogic;  // not a field of the elements
  unknown.kind = condEqual;
  unknown.str = "x";
  TCondition::Create(off->Filter.get(), 0, unknown, off->Filter->ConditionClassToCreate);

  TCircularListBoxGeneric messages(false);
  std::vector<std::string> lines;
  messages.CopyToStringList(&lines);
  conditions.ProcessModelConditionListValidity(&messages, &model);
  ASSERT_FALSE(lines.empty());
  const auto mentions = [&](const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("ModelFilter Off"));
  EXPECT_FALSE(mentions("ModelFilter On"));
  EXPECT_TRUE(mentions("CritElement"));

  // Nothing to report: nothing written; no list: nothing happens.
  off->Filter->RemoveCondition(off->Filter->GetFilterCondition(1));
  lines.clear();
  conditions.ProcessModelConditionListValidity(&messages, &model);
  EXPECT_TRUE(lines.empty());
  conditions.ProcessModelConditionListValidity(nullptr, &model);
  messages.CopyToStringList(nullptr);
}

TEST_F(ModelCriteriaTest, ExpressionRenamesReachTheFieldConditions) {
  TConditionValues v;
  v.field = ksfield::BusPUVolt;
  v.kind = condBetween;
  v.str = "Old";
  v.otherstr = "Old";
  TCondition* both = TCondition::Create(on->Filter.get(), 0, v, on->Filter->ConditionClassToCreate);
  both->SetValueType(condvaluetypeExpression);
  both->SetOtherValueType(condvaluetypeExpression);
  TCondition* first = TCondition::Create(off->Filter.get(), 0, v, off->Filter->ConditionClassToCreate);
  first->SetValueType(condvaluetypeExpression);  // the second value is a constant text
  TCondition* other = TCondition::Create(off->Filter.get(), 0, v, off->Filter->ConditionClassToCreate);
  other->str = "Older";
  other->SetValueType(condvaluetypeExpression);

  conditions.DoingRenameOfCustomExpressionObject("Old", "New");
  const struct {
    const TCondition* c;
    const char* str;
    const char* otherstr;
  } cases[] = {{both, "New", "New"}, {first, "New", "Old"}, {other, "Older", "Old"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.c->str, c.str);
    EXPECT_EQ(c.c->otherstr, c.otherstr);
  }
}

TEST_F(ModelCriteriaTest, FieldConditionsAnswerForTheirModelCondition) {
  auto* c = KsDynCast<TModelConditionCondition>(on->Filter->GetFilterCondition(0));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->OwningModelCondition(), on);
  EXPECT_EQ(c->getDataModel(), &model);
  EXPECT_EQ(Trim(c->SGGetField(ksfield::FilterName, 0, 0, 0)), "On");
  TModelConditionCondition loose;
  EXPECT_EQ(loose.OwningModelCondition(), nullptr);
  EXPECT_EQ(loose.getDataModel(), nullptr);

  // A filter over model conditions tests the owning model condition, not the field condition.
  TFilter named(&TModelCondition::ClassObject, "named");
  TConditionValues v;
  v.field = ksfield::FilterName;
  v.kind = condEqual;
  v.str = "On";
  TCondition::Create(&named, 0, v);
  auto* offCondition = KsDynCast<TModelConditionCondition>(off->Filter->GetFilterCondition(0));
  ASSERT_NE(offCondition, nullptr);
  EXPECT_EQ(on->MeetsFilter(&named), true);
  EXPECT_EQ(off->MeetsFilter(&named), false);
  EXPECT_TRUE(c->MeetsFilter(&named));
  EXPECT_FALSE(offCondition->MeetsFilter(&named));
  EXPECT_FALSE(loose.MeetsFilter(&named));

  std::vector<TKsObjectClass> secondary;
  TModelConditionCondition::ClassObject.SecondaryFilterClasses(secondary);
  EXPECT_NE(std::find(secondary.begin(), secondary.end(), &TModelCondition::ClassObject), secondary.end());
}

TEST_F(ModelCriteriaTest, DamagedRecordsFailCleanly) {
  TModelFilter* a = model.AddFilter("A", filtAnd);
  a->AddModelConditionEntry(on, true, 2.5, -1);
  TMemoryStream m;
  TKsRecordWriter w(m, 425);
  conditions.WriteInfo(w);
  filters.WriteInfo(w);
  for (std::int64_t cut = 1; cut < m.Size(); ++cut) {
    TMemoryStream part;
    m.SetPosition(0);
    part.CopyFrom(m, cut);
    part.SetPosition(0);
    TCritTestModel target;
    TKsRecordReader r(part, 425);
    EXPECT_ANY_THROW({
      target.Criteria().DataModelConditionList.ReadInfo(&target, r);
      target.Criteria().DataModelFilterList.ReadInfo(&target, r);
    }) << cut;
  }
}

}  // namespace
