#include "objects/modelcriteria/KsLookupTable.h"

#include <gtest/gtest.h>

#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

// Breakpoints 0, 10, 20 with values 1, 2, 3 (the known answers of the step lookup).
void Fill1D(TLookupTable& t) {
  t.SetX1Dimension(3);
  t.X1Points = {0, 10, 20};
  t.TheTable[0] = {1, 2, 3};
}

TEST(LookupTable, StepLookupTakesTheLastBreakpointNotAboveTheInput) {
  TLookupTable t;
  Fill1D(t);
  const struct {
    float x1;
    float result;
  } cases[] = {{-5, 1}, {0, 1}, {9.99f, 1}, {10, 2}, {25, 3}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const auto& c : cases) EXPECT_EQ(t.Evaluate(c.x1, 1000), c.result) << c.x1;

  t.SetX2Dimension(2);  // columns at 0 and 100 over the same rows
  t.X2Points = {0, 100};
  t.TheTable[1] = {7, 8, 9};
  EXPECT_EQ(t.Evaluate(10, -1), 2);
  EXPECT_EQ(t.Evaluate(10, 100), 8);
  EXPECT_EQ(t.Evaluate(25, 1e9f), 9);

  while (t.X1Dimension() > 0) t.DeleteX1Row(1);
  EXPECT_EQ(t.Evaluate(0, 0), 0);  // no rows
}

TEST(LookupTable, DimensionsAndEdits) {
  TLookupTable t;
  Fill1D(t);
  t.SetX1Dimension(0);  // nothing
  EXPECT_EQ(t.X1Dimension(), 3);
  t.SetX2Dimension(1);  // two-dimensional with one column at 0
  EXPECT_TRUE(t.Is2D());
  EXPECT_EQ(t.Evaluate(10, 0), 2);
  t.InsertX2Col(5);  // past the end appends an empty column
  EXPECT_EQ(t.X2Dimension(), 2);
  EXPECT_EQ(t.Evaluate(10, 0), 0);  // the new column's breakpoint is 0 too, and the last one counts
  t.DeleteX2Col(9);                 // outside: ignored
  t.DeleteX2Col(2);
  t.SetX2Dimension(0);
  EXPECT_FALSE(t.Is2D());
  EXPECT_EQ(t.TheTable.size(), 1u);
  t.InsertX1Row(2);
  EXPECT_EQ(t.X1Points, (std::vector<float>{0, 0, 10, 20}));
  EXPECT_EQ(t.TheTable[0], (std::vector<float>{1, 0, 2, 3}));
  t.InsertX1Row(0);  // below 1: nothing
  EXPECT_EQ(t.X1Dimension(), 4);
}

TEST(LookupTable, TextBlockRoundTrips) {
  TLookupTable t;
  Fill1D(t);
  t.SetX2Dimension(2);
  t.X2Points = {10, 20};
  t.TheTable[1] = {4.5f, 5.25f, 6};
  std::vector<std::string> lines;
  t.WriteOutToText(lines, U' ', 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "x1x2   10.000000  20.000000");
  lines.insert(lines.begin() + 2, "  // a comment");
  lines.insert(lines.begin() + 3, "");
  lines.push_back("</SUBDATA>");
  lines.push_back("after");
  TLookupTable back;
  std::size_t pos = 0;
  EXPECT_TRUE(back.ReadInFromStringList(lines, pos, U' '));
  EXPECT_EQ(pos, lines.size() - 1);  // stops after the closing line
  EXPECT_EQ(back.X1Points, t.X1Points);
  EXPECT_EQ(back.X2Points, t.X2Points);
  EXPECT_EQ(back.TheTable, t.TheTable);

  TLookupTable one;
  Fill1D(one);
  lines.clear();
  one.WriteOutToText(lines, U' ', 2);
  EXPECT_EQ(lines[0], "  x1     value");
  pos = 0;
  back.ReadInFromStringList(lines, pos, U' ');  // no closing line: the end ends the block
  EXPECT_FALSE(back.Is2D());
  EXPECT_EQ(back.TheTable[0], (std::vector<float>{1, 2, 3}));

  const std::vector<std::string> onlyEnd = {"</subdata>"};
  pos = 0;
  back.ReadInFromStringList(onlyEnd, pos, U' ');
  EXPECT_EQ(back.X1Points, (std::vector<float>{0}));
  EXPECT_EQ(back.TheTable, (std::vector<std::vector<float>>{{0}}));

  const std::vector<std::string> bad = {"x1x2 a 5", "x 1", "3 4 z 99", "</SUBDATA>"};
  pos = 0;
  back.ReadInFromStringList(bad, pos, U' ');  // bad numbers read 0, surplus fields are ignored
  EXPECT_EQ(back.X2Points, (std::vector<float>{0, 5}));
  EXPECT_EQ(back.X1Points, (std::vector<float>{0, 3}));
  EXPECT_EQ(back.TheTable, (std::vector<std::vector<float>>{{1, 4}, {0, 0}}));
}

TEST(LookupTable, CaseFileRecordKeepsTenRowsBeforeVersion148AndRejectsDamage) {
  TLookupTable t;
  t.SetX1Dimension(12);
  for (int i = 0; i < 12; ++i) {
    t.X1Points[static_cast<std::size_t>(i)] = static_cast<float>(i);
    t.TheTable[0][static_cast<std::size_t>(i)] = static_cast<float>(10 * i);
  }
  for (std::int32_t version : {147, 148}) {
    TMemoryStream m;
    TKsRecordWriter w(m, version);
    t.WriteInfo(w);
    m.SetPosition(0);
    TLookupTable back;
    TKsRecordReader r(m, version);
    back.ReadInfo(r);
    EXPECT_EQ(back.X1Dimension(), version < 148 ? 10 : 12);
    EXPECT_EQ(back.Evaluate(9, 0), 90);
    EXPECT_EQ(r.Remaining(), 0);
  }
  TMemoryStream m;
  TKsRecordWriter w(m, 148);
  t.WriteInfo(w);
  for (std::int64_t cut = 1; cut < m.Size(); cut += 7) {  // CopyFrom takes all for 0
    TMemoryStream part;
    m.SetPosition(0);
    part.CopyFrom(m, cut);
    part.SetPosition(0);
    TKsRecordReader r(part, 148);
    TLookupTable back;
    EXPECT_THROW(back.ReadInfo(r), EReadError) << cut;
  }
}

TEST(LookupTable, GridCellsAndClipboardText) {
  TLookupTable t;
  Fill1D(t);
  bool head = false, valid = false;
  EXPECT_EQ(t.GetCellString(0, 0, 6, 2, head, valid), "x1");
  EXPECT_TRUE(head);
  EXPECT_EQ(t.GetCellString(1, 0, 6, 2, head, valid), "Value");
  EXPECT_FALSE(valid);
  EXPECT_EQ(t.GetCellString(1, 2, 6, 2, head, valid), "  2.00");
  EXPECT_TRUE(valid);
  EXPECT_FALSE(head);
  EXPECT_EQ(t.GetCellString(2, 1, 6, 2, head, valid), "");  // outside
  EXPECT_FALSE(valid);
  t.SetCellString(1, 1, "x");  // not a number: unchanged
  t.SetCellString(0, 0, "5");  // the corner: unchanged
  t.SetCellString(1, 9, "5");  // outside: unchanged
  EXPECT_EQ(t.TheTable[0][0], 1);

  // Copying a one-dimensional table and pasting it back gives one column at breakpoint 0
  // ("Value" is no number) that looks up the same values.
  const std::string text = t.CopyText();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "x1\tValue");
  TLookupTable back;
  back.PasteText(text);
  EXPECT_TRUE(back.Is2D());
  EXPECT_EQ(back.X2Points, (std::vector<float>{0}));
  for (float x : {-1.0f, 0.0f, 10.0f, 25.0f}) EXPECT_EQ(back.Evaluate(x, 3), t.Evaluate(x, 3)) << x;

  back.PasteText("9\n1\t5\n2\t6\t7");  // a first line of one cell: one-dimensional
  EXPECT_FALSE(back.Is2D());
  EXPECT_EQ(back.X1Points, (std::vector<float>{1, 2}));
  EXPECT_EQ(back.TheTable[0], (std::vector<float>{5, 6}));
  back.PasteText("");  // no text: nothing happens
  EXPECT_EQ(back.X1Dimension(), 2);
}

}  // namespace
