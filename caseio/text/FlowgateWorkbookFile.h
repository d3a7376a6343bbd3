// Workbook files (.xlsx) for the book of flowgates: every sheet's cells read as text into a
// workbook in memory, and a workbook in memory written back as a file.
#pragma once

#include <string>

#include "caseio/text/NERCFlowgates.h"

class TPowerSystem;

// Reads the workbook's sheets in workbook order, each cell as text (numbers in their stored
// text form). Raises EFOpenError when the file cannot be opened as a workbook and EReadError
// when its parts are damaged.
void LoadFlowgateWorkbook(const std::string& fileName, TMemoryFlowgateWorkbook& book);
// Writes every sheet's cells as text; raises EWriteError when the file cannot be written.
void SaveFlowgateWorkbook(const TMemoryFlowgateWorkbook& book, const std::string& fileName);

// The import from a workbook file; the number of interfaces inserted.
int ReadNERCFlowgatesFromWorkbookFile(const std::string& fileName, TPowerSystem& ps);
// The export: the case's interfaces as a new first sheet of the workbook file (made when it
// does not exist; the sheets it has are kept with their cell texts).
void WriteNERCFlowgatesToWorkbookFile(const std::string& fileName, TPowerSystem& ps);
