#include "objects/auxfile/AuxFormatExport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/auxfile/AuxFileCustomDefs.h"
#include "objects/core/KsRecordStream.h"
#include "objects/core/KsSupplementalAssignments.h"
#include "objects/core/KsSupplementalData.h"
#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/auxfile/AuxFormatExportPS.h"
#include "objects/datamodel/KsDataModel.h"
#include "testing/KsTestFolder.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"

using ::testing::HasSubstr;

namespace {
// A description kind whose block classes are those of the test model.
class TTestExportFormat : public TExportDescription {
 public:
  struct TClass : TExportDescription::TClass {
    using TExportDescription::TClass::TClass;
    const TKsDataModelClassInfo* getDataModelClass() const override { return &TAuxTestModel::ClassObject; }
  };
  KS_CLASS(TTestExportFormat, TExportDescription)
};
}  // namespace
KS_CLASS_IMPL(TTestExportFormat, .Name = "TestExportFormat")

namespace {
// Conditions of the form "BusNum > n", the only text the stand-in condition reader accepts.
class TGreaterThan : public TCriteria {
  KS_CLASS(TGreaterThan, TCriteria)
 public:
  int limit = 0;
  bool MeetsCriteria(const TKsObject& obj) const override {
    return static_cast<const TAuxTestBus&>(obj).FNumber > limit;
  }
  TKsCriteriaKind CriteriaKind() const override { return ckCondition; }
};
KS_CLASS_IMPL(TGreaterThan)
TKsOwned<TCriteria> ReadGreaterThan(TKsObjectClass, const std::string& text, std::string& normalised) {
  std::istringstream in(text);
  std::string field, op;
  int n = 0;
  if (!(in >> field >> op >> n) || field != "BusNum" || op != ">") return nullptr;
  TKsOwned<TCriteria> c(new TGreaterThan());
  static_cast<TGreaterThan&>(*c).limit = n;
  normalised = "BusNum > " + std::to_string(n);
  return c;
}

struct TLines : IKsAuxLineWriter {
  std::vector<std::string> lines;
  void WriteLine(const std::string& line) override { lines.push_back(line); }
};

std::vector<std::string> LogLines(const TCircularListBoxGeneric& log) {
  std::vector<std::string> lines;
  for (int i = 0; i < log.ItemsCount(); ++i) lines.push_back(log.Item(i));
  return lines;
}

class ExportFormats : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    model.AddBus(1, "One", 3);
    model.AddBus(2, "Two", 4)->setRecordSelected(true);
    model.AddBus(3, "Three \"q\"", 5);
    format = TExportDescription::Create(TTestExportFormat::ClassObject, &model, "Mine");
    SetStandAloneConditionReader(&ReadGreaterThan);
    SetMessageLogList(&log);
  }
  void TearDown() override {
    SetMessageLogList(nullptr);
    SetStandAloneConditionReader(nullptr);
    format.reset();
    TAuxModelTest::TearDown();
  }
  TDataBlockDescription* AddBlock(std::vector<TSGFieldTypeBusLoc> fields, const std::string& filter,
                                  std::vector<TKsObjectClass> subData = {}) {
    auto list = std::make_unique<TSGFieldList>();
    for (const auto& f : fields) list->addfield(f.TheField, f.busloc, f.digits, f.rod);
    return TDataBlockDescription::CreateBasicAndAddToFormat(
        *format, &TAuxTestBus::ClassObject, std::move(list),
        std::make_unique<std::vector<TKsObjectClass>>(std::move(subData)), filter);
  }
  static std::string Name(TSGFieldType field) { return GetFieldVariableNameOfClass(&TAuxTestBus::ClassObject, field, 0); }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
  }
  // Reads a SUBDATA block (its opening line already read) into a fresh description.
  TKsOwned<TExportDescription> ReadBack(const std::vector<std::string>& lines, char32_t delimiter,
                                        TAuxStringsLineSource* keep = nullptr) {
    auto d = TExportDescription::Create(TTestExportFormat::ClassObject, &model, "Back");
    d->ReadMessages = &log;
    TAuxStringsLineSource own(lines);
    TAuxStringsLineSource& source = keep ? *keep : own;
    EXPECT_TRUE(d->ReadSubObjects(source, delimiter, &TDataBlockDescription::ClassObject));
    return d;
  }

  TKsOwned<TExportDescription> format;
  TCircularListBoxGeneric log{false};
};

// The block's line, the SUBDATA block around it, and reading it back, in both delimiters.
TEST_F(ExportFormats, BlocksWriteAndReadBackInTheirSubdataBlock) {
  AddBlock({{1, 0}, {2, 0}, {5, 0, 8, 4}, {4, 0}}, "SELECTED", {&TAuxTestPoint::ClassObject});
  AddBlock({{1, 0}}, "BusNum > 1");
  EXPECT_EQ(TDataBlockDescription::GetDataBlockDescriptionAsString(format->DataBlocks[0].get(), U' '),
            "Bus [" + Name(1) + " " + Name(2) + " " + Name(5) + ":0:8:4 " + Name(4) + "] [Point] \"SELECTED\"");
  EXPECT_EQ(TDataBlockDescription::GetDataBlockDescriptionAsString(format->DataBlocks[1].get(), U','),
            "Bus [BusNum] [] \"BusNum > 1\"");
  EXPECT_EQ(TDataBlockDescription::GetDataBlockDescriptionAsString(nullptr, U' '), "");

  for (char32_t delimiter : {U' ', U','}) {
    TLines out;
    format->WriteSubObjects(out, delimiter, &TDataBlockDescription::ClassObject, 3);
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines.front(), "   <SUBDATA DataBlockDescription>");
    EXPECT_EQ(out.lines.back(), "   </SUBDATA>");
    std::vector<std::string> body(out.lines.begin() + 1, out.lines.end());
    auto back = ReadBack(body, delimiter);
    ASSERT_EQ(back->DataBlocks.size(), 2u) << LogLines(log).size();
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_EQ(TDataBlockDescription::GetDataBlockDescriptionAsString(back->DataBlocks[i].get(), delimiter),
                TDataBlockDescription::GetDataBlockDescriptionAsString(format->DataBlocks[i].get(), delimiter));
    EXPECT_EQ(back->DataBlocks[0]->filterType, auxdatafilterSELECTED);
    EXPECT_EQ(back->DataBlocks[1]->filterType, auxdatafilterSTANDARD);
  }
  // Nothing is written for another class or for a description without blocks.
  TLines none;
  format->WriteSubObjects(none, U' ', &TAuxTestPoint::ClassObject, 3);
  TExportDescription::Create(TTestExportFormat::ClassObject, &model, "Empty")
      ->WriteSubObjects(none, U' ', &TDataBlockDescription::ClassObject, 3);
  EXPECT_TRUE(none.lines.empty());
}

// Rejected lines are reported and skipped; a block that never completes ends at the block's
// end line instead of reading the file beyond it.
TEST_F(ExportFormats, RejectedSubdataLinesAreReportedAndSkipped) {
  TAuxStringsLineSource source({"// a comment", "Nothing [BusNum] [] \"\"", "Bus [BusNum]", "[] [] \"\"",
                                "Bus", "  [BusName]", "  []", "  \"SELECTED\"", "Bus [BusNum] [] \"\" \"again\"",
                                "Bus [BusNum] [Point] ", "</SUBDATA>", "after"});
  auto back = ReadBack({}, U' ', &source);
  ASSERT_EQ(back->DataBlocks.size(), 2u);  // the one over four lines, and the one with a second string
  EXPECT_EQ(back->DataBlocks[0]->filterType, auxdatafilterSELECTED);
  EXPECT_EQ(back->DataBlocks[0]->FieldList->item(0)->TheField, 2);
  const auto lines = LogLines(log);
  EXPECT_THAT(lines, testing::Contains(HasSubstr("Nothing")));
  std::string rest;
  ASSERT_TRUE(source.ReadRawLine(rest));
  EXPECT_EQ(rest, "after");
  // Another sub-object class is not a description's.
  EXPECT_FALSE(back->ReadSubObjects(source, U' ', &TAuxTestPoint::ClassObject));
}

// Filter texts: what each sets and shows, and a text that is neither filter nor condition.
TEST_F(ExportFormats, FilterTextsSetModeAndName) {
  TDataBlockDescription* b = AddBlock({{1, 0}}, "");
  struct TCase {
    const char* text;
    bool ok;
    TAuxDataFilterMethod mode;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"", true, auxdatafilterNONE, "", "All"},
      {" selected ", true, auxdatafilterSELECTED, "", "SELECTED"},
      {"AREAZONE", true, auxdatafilterSTANDARD, "", "AREAZONE"},
      {"<DEVICE> Bus 1", true, auxdatafilterSTANDARD, "", "AREAZONE"},
      {"BusNum  >  2", true, auxdatafilterSTANDARD, "BusNum > 2", "BusNum > 2"},
      {"no such filter", false, auxdatafilterSTANDARD, "BusNum > 2", "BusNum > 2"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(b->PutData(ksfield::FilterName, c.text, "", 0), c.ok) << c.text;
    EXPECT_EQ(b->filterType, c.mode) << c.text;
    EXPECT_EQ(b->DBD_filterName, c.stored) << c.text;
    EXPECT_EQ(b->SGGetField(ksfield::FilterName, 0, 0, 0), c.shown) << c.text;
  }
  EXPECT_EQ(b->SGGetField(ksfield::ObjectType, 0, 0, 0), KsObjectNamePrettyOf(&TAuxTestBus::ClassObject));
  EXPECT_FALSE(b->PutData(ksfield::ObjectType, "Branch", "", 0));
  b->filterType = auxdatafilterSTANDARDNoPreFilter;
  b->DBD_filterName.clear();
  EXPECT_EQ(b->GetDBD_FilterName(), "");
}

// Writing: blocks append to one file, each with its own objects; an empty field list writes
// nothing and succeeds; a filter that names nothing fails with its message.
TEST_F(ExportFormats, WritingAppendsEachBlockToOneFile) {
  AddBlock({{1, 0}, {2, 0}}, "SELECTED");
  AddBlock({{1, 0}}, "BusNum > 1");
  AddBlock({}, "");
  const std::string file = Path("sub/out.aux");
  std::string err;
  ASSERT_TRUE(format->WriteData(&model, file, auxDEF, err, nullptr, nullptr)) << err;
  const std::string text = Read(file);
  const auto first = text.find("DATA (Bus");
  ASSERT_NE(first, std::string::npos);
  const auto second = text.find("DATA (Bus", first + 1);
  ASSERT_NE(second, std::string::npos);
  EXPECT_EQ(text.find("DATA (Bus", second + 1), std::string::npos);
  const std::string one = text.substr(first, second - first), two = text.substr(second);
  EXPECT_THAT(one, HasSubstr("\"Two\""));
  EXPECT_EQ(one.find("One"), std::string::npos);
  EXPECT_THAT(two, HasSubstr(" 2"));
  EXPECT_THAT(two, HasSubstr(" 3"));

  // Objects handed in by class replace the model's.
  TListByClass byClass;
  byClass[&TAuxTestBus::ClassObject] = std::make_unique<std::vector<TKsObject*>>(1, model.Bus(3));
  const std::string other = Path("other.aux");
  ASSERT_TRUE(format->DataBlocks[1]->WriteData(&model, other, auxDEF, err, 12, 6, nullptr, &byClass));
  EXPECT_THAT(Read(other), HasSubstr(" 3"));
  EXPECT_EQ(Read(other).find(" 2 "), std::string::npos);

  format->DataBlocks[1]->DBD_filterName = "no such filter";
  EXPECT_FALSE(format->WriteData(&model, Path("bad.aux"), auxDEF, err, nullptr, nullptr));
  EXPECT_EQ(err, "");  // every block is tried; the text left is the last block's
  EXPECT_FALSE(format->DataBlocks[1]->WriteData(&model, Path("bad.aux"), auxDEF, err, 12, 6, nullptr, nullptr));
  EXPECT_THAT(err, HasSubstr("no such filter"));
  EXPECT_THAT(err, HasSubstr("Bus\"."));
}

// "LOG" sends the data to the message log and leaves no file.
TEST_F(ExportFormats, TheFileNameLogWritesToTheMessageLog) {
  AddBlock({{1, 0}, {2, 0}}, "");
  const std::vector<std::string> warnings = {"Unknown"};
  std::string err;
  ASSERT_TRUE(format->WriteData(&model, "  log ", auxDEF, err, &warnings, nullptr)) << err;
  const auto lines = LogLines(log);
  EXPECT_THAT(lines, testing::Contains(HasSubstr("Unknown")));
  EXPECT_THAT(lines, testing::Contains(HasSubstr("DATA (Bus")));
  EXPECT_THAT(lines, testing::Contains(HasSubstr("Three")));
  EXPECT_FALSE(std::filesystem::exists("log"));
}

// The case-file record: a round trip in each version; sub-object classes only from 426; a
// record cut anywhere fails cleanly.
TEST_F(ExportFormats, BinaryRecordRoundTripsAndRefusesTruncation) {
  AddBlock({{1, 0}, {5, 0, 8, 4}}, "SELECTED", {&TAuxTestPoint::ClassObject});
  AddBlock({{2, 3}}, "BusNum > 1");
  format->defaultDigits = 9;
  for (std::int32_t version : {264, 425, 426}) {
    TMemoryStream s;
    TKsRecordWriter w(s, version);
    format->Store(w);
    EXPECT_EQ(format->ContainsDataBlocksWithSubdata(), true);
    s.SetPosition(0);
    TKsRecordReader r(s, version);
    auto back = TExportDescription::Load(TTestExportFormat::ClassObject, r, &model, true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, "Mine");
    EXPECT_EQ(back->defaultDigits, 9);
    ASSERT_EQ(back->DataBlocks.size(), 2u);
    EXPECT_EQ(back->DataBlocks[0]->SubDataList->size(), version >= 426 ? 1u : 0u);
    EXPECT_EQ(back->DataBlocks[1]->DBD_filterName, "BusNum > 1");
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_EQ(TDataBlockDescription::GetDataBlockDescriptionAsString(back->DataBlocks[i].get(), U' ').substr(0, 30),
                TDataBlockDescription::GetDataBlockDescriptionAsString(format->DataBlocks[i].get(), U' ').substr(0, 30));

    const std::string bytes(reinterpret_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
      TMemoryStream t;
      t.WriteBuffer(bytes.data(), static_cast<std::int64_t>(cut));
      t.SetPosition(0);
      TKsRecordReader rt(t, version);
      EXPECT_THROW(TExportDescription::Load(TTestExportFormat::ClassObject, rt, &model, false), EReadError) << cut;
    }
  }
  // A file below 426 whose sub-object count is not zero: logged once per block when asked.
  TMemoryStream s;
  TKsRecordWriter w(s, 300);
  w.WriteByte(0);
  w.WriteString("Old");
  w.WriteInteger(12);
  w.WriteInteger(6);
  w.WriteInteger(1);
  w.WriteString("Bus");
  w.WriteByte(0);
  w.WriteString("");
  w.WriteInteger(0);
  w.WriteInteger(2);
  w.WriteInteger(7);
  w.WriteInteger(7);
  s.SetPosition(0);
  TKsRecordReader r(s, 300);
  ASSERT_TRUE(TExportDescription::Load(TTestExportFormat::ClassObject, r, &model, true));
  EXPECT_THAT(LogLines(log), testing::Contains(HasSubstr("Ignoring old AUX Export Format subdata classes.  This")));
}

// The case's descriptions are found by name, created when allowed and deleted through the
// case model.
class TEditModel : public TKsDataModel {
 public:
  struct TClass : TKsDataModel::TClass {
    using TKsDataModel::TClass::TClass;
    int GetAuthorityLevel() const override { return 100; }
  };
  KS_DATA_MODEL_CLASS(TEditModel, TKsDataModel)
};
KS_DATA_MODEL_CLASS_IMPL(TEditModel)

TEST(ExportFormatFamily, TheCaseModelFindsCreatesAndDeletesItsDescriptions) {
  ClearCaseObjectFamilies();
  RegisterExportFormatFamilies();
  TEditModel model;
  const std::vector<std::string> values = {"First"};
  int create = cinfAlways;
  bool created = false;
  std::string message;
  TKsObject* d = model.findObjectFromKeyFields({0, -1, -1}, values, 1, adktPrimary,
                                              &TAuxFileExportFormatPS::ClassObject, {}, {}, create, created, message);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(created);
  EXPECT_EQ(model.FindAuxFileExportFormat(" first "), d);
  EXPECT_EQ(d->SGGetField(ksfield::ExpDescName, 0, 0, 0), "First");
  EXPECT_EQ(d->SGGetField(ksfield::TotalDigits, 0, 0, 0), "12");
  EXPECT_EQ(d->SGGetField(ksfield::DecimalPlaces, 0, 0, 0), "6");
  EXPECT_EQ(model.GetListOf(&TAuxFileExportFormatPS::ClassObject)->size(), 1u);
  EXPECT_TRUE(model.DeleteObject(*d));
  EXPECT_EQ(model.FindAuxFileExportFormat("First"), nullptr);
  ClearCaseObjectFamilies();
}
}  // namespace

namespace defaults {
// Classes named as the case's, so that the table's rows apply.
class TBus : public TKsObject {
  KS_CLASS(TBus, TKsObject)
};
class TLimitSet : public TKsObject {
  KS_CLASS(TLimitSet, TKsObject)
};
KS_CLASS_IMPL(TBus, .Name = "Bus")
KS_CLASS_IMPL(TLimitSet, .Name = "LimitSet")
class TTRLine : public TKsObject {
  KS_CLASS(TTRLine, TKsObject)
};
KS_CLASS_IMPL(TTRLine, .Name = "Branch")
class TSwitchedSHunt : public TKsObject {
  KS_CLASS(TSwitchedSHunt, TKsObject)
};
KS_CLASS_IMPL(TSwitchedSHunt, .Name = "Shunt")
class TPartPoint : public TKsObject {
  KS_CLASS(TPartPoint, TKsObject)
};
KS_CLASS_IMPL(TPartPoint, .Name = "PartPoint")
class TGenPartPoint : public TPartPoint {
  KS_CLASS(TGenPartPoint, TPartPoint)
};
KS_CLASS_IMPL(TGenPartPoint, .Name = "GenPartPoint")
class TLineShunts : public TKsObject {
  KS_CLASS(TLineShunts, TKsObject)
};
class TLineShuntsKind : public TLineShunts {
  KS_CLASS(TLineShuntsKind, TLineShunts)
};
KS_CLASS_IMPL(TLineShunts, .Name = "LineShunt")
KS_CLASS_IMPL(TLineShuntsKind, .Name = "LineShuntKind")
}  // namespace defaults

namespace {
std::vector<TSGFieldType> FieldsOf(const TSGFieldList& list) {
  std::vector<TSGFieldType> fields;
  for (int i = 0; i < list.Count(); ++i) fields.push_back(list.item(i)->TheField);
  return fields;
}

TEST(DefaultFieldLists, PassesVariantsAndSplitBlocks) {
  TAuxTestModel model;
  bool more = true;
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subs;
  BuildDefaultFieldList(&model, &defaults::TBus::ClassObject, 0, false, 1, more, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::BusNum, ksfield::BusPUVolt, ksfield::BusAngle}));
  EXPECT_FALSE(more);
  EXPECT_EQ(fields->item(1)->digits, 10);
  EXPECT_EQ(fields->item(1)->rod, 8);
  BuildDefaultFieldList(&model, &defaults::TBus::ClassObject, 0, false, 2, more, fields, subs);
  EXPECT_TRUE(more);
  EXPECT_EQ(fields->findfield(ksfield::BusPUVolt, 0), -1);
  EXPECT_GE(fields->findfield(ksfield::BusVoltLimHigh, 4), 0);
  EXPECT_EQ(subs, nullptr);
  GetDefaultFieldList(&model, &defaults::TBus::ClassObject, 10, true, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::ObjectID, ksfield::CTGLoadThrow}));
  // Both terminals are keys; with companions their names and voltages follow each number.
  BuildDefaultFieldList(&model, &defaults::TTRLine::ClassObject, 0, true, 1, more, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::BusNum, ksfield::BusName, ksfield::BusNomVolt,
                                                          ksfield::BusNum, ksfield::BusName, ksfield::BusNomVolt,
                                                          ksfield::LineCircuit, ksfield::LineStatus}));
  EXPECT_EQ(fields->item(3)->busloc, 1);
  GetDefaultFieldList(&model, &TAuxTestBus::ClassObject, 0, false, fields, subs);  // no row
  EXPECT_EQ(fields->Count(), 0);

  auto d = TExportDescription::Create(TAuxFileExportFormatPS::ClassObject, &model, "Temporary Export Format");
  AddDefaultDataBlockSplit(&model, *d, &defaults::TBus::ClassObject, 0, true, "");
  AddDefaultDataBlockSplit(&model, *d, &defaults::TLimitSet::ClassObject, 0, true, "SELECTED");
  ASSERT_EQ(d->DataBlocks.size(), 3u);
  EXPECT_EQ(d->DataBlocks[2]->filterType, auxdatafilterSELECTED);

  // Transformers (variant 1): the line's keys; taps, phase and automatic control are state, the
  // transformer's own data is input.
  BuildDefaultFieldList(&model, &defaults::TTRLine::ClassObject, 1, false, 1, more, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::BusNum, ksfield::BusNum, ksfield::LineCircuit,
                                                          ksfield::LineStatus, ksfield::XFAuto, ksfield::XFRegMax,
                                                          ksfield::XFRegMin, ksfield::LineTap, ksfield::LinePhase}));
  EXPECT_EQ(fields->item(7)->busloc, 1);
  BuildDefaultFieldList(&model, &defaults::TTRLine::ClassObject, 1, false, 2, more, fields, subs);
  EXPECT_TRUE(more);
  EXPECT_EQ(fields->findfield(ksfield::LineTap, 1), -1);
  for (TSGFieldType f : {ksfield::XFTableNum, ksfield::XFMVABase, ksfield::XfrmerMagnetizingB})
    EXPECT_GE(fields->findfield(f, f == ksfield::XfrmerMagnetizingB ? 1 : 0), 0) << f;
  EXPECT_GE(fields->findfield(ksfield::XFNominalKV, 1), 0);
  // The line row (variant 0) holds none of it.
  BuildDefaultFieldList(&model, &defaults::TTRLine::ClassObject, 0, false, 0, more, fields, subs);
  EXPECT_EQ(fields->findfield(ksfield::XFTableNum, 0), -1);

  // Switched shunts (variant 1): status, nominal values and band as state; the ten blocks and
  // the control as input. Bus shunts (variant 0) are keys only, so a split gives one block.
  BuildDefaultFieldList(&model, &defaults::TSwitchedSHunt::ClassObject, 1, false, 1, more, fields, subs);
  EXPECT_GE(fields->findfield(ksfield::SSNMVR, 0), 0);
  EXPECT_EQ(fields->findfield(ksfield::SSBlockMVarPerStep, 9), -1);
  BuildDefaultFieldList(&model, &defaults::TSwitchedSHunt::ClassObject, 1, false, 2, more, fields, subs);
  EXPECT_GE(fields->findfield(ksfield::SSBlockMVarPerStep, 9), 0);
  EXPECT_EQ(fields->item(fields->findfield(ksfield::SSBlockNumSteps, 3))->digits, 3);
  EXPECT_EQ(fields->findfield(ksfield::SSNMVR, 0), -1);
  // Owners: the first, then the further positions the class supports (none by default).
  EXPECT_EQ(fields->findfield(ksfield::OwnerNum, 1), -1);
  SetDefaultListOwnerCount([](TKsObjectClass cls) { return cls == &defaults::TSwitchedSHunt::ClassObject ? 4 : 1; });
  BuildDefaultFieldList(&model, &defaults::TSwitchedSHunt::ClassObject, 1, false, 2, more, fields, subs);
  SetDefaultListOwnerCount(nullptr);
  const int first = fields->findfield(ksfield::OwnPercent, 0);
  ASSERT_GE(first, 0);
  using TAt = std::vector<std::pair<TSGFieldType, std::int32_t>>;
  TAt owners;
  for (int i = first + 1; i <= first + 6; ++i) owners.emplace_back(fields->item(i)->TheField, fields->item(i)->busloc);
  EXPECT_EQ(owners, (TAt{{ksfield::OwnerNum, 1}, {ksfield::OwnPercent, 1}, {ksfield::OwnerNum, 2},
                         {ksfield::OwnPercent, 2}, {ksfield::OwnerNum, 3}, {ksfield::OwnPercent, 3}}));
  EXPECT_EQ(fields->item(first + 6)->digits, 6);
  EXPECT_EQ(fields->item(first + 6)->rod, 3);
  BuildDefaultFieldList(&model, &defaults::TSwitchedSHunt::ClassObject, 1, false, 2, more, fields, subs);
  EXPECT_EQ(fields->findfield(ksfield::OwnerNum, 1), -1);
  auto shunts = TExportDescription::Create(TAuxFileExportFormatPS::ClassObject, &model, "Shunts");
  AddDefaultDataBlockSplit(&model, *shunts, &defaults::TSwitchedSHunt::ClassObject, 1, true, "");
  AddDefaultDataBlockSplit(&model, *shunts, &defaults::TSwitchedSHunt::ClassObject, 0, true, "");
  EXPECT_EQ(shunts->DataBlocks.size(), 3u);

  // Participation points: the row serves derived point classes too; line shunts' row does not.
  GetDefaultFieldList(&model, &defaults::TGenPartPoint::ClassObject, 0, false, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::PPntType, ksfield::WhoAmI, ksfield::PPntParFac,
                                                          ksfield::PPntUseFixedParFac, ksfield::PPntPFInit}));
  EXPECT_EQ(fields->item(0)->busloc, 1);
  GetDefaultFieldList(&model, &defaults::TLineShunts::ClassObject, 11, false, fields, subs);
  EXPECT_EQ(FieldsOf(*fields), (std::vector<TSGFieldType>{ksfield::ObjectID, ksfield::BreakerDelay}));
  GetDefaultFieldList(&model, &defaults::TLineShuntsKind::ClassObject, 0, false, fields, subs);
  EXPECT_EQ(fields->Count(), 0);

  // No category chosen: nothing written, no file made.
  std::string err;
  TTestFolder dir;
  const std::string file = (std::filesystem::path(dir.Path()) / "none.aux").string();
  EXPECT_TRUE(WriteDefaultDataAuxFile(0, file, &model, err));
  EXPECT_FALSE(std::filesystem::exists(file));
}
}  // namespace

namespace {
// The supplemental-data rows name fields the classes offer, so that their records read back.
TEST(DefaultFieldLists, SupplementalDataRowsNameTheClassesFields) {
  TAuxTestModel model;
  std::unique_ptr<TSGFieldList> fields;
  std::unique_ptr<std::vector<TKsObjectClass>> subs;
  for (const TKsObjectClassInfo* cls :
       {static_cast<const TKsObjectClassInfo*>(&TKsSupplementalClassification::ClassObject),
        static_cast<const TKsObjectClassInfo*>(&TKsSupplementalData::ClassObject),
        static_cast<const TKsObjectClassInfo*>(&TKsSupplementalDataAssignment::ClassObject)}) {
    GetDefaultFieldList(&model, cls, 0, false, fields, subs);
    ASSERT_GE(fields->Count(), 2) << cls->ClassName();
    for (int i = 0; i < fields->Count(); ++i) {
      const TSGFieldType f = fields->item(i)->TheField;
      if (f == ksfield::DataMaintainerAssign) continue;  // offered by every maintained class
      EXPECT_NE(cls->FindFieldRow(f), nullptr) << cls->ClassName() << " " << f;
    }
  }
}
}  // namespace
