#include "caseio/text/NERCFlowgates.h"

#include <xlsxwriter.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/interfaces/Interface.h"
#include "case/testing/CaseBuilder.h"
#include "caseio/text/FlowgateWorkbookFile.h"
#include "objects/core/ObjectsCore.h"
#include "platform/SysUtils.h"
#include "testing/KsTestFolder.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"
#include "ui/core/MessageLogTestSupport.h"

using ::testing::HasSubstr;

namespace {

using TRow = std::vector<std::string>;

// One book row: ID, description, monitored, contingent, O/C.
TRow Row(const std::string& id, const std::string& name, const std::string& monitored,
         const std::string& contingent = "", const std::string& oc = "") {
  return {id, "", "", "", name, "", "", monitored, contingent, oc, ""};
}

class NERCFlowgates : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  void SetUp() override {
    SetMessageLogList(&log_);
    ps_ = std::make_unique<TPowerSystem>("book");
    TCaseBuilder b(*ps_);
    b.Area(1, "North").Area(2, "South");
    b.Bus(1, "ALPHA", 345, 1).Bus(2, "BETA", 345, 1).Bus(3, "GAMMA", 138, 2).Bus(4, "GAMMA", 345, 2);
    b.Bus(5, "LONGNAME_ONE", 500, 2).Bus(6, "LONGNAME_TWO", 500, 2);
    b.Line(1, 2, "1", 0.01, 0.1, 0).Line(2, 3, "1", 0.01, 0.1, 0).Line(2, 4, "2", 0.01, 0.1, 0);
    b.Line(5, 6, "1", 0.01, 0.1, 0);
    ps_->PermuteBusesByName(nameIndex_);
  }
  void TearDown() override { SetMessageLogList(nullptr); }

  TTRLine* Line(int from, int to, const std::string& ckt) {
    return ps_->PSFindBus(from)->FindLine(ps_->PSFindBus(to), ckt);
  }
  std::string LogText() {
    std::string text;
    for (int i = 0; i < log_.ItemsCount(); ++i) text += log_.Item(i) + "\n";
    return text;
  }

  TTestFolder folder_;
  TCircularListBoxGeneric log_{false};
  std::unique_ptr<TPowerSystem> ps_;
  std::vector<std::int32_t> nameIndex_;
};

TEST_F(NERCFlowgates, ElementTextsFindTheirBranchOrAreas) {
  struct TCase {
    std::string text;
    bool found, areaForm;
    int from, to;
    const char* ckt;
    bool fromIsFrom;
  };
  const TCase cases[] = {
      {"ALPHA    345 BETA     345 1", true, false, 1, 2, "1", true},
      {"beta     345 alpha    345 1", true, false, 1, 2, "1", false},
      {"BETA     345 GAMMA    345 2", true, false, 2, 4, "2", true},
      {"BETA     345 GAMMA    138 1", true, false, 2, 3, "1", true},
      // No kV matches: the first GAMMA of the name index, then every GAMMA for the circuit.
      {"BETA     345 GAMMA    500 2", true, false, 2, 4, "2", true},
      {"LONGNAME_ONE   500 LONGNAME_TWO   500 1", true, false, 5, 6, "1", true},
      {"ALPHA    345 BETA     345 7", false, false, 0, 0, "", false},
      {"NOBODY   345 BETA     345 1", false, false, 0, 0, "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TNERCFlowgateElement e = ParseNERCFlowgateElement(c.text, *ps_, nameIndex_);
    EXPECT_EQ(e.Found, c.found);
    EXPECT_EQ(e.AreaForm, c.areaForm);
    if (!c.found) continue;
    EXPECT_EQ(e.Element, Line(c.from, c.to, c.ckt));
    EXPECT_EQ(e.FromIsFrom, c.fromIsFrom);
  }
  const TNERCFlowgateElement areas = ParseNERCFlowgateElement("ca North  South", *ps_, nameIndex_);
  EXPECT_TRUE(areas.Found && areas.AreaForm);
  EXPECT_EQ(areas.Element, ps_->FindAreaByName("North"));
  EXPECT_EQ(areas.SecondArea, ps_->FindAreaByName("South"));
  const TNERCFlowgateElement missing = ParseNERCFlowgateElement("CA North West", *ps_, nameIndex_);
  EXPECT_FALSE(missing.Found);
  EXPECT_TRUE(missing.AreaForm);
}

TEST_F(NERCFlowgates, RowsBecomeInterfaces) {
  const std::vector<TRow> rows = {
      Row("7", "Seven", "ALPHA    345 BETA     345 1", "BETA     345 GAMMA    138 1", " c "),
      Row("7", "", "CA North South"),
      Row("9", "Nine", "BETA     345 GAMMA    345 2"),
      Row("7", "Seven", "", "BETA     345 GAMMA    345 2"),
  };
  EXPECT_EQ(ReadNERCFlowgateRows(rows, *ps_), 3);
  TInterface* seven = ps_->FindInterface("Seven");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->Num, 7);
  EXPECT_TRUE(seven->UseNames);
  ASSERT_EQ(seven->ElementList.size(), 3u);
  EXPECT_EQ(seven->ElementList[0]->data_ElementType, iekBranch);
  EXPECT_EQ(seven->ElementList[1]->data_ElementType, iekBranchClose);
  EXPECT_EQ(seven->ElementList[2]->data_ElementType, iekArea);
  EXPECT_FALSE(seven->ElementList[2]->data_FromIsFrom);
  TInterface* again = ps_->FindInterface("Seven #7");
  ASSERT_NE(again, nullptr) << "the second flowgate 7 takes a name of its own";
  ASSERT_EQ(again->ElementList.size(), 1u);
  EXPECT_EQ(again->ElementList[0]->data_ElementType, iekBranchOpen);
  EXPECT_EQ(ps_->InterfaceCount(), 3);

  // Names already taken: " #12", then "_1".
  EXPECT_EQ(ReadNERCFlowgateRows({Row("12", "X", "ALPHA    345 BETA     345 1")}, *ps_), 1);
  EXPECT_EQ(ReadNERCFlowgateRows({Row("12", "X", "ALPHA    345 BETA     345 1")}, *ps_), 1);
  EXPECT_EQ(ReadNERCFlowgateRows({Row("12", "X", "ALPHA    345 BETA     345 1")}, *ps_), 1);
  EXPECT_NE(ps_->FindInterface("X #12_1"), nullptr);
}

TEST_F(NERCFlowgates, ErrorsAreLoggedAndTheUserDecides) {
  TScriptedUi ui;
  ui.answers = {mrNoToAll};
  const std::vector<TRow> rows = {
      Row("1", "One", "ALPHA    345 BETA     345 1"),
      Row("1", "", "NOBODY   345 BETA     345 1", "CA North South"),
      Row("2", "Two", "ALPHA    345 BETA     345 1", "NOBODY   345 BETA     345 1"),
      Row("3", "Three", "ALPHA    345 BETA     345 1"),
  };
  EXPECT_EQ(ReadNERCFlowgateRows(rows, *ps_), 1);
  EXPECT_EQ(ui.shown.size(), 1u) << "asked once, then no to all";
  EXPECT_THAT(ui.shown[0], HasSubstr("Area to Area Contingencies are not supported yet."));
  EXPECT_NE(ps_->FindInterface("Three"), nullptr);
  EXPECT_EQ(ps_->FindInterface("One"), nullptr);
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("KsT_Log_NERCInputErrorFlowgate1-One\n Area to Area Contingencies are not supported yet.\n"));
  EXPECT_THAT(log, HasSubstr(" Cont Branch \"NOBODY   345 BETA     345 1\" Not Found\n"));
  EXPECT_THAT(log, HasSubstr("KsT_Log_PartialInterfaceNOTreadin"));
}

TEST_F(NERCFlowgates, WithoutADialogPartialFlowgatesAreKept) {
  const std::vector<TRow> rows = {Row("1", "One", "ALPHA    345 BETA     345 1"),
                                  Row("1", "", "NOBODY   345 BETA     345 1")};
  EXPECT_EQ(ReadNERCFlowgateRows(rows, *ps_), 1);
  EXPECT_THAT(LogText(), HasSubstr(" Branch \"NOBODY   345 BETA     345 1\" Not Found.\n"));
  EXPECT_THAT(LogText(), HasSubstr("KsT_Log_PartialInterfacereadin"));
}

TEST_F(NERCFlowgates, DamagedRowsRaise) {
  EXPECT_THROW(ReadNERCFlowgateRows({Row("x", "X", "")}, *ps_), EConvertError);
  EXPECT_THROW(ReadNERCFlowgateRows({TRow{"1", "", ""}}, *ps_), EListError);
}

TEST_F(NERCFlowgates, CSVFilesAreReadWithQuotedFields) {
  const std::string file = folder_.File("book.csv");
  std::ofstream(file, std::ios::binary)
      << "ID,Control Areas,Security Coord.,Trans. Provider,Description,No of Elem.,Type,Monitored,Contingent,O/C,R\r\n"
      << "5,,,,\"Five, \"\"quoted\"\"\",,,ALPHA    345 BETA     345 1,,,\r\n"
      << "   \r\n"
      << " ,,,,ignored,,,,,,\r\n";
  EXPECT_EQ(ReadNERCFlowgatesFromCSV(file, *ps_), 1);
  EXPECT_NE(ps_->FindInterface("Five, \"quoted\""), nullptr);

  TScriptedUi ui;
  const std::string empty = folder_.File("empty.csv");
  std::ofstream(empty, std::ios::binary) << "ID,Control Areas\r\n";
  EXPECT_EQ(ReadNERCFlowgatesFromCSV(empty, *ps_), 0);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_THAT(ui.shown[0], HasSubstr("KsT_MSG_NERCBookofflowgatescsvempty"));
  EXPECT_THROW(ReadNERCFlowgatesFromCSV(folder_.File("none.csv"), *ps_), EFOpenError);
}

TEST_F(NERCFlowgates, WorkbookSheetsAndHeaders) {
  const auto sheet = [](const std::string& name, bool lowerId) {
    TMemoryFlowgateWorkbook::TSheet s;
    s.Name = name;
    for (int c = 1; c <= 11; ++c) s.Cells[{1, c}] = kNERCFlowgateHeaders[c - 1];
    s.Cells[{1, 1}] = lowerId ? "id" : "  ID ";
    s.Cells[{2, 1}] = "3";
    s.Cells[{2, 5}] = name;
    s.Cells[{2, 8}] = "ALPHA    345 BETA     345 1";
    return s;
  };
  TScriptedUi ui;
  TMemoryFlowgateWorkbook book;
  book.Sheets = {sheet("Data", false), sheet("FlowGates", false)};
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbook(book, *ps_), 1);
  EXPECT_NE(ps_->FindInterface("FlowGates"), nullptr);
  book.Sheets = {sheet("Sheet1", false)};
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbook(book, *ps_), 1);
  EXPECT_NE(ps_->FindInterface("Sheet1"), nullptr);
  EXPECT_TRUE(ui.shown.empty());
  book.Sheets = {sheet("A", false), sheet("B", false)};
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbook(book, *ps_), 0);
  book.Sheets = {sheet("Sheet1", true)};
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbook(book, *ps_), 0);
  ASSERT_EQ(ui.shown.size(), 2u);
  EXPECT_THAT(ui.shown[0], HasSubstr(":1\r\n"));
  EXPECT_THAT(ui.shown[0], HasSubstr(":4"));
  EXPECT_THAT(ui.shown[1], HasSubstr("KsT_Msg_Theheadersoftheflowgateworksheetarenotconsistentwi"));
}

TEST_F(NERCFlowgates, ExportWritesTheLayoutThatReadsBack) {
  auto* iface = new TInterface(ps_.get(), 4, "Four", BranchLimitArray{});
  iface->AddElement(iekBranch, Line(1, 2, "1"), nullptr, false, false, 1.0f);
  iface->AddElement(iekArea, ps_->FindAreaByName("North"), ps_->FindAreaByName("South"), false, false, 1.0f);
  iface->AddElement(iekBranchClose, Line(2, 3, "1"), nullptr, false, true, 1.0f);
  ps_->InsertInterface(iface);
  TMemoryFlowgateWorkbook book;
  book.Sheets.resize(2);
  book.Sheets[0].Name = "Flowgates";
  book.Sheets[1].Name = "FLOWGATES1";
  WriteNERCFlowgatesToWorkbook(book, *ps_);
  ASSERT_EQ(book.SheetCount(), 3);
  EXPECT_EQ(book.SheetName(1), "FLOWGATES2");
  EXPECT_EQ(book.Cell(1, 1, 8), "Monitored Element");
  EXPECT_EQ(book.Cell(1, 2, 1), "4");
  EXPECT_EQ(book.Cell(1, 2, 5), "Four");
  EXPECT_EQ(book.Cell(1, 2, 8), "BETA     345 ALPHA    345 1");
  EXPECT_EQ(book.Cell(1, 3, 8), "CA North South");
  EXPECT_EQ(book.Cell(1, 4, 9), "BETA     345 GAMMA    138 1");
  EXPECT_EQ(book.Cell(1, 4, 10), "C");
  EXPECT_EQ(book.Cell(1, 5, 1), "");

  // Read back into a fresh copy of the case: the same elements.
  TPowerSystem& ps = *ps_;
  book.SetSheetName(1, "flowgates");
  ps.DeleteInterface(iface, false);
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbook(book, ps), 1);
  TInterface* back = ps.FindInterface("Four");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->ElementList.size(), 3u);
  EXPECT_EQ(back->ElementList[0]->data_Element, Line(1, 2, "1"));
  EXPECT_FALSE(back->ElementList[0]->data_FromIsFrom);
  EXPECT_EQ(back->ElementList[1]->data_ElementType, iekArea);
  EXPECT_EQ(back->ElementList[2]->data_ElementType, iekBranchClose);
  EXPECT_TRUE(back->ElementList[2]->data_FromIsFrom);
}

TEST_F(NERCFlowgates, WorkbookFilesRoundTrip) {
  auto* iface = new TInterface(ps_.get(), 4, "Four", BranchLimitArray{});
  iface->AddElement(iekBranch, Line(1, 2, "1"), nullptr, false, false, 1.0f);
  iface->AddElement(iekBranchOpen, Line(2, 3, "1"), nullptr, false, true, 1.0f);
  ps_->InsertInterface(iface);
  const std::string file = folder_.File("book.xlsx");
  WriteNERCFlowgatesToWorkbookFile(file, *ps_);
  WriteNERCFlowgatesToWorkbookFile(file, *ps_);  // a second export keeps the first sheet
  TMemoryFlowgateWorkbook book;
  LoadFlowgateWorkbook(file, book);
  ASSERT_EQ(book.SheetCount(), 2);
  EXPECT_EQ(book.SheetName(1), "FLOWGATES1");
  EXPECT_EQ(book.SheetName(2), "FLOWGATES");
  EXPECT_EQ(book.Cell(2, 1, 1), "ID");
  EXPECT_EQ(book.Cell(2, 2, 8), "BETA     345 ALPHA    345 1");
  EXPECT_EQ(book.Cell(2, 3, 9), "BETA     345 GAMMA    138 1");

  ps_->DeleteInterface(iface, false);
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbookFile(file, *ps_), 1) << "the sheet named flowgates is read";
  TInterface* back = ps_->FindInterface("Four");
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->ElementList.size(), 2u);
  EXPECT_EQ(back->ElementList[0]->data_Element, Line(1, 2, "1"));
  EXPECT_FALSE(back->ElementList[0]->data_FromIsFrom);
  EXPECT_EQ(back->ElementList[1]->data_ElementType, iekBranchOpen);
}

TEST_F(NERCFlowgates, WorkbooksMadeElsewhereAreRead) {
  // Numbers as numbers, texts as shared strings, the book on the second sheet.
  const std::string file = folder_.File("other.xlsx");
  lxw_workbook* wb = workbook_new(file.c_str());
  workbook_add_worksheet(wb, "Data");
  lxw_worksheet* ws = workbook_add_worksheet(wb, "FlowGates");
  for (int c = 0; c < 11; ++c) worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), kNERCFlowgateHeaders[c], nullptr);
  worksheet_write_number(ws, 1, 0, 7, nullptr);
  worksheet_write_string(ws, 1, 4, "Seven & <more>", nullptr);
  worksheet_write_string(ws, 1, 7, "CA North South", nullptr);
  worksheet_write_number(ws, 2, 0, 7, nullptr);
  worksheet_write_string(ws, 2, 7, "ALPHA    345 BETA     345 1", nullptr);
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
  EXPECT_EQ(ReadNERCFlowgatesFromWorkbookFile(file, *ps_), 1);
  TInterface* seven = ps_->FindInterface("Seven & <more>");
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->Num, 7);
  EXPECT_EQ(seven->ElementList.size(), 2u);

  const std::string text = folder_.File("plain.xlsx");
  std::ofstream(text, std::ios::binary) << "not a workbook";
  TMemoryFlowgateWorkbook book;
  EXPECT_THROW(LoadFlowgateWorkbook(text, book), EFOpenError);
  EXPECT_THROW(LoadFlowgateWorkbook(folder_.File("none.xlsx"), book), EFOpenError);
  EXPECT_THROW(SaveFlowgateWorkbook(book, folder_.File("no/such/folder/x.xlsx")), EWriteError);
}

}  // namespace
