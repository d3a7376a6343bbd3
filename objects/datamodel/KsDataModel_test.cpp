#include "objects/datamodel/KsDataModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/core/KsCustomFields.h"
#include "objects/core/KsDataMaintainers.h"
#include "objects/core/KsSupplementalData.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/script/ScriptTestSupport.h"

using ::testing::HasSubstr;

namespace {
// A case-level family kept by the test: named notes in a list of their own.
class TTestNote : public TKsObject {
  KS_CLASS(TTestNote, TKsObject)
 public:
  std::string name;
  TKsDataModel* model = nullptr;
  IKsDataModel* getDataModel() const override { return model; }
};
KS_CLASS_IMPL(TTestNote, .Name = "Note")

std::vector<TKsOwned<TTestNote>>& Notes() {
  static std::vector<TKsOwned<TTestNote>> notes;
  return notes;
}
std::vector<std::string>& NoteEvents() {
  static std::vector<std::string> events;
  return events;
}

const TKsCaseObjectFamily kNoteFamily{
    .Class = &TTestNote::ClassObject,
    .CreateLevel = 1000,
    .List = [](TKsDataModel&, std::vector<TKsObject*>& list, TAuxDataFilterMethod, const TKsObject*) {
      for (auto& n : Notes()) list.push_back(n.get());
    },
    .Find = [](TKsDataModel& model, const TKsKeyLookup& k) -> TKsObject* {
      for (auto& n : Notes())
        if (n->name == Trim(k.Key(1))) return n.get();
      if (!k.MayCreate(model)) return nullptr;
      Notes().push_back(TKsOwned<TTestNote>(new TTestNote()));
      Notes().back()->name = Trim(k.Key(1));
      Notes().back()->model = &model;
      k.created = true;
      return Notes().back().get();
    },
    .Delete = [](TKsDataModel&, TKsObject& obj) {
      return std::erase_if(Notes(), [&](const auto& n) { return n.get() == &obj; }) > 0;
    },
    .StartChanges = [](TKsDataModel&) { NoteEvents().push_back("start"); },
    .FinishChanges = [](TKsDataModel&, TCircularListBoxGeneric*) { NoteEvents().push_back("finish"); },
    .StartWrite = [](TKsDataModel&) { NoteEvents().push_back("start write"); },
    .FinishWrite = [](TKsDataModel&) { NoteEvents().push_back("finish write"); },
    .StartDeletions = [](TKsDataModel&) { NoteEvents().push_back("start deletions"); },
    .FinishDeletions = [](TKsDataModel&) { NoteEvents().push_back("finish deletions"); },
    .CleanUp = [](TKsDataModel&, TKsObject& obj) { NoteEvents().push_back("cleanup " + obj.objectName()); },
};

// The authority of a case while it is edited (100) and outside the edit and run modes (10001).
class TEditModel : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    int GetAuthorityLevel() const override { return 100; }
  };
  KS_DATA_MODEL_CLASS(TEditModel, TKsDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TEditModel)
class TRunModel : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    int GetAuthorityLevel() const override { return 10001; }
  };
  KS_DATA_MODEL_CLASS(TRunModel, TKsDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TRunModel)

class CaseDataModel : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetKsClassCache();
    ClearCaseObjectFamilies();
    RegisterCoreCaseObjectFamilies();
    RegisterCaseObjectFamily(kNoteFamily);
    NoteEvents().clear();
  }
  void TearDown() override {
    Notes().clear();
    ClearCaseObjectFamilies();
    GlobalSupplementalData().Clear();
    GlobalSupplementalClassifications().Clear();
    GlobalDataMaintainers().Clear();
    ClearScriptActionRegistries();
    ResetKsClassCache();
  }
  TEditModel model;
  TKsObject* Find(TKsDataModel& model, const std::vector<std::string>& values, TKsObjectClass cls, int mode,
                  bool& created, std::string& message) {
    return model.findObjectFromKeyFields({0, values.size() > 1 ? 1 : -1, -1}, values, static_cast<int>(values.size()),
                                         adktPrimary, cls, {}, {}, mode, created, message);
  }
};

TEST_F(CaseDataModel, FamiliesMakeTheClassList) {
  std::vector<TKsObjectClass> classes;
  TKsDataModel::ClassObject.GetListOfSupportedObjectClasses(classes);
  EXPECT_EQ(classes.back(), &TTestNote::ClassObject);
  EXPECT_EQ(TKsDataModel::ClassObject.findKsObjectClass("note", false), &TTestNote::ClassObject);
  EXPECT_EQ(TKsDataModel::ClassObject.GetObjectClassCreateAuthorityLevel(&TTestNote::ClassObject), 1000);
  EXPECT_EQ(TKsDataModel::ClassObject.GetObjectClassCreateAuthorityLevel(&TAuxTestBus::ClassObject), -1);
  RegisterScriptActionClass(&TTestEcho::ClassObject);
  EXPECT_EQ(findScriptActionClass("echo", TKsDataModel::ClassObject.GetListOfSupportedScriptActions()),
            &TTestEcho::ClassObject);
}

TEST_F(CaseDataModel, FindCreateListAndDelete) {
  bool created = false;
  std::string message;
  TKsObject* a = Find(model, {" First "}, &TTestNote::ClassObject, 1, created, message);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(Find(model, {"First"}, &TTestNote::ClassObject, 0, created, message), a);
  EXPECT_EQ(Find(model, {"Second"}, &TTestNote::ClassObject, 0, created, message), nullptr);
  a->setRecordSelected(true);
  Find(model, {"Second"}, &TTestNote::ClassObject, 1, created, message);
  EXPECT_EQ(model.GetListOf(&TTestNote::ClassObject)->size(), 2u);
  EXPECT_EQ(*model.GetListOf(&TTestNote::ClassObject, auxdatafilterSELECTED, nullptr), std::vector<TKsObject*>{a});
  // A class of no family goes to the generic registry, which keeps none.
  EXPECT_EQ(model.GetListOf(&TAuxTestBus::ClassObject), nullptr);
  EXPECT_TRUE(model.DeleteObject(*a));
  EXPECT_EQ(model.GetListOf(&TTestNote::ClassObject)->size(), 1u);
  EXPECT_EQ(NoteEvents(), std::vector<std::string>{"cleanup Note"});
}

TEST_F(CaseDataModel, DeletingNeedsTheCreateAuthority) {
  bool created = false;
  std::string message;
  TKsObject* note = Find(model, {"Kept"}, &TTestNote::ClassObject, 1, created, message);
  ASSERT_NE(note, nullptr);
  TRunModel run;
  EXPECT_FALSE(run.DeleteObject(*note));
  EXPECT_EQ(Notes().size(), 1u);
  // A class of no family is never created.
  int mode = 1;
  EXPECT_EQ(run.findObjectFromKeyFields({0, -1, -1}, {"New"}, 1, adktPrimary, &TAuxTestBus::ClassObject, {}, {}, mode,
                                        created, message),
            nullptr);
}

TEST_F(CaseDataModel, ChangeBracketsGoToTheFamily) {
  model.OnStartChanges(&TTestNote::ClassObject);
  model.FinishOffChanges(&TTestNote::ClassObject, nullptr);
  model.FinishOffChanges(&TAuxTestBus::ClassObject, nullptr);
  model.OnStartChangesWrite(&TTestNote::ClassObject);
  model.FinishOffChangesWrite(&TTestNote::ClassObject);
  bool created = false;
  std::string message;
  TKsObject* note = Find(model, {"N"}, &TTestNote::ClassObject, 1, created, message);
  std::vector<TKsObject*> notes{note};
  model.PreProcessDeleteObjectsList(notes);
  model.DeleteObject(*note);
  model.PostProcessDeleteObject(&TTestNote::ClassObject);
  std::vector<TKsObject*> none;
  model.PreProcessDeleteObjectsList(none);
  EXPECT_EQ(NoteEvents(), (std::vector<std::string>{"start", "finish", "start write", "finish write", "start deletions",
                                                    "cleanup Note", "finish deletions"}));
}

TEST_F(CaseDataModel, SupplementalDataThroughKeyFields) {
  bool created = false;
  std::string message;
  EXPECT_EQ(Find(model, {" "}, &TKsSupplementalClassification::ClassObject, 1, created, message), nullptr);
  TKsObject* sites = Find(model, {"Sites"}, &TKsSupplementalClassification::ClassObject, 1, created, message);
  ASSERT_NE(sites, nullptr);
  EXPECT_EQ(Find(model, {"Sites"}, &TKsSupplementalClassification::ClassObject, 0, created, message), sites);
  TKsObject* item = Find(model, {"Sites", "North"}, &TKsSupplementalData::ClassObject, 1, created, message);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Find(model, {"Sites", "North"}, &TKsSupplementalData::ClassObject, 0, created, message), item);
  EXPECT_EQ(model.GetListOf(&TKsSupplementalData::ClassObject)->size(), 1u);
  EXPECT_TRUE(model.DeleteObject(*sites));
  EXPECT_EQ(GlobalSupplementalClassifications().Count(), 0);
}

TEST_F(CaseDataModel, MaintainersAndCustomFieldDescriptions) {
  bool created = false;
  std::string message;
  TKsObject* m = Find(model, {" Ops "}, &TDataMaintainer::ClassObject, 1, created, message);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(Find(model, {"OPS"}, &TDataMaintainer::ClassObject, 0, created, message), m);
  EXPECT_EQ(model.GetListOf(&TDataMaintainer::ClassObject)->size(), 1u);
  EXPECT_TRUE(model.DeleteObject(*m));
  EXPECT_EQ(GlobalDataMaintainers().Count(), 0);

  EXPECT_EQ(Find(model, {"Nothing", "Floating Point"}, &TCustomFieldTypeDescription::ClassObject, 1, created, message),
            nullptr);
  EXPECT_EQ(Find(model, {"Note", "NoKind"}, &TCustomFieldTypeDescription::ClassObject, 1, created, message), nullptr);
  TKsObject* d = Find(model, {"Note", "Floating Point"}, &TCustomFieldTypeDescription::ClassObject, 1, created, message);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Find(model, {"note", " floating point "}, &TCustomFieldTypeDescription::ClassObject, 0, created, message), d);
  EXPECT_TRUE(model.DeleteObject(*d));
}

TEST(KeyLookupValues, ExtraNumbers) {
  const std::vector<std::string> values{"a", " 12 ", "x", "-3", "99999999999"};
  const struct {
    int pos;
    bool ok;
    int number;
  } cases[] = {{1, true, 12}, {2, false, 0}, {3, true, -3}, {4, false, 0}, {-1, true, 0}, {9, true, 0}};
  for (const auto& c : cases) {
    int mode = 0;
    bool created = false;
    std::string message;
    const std::vector<int> extra{c.pos};
    const TKsKeyLookup lookup{kNoAuxKeyPositions, values, 0, nullptr, extra, {}, mode, created, message};
    int number = -100;
    EXPECT_EQ(lookup.ExtraNumber(number), c.ok) << c.pos;
    if (c.ok) {
      EXPECT_EQ(number, c.number) << c.pos;
    }
  }
}
}  // namespace
