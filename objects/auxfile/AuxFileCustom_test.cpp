#include "objects/auxfile/AuxFileCustom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "objects/datamodel/DataModelTestSupport.h"
#include "objects/script/ScriptTestSupport.h"
#include "objects/auxfile/LocalStreamHolder.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "ui/core/MessageLogList.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {
class AuxFileReader : public TAuxModelTest {
 protected:
  void SetUp() override {
    TAuxModelTest::SetUp();
    TAuxTestModel::commands = &TestScriptCommands();
    ScriptTestCalls().clear();
    SetScriptAbortState(0);
    SetScriptActivityMode(0);
  }
  void TearDown() override {
    SetScriptAbortState(0);
    TAuxModelTest::TearDown();
  }

  // Reads the text as a file; the log joined by line breaks in log_.
  bool Read(const std::string& text, TCreateIfNotFoundOption create = cinfAlways, bool execute = true,
            const std::vector<TKsObjectClass>* types = nullptr, const std::string& section = "") {
    const std::string file = WriteFile("in.aux", text);
    TCircularListBoxGeneric messages(false);
    TKsGenericDataModel* m = &model;
    error_.clear();
    const bool ok = TCustomAuxFileData::ReadAuxFile(file, m, create, types, &messages, kAllAuxSections, section,
                                                    error_, execute);
    log_.clear();
    for (int i = 0; i < messages.ItemsCount(); ++i) log_ += messages.Item(i) + "\n";
    return ok;
  }

  // "number:name:area:volt[:point=value...]" of every bus, in list order, joined by ";".
  std::string Buses() const {
    std::string text;
    for (const auto& b : model.buses) {
      if (!text.empty()) text += ";";
      text += std::to_string(b->FNumber) + ":" + b->FName + ":" + std::to_string(b->FArea) + ":" +
              std::to_string(static_cast<int>(b->FVolt * 100 + 0.5));
      for (const auto& p : b->points) text += ":" + p.name + "=" + p.value;
    }
    return text;
  }

  std::string log_;
  std::string error_;
};

struct TReadCase {
  const char* name;
  const char* text;
  bool ok;
  const char* buses;               // after reading, with buses 1 "One" and 2 "Two" present before
  std::vector<const char*> logs;   // parts the log must hold
  const char* error = nullptr;     // part of the error text
  const char* calls = "";          // test commands run, joined by ";"
  TCreateIfNotFoundOption create = cinfAlways;
};

const TReadCase kReadCases[] = {
    {"comments only", "// nothing\n\n   // here\n", true, "1:One:1:100;2:Two:1:100",
     {"Starting load of auxiliary file: ", "Finished load of auxiliary file: "}},
    {"full header creates with the caller's default",
     "DATA (Bus, [BusNum, BusName, AreaNum])\n{\n 3 \"Three\" 2\n 1 One 5\n}\n", true,
     "1:One:5:100;2:Two:1:100;3:Three:2:100",
     {"DATA (BUS, [BUSNUM, BUSNAME, AREANUM]):", "(2)LOG::AuxFileCustom_KsT_Log_recordsreadfromfile",
      "(1) records created"}},
    {"full header with NO never creates", "DATA (Bus, [BusNum, BusName, AreaNum], AUXCSV, NO)\n{\n9, Nine, 1\n2, Deux, 3\n}",
     true, "1:One:1:100;2:Deux:3:100",
     {"(1)LOG::AuxFileCustom_KsT_Log_recordsskippedwhenreadingfileobjectnotfoundcreated",
      "LOG::AuxFileCustom_KsT_Log_Unabletofind[Bus 9]"}},
    {"prompted creation follows the caller's never", "DATA (Bus, [BusNum, BusName, AreaNum])\n{\n9 Nine 1\n}", true,
     "1:One:1:100;2:Two:1:100", {"(1)LOG::AuxFileCustom_KsT_Log_recordsskipped"}, nullptr, "", cinfNever},
    {"concise header always creates", "Bus (BusNum, BusName, AreaNum, BusPUVolt)\n{\n7 Seven 4 1.05\n}", true,
     "1:One:1:100;2:Two:1:100;7:Seven:4:105", {"(1) records created"}, nullptr, "", cinfNever},
    {"concise header with a bracketed field list", "Bus ([BusNum, BusPUVolt], AUXCSV)\n{\n2, 0.95\n}", true,
     "1:One:1:100;2:Two:1:95", {}},
    {"record over three lines and comments between",
     "DATA (Bus, [BusNum, BusName, AreaNum, BusPUVolt])\n{\n1\n// note\nUno\n3 0.9\n}", true,
     "1:Uno:3:90;2:Two:1:100", {}},
    {"extra values warn and apply", "DATA (Bus, [BusNum, AreaNum])\n{\n2 4 extra\n}", true, "1:One:1:100;2:Two:4:100",
     {"KsT_Log_WarningtheobjecthasreadextradatastringsItispossibl:1[Bus 2]"}},
    {"terminator cuts a record short", "DATA (Bus, [BusNum, AreaNum, BusPUVolt])\n{\n2 6\n} text after", true,
     "1:One:1:100;2:Two:6:100",
     {"KsT_Log_TerminationStringencounteredbeforereadingtheexpect:1}", " 2 6",
      "KsT_Log_Blankentrieswillbeappendedtofillintheexpectednumbe"}},
    {"SUBDATA blocks go to their object",
     "DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n<SUBDATA Point>\n  A 1\n  // c\n  \"B C\" 2\n</SUBDATA>\n2 3\n}", true,
     "1:One:2:100:A=1:B C=2;2:Two:3:100", {}},
    {"SUBDATA cuts a record short", "DATA (Bus, [BusNum, AreaNum])\n{\n1\n<SUBDATA Point>\nA 1\n</SUBDATA>\n}", true,
     "1:One:1:100:A=1;2:Two:1:100", {"KsT_Log_SUBDATAdeclarationencounteredbeforereadingtheexpec"}},
    {"SUBDATA of a missing object is skipped",
     "DATA (Bus, [BusNum, AreaNum], AUXDEF, NO)\n{\n9 2\n<SUBDATA Point>\nA 1\n</SUBDATA>\n2 5\n}", true,
     "1:One:1:100;2:Two:5:100", {}},
    {"SUBDATA without its angle bracket stops the file",
     "DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n<SUBDATA Point\n}\nDATA (Bus, [BusNum, AreaNum])\n{\n2 9\n}", false,
     "1:One:2:100;2:Two:1:100", {}, "KsT_Log_SUBDATAdeclarationisnotterminatedwith:1<SUBDATA Point"},
    {"SUBDATA of another class stops the file", "DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n<SUBDATA Branch>\n</SUBDATA>\n}",
     false, "1:One:2:100;2:Two:1:100", {}, "KsT_Log_ObjectdoesnotsupportasaSUBDATAobjecttype:1Branch"},
    {"SUBDATA that never ends stops the file", "DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n<SUBDATA Point>\nA 1\n", false,
     "1:One:2:100:A=1;2:Two:1:100", {}, "KsT_Log_InvalidSUBDATAForobjecttype:1Point"},
    {"end of file inside a record stops the file", "DATA (Bus, [BusNum, AreaNum, BusName])\n{\n1 2\n", false,
     "1:One:1:100;2:Two:1:100", {}, "KsT_Log_Errorfoundwhilereadingrecordnumberofthissectionstarts:11"},
    {"unknown class skips only its section",
     "DATA (Nothing, [A, B])\n{\n1 2\n}\nDATA (Bus, [BusNum, AreaNum])\n{\n2 8\n}", true, "1:One:1:100;2:Two:8:100",
     {"KsT_Log_Unrecognizedobjecttype"}},
    {"wrong argument count skips only its section",
     "DATA MyData (Bus)\n{\n1 2\n}\nDATA (Bus, [BusNum, AreaNum])\n{\n2 8\n}", true, "1:One:1:100;2:Two:8:100",
     {"KsT_Log_TheDatastatementmustcontainexactly2or3arguments:1MyData"}},
    {"keys that are not in the field list skip the section",
     "DATA (Bus, [AreaNum, BusPUVolt])\n{\n1 2\n}\nBus (BusNum, AreaNum)\n{\n1 4\n}", true, "1:One:4:100;2:Two:1:100",
     {"KsT_Log_Theinputdatadoesnotadequatelydefineeachobject"}},
    {"secondary keys find objects", "DATA (Bus, [BusName, BusPUVolt])\n{\nTwo 1.1\nNine 1.2\n}", true,
     "1:One:1:100;2:Two:1:110", {"(1)LOG::AuxFileCustom_KsT_Log_recordsskipped"}},
    {"labels find objects", "DATA (Bus, [Label, BusPUVolt])\n{\n\"Main Sub\" 1.1\n\"Nope\" 1.2\n\"\" 1.3\n}", true,
     "1:One:1:110;2:Two:1:100",
     {"KsT_Log_Unabletofind[Bus LOG::AuxFileCustom_KsT_Log_ObjectWithLabel\"Nope\"]",
      "KsT_Log_ObjectWithLabel\"\"LOG::AuxFileCustom_KsT_Log_MissingLabel]"}},
    {"required fields missing: nothing is created", "DATA (Bus, [BusNum, BusName])\n{\n8 Eight\n9 Nine\n}", true,
     "1:One:1:100;2:Two:1:100",
     {"KsT_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:2\n", "\n   FLD::",
      "      LOG::AuxFileCustom_KsT_Log_Unabletocreatebecausenotallrequiredfieldshavebeens:1[Bus 9]"}},
    {"unknown first word stops the file", "SOMETHING else\nDATA (Bus, [BusNum, AreaNum])\n{\n2 8\n}", false,
     "1:One:1:100;2:Two:1:100", {"KsT_Log_ErrorOnlySCRIPTandDATAcommandsareallowedinTavri"}},
    {"scripts run their statements", "SCRIPT\n{\n Echo(a, \"b c\"); Echo;\n} Echo(never);\n", true,
     "1:One:1:100;2:Two:1:100", {"Script: Echo(a, \"b c\"); Echo;", "Script: Echo;"}, nullptr, "Echo|a| \"b c\";Echo"},
    {"a script header of two words stops the file", "SCRIPT My Script {\nEcho(1);\n}", false, "1:One:1:100;2:Two:1:100",
     {"KsT_Log_ErrorinscriptheaderError: \"{\" was expected but \"S\" was found."}},
    {"a statement error stops the file", "SCRIPT {\nEcho(\"a\" b);\n}\nSCRIPT { Echo(2); }", false,
     "1:One:1:100;2:Two:1:100", {"KsT_Log_Errorinscriptstatementsdefinition"}},
    {"an empty script stops the file", "SCRIPT { }\nSCRIPT { Echo(2); }", false, "1:One:1:100;2:Two:1:100", {}},
    {"an unknown command stops the file", "SCRIPT { Echo(1); Nope(2); Echo(3); }", false, "1:One:1:100;2:Two:1:100",
     {"KsT_Log_UnknownScriptCommand\"Nope\"."}, "KsT_Log_UnknownScriptCommand", "Echo|1"},
    {"a failing command stops the file", "SCRIPT { Fail; }\nDATA (Bus, [BusNum, AreaNum])\n{\n2 8\n}", false,
     "1:One:1:100;2:Two:1:100", {"KsT_Log_Errorinscriptactionexecutionit failed"}, "it failed", "Fail"},
    {"StopFile skips the rest without a message",
     "SCRIPT { Echo(1); StopFile; Echo(2); Echo(3); Echo(4); }\nDATA (Bus, [BusNum, AreaNum])\n{\n2 8\n}", true,
     "1:One:1:100;2:Two:1:100", {}, nullptr, "Echo|1;StopFile"},
    {"a validation warning is logged and the command runs", "SCRIPT { Warn(x); }", true, "1:One:1:100;2:Two:1:100",
     {"KsT_Log_Warninginscriptactionvalidationcareful"}, nullptr, "Warn|x"},
    {"an execution note is logged on success", "SCRIPT { Noted; Echo(1); }", true, "1:One:1:100;2:Two:1:100",
     {"KsT_Log_Errorinscriptactionexecutiona note"}, nullptr, "Noted;Echo|1"},
    {"invalid arguments stop the file", "SCRIPT { BadArgs(1); Echo(1); }", false, "1:One:1:100;2:Two:1:100",
     {"KsT_Log_Errorinscriptactionvalidationbad arguments"}, "bad arguments"},
};

TEST_F(AuxFileReader, FilesInObjectsAndLogOut) {
  for (const TReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    model.buses.clear();
    model.AddBus(1, "One");
    model.AddBus(2, "Two");
    model.addPrimaryLabelForObject("Main Sub", *model.buses[0]);
    ScriptTestCalls().clear();
    const bool ok = Read(c.text, c.create);
    EXPECT_EQ(ok, c.ok) << log_ << error_;
    EXPECT_EQ(Buses(), c.buses) << log_;
    for (const char* part : c.logs) EXPECT_THAT(log_, HasSubstr(part));
    if (c.error != nullptr) {
      EXPECT_THAT(error_, HasSubstr(c.error));
    }
    std::string calls;
    for (const auto& call : ScriptTestCalls()) calls += (calls.empty() ? "" : ";") + call;
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(GetScriptAbortState(), 0);
  }
}

TEST_F(AuxFileReader, ChangeBracketsAroundSections) {
  model.AddBus(1, "One");
  ASSERT_TRUE(Read("DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n}\nSCRIPT { Echo; }\nBus (BusNum, AreaNum)\n{\n1 3\n}"));
  EXPECT_EQ(model.events,
            (std::vector<std::string>{"start model", "start Bus", "finish Bus", "start Bus", "finish Bus", "finish model"}));
  EXPECT_FALSE(model.POWERSYSTEM_ChangingForEntireModel);
}

TEST_F(AuxFileReader, PostCreationAndAfterUpdateRunOncePerRecord) {
  model.AddBus(1, "One");
  ASSERT_TRUE(Read("DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n<SUBDATA Point>\nA 1\n</SUBDATA>\n5 3\n}"));
  EXPECT_EQ(model.Bus(1)->afterUpdates, 1);
  EXPECT_EQ(model.Bus(1)->postCreations, 0);
  ASSERT_NE(model.Bus(5), nullptr);
  EXPECT_EQ(model.Bus(5)->postCreations, 1);
  EXPECT_EQ(model.Bus(5)->afterUpdates, 1);
  // A class that discards its new object: counted as read and skipped, not created.
  model.rejectNextCreations = true;
  ASSERT_TRUE(Read("DATA (Bus, [BusNum, AreaNum])\n{\n6 3\n1 4\n}"));
  EXPECT_EQ(model.Bus(6), nullptr);
  EXPECT_THAT(log_, HasSubstr("(2)LOG::AuxFileCustom_KsT_Log_recordsreadfromfile"));
  EXPECT_THAT(log_, HasSubstr("(1)LOG::AuxFileCustom_KsT_Log_recordsskipped"));
  EXPECT_THAT(log_, Not(HasSubstr("records created")));
}

TEST_F(AuxFileReader, ValidationOnlyReadsButChangesNothing) {
  model.AddBus(1, "One");
  ASSERT_TRUE(Read("SCRIPT { Echo(1); }\nDATA (Bus, [BusNum, AreaNum])\n{\n1 2\n9 9\n}", cinfAlways, false));
  EXPECT_EQ(Buses(), "1:One:1:100");
  EXPECT_TRUE(ScriptTestCalls().empty());
  EXPECT_THAT(log_, HasSubstr("KsT_Log_Successfulvalidationofrecords"));
  EXPECT_EQ(model.startChanges, 0);
  EXPECT_FALSE(Read("SCRIPT { Nope; }", cinfAlways, false));
  EXPECT_THAT(log_, HasSubstr("KsT_Log_Errorinscriptactionvalidation"));
}

TEST_F(AuxFileReader, TypeListsAndSectionNames) {
  model.AddBus(1, "One");
  const std::vector<TKsObjectClass> lines{&TAuxTestLine::ClassObject};
  ASSERT_TRUE(Read("DATA (Bus, [BusNum, AreaNum])\n{\n1 2\n}\nDATA (Branch, [BusNumFrom, BusNumTo, LineCircuit])\n{\n1 2 3\n}",
                   cinfAlways, true, &lines));
  EXPECT_EQ(Buses(), "1:One:1:100");
  EXPECT_EQ(model.lines.size(), 1u);
  EXPECT_THAT(log_, HasSubstr("BusLOG::AuxFileCustom_KsT_Log_Skippingrecordsofthistype"));

  const char* named = "SCRIPT Go { Echo(1); }\nSCRIPT Other { Echo(2); }\nSCRIPT go { Echo(3); }\n"
                      "DATA Go (Bus, [BusNum, AreaNum])\n{\n1 5\n}\nDATA (Bus, [BusNum, AreaNum])\n{\n1 6\n}";
  ASSERT_TRUE(Read(named, cinfAlways, true, nullptr, "GO"));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo|1"}));
  EXPECT_THAT(log_, HasSubstr("KsT_Log_WarningThereareseveralScriptsectionsinthefileOnlyt:1go"));
  EXPECT_EQ(Buses(), "1:One:5:100");
  ScriptTestCalls().clear();
  ASSERT_TRUE(Read(named));
  EXPECT_EQ(ScriptTestCalls(), (std::vector<std::string>{"Echo|1", "Echo|2", "Echo|3"}));

  auto source = TAuxStringsLineSource::FromText(named);
  std::vector<std::string> scripts, datas;
  ASSERT_TRUE(TCustomAuxFileData::ReturnScriptDataBlockNames(model, *source, scripts, datas));
  EXPECT_EQ(scripts, (std::vector<std::string>{"GO", "OTHER", "GO"}));
  EXPECT_EQ(datas, (std::vector<std::string>{"GO"}));
}

TEST_F(AuxFileReader, AFileThatLoadsItselfStopsAtTheNestingLimit) {
  const std::string file = Path("self.aux");
  WriteFile("self.aux", "SCRIPT { Echo(in); LoadFile(\"" + file + "\"); }\n");
  TKsGenericDataModel* m = &model;
  std::string error;
  EXPECT_FALSE(TCustomAuxFileData::ReadAuxFile(file, m, cinfAlways, nullptr, nullptr, error));
  EXPECT_THAT(error, HasSubstr("levels deep"));
  EXPECT_EQ(ScriptTestCalls().size(), static_cast<std::size_t>(2 * kMaxAuxFileNesting));
}

TEST_F(AuxFileReader, MissingFileRaisesAfterNothingBegan) {
  TKsGenericDataModel* m = &model;
  std::string error;
  EXPECT_ANY_THROW(TCustomAuxFileData::ReadAuxFile(Path("missing.aux"), m, cinfAlways, nullptr, nullptr, error));
  EXPECT_TRUE(model.events.empty());
}

TEST_F(AuxFileReader, StreamNumbersStandForFiles) {
  model.AddBus(1, "One");
  TMemoryStream stream;
  const std::string text = "DATA (Bus, [BusNum, AreaNum])\n{\n1 7\n}\n";
  stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  LocalStreamHolder().SetTemporaryFolder(dir_.string());
  const int id = LocalStreamHolder().AddStream(stream);
  TKsGenericDataModel* m = &model;
  std::string error;
  EXPECT_TRUE(TCustomAuxFileData::ReadAuxFile(" <" + std::to_string(id) + "> ", m, cinfAlways, nullptr, nullptr, error));
  EXPECT_EQ(Buses(), "1:One:7:100");
  LocalStreamHolder().ClearAllStreams();
  LocalStreamHolder().SetTemporaryFolder("");
}
}  // namespace
