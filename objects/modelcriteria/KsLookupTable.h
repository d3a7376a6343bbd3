// One- and two-dimensional step lookup tables, owned by the named expressions of the lookup
// style: breakpoints and values are singles; the lookup takes the last breakpoint not above
// the input, without interpolation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TKsRecordReader;
class TKsRecordWriter;

class TLookupTable : public TKsObject {
  KS_CLASS(TLookupTable, TKsObject)
 public:
  TLookupTable();

  // One row with breakpoint 0, no column breakpoints, one column holding 0.
  void Clear();
  bool Is2D() const { return X2Dimension() > 0; }
  int X1Dimension() const { return static_cast<int>(X1Points.size()); }
  int X2Dimension() const { return static_cast<int>(X2Points.size()); }
  void Make1D();
  void SetX1Dimension(int thevalue);  // below 1: nothing
  void SetX2Dimension(int thevalue);  // below 1: one-dimensional
  // Positions from 1; past the end appends, below 1 nothing.
  void InsertX1Row(int newPos);
  void InsertX2Col(int newPos);
  // Positions from 1; outside the table nothing.
  void DeleteX1Row(int newPos);
  void DeleteX2Col(int newPos);
  void SetSameAs(const TLookupTable& other);

  float Evaluate(float x1, float x2) const;

  // The text block between "<SUBDATA LookupTable>" and "</SUBDATA>": reads from lines[pos]
  // on and leaves pos after the closing line (or at the end). Never fails.
  bool ReadInFromStringList(const std::vector<std::string>& lines, std::size_t& pos, char32_t delimiter);
  // The block's lines without the SUBDATA lines, each behind indent blanks.
  void WriteOutToText(std::vector<std::string>& lines, char32_t delimiter, int indent) const;

  // Case-file record.
  void WriteInfo(TKsRecordWriter& s) const;
  void ReadInfo(TKsRecordReader& s);

  // The table as a grid: row 0 the headers, column 0 the row breakpoints.
  std::string GetCellString(int ix2, int ix1, int digits, int rod, bool& isColRowHead, bool& valid) const;
  void SetCellString(int ix2, int ix1, const std::string& value);

  // The clipboard exchange as tab-separated text (the window code moves it to and from the
  // clipboard).
  std::string CopyText() const;
  void PasteText(const std::string& text);

  std::vector<float> X1Points;
  std::vector<float> X2Points;
  // One column per column breakpoint (one column for a one-dimensional table), each holding
  // one value per row.
  std::vector<std::vector<float>> TheTable;

 private:
  int ColumnCount() const { return static_cast<int>(TheTable.size()); }
  float Value(int row, int col) const;  // 0-based; 0 for a cell never written
};
