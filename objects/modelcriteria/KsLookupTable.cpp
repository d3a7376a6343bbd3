#include "objects/modelcriteria/KsLookupTable.h"

#include <algorithm>

#include "foundation/math/TextFileTokens.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsFieldListText.h"
#include "objects/core/KsRecordStream.h"
#include "platform/StrUtils.h"
#include "platform/Utf8.h"



namespace {
// Files written before version 148 held at most ten rows.
constexpr std::int32_t kFirstLongTableVersion = 148;
constexpr int kOldMaxRows = 10;

std::string Num(double v) { return FloatToStrWidth(v, 6, 6); }

bool IsEndOfBlock(const std::string& line) {
  return UpperCase(Trim(line)).compare(0, 10, "</SUBDATA>") == 0;
}

// The next line that is not blank or a "//" comment; false at the end.
bool NextLine(const std::vector<std::string>& lines, std::size_t& pos, std::string& line) {
  while (pos < lines.size()) {
    line = lines[pos++];
    if (!StringClass::LineIsComment(line, "//")) return true;
  }
  return false;
}

std::vector<std::string> Fields(const std::string& line, char32_t delimiter) {
  auto f = ReadFieldListString(line, delimiter);
  return f ? *f : std::vector<std::string>();
}

float FieldNumber(const std::vector<std::string>& f, std::size_t k) {
  return k < f.size() ? static_cast<float>(StrToFloatDefault(Trim(f[k]), 0.0)) : 0.0f;
}

void Resize(std::vector<float>& v, int n) { v.resize(static_cast<std::size_t>(std::max(n, 0)), 0.0f); }
}  // namespace

TLookupTable::TLookupTable() { Clear(); }

void TLookupTable::Clear() {
  X1Points.assign(1, 0.0f);
  X2Points.clear();
  TheTable.assign(1, std::vector<float>(1, 0.0f));
}

void TLookupTable::Make1D() {
  X2Points.clear();
  if (TheTable.empty())
    TheTable.emplace_back(X1Points.size(), 0.0f);
  else
    TheTable.resize(1);
}

void TLookupTable::SetX1Dimension(int thevalue) {
  if (thevalue < 1) return;
  Resize(X1Points, thevalue);
  for (auto& col : TheTable) Resize(col, thevalue);
}

void TLookupTable::SetX2Dimension(int thevalue) {
  if (thevalue < 1) {
    Make1D();
    return;
  }
  TheTable.resize(static_cast<std::size_t>(thevalue), std::vector<float>(X1Points.size(), 0.0f));
  Resize(X2Points, thevalue);
}

void TLookupTable::InsertX1Row(int newPos) {
  if (newPos < 1) return;
  const std::size_t at = std::min(static_cast<std::size_t>(newPos - 1), X1Points.size());
  X1Points.insert(X1Points.begin() + static_cast<std::ptrdiff_t>(at), 0.0f);
  for (auto& col : TheTable) col.insert(col.begin() + static_cast<std::ptrdiff_t>(std::min(at, col.size())), 0.0f);
}

void TLookupTable::InsertX2Col(int newPos) {
  if (!Is2D() || newPos < 1) return;
  const std::size_t at = std::min(static_cast<std::size_t>(newPos - 1), X2Points.size());
  X2Points.insert(X2Points.begin() + static_cast<std::ptrdiff_t>(at), 0.0f);
  TheTable.insert(TheTable.begin() + static_cast<std::ptrdiff_t>(std::min(at, TheTable.size())),
                  std::vector<float>(X1Points.size(), 0.0f));
}

void TLookupTable::DeleteX1Row(int newPos) {
  if (newPos < 1 || newPos > X1Dimension()) return;
  const auto at = static_cast<std::ptrdiff_t>(newPos - 1);
  X1Points.erase(X1Points.begin() + at);
  for (auto& col : TheTable)
    if (at < static_cast<std::ptrdiff_t>(col.size())) col.erase(col.begin() + at);
}

void TLookupTable::DeleteX2Col(int newPos) {
  if (!Is2D() || newPos < 1 || newPos > X2Dimension()) return;
  const auto at = static_cast<std::ptrdiff_t>(newPos - 1);
  X2Points.erase(X2Points.begin() + at);
  if (at < static_cast<std::ptrdiff_t>(TheTable.size())) TheTable.erase(TheTable.begin() + at);
}

void TLookupTable::SetSameAs(const TLookupTable& other) {
  X1Points = other.X1Points;
  X2Points = other.X2Points;
  TheTable = other.TheTable;
}

float TLookupTable::Value(int row, int col) const {
  if (col < 0 || col >= ColumnCount()) return 0.0f;
  const auto& c = TheTable[static_cast<std::size_t>(col)];
  return row >= 0 && row < static_cast<int>(c.size()) ? c[static_cast<std::size_t>(row)] : 0.0f;
}

float TLookupTable::Evaluate(float x1, float x2) const {
  if (X1Points.empty()) return 0.0f;
  // A NaN input compares false and so takes the first breakpoint.
  auto count = [](const std::vector<float>& points, double x) {
    int n = 0;
    while (n < static_cast<int>(points.size()) && static_cast<double>(points[static_cast<std::size_t>(n)]) <= x) ++n;
    return n;
  };
  const int i = count(X1Points, x1);
  const int j = count(X2Points, x2);
  return Value(std::max(i, 1) - 1, std::max(j, 1) - 1);
}

bool TLookupTable::ReadInFromStringList(const std::vector<std::string>& lines, std::size_t& pos, char32_t delimiter) {
  Clear();
  std::string line;
  if (!NextLine(lines, pos, line) || IsEndOfBlock(line)) return true;
  std::vector<std::string> f = Fields(line, delimiter);
  int valueColumns = 1;
  if (f.empty() || LowerCase(Trim(f[0])) != "x1x2") {
    SetX2Dimension(0);
  } else {
    valueColumns = static_cast<int>(f.size()) - 1;
    SetX2Dimension(valueColumns);
    for (int k = 1; k <= valueColumns; ++k) X2Points[static_cast<std::size_t>(k - 1)] = FieldNumber(f, static_cast<std::size_t>(k));
  }
  bool more = NextLine(lines, pos, line);
  SetX1Dimension(1);
  int row = 0;
  while (more && !IsEndOfBlock(line)) {
    if (row > 0) SetX1Dimension(row + 1);
    f = Fields(line, delimiter);
    X1Points[static_cast<std::size_t>(row)] = FieldNumber(f, 0);
    for (int k = 1; k <= valueColumns && k <= ColumnCount(); ++k)
      TheTable[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(row)] = FieldNumber(f, static_cast<std::size_t>(k));
    ++row;
    more = NextLine(lines, pos, line);
  }
  return true;
}

void TLookupTable::WriteOutToText(std::vector<std::string>& lines, char32_t delimiter, int indent) const {
  const std::string pad(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  std::string sep;
  detail::AppendUtf8(sep, delimiter);
  sep += ' ';
  std::string header = pad;
  if (Is2D()) {
    header += "x1x2 ";
    for (float x : X2Points) header += sep + Num(x);
  } else {
    header += "x1     value";
  }
  lines.push_back(header);
  const int columns = Is2D() ? X2Dimension() : 1;
  for (int r = 0; r < X1Dimension(); ++r) {
    std::string line = pad + Num(X1Points[static_cast<std::size_t>(r)]);
    for (int c = 0; c < columns; ++c) line += sep + Num(Value(r, c));
    lines.push_back(line);
  }
}

void TLookupTable::WriteInfo(TKsRecordWriter& s) const {
  int rows = X1Dimension();
  if (s.Version() < kFirstLongTableVersion && rows > kOldMaxRows) rows = kOldMaxRows;
  s.WriteInteger(rows);
  for (int r = 0; r < rows; ++r) s.WriteSingle(X1Points[static_cast<std::size_t>(r)]);
  s.WriteInteger(X2Dimension());
  for (float x : X2Points) s.WriteSingle(x);
  const int columns = std::max(X2Dimension(), 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) s.WriteSingle(Value(r, c));
}

void TLookupTable::ReadInfo(TKsRecordReader& s) {
  const std::int32_t rows = s.ReadCount32(4);
  SetX1Dimension(rows);
  for (int r = 0; r < rows; ++r) X1Points[static_cast<std::size_t>(r)] = s.ReadSingle();
  const std::int32_t cols = s.ReadCount32(4);
  SetX2Dimension(cols);
  for (int c = 0; c < cols; ++c) X2Points[static_cast<std::size_t>(c)] = s.ReadSingle();
  const std::int64_t columns = std::max(cols, 1);
  s.Require(static_cast<std::int64_t>(rows) * columns * 4);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float v = s.ReadSingle();
      if (c < ColumnCount() && r < static_cast<int>(TheTable[static_cast<std::size_t>(c)].size()))
        TheTable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = v;
    }
}

std::string TLookupTable::GetCellString(int ix2, int ix1, int digits, int rod, bool& isColRowHead, bool& valid) const {
  isColRowHead = ix1 == 0 || ix2 == 0;
  valid = false;
  if (ix1 < 0 || ix2 < 0 || ix1 > X1Dimension()) return {};
  const int columns = Is2D() ? X2Dimension() : 1;
  if (ix2 > columns && !(ix1 == 0 && ix2 == 0)) return {};
  if (ix1 == 0 && ix2 == 0) return Is2D() ? "x1\\x2" : "x1";
  valid = true;
  if (ix1 == 0) {
    if (Is2D()) return FloatToStrWidth(X2Points[static_cast<std::size_t>(ix2 - 1)], digits, rod);
    valid = false;
    return "Value";
  }
  if (ix2 == 0) return FloatToStrWidth(X1Points[static_cast<std::size_t>(ix1 - 1)], digits, rod);
  return FloatToStrWidth(Value(ix1 - 1, ix2 - 1), digits, rod);
}

void TLookupTable::SetCellString(int ix2, int ix1, const std::string& value) {
  double v = 0;
  if (!StringClass::isNumericD(Trim(value), v)) return;
  if (ix1 < 0 || ix2 < 0 || ix1 > X1Dimension() || (ix1 == 0 && ix2 == 0)) return;
  const auto f = static_cast<float>(v);
  if (ix1 == 0) {
    if (Is2D() && ix2 <= X2Dimension()) X2Points[static_cast<std::size_t>(ix2 - 1)] = f;
    return;
  }
  if (ix2 == 0) {
    X1Points[static_cast<std::size_t>(ix1 - 1)] = f;
    return;
  }
  if (ix2 > ColumnCount() || (!Is2D() && ix2 > 1)) return;
  auto& col = TheTable[static_cast<std::size_t>(ix2 - 1)];
  if (static_cast<int>(col.size()) < ix1) Resize(col, ix1);
  col[static_cast<std::size_t>(ix1 - 1)] = f;
}

std::string TLookupTable::CopyText() const {
  std::string text;
  const int columns = std::max(X2Dimension(), 1);
  for (int r = 0; r <= X1Dimension(); ++r) {
    for (int c = 0; c <= columns; ++c) {
      bool head = false, valid = false;
      if (c > 0) text += '\t';
      text += GetCellString(c, r, 6, 4, head, valid);
    }
    text += "\r\n";
  }
  return text;
}

void TLookupTable::PasteText(const std::string& text) {
  if (text.empty()) return;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  Clear();
  bool twoD = false;
  std::vector<std::string> cells;
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    if (X1Dimension() < i) SetX1Dimension(i);
    cells.clear();
    SplitTabsToList(lines[static_cast<std::size_t>(i)], 0, cells);
    if (i == 0) {
      twoD = cells.size() >= 2;
      if (!twoD) Make1D();
    }
    if (twoD) {
      for (int j = 0; j < static_cast<int>(cells.size()); ++j) {
        if (X2Dimension() < j) SetX2Dimension(j);
        SetCellString(j, i, cells[static_cast<std::size_t>(j)]);
      }
    } else if (i > 0) {
      for (int j = 0; j < 2 && j < static_cast<int>(cells.size()); ++j) SetCellString(j, i, cells[static_cast<std::size_t>(j)]);
    }
  }
}
