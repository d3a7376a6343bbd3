#include "foundation/fields/globtype.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/SysUtils.h"

namespace {

constexpr TSGFieldType kBusNum = 1, kBusName = 2, kBusPUVolt = 3;

std::vector<std::pair<TSGFieldType, int>> Entries(const TSGFieldList& list) {
  std::vector<std::pair<TSGFieldType, int>> r;
  for (int i = 0; i < list.Count(); ++i) r.emplace_back(list.item(i)->TheField, list.item(i)->busloc);
  return r;
}

TEST(FieldRecords, CreateAndCompareByBothMembers) {
  const TSGFieldTypeRec a = TSGFieldTypeRec::Create(kBusNum, 2);
  EXPECT_EQ(a.TheField, kBusNum);
  EXPECT_EQ(a.busloc, 2);
  EXPECT_EQ(a, TSGFieldTypeRec::Create(kBusNum, 2));
  EXPECT_NE(a, TSGFieldTypeRec::Create(kBusNum, 3));
  EXPECT_NE(a, TSGFieldTypeRec::Create(kBusName, 2));
  const TSGFieldTypeBusLoc d(kBusNum, 1);
  EXPECT_EQ(d.digits, -1000);
  EXPECT_EQ(d.rod, -1000);
}

TEST(FieldList, ItemAtTheEndIsNullAndNegativeIndexRaises) {
  TSGFieldList list;
  EXPECT_EQ(list.item(0), nullptr);
  TSGFieldTypeBusLoc* d = list.addfield(kBusNum, 0, 8, 2);
  EXPECT_EQ(list.item(0), d);
  EXPECT_EQ(d->digits, 8);
  EXPECT_EQ(d->rod, 2);
  EXPECT_EQ(list.item(1), nullptr);
  EXPECT_THROW(list.item(-1), EListError);
  EXPECT_THROW(list.insertfield(3, kBusName, 0), EListError);
  EXPECT_THROW(list.Delete(1), EListError);
  EXPECT_EQ(list.getAbbrev(5), "");
}

TEST(FieldList, FindsAndRemovesByFieldAndLocation) {
  TSGFieldList list;
  EXPECT_EQ(list.findfield(kBusNum, 0), -1);
  EXPECT_EQ(list.findfield("BusNum", 0), 0);
  list.addfield(kBusName, 0);
  list.addfield(kBusNum, 2);
  list.addfield(kBusNum, 0);
  list.addfield(kBusNum, 2);  // duplicates may coexist
  list.insertfield(0, kBusPUVolt, 1);
  EXPECT_EQ(Entries(list), (std::vector<std::pair<TSGFieldType, int>>{
                               {kBusPUVolt, 1}, {kBusName, 0}, {kBusNum, 2}, {kBusNum, 0}, {kBusNum, 2}}));
  EXPECT_EQ(list.findfield(kBusNum, 0), 3);
  EXPECT_EQ(list.findfield(kBusNum, 2), 2);
  EXPECT_EQ(list.findfield(kBusNum, 1), -1);
  EXPECT_EQ(list.findfieldAnyBusLoc(kBusNum), 2);  // the first added of either location
  EXPECT_EQ(list.findfield("busnum", 2), kBusNum);
  EXPECT_EQ(list.findfield("BUSPUVOLT", 1), kBusPUVolt);
  EXPECT_EQ(list.findfield("BusPUVolt", 0), 0);

  list.removeField(kBusNum, 2);  // every duplicate goes
  EXPECT_EQ(Entries(list), (std::vector<std::pair<TSGFieldType, int>>{{kBusPUVolt, 1}, {kBusName, 0}, {kBusNum, 0}}));
  list.addfield(kBusNum, 7);
  list.RemoveFieldAnyBusLoc(kBusNum);
  EXPECT_EQ(Entries(list), (std::vector<std::pair<TSGFieldType, int>>{{kBusPUVolt, 1}, {kBusName, 0}}));
}

TEST(FieldList, AbbreviationCarriesTheLocation) {
  TSGFieldList list;
  list.addfield(kBusNum, 2);
  list.addfield(kBusNum, 0);
  list.addfield(kBusName, -1);
  EXPECT_EQ(list.getAbbrev(0), "BusNum__2");
  EXPECT_EQ(list.getAbbrev(1), "BusNum");
  EXPECT_EQ(list.getAbbrev(2), "BusName__-1");
}

TEST(FieldList, SortsByNameThenLocation) {
  TSGFieldList list;
  list.addfield(kBusNum, 3);
  list.addfield(kBusPUVolt, 0);
  list.addfield(kBusNum, 1);
  list.addfield(kBusName, 1);
  list.Sort(CompareSGFieldTypeBusLocByName);
  EXPECT_EQ(Entries(list), (std::vector<std::pair<TSGFieldType, int>>{
                               {kBusName, 1}, {kBusNum, 1}, {kBusNum, 3}, {kBusPUVolt, 0}}));
  const TSGFieldTypeBusLoc a(kBusNum, 1), b(kBusNum, 1), c(kBusName, 9);
  EXPECT_EQ(CompareSGFieldTypeBusLocByName(&a, &b), 0);
  EXPECT_EQ(CompareSGFieldTypeBusLocByName(&a, &c), 1);
  EXPECT_EQ(CompareSGFieldTypeBusLocByName(&c, &a), -1);
}

TEST(CaseFormats, KeywordsParseForSavingAndOpening) {
  struct Case {
    const char* text;
    bool saveOk;
    TKsFileType save;
    bool openOk;
    TKsFileType open;
  };
  const Case cases[] = {
      {"\"ksb13\"", true, KsKSB13, false, KsKSB},
      {"PTI", false, KsKSB, true, KsPTI},
      {"abbspider", false, KsKSB, true, KsABBSpiderEMS},
      {"  \" pti33 \"  ", true, KsPTI33, true, KsPTI33},
      {"AuxSecond", true, KsAUXSecondary, false, KsKSB},
      {"powersimmf", true, KsPowerVazMF, true, KsPowerVazMF},
      {"PowerVazMF", true, KsPowerVazMF, true, KsPowerVazMF},  // the written form reads back too
      {"KSV", false, KsKSB, false, KsKSB},
      {"\"", false, KsKSB, false, KsKSB},
      {"", false, KsKSB, false, KsKSB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TKsFileType t = KsKSB;
    EXPECT_EQ(TextToCaseFormat(c.text, t), c.saveOk);
    EXPECT_EQ(t, c.save);  // left alone on failure
    t = KsKSB;
    EXPECT_EQ(TextToOpenCaseFormat(c.text, t), c.openOk);
    EXPECT_EQ(t, c.open);
  }
  EXPECT_EQ(CaseFormatToText(KsAUXNET), "AUXNetwork");
  EXPECT_EQ(CaseFormatToText(KsKSB6a), "KSB6");
  EXPECT_EQ(CaseFormatToText(KsKSD), "");
  EXPECT_EQ(CaseFormatToText(static_cast<TKsFileType>(200)), "");
}

TEST(CaseFormats, WrittenKeywordsReadBack) {
  int opened = 0, saved = 0;
  for (int code = 0; code < KsFileTypeCount; ++code) {
    const auto t = static_cast<TKsFileType>(code);
    const std::string text = CaseFormatToText(t);
    TKsFileType back;
    if (TextToOpenCaseFormat(text, back)) {
      EXPECT_EQ(back, t) << text;
      ++opened;
    }
    if (TextToCaseFormat(text, back)) {
      EXPECT_EQ(back, t) << text;
      ++saved;
    }
  }
  EXPECT_EQ(opened, 30);
  EXPECT_EQ(saved, 43);
}

TEST(AppMode, SubModeIsSavedAndRestored) {
  EXPECT_EQ(GetAppMode(), amBuild);
  EXPECT_EQ(GetAppSubMode(), asmBuildCASE);
  EXPECT_TRUE(SetAppMode(amVaz));
  EXPECT_EQ(GetAppMode(), amVaz);
  EXPECT_TRUE(SetAppSubMode(asmVazPV));
  EXPECT_EQ(SaveAppSubMode(), asmVazPV);
  SetAppSubMode(asmVazQV);
  RestoreAppSubMode();
  EXPECT_EQ(GetAppSubMode(), asmVazPV);
  SetAppMode(amBuild);
  SetAppSubMode(asmBuildCASE);
  EXPECT_EQ(AppTypeCount(), 34);
  EXPECT_EQ(ksaSA, 33);
}

TEST(EnumerationTexts, TransformerConnectionsSplitIntoReadableSides) {
  struct Case {
    XFConfigType config;
    const char* from;
    const char* to;
    TXFConfigTypeSingle fromSingle, toSingle;
  };
  const Case cases[] = {
      {WyeWye, "Wye", "Wye", ctsWye, ctsWye},
      {GWyeDelta, "Gwye", "Delta", ctsGWye, ctsDelta},
      {GWyeGWyeShunt, "Gwye", "SHUNT Gwye", ctsGWye, ctsShuntGWye},
      {ShuntDeltaGWye, "Shunt Delta", "Gwye", ctsShuntDelta, ctsGWye},
      {ShuntGWyeGWyeShunt, "Shunt Gwye", "SHUNT Gwye", ctsShuntGWye, ctsShuntGWye},
      {GWyeDeltaShunt, "Gwye", "SHUNT Delta", ctsGWye, ctsShuntDelta},
      {xfconfig_Unknown, "Unknown", "Unknown", ctsUnknown, ctsUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(XFConfigToText(c.config));
    std::string from, to;
    SplitXFConfigText(c.config, from, to);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    EXPECT_EQ(TextToXFConfigSingle(from), c.fromSingle);
    EXPECT_EQ(TextToXFConfigSingle(to), c.toSingle);
  }
  EXPECT_EQ(XFConfigToText(ShuntWyeGWye), "Shunt Wye - Gwye");
  EXPECT_EQ(XFConfigSingleToText(ctsShuntGWye), "Shunt GWye");
  EXPECT_EQ(TextToXFConfigSingle("triangle"), ctsUnknown);
}

TEST(EnumerationTexts, MonitorValueMeanings) {
  const TTSMonitorValueMeaningSet all = 0x1F;
  const TTSMonitorValueMeaningSet percentDev = MonitorValueMeaningBit(tsmvmPercentDeviation);
  struct Case {
    const char* text;
    TTSMonitorValueMeaningSet allowed;
    TTSMonitorValueMeaning expected;
  };
  const Case cases[] = {
      {"percent dev", MonitorValueMeaningBit(tsmvmActual), tsmvmActual},
      {"percent dev", percentDev, tsmvmPercentDeviation},
      {" Percent ", all, tsmvmPercent},
      {"actual deviation", all, tsmvmActualDeviation},
      {"actual", all, tsmvmActual},
      {"d/dx", all, tsmvmDerivative},
      {"", all, tsmvmActual},
      {"xyz", all, tsmvmActual},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToMonitorValueMeaning(c.text, c.allowed), c.expected) << c.text;

  std::string text;
  EXPECT_EQ(NextMonitorValueMeaning(tsmvmDerivative, all, text), tsmvmActual);
  EXPECT_EQ(text, "Actual");
  const TTSMonitorValueMeaningSet some = MonitorValueMeaningBit(tsmvmPercent) | percentDev;
  EXPECT_EQ(NextMonitorValueMeaning(tsmvmPercentDeviation, some, text), tsmvmPercent);
  EXPECT_EQ(NextMonitorValueMeaning(tsmvmPercent, some, text), tsmvmPercentDeviation);
  EXPECT_EQ(text, "Percent Deviation");
  EXPECT_EQ(NextMonitorValueMeaning(tsmvmPercent, 0, text), tsmvmPercent);
  EXPECT_EQ(MonitorValueMeaningPrefix(tsmvmPercentDeviation), "%Dev ");
  EXPECT_EQ(MonitorValueMeaningToText(static_cast<TTSMonitorValueMeaning>(9)), "Actual");
}

TEST(EnumerationTexts, IdentifierStylesAndBranchStatus) {
  TIDType t = idName;
  EXPECT_TRUE(TextToIDType("name_kv", t));
  EXPECT_EQ(t, idNameKV);
  EXPECT_TRUE(TextToIDType("LABEL", t));
  EXPECT_EQ(t, idLabel);
  EXPECT_FALSE(TextToIDType("Name", t));  // only the three cycled styles are read
  EXPECT_EQ(t, idNum);
  EXPECT_EQ(NextIDType(idNum), idNameKV);
  EXPECT_EQ(NextIDType(idNameKV), idLabel);
  EXPECT_EQ(NextIDType(idLabel), idNum);
  EXPECT_EQ(NextIDType(idNameNum), idNameNum);
  EXPECT_EQ(BranchFullStatusToText(bfstFromClosed), "Open To End");
  EXPECT_EQ(BranchFullStatusToText(bfstToClosed), "Open From End");
}

TEST(EnumerationTexts, LimitSetLetters) {
  EXPECT_EQ(LimitSetLetter(3, 15), "C");
  EXPECT_EQ(LimitSetLetter(1, 15), "A");
  EXPECT_EQ(LimitSetLetter(16, 15), "");
  EXPECT_EQ(LimitSetLetter(0, 15), "");
  EXPECT_EQ(LimitSetFromLetter(" c ", 0, 15), 3);
  EXPECT_EQ(LimitSetFromLetter("Z", 4, 15), 4);
  EXPECT_EQ(LimitSetFromLetter("", 4, 15), 4);
  EXPECT_EQ(LimitSetFromLetter("@", 4, 15), 4);
  EXPECT_EQ(NextLimitSet(15, 15), 1);
  EXPECT_EQ(NextLimitSet(3, 15), 4);
  std::array<std::int32_t, 15> limits;
  limits.fill(7);
  ClearLimitSet(limits);
  for (std::int32_t v : limits) EXPECT_EQ(v, 0);
}

}  // namespace
