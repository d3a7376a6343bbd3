#include "caseio/text/NERCFlowgates.h"

#include <cmath>
#include <memory>

#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "case/interfaces/Interface.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageLogQueue.h"

const char* const kNERCFlowgateHeaders[11] = {"ID",
                                              "Control Areas",
                                              "Security Coord.",
                                              "Trans. Provider",
                                              "Description",
                                              "No of Elem.",
                                              "Type of Flowgate",
                                              "Monitored Element",
                                              "Contingent Element",
                                              "O/C",
                                              "Rationale for Flowgate"};

namespace {

constexpr const char* kUnit = "FileIO";

using TRows = std::vector<std::vector<std::string>>;

void Log(const std::string& text) { AddToMessageLog(text, true); }

void ShowError(const std::string& text) { ShowMessageDialog(text, mtError, mbOK, 0, mrOk, true); }

std::string Sub(const std::string& text, std::size_t from1, std::size_t length) {
  return from1 - 1 < text.size() ? text.substr(from1 - 1, length) : std::string();
}

// The bus of a name, told apart by its kV field when several carry the name: the last whose
// nominal kV matches to the hundredth, else the first of the name.
TBus* FindNamedBus(TPowerSystem& ps, const std::vector<std::int32_t>& nameIndex, const std::string& name,
                   const std::string& kvField, std::int32_t& first, std::int32_t& last) {
  TBus* bus = ps.BusFastFindByName(name, 0, nameIndex, first, last, false);
  if (!bus || last <= first) return bus;
  double kv = 0;
  if (!StringClass::isNumericDUS(Trim(kvField), kv)) return bus;
  const long target = std::lround(kv * 100);
  TBus* match = nullptr;
  for (std::int32_t p = first; p <= last; ++p) {
    TBus* candidate = ps.Bus(nameIndex[static_cast<std::size_t>(p)]);
    if (candidate && std::lround(static_cast<double>(candidate->fnomvoltage) * 100) == target) match = candidate;
  }
  return match ? match : bus;
}

bool IsInteger(const std::string& text, int& value) { return StringClass::isInteger(Trim(text), value); }

// The column (from 1) of a row; a row too short for it is a damaged book.
const std::string& Column(const TRows& rows, std::size_t row, std::size_t column) {
  if (column > rows[row].size())
    throw EListError("Flowgate row " + std::to_string(row + 1) + " has no column " + std::to_string(column));
  return rows[row][column - 1];
}

int FlowgateID(const TRows& rows, std::size_t row) {
  int value = 0;
  const std::string& text = Column(rows, row, 1);
  if (!IsInteger(text, value)) throw EConvertError("'" + text + "' is not a valid flowgate ID");
  return value;
}

void AddMonitored(TInterface& iface, const TNERCFlowgateElement& e) {
  if (e.AreaForm)
    iface.AddElement(iekArea, e.Element, e.SecondArea, false, false, 1.0f);
  else
    iface.AddElement(iekBranch, e.Element, nullptr, false, e.FromIsFrom, 1.0f);
}

void AddContingent(TInterface& iface, const TNERCFlowgateElement& e, bool closes) {
  const std::uint8_t kind = closes ? iekBranchClose : iekBranchOpen;
  auto* branch = dynamic_cast<TTRLine*>(e.Element);
  if (branch && branch->xf3w) {
    for (TTRLine* winding : {branch->xf3w->PriXF, branch->xf3w->SecXF, branch->xf3w->TerXF})
      if (winding) iface.AddElement(kind, winding, nullptr, false, e.FromIsFrom, 1.0f);
  } else {
    iface.AddElement(kind, e.Element, nullptr, false, e.FromIsFrom, 1.0f);
  }
}

enum class TAnswerMode { Ask, KeepAll, DropAll };

// Splits a CSV line at commas; a field opening with a double quote runs to its closing quote
// (a doubled quote stands for one). Blanks around fields are kept.
std::vector<std::string> SplitCSVLine(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::size_t i = 0;
  for (;;) {
    field.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      while (i < line.size() && line[i] != ',') field += line[i++];
    } else {
      while (i < line.size() && line[i] != ',') field += line[i++];
    }
    fields.push_back(field);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

std::string BusPart(const TBus* bus) {
  std::string name = bus ? bus->fname : std::string();
  if (name.size() < 8) name.append(8 - name.size(), ' ');
  std::string kv = Trim(FloatToStrWidthUS(bus ? bus->fnomvoltage : 0.0, 1, 0));
  if (kv.size() < 4) kv.insert(0, 4 - kv.size(), ' ');
  return name + kv;
}

std::string GroupName(const TKsObject* group) {
  const auto* g = dynamic_cast<const TBusGroup*>(group);
  return g ? Trim(g->fname) : std::string();
}

}  // namespace

// ---- The workbook in memory

std::string TMemoryFlowgateWorkbook::SheetName(int sheet) const {
  return sheet >= 1 && sheet <= SheetCount() ? Sheets[static_cast<std::size_t>(sheet - 1)].Name : std::string();
}
std::string TMemoryFlowgateWorkbook::Cell(int sheet, int row, int column) const {
  if (sheet < 1 || sheet > SheetCount()) return {};
  const auto& cells = Sheets[static_cast<std::size_t>(sheet - 1)].Cells;
  auto it = cells.find({row, column});
  return it == cells.end() ? std::string() : it->second;
}
void TMemoryFlowgateWorkbook::SetCell(int sheet, int row, int column, const std::string& text) {
  if (sheet >= 1 && sheet <= SheetCount()) Sheets[static_cast<std::size_t>(sheet - 1)].Cells[{row, column}] = text;
}
void TMemoryFlowgateWorkbook::AddSheetFirst() { Sheets.insert(Sheets.begin(), TSheet{}); }
void TMemoryFlowgateWorkbook::SetSheetName(int sheet, const std::string& name) {
  if (sheet >= 1 && sheet <= SheetCount()) Sheets[static_cast<std::size_t>(sheet - 1)].Name = name;
}

// ---- Elements

TNERCFlowgateElement ParseNERCFlowgateElement(const std::string& text, TPowerSystem& ps,
                                              const std::vector<std::int32_t>& nameIndex) {
  TNERCFlowgateElement r;
  if (text.size() >= 3 && UpperCase(text.substr(0, 3)) == "CA ") {
    r.AreaForm = true;
    const std::string rest = Trim(text.substr(3));
    const std::size_t blank = rest.find(' ');
    const std::string first = Trim(rest.substr(0, blank));
    const std::string second = blank == std::string::npos ? std::string() : Trim(rest.substr(blank + 1));
    TArea* a = ps.FindAreaByName(first);
    TArea* b = ps.FindAreaByName(second);
    if (a && b) {
      r.Found = true;
      r.Element = a;
      r.SecondArea = b;
    }
    return r;
  }
  const std::size_t length = text.size();
  const std::size_t n = length <= 28 ? 8 : 12;
  const std::size_t k = length <= 28 ? 4 : 6;
  const bool threeBuses = length > 40;
  std::int32_t first1 = 0, last1 = 0, first2 = 0, last2 = 0, first3 = 0, last3 = 0;
  TBus* bus1 = FindNamedBus(ps, nameIndex, Sub(text, 1, n), Sub(text, n + 1, k), first1, last1);
  TBus* bus2 = FindNamedBus(ps, nameIndex, Sub(text, n + k + 2, n), Sub(text, 2 * n + k + 2, k), first2, last2);
  TBus* bus3 = nullptr;
  std::size_t circuitAt = 2 * n + 2 * k + 3;
  if (threeBuses) {
    bus3 = FindNamedBus(ps, nameIndex, Sub(text, 2 * n + 2 * k + 3, n), Sub(text, 3 * n + 2 * k + 3, k), first3,
                        last3);
    circuitAt = 3 * n + 3 * k + 4;
  }
  std::string circuit = Trim(circuitAt - 1 < length ? text.substr(circuitAt - 1) : std::string());
  if (circuit.size() > 2) circuit.resize(2);
  if (!bus1 || !bus2 || (threeBuses && !bus3)) return r;
  TTRLine* branch = nullptr;
  if (threeBuses) {
    if (T3WXFormer* xf = ps.Find3WXF(bus1->fnum, bus2->fnum, bus3->fnum, circuit)) branch = xf->PriXF;
  } else {
    branch = bus1->FindLine(bus2, circuit);
    if (!branch && (last1 > first1 || last2 > first2)) {
      for (std::int32_t p = first1; p <= last1 && !branch; ++p)
        for (std::int32_t q = first2; q <= last2 && !branch; ++q) {
          TBus* a = ps.Bus(nameIndex[static_cast<std::size_t>(p)]);
          TBus* b = ps.Bus(nameIndex[static_cast<std::size_t>(q)]);
          if (a && b && (branch = a->FindLine(b, circuit)) != nullptr) bus1 = a;
        }
    }
  }
  if (!branch) return r;
  r.Found = true;
  r.Element = branch;
  r.FromIsFrom = branch->pfbs == bus1;
  return r;
}

// ---- Import

int ReadNERCFlowgateRows(const TRows& rows, TPowerSystem& ps) {
  std::vector<std::int32_t> nameIndex;
  ps.PermuteBusesByName(nameIndex);
  TAnswerMode mode = TAnswerMode::Ask;
  int inserted = 0;
  std::size_t i = 0;
  while (i < rows.size()) {
    if (rows[i].size() < 11)
      throw EListError("Flowgate row " + std::to_string(i + 1) + " has fewer than eleven columns");
    const int id = FlowgateID(rows, i);
    const std::string& idText = Column(rows, i, 1);
    std::string name = Column(rows, i, 5);
    if (ps.FindInterface(name)) {
      const std::string base = name + " #" + idText;
      name = base;
      for (int k = 1; ps.FindInterface(name); ++k) name = base + "_" + std::to_string(k);
    }
    std::unique_ptr<TInterface, TKsObjectFree> iface(new TInterface(&ps, id, name, BranchLimitArray{}));
    iface->UseNames = true;
    std::size_t end = i + 1;
    while (end < rows.size() && !Trim(Column(rows, end, 1)).empty() && FlowgateID(rows, end) == id) ++end;
    bool keep = true, asked = false, errorLogged = false;
    for (std::size_t r = i; r < end; ++r) {
      std::string error;
      const std::string& monitored = Column(rows, r, 8);
      if (!Trim(monitored).empty()) {
        const TNERCFlowgateElement e = ParseNERCFlowgateElement(monitored, ps, nameIndex);
        if (e.Found)
          AddMonitored(*iface, e);
        else
          error = std::string(e.AreaForm ? "Area to Area" : "Branch") + " \"" + monitored + "\" Not Found.";
      }
      const std::string& contingent = Column(rows, r, 9);
      if (!Trim(contingent).empty()) {
        const TNERCFlowgateElement e = ParseNERCFlowgateElement(contingent, ps, nameIndex);
        if (e.Found && e.AreaForm)
          error = "Area to Area Contingencies are not supported yet.";
        else if (e.Found)
          AddContingent(*iface, e, UpperCase(Trim(Column(rows, r, 10))) == "C");
        else
          error = std::string(e.AreaForm ? "Cont Area to Area" : "Cont Branch") + " \"" + contingent + "\" Not Found";
      }
      if (error.empty()) continue;
      if (!errorLogged) {
        Log(GetLOGCaption(kUnit, "KsT_Log_NERCInputErrorFlowgate") + std::to_string(id) + "-" + name);
        errorLogged = true;
      }
      Log(" " + error);
      if (asked) continue;
      asked = true;
      if (mode == TAnswerMode::KeepAll) {
        keep = true;
      } else if (mode == TAnswerMode::DropAll) {
        keep = false;
      } else {
        const TModalResult answer = ShowMessageDialog(
            error + "\r\n\r\n" + GetMSGCaption(kUnit, "KsT_Msg_Wouldyouliketokeepthisinterfaceifatleastsomeelemen"),
            mtConfirmation, mbYes | mbNo | mbNoToAll | mbYesToAll, 0, mrYes, false);
        keep = answer == mrYes || answer == mrYesToAll;
        if (answer == mrNoToAll) mode = TAnswerMode::DropAll;
        if (answer == mrYesToAll) mode = TAnswerMode::KeepAll;
      }
    }
    if (keep && !iface->ElementList.empty()) {
      ps.InsertInterface(iface.release());
      ++inserted;
      if (errorLogged) Log(" " + GetLOGCaption(kUnit, "KsT_Log_PartialInterfacereadin"));
    } else if (errorLogged) {
      Log(" " + GetLOGCaption(kUnit, keep ? "KsT_Log_InterfacewithnoelementsNOTreadin"
                                            : "KsT_Log_PartialInterfaceNOTreadin"));
    }
    i = end;
  }
  ps.DeleteInterfacesWithNoElements(true);
  return inserted;
}

int ReadNERCFlowgatesFromWorkbook(const IFlowgateWorkbook& workbook, TPowerSystem& ps) {
  int sheet = 0;
  for (int s = 1; s <= workbook.SheetCount() && sheet == 0; ++s)
    if (LowerCase(workbook.SheetName(s)) == "flowgates") sheet = s;
  if (sheet == 0 && workbook.SheetCount() == 1) sheet = 1;
  if (sheet == 0) {
    std::string text;
    for (const char* part : {":1", ":2", ":3", ":4"}) {
      if (!text.empty()) text += "\r\n";
      text += GetMSGCaption(kUnit, std::string("KsT_Msg_TavrinassumesthereisaworksheetinthisExcelWorkbo") + part);
    }
    ShowError(text);
    return 0;
  }
  for (int c = 1; c <= 11; ++c)
    if (Trim(workbook.Cell(sheet, 1, c)) != kNERCFlowgateHeaders[c - 1]) {
      ShowError(GetMSGCaption(kUnit, "KsT_Msg_Theheadersoftheflowgateworksheetarenotconsistentwi"));
      return 0;
    }
  TRows rows;
  for (int r = 2; !Trim(workbook.Cell(sheet, r, 1)).empty(); ++r) {
    std::vector<std::string> row;
    for (int c = 1; c <= 11; ++c) row.push_back(workbook.Cell(sheet, r, c));
    rows.push_back(std::move(row));
  }
  return ReadNERCFlowgateRows(rows, ps);
}

int ReadNERCFlowgatesFromCSV(const std::string& fileName, TPowerSystem& ps) {
  TTextFile file;
  file.Assign(fileName);
  if (!file.Reset()) throw EFOpenError("Cannot open the flowgate file \"" + fileName + "\"");
  TRows rows;
  std::string line;
  bool header = true;
  while (file.ReadLn(line)) {
    if (header) {
      header = false;
      continue;
    }
    if (Trim(line).empty()) continue;
    std::vector<std::string> fields = SplitCSVLine(line);
    if (Trim(fields[0]).empty()) continue;
    rows.push_back(std::move(fields));
  }
  file.Close();
  if (rows.empty()) {
    ShowError(GetMSGCaption(kUnit, "KsT_MSG_NERCBookofflowgatescsvempty"));
    return 0;
  }
  return ReadNERCFlowgateRows(rows, ps);
}

// ---- Export

void WriteNERCFlowgatesToWorkbook(IFlowgateWorkbook& workbook, TPowerSystem& ps) {
  std::string sheetName = "FLOWGATES";
  for (int counter = 0, s = 1; s <= workbook.SheetCount();) {
    if (UpperCase(workbook.SheetName(s)) == sheetName) {
      sheetName = "FLOWGATES" + std::to_string(++counter);
      s = 1;
    } else {
      ++s;
    }
  }
  workbook.AddSheetFirst();
  workbook.SetSheetName(1, sheetName);
  for (int c = 1; c <= 11; ++c) workbook.SetCell(1, 1, c, kNERCFlowgateHeaders[c - 1]);
  int row = 2;
  for (std::int32_t k = 0; k < ps.InterfaceCount(); ++k) {
    const TInterface* iface = ps.InterfaceAtIndex0Fast(k);
    const std::string number = std::to_string(iface->Num);
    workbook.SetCell(1, row, 1, number);
    for (int c : {2, 3, 4, 6, 7, 11}) workbook.SetCell(1, row, c, "");
    workbook.SetCell(1, row, 5, iface->name);
    for (const auto& element : iface->ElementList) {
      const std::uint8_t kind = element->data_ElementType;
      std::string text;
      if (kind == iekArea || kind == iekZone) {
        text = std::string(kind == iekArea ? "CA " : "CZ ") + GroupName(element->data_Element) + " " +
               GroupName(element->data_Element2) + (kind == iekZone ? " (not supported by format)" : "");
      } else if (kind == iekBranch || kind == iekBranchOpen || kind == iekBranchClose) {
        const auto* branch = dynamic_cast<const TTRLine*>(element->data_Element);
        if (!branch) continue;
        const TBus* near = element->data_FromIsFrom ? branch->pfbs : branch->ptbs;
        const TBus* far = element->data_FromIsFrom ? branch->ptbs : branch->pfbs;
        text = BusPart(near) + " " + BusPart(far) + " " + Trim(branch->circuit);
      } else {
        continue;
      }
      workbook.SetCell(1, row, 1, number);
      if (kind == iekBranchOpen || kind == iekBranchClose) {
        workbook.SetCell(1, row, 9, text);
        workbook.SetCell(1, row, 10, kind == iekBranchClose ? "C" : "");
      } else {
        workbook.SetCell(1, row, 8, text);
      }
      ++row;
    }
  }
}
