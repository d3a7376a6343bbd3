#include "foundation/captions/CaptionLookup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/captions/CaptionFile.h"
#include "foundation/captions/CaptionLists.h"
#include "foundation/captions/CaptionTestSupport.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/fields/VariableNameManager.h"
#include "platform/Locale.h"

namespace {
// Fields 1 (BusNum) and 2 (BusName) of the field type table; the class names field 2 "Name".
class TCaptionTestClass : public TKsClassInfo {
 public:
  using TKsClassInfo::TKsClassInfo;
  void SGRegisterVariableNames() const override {
    GetVariableNameManager().AddVariableNameTypeUnits(this, "BusNum", sgFieldTypeUseDefault, "",
                                                      TSGFieldTypeRec{1, 0});
    GetVariableNameManager().AddVariableNameTypeUnits(this, "Name", sgFieldTypeUseDefault, "",
                                                      TSGFieldTypeRec{2, 0});
  }
};
constinit const TCaptionTestClass kCaptionBus("TCaptionBus", nullptr);

// Lookups against an empty caption folder, with the entries each test adds.
class CaptionLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCaptionProgramFolder(empty_.Path());
    FreeCaptionList();
    list_ = GetCaptionList();
  }
  void TearDown() override {
    SetCaptionProgramFolder("");
    FreeCaptionList();
    SetPowerShownInKWUnits(false);
    SetUserFormatSettings(TFormatSettings{});
    SetObjectNameOfClassFunction(nullptr);
  }

  template <class TEntry>
  TEntry& Add(TSGType kind, const std::string& id1, const std::string& id2, const std::string& f1,
              const std::string& f2 = "") {
    auto e = std::make_unique<TEntry>();
    TEntry& ref = *e;
    e->SetID1(id1);
    e->SetID2(id2);
    e->SetField1(f1);
    e->SetField2(f2);
    EXPECT_TRUE(list_->ListByType(kind)->AddGeneralEntryCaption(std::move(e)));
    return ref;
  }

  TScratchFolder empty_;
  TKsCaptionList* list_ = nullptr;
};
}  // namespace

TEST_F(CaptionLookupTest, MissingEntriesShowTheirKeysAsPassed) {
  const std::pair<std::function<std::string()>, std::string> cases[] = {
      {[] { return GetMSGCaption("FileIO", "KsT_Msg_Error"); }, "MSG::FileIO_KsT_Msg_Error"},
      {[] { return GetLOGCaption(" fileio ", "KsT_Log_X"); }, "LOG:: fileio _KsT_Log_X"},
      {[] { return GetPMICaption("Grid", "KsT_PMI_X"); }, "PMI::Grid_KsT_PMI_X"},
      {[] { return GetBMCCaption("Main", "KsT_BMC_X"); }, "BMC::Main_KsT_BMC_X"},
      {[] { return GetVarFieldCaption("bus", "BusNum"); }, "FLD::bus_BusNum"},
      {[] { return GetVarHeaderCaption("Bus", "BusNum"); }, "HDR::Bus_BusNum"},
      {[] { return GetVarDescriptionCaption("Bus", "BusNum"); }, "DSC::Bus_BusNum"},
      {[] { return GetDisFieldCaption("Disp", "V"); }, "DFL::Disp_V"},
      {[] { return GetDisHeaderCaption("Disp", "V"); }, "DHD::Disp_V"},
      {[] { return GetDisDescriptionCaption("Disp", "V"); }, "DDS::Disp_V"},
      {[] { return GetVarFieldCaption("Bus", "BusNum", false); }, ""},
      {[] { return GetDisDescriptionCaption("Disp", "V", false); }, ""},
      {[] { return GetModelExplorerNodeCaption("Net"); }, "MEX_FLD::ModelExplorerGUINodes_Net"},
      {[] { return GetModelExplorerNodeTabCaption("Net"); }, "MEX_TAB::ModelExplorerGUINodes_Net"},
      {[] { return GetAdvancedFilterExplanationCaption("AreaFilter", "Bus"); }, "FILADV_EXP::AreaFilter/Bus"},
      {[] { return GetDeviceFilterExplanationCaption("AreaFilter", "Bus"); }, "FILDEV_EXP::AreaFilter/Bus"},
      {[] { return GetCaseObjectNamePrettyCaption("Bus"); }, ""},
      {[] { return GetDisplayObjectNamePrettyCaption("Bus"); }, ""},
  };
  for (const auto& [lookup, expected] : cases) EXPECT_EQ(lookup(), expected);
}

TEST_F(CaptionLookupTest, FoundTextsHaveTheirUnitsFilled) {
  Add<TKsMSGCaption>(sgtMSG, "FileIO", "KsT_Msg_Flow", "ppp and ppp, qqq, sss, $$$ but PPP");
  Add<TKsMSGCaption>(sgtMSG, "FileIO", "KsT_Msg_Empty", "", "second only");
  Add<TKsCOPCaption>(sgtCOP, "CaseObjectNamePretty", "Gen", "Gen ppp");
  EXPECT_EQ(GetMSGCaption(" fileio ", "kst_msg_flow"), "MW and MW, Mvar, MVA, $ but PPP");
  SetPowerShownInKWUnits(true);
  TFormatSettings euro;
  euro.CurrencyString = "\xE2\x82\xAC";
  SetUserFormatSettings(euro);
  EXPECT_EQ(GetMSGCaption("FileIO", "KsT_Msg_Flow"), "kW and kW, kvar, kVA, \xE2\x82\xAC but PPP");
  // An empty text in the language shown counts as missing; pretty names keep placeholders.
  EXPECT_EQ(GetMSGCaption("FileIO", "KsT_Msg_Empty"), "MSG::FileIO_KsT_Msg_Empty");
  EXPECT_EQ(GetCaseObjectNamePrettyCaption("gen"), "Gen ppp");
  EXPECT_EQ(GetCaseObjectPathCaption("Gen"), "");
  EXPECT_EQ(GetDisplayObjectPathCaption("Gen"), "");
}

TEST_F(CaptionLookupTest, SecondaryLanguageFallsBackToPrimaryPerText) {
  auto& v = Add<TKsVARCaption>(sgtVAR, "Bus", "BusNum", "Number", "Nummer");
  v.SetDescr1("The number");
  v.SetHeader1("Num");
  v.SetHeader2("Nr");
  auto& d = Add<TKsVARCaption>(sgtVAR, "Bus", "BusName", "Name", "");
  d.SetDescr1("The name");
  d.SetDescr2("Der Name");
  struct TCase {
    int language;
    std::string field, header, descr, otherField, otherDescr;
  };
  const TCase cases[] = {
      {1, "Number", "Num", "The number", "Name", "The name"},
      {2, "Nummer", "Nr", "The number", "Name", "Der Name"},
      {0, "Nummer", "Nr", "The number", "Name", "Der Name"},
  };
  for (const TCase& c : cases) {
    SetCaptionLanguage(c.language);
    EXPECT_EQ(GetVarFieldCaption("Bus", "BusNum"), c.field);
    EXPECT_EQ(GetVarHeaderCaption("Bus", "BusNum"), c.header);
    EXPECT_EQ(GetVarDescriptionCaption("Bus", "BusNum"), c.descr);
    EXPECT_EQ(GetVarFieldCaption("Bus", "BusName"), c.otherField);
    EXPECT_EQ(GetVarDescriptionCaption("Bus", "BusName"), c.otherDescr);
  }
  SetCaptionLanguage(1);
}

TEST_F(CaptionLookupTest, ObjectFieldsUseTheClassNameThenTheTableName) {
  Add<TKsVARCaption>(sgtVAR, "CaptionBus", "BusNum", "Number");
  Add<TKsVARCaption>(sgtVAR, "CaptionBus", "BusName", "Name from the table's variable");
  Add<TKsVARCaption>(sgtVAR, "CaptionBus", "BusLoadMW:3", "Load ppp at 3");
  Add<TKsDISCaption>(sgtDIS, "CaptionBus", "BusNum", "Shown number");
  // The class's own name for field 1; field 2's class name "Name" has no caption, so the
  // table's name BusName is asked; field 12 is not registered for the class.
  EXPECT_EQ(GetObjectFieldCaption(&kCaptionBus, 1, 0), "Number");
  EXPECT_EQ(GetObjectFieldCaption(&kCaptionBus, 2, 0), "Name from the table's variable");
  EXPECT_EQ(GetObjectFieldCaption(&kCaptionBus, 12, 3), "Load MW at 3");
  EXPECT_EQ(GetObjectFieldCaption(&kCaptionBus, 12, 4), "FLD::CaptionBus_BusLoadMW:4");
  EXPECT_EQ(GetObjectFieldHeader(&kCaptionBus, 12, 0), "HDR::CaptionBus_BusLoadMW");
  EXPECT_EQ(GetObjectFieldDescription(&kCaptionBus, 1, 0), "DSC::CaptionBus_BusNum");
  EXPECT_EQ(GetDisplayObjectFieldCaption(&kCaptionBus, 1, 0), "Shown number");
  EXPECT_EQ(GetDisplayObjectFieldHeader(&kCaptionBus, 1, -2), "DHD::CaptionBus_BusNum:-2");
  EXPECT_EQ(GetDisplayObjectFieldDescription(&kCaptionBus, 2, 0), "DDS::CaptionBus_BusName");

  SetObjectNameOfClassFunction([](TKsObjectClass) { return std::string("Bus"); });
  EXPECT_EQ(GetObjectFieldCaption(&kCaptionBus, 1, 0), "FLD::Bus_BusNum");
  EXPECT_EQ(GetObjectFieldCaption(nullptr, 1, 0), "FLD::Bus_BusNum");
}

TEST_F(CaptionLookupTest, FilterExplanationsJoinPrefixAndBody) {
  auto& prefix = Add<TKsCOPCaption>(sgtCOP, "PREFIX", "Bus", "Buses ");
  prefix.SetHeader1("Device: ");
  EXPECT_EQ(GetAdvancedFilterExplanationCaption("AreaFilter", "Bus"), "Buses ");
  EXPECT_EQ(GetDeviceFilterExplanationCaption("AreaFilter", "Bus"), "Device: ");
  auto& body = Add<TKsCOPCaption>(sgtCOP, "AreaFilter", "Bus", "in areas above ppp");
  body.SetHeader1("in areas");
  EXPECT_EQ(GetAdvancedFilterExplanationCaption("areafilter", "bus"), "Buses in areas above MW");
  EXPECT_EQ(GetDeviceFilterExplanationCaption("AreaFilter", "Bus"), "Device: in areas");
  EXPECT_EQ(GetAdvancedFilterExplanationCaption("ZoneFilter", "Gen"), "FILADV_EXP::ZoneFilter/Gen");
}

TEST_F(CaptionLookupTest, ModelExplorerNodesAndPrettyNamesComeFromTheirLists) {
  auto& node = Add<TKsMEXCaption>(sgtMEX, "ModelExplorerGUINodes", "Network", "Network ppp");
  node.SetHeader1("Net");
  Add<TKsDOPCaption>(sgtDOP, "DisplayObjectNamePretty", "DisplayBus", "Bus Symbol");
  EXPECT_EQ(GetModelExplorerNodeCaption("network"), "Network MW");
  EXPECT_EQ(GetModelExplorerNodeTabCaption("Network"), "Net");
  EXPECT_EQ(GetDisplayObjectNamePrettyCaption("displaybus"), "Bus Symbol");
  EXPECT_EQ(GetCaseObjectNamePrettyCaption("DisplayBus"), "");
}

TEST(UnitTextsTest, PlaceholdersAreReplacedInOrderAndCaseSensitively) {
  EXPECT_EQ(ReplaceUnitPlaceholders(""), "");
  EXPECT_EQ(ReplaceUnitPlaceholders("pppp qq sssss $$$$"), "MWp qq MVAss $$");
  EXPECT_EQ(GetFieldCaptionWithUnits(12), "Load MW");
  EXPECT_EQ(GetFieldCaptionWithUnits(13), "Load Mvar");
}
