// The NERC book of flowgates: a table of eleven columns, one row per element of a flowgate,
// the rows of one flowgate next to each other and sharing its ID. The import turns every
// flowgate into an interface of the case; the export writes the case's interfaces in the
// same layout. The book comes as a workbook sheet or as a CSV file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class TKsObject;
class TPowerSystem;

// The eleven header texts of the book, columns 1 to 11.
extern const char* const kNERCFlowgateHeaders[11];

// What the book's readers and writer ask of a workbook: sheets numbered from 1, cells by
// 1-based row and column as text.
class IFlowgateWorkbook {
 public:
  virtual ~IFlowgateWorkbook() = default;
  virtual int SheetCount() const = 0;
  virtual std::string SheetName(int sheet) const = 0;
  virtual std::string Cell(int sheet, int row, int column) const = 0;
  virtual void SetCell(int sheet, int row, int column, const std::string& text) = 0;
  // Adds an empty sheet in front of the first one (it becomes sheet 1).
  virtual void AddSheetFirst() = 0;
  virtual void SetSheetName(int sheet, const std::string& name) = 0;
};

// A workbook held in memory.
class TMemoryFlowgateWorkbook : public IFlowgateWorkbook {
 public:
  struct TSheet {
    std::string Name;
    std::map<std::pair<int, int>, std::string> Cells;
  };
  std::vector<TSheet> Sheets;

  int SheetCount() const override { return static_cast<int>(Sheets.size()); }
  std::string SheetName(int sheet) const override;
  std::string Cell(int sheet, int row, int column) const override;
  void SetCell(int sheet, int row, int column, const std::string& text) override;
  void AddSheetFirst() override;
  void SetSheetName(int sheet, const std::string& name) override;
};

// One element text parsed against the case.
struct TNERCFlowgateElement {
  bool Found = false;
  bool AreaForm = false;  // the text has the "CA " form (set even when nothing was found)
  TKsObject* Element = nullptr;     // the branch, or the first area
  TKsObject* SecondArea = nullptr;  // the second area of the area form
  bool FromIsFrom = false;
};
// nameIndex: the case's buses in name order (TPowerSystem::PermuteBusesByName).
TNERCFlowgateElement ParseNERCFlowgateElement(const std::string& text, TPowerSystem& ps,
                                              const std::vector<std::int32_t>& nameIndex);

// The imports; each answers the number of interfaces inserted into the case. A flowgate ID
// that is not an integer raises EConvertError, a CSV row without a field the import reads
// raises EListError (interfaces inserted until then stay).
int ReadNERCFlowgatesFromWorkbook(const IFlowgateWorkbook& workbook, TPowerSystem& ps);
int ReadNERCFlowgatesFromCSV(const std::string& fileName, TPowerSystem& ps);
// The rows of the book (each row's columns from 1 at index 0), read into the case.
int ReadNERCFlowgateRows(const std::vector<std::vector<std::string>>& rows, TPowerSystem& ps);

// Writes every interface of the case into a new first sheet named FLOWGATES (FLOWGATES1,
// FLOWGATES2 ... when the name is taken).
void WriteNERCFlowgatesToWorkbook(IFlowgateWorkbook& workbook, TPowerSystem& ps);
