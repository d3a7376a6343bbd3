#include "caseio/text/FlowgateWorkbookFile.h"

#include <expat.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/SysUtils.h"

namespace {

// A part larger than this is refused: a workbook of flowgates is small, and the limit keeps
// a damaged or hostile archive from taking the memory.
constexpr std::uint64_t kMaxPartSize = 256ull << 20;

struct TZipClose {
  void operator()(void* zip) const { unzClose(zip); }
};
using TZip = std::unique_ptr<void, TZipClose>;

// The part's text; false when the archive has no such part.
bool ReadPart(unzFile zip, const std::string& name, std::string& text) {
  if (unzLocateFile(zip, name.c_str(), 1) != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.uncompressed_size > kMaxPartSize)
    throw EReadError("Workbook part " + name + " cannot be read");
  if (unzOpenCurrentFile(zip) != UNZ_OK) throw EReadError("Workbook part " + name + " cannot be opened");
  text.clear();
  char buffer[65536];
  for (;;) {
    const int n = unzReadCurrentFile(zip, buffer, sizeof buffer);
    if (n < 0) {
      unzCloseCurrentFile(zip);
      throw EReadError("Workbook part " + name + " is damaged");
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxPartSize) {
      unzCloseCurrentFile(zip);
      throw EReadError("Workbook part " + name + " is too large");
    }
  }
  if (unzCloseCurrentFile(zip) != UNZ_OK) throw EReadError("Workbook part " + name + " is damaged");
  return true;
}

// The local name of an element (a namespace prefix dropped).
std::string Local(const XML_Char* name) {
  std::string s(name);
  const std::size_t colon = s.rfind(':');
  return colon == std::string::npos ? s : s.substr(colon + 1);
}

std::string Attribute(const XML_Char** attributes, const std::string& wanted) {
  for (int i = 0; attributes[i]; i += 2)
    if (Local(attributes[i]) == wanted) return attributes[i + 1];
  return {};
}

// Runs expat over the text with a handler object that has Start, End and Text.
template <class THandler>
void ParseXml(const std::string& text, THandler& handler, const std::string& part) {
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr), &XML_ParserFree);
  if (!parser) throw EReadError("No XML parser for workbook part " + part);
  XML_SetUserData(parser.get(), &handler);
  XML_SetElementHandler(
      parser.get(),
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<THandler*>(data)->Start(Local(name), attributes);
      },
      [](void* data, const XML_Char* name) { static_cast<THandler*>(data)->End(Local(name)); });
  XML_SetCharacterDataHandler(parser.get(), [](void* data, const XML_Char* s, int length) {
    static_cast<THandler*>(data)->Text(std::string(s, static_cast<std::size_t>(length)));
  });
  if (XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
    throw EReadError("Workbook part " + part + " is not well-formed XML: " +
                     XML_ErrorString(XML_GetErrorCode(parser.get())));
}

struct TSheetEntry {
  std::string Name, RelationId, Target;
};

struct TWorkbookHandler {
  std::vector<TSheetEntry> Sheets;
  void Start(const std::string& name, const XML_Char** a) {
    if (name == "sheet") Sheets.push_back({Attribute(a, "name"), Attribute(a, "id"), {}});
  }
  void End(const std::string&) {}
  void Text(const std::string&) {}
};

struct TRelationsHandler {
  std::vector<std::pair<std::string, std::string>> Targets;  // id, target
  void Start(const std::string& name, const XML_Char** a) {
    if (name == "Relationship") Targets.emplace_back(Attribute(a, "Id"), Attribute(a, "Target"));
  }
  void End(const std::string&) {}
  void Text(const std::string&) {}
};

// Shared strings: the texts of every run of an item joined (phonetic runs left out).
struct TSharedStringsHandler {
  std::vector<std::string> Strings;
  bool inText = false;
  int phonetic = 0;
  void Start(const std::string& name, const XML_Char**) {
    if (name == "si") Strings.emplace_back();
    if (name == "rPh") ++phonetic;
    if (name == "t" && phonetic == 0) inText = true;
  }
  void End(const std::string& name) {
    if (name == "t") inText = false;
    if (name == "rPh") --phonetic;
  }
  void Text(const std::string& s) {
    if (inText && !Strings.empty()) Strings.back() += s;
  }
};

// "B12" -> row 12, column 2; false for anything else.
bool CellReference(const std::string& ref, int& row, int& column) {
  std::size_t i = 0;
  column = 0;
  while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && column < 100000) column = column * 26 + (ref[i++] - 'A' + 1);
  row = 0;
  const std::size_t digits = i;
  while (i < ref.size() && ref[i] >= '0' && ref[i] <= '9' && row < 10000000) row = row * 10 + (ref[i++] - '0');
  return column > 0 && row > 0 && i == ref.size() && i > digits;
}

struct TSheetHandler {
  const std::vector<std::string>* Shared = nullptr;
  TMemoryFlowgateWorkbook::TSheet* Sheet = nullptr;
  int row = 0, column = 0, nextColumn = 1, currentRow = 0;
  std::string type, value;
  bool inValue = false, inInline = false, inCell = false;
  void Start(const std::string& name, const XML_Char** a) {
    if (name == "row") {
      const std::string r = Attribute(a, "r");
      currentRow = r.empty() ? currentRow + 1 : std::atoi(r.c_str());
      nextColumn = 1;
    } else if (name == "c") {
      inCell = true;
      type = Attribute(a, "t");
      value.clear();
      int r = 0, c = 0;
      if (CellReference(Attribute(a, "r"), r, c)) {
        row = r;
        column = c;
      } else {
        row = currentRow;
        column = nextColumn;
      }
      nextColumn = column + 1;
    } else if (inCell && name == "v") {
      inValue = true;
    } else if (inCell && name == "is") {
      inInline = true;
    }
  }
  void End(const std::string& name) {
    if (name == "v") inValue = false;
    if (name == "is") inInline = false;
    if (name != "c" || !inCell) return;
    inCell = false;
    std::string text = value;
    if (type == "s") {
      const long index = std::strtol(value.c_str(), nullptr, 10);
      text = index >= 0 && Shared && static_cast<std::size_t>(index) < Shared->size()
                 ? (*Shared)[static_cast<std::size_t>(index)]
                 : std::string();
    }
    if (row > 0 && column > 0 && !text.empty()) Sheet->Cells[{row, column}] = text;
  }
  void Text(const std::string& s) {
    if (inValue || inInline) value += s;
  }
};

std::string PartPath(const std::string& target) {
  if (!target.empty() && target[0] == '/') return target.substr(1);
  return "xl/" + target;
}

}  // namespace

void LoadFlowgateWorkbook(const std::string& fileName, TMemoryFlowgateWorkbook& book) {
  TZip zip(unzOpen64(fileName.c_str()));
  if (!zip) throw EFOpenError("Cannot open the workbook \"" + fileName + "\"");
  std::string text;
  if (!ReadPart(zip.get(), "xl/workbook.xml", text)) throw EReadError("\"" + fileName + "\" is not a workbook");
  TWorkbookHandler workbook;
  ParseXml(text, workbook, "xl/workbook.xml");
  TRelationsHandler relations;
  if (ReadPart(zip.get(), "xl/_rels/workbook.xml.rels", text)) ParseXml(text, relations, "workbook relations");
  TSharedStringsHandler shared;
  if (ReadPart(zip.get(), "xl/sharedStrings.xml", text)) ParseXml(text, shared, "xl/sharedStrings.xml");
  book.Sheets.clear();
  for (const TSheetEntry& entry : workbook.Sheets) {
    TMemoryFlowgateWorkbook::TSheet sheet;
    sheet.Name = entry.Name;
    for (const auto& [id, target] : relations.Targets)
      if (id == entry.RelationId && ReadPart(zip.get(), PartPath(target), text)) {
        TSheetHandler handler;
        handler.Shared = &shared.Strings;
        handler.Sheet = &sheet;
        ParseXml(text, handler, PartPath(target));
        break;
      }
    book.Sheets.push_back(std::move(sheet));
  }
}

void SaveFlowgateWorkbook(const TMemoryFlowgateWorkbook& book, const std::string& fileName) {
  lxw_workbook* workbook = workbook_new(fileName.c_str());
  if (!workbook) throw EWriteError("Cannot create the workbook \"" + fileName + "\"");
  bool ok = true;
  for (const auto& sheet : book.Sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(workbook, sheet.Name.empty() ? nullptr : sheet.Name.c_str());
    if (!ws) {
      ok = false;
      break;
    }
    for (const auto& [at, text] : sheet.Cells)
      if (!text.empty() && at.first >= 1 && at.second >= 1)
        worksheet_write_string(ws, static_cast<lxw_row_t>(at.first - 1), static_cast<lxw_col_t>(at.second - 1),
                               text.c_str(), nullptr);
  }
  const lxw_error closed = workbook_close(workbook);
  if (!ok || closed != LXW_NO_ERROR)
    throw EWriteError("Cannot write the workbook \"" + fileName + "\"" +
                      (closed != LXW_NO_ERROR ? std::string(": ") + lxw_strerror(closed) : std::string()));
}

int ReadNERCFlowgatesFromWorkbookFile(const std::string& fileName, TPowerSystem& ps) {
  TMemoryFlowgateWorkbook book;
  LoadFlowgateWorkbook(fileName, book);
  return ReadNERCFlowgatesFromWorkbook(book, ps);
}

void WriteNERCFlowgatesToWorkbookFile(const std::string& fileName, TPowerSystem& ps) {
  TMemoryFlowgateWorkbook book;
  std::error_code ec;
  if (std::filesystem::exists(fileName, ec)) LoadFlowgateWorkbook(fileName, book);
  WriteNERCFlowgatesToWorkbook(book, ps);
  SaveFlowgateWorkbook(book, fileName);
}
