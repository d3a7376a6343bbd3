#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/matrix/DenseMatrix.h"
#include "platform/Streams.h"
#include "testing/KsTestFolder.h"

namespace {

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = TestFile(name);
  TFileStream f(path, fmCreate);
  f.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  return path;
}

void ExpectRows(const TKsFullMatrix& a, const std::vector<std::vector<double>>& rows) {
  ASSERT_EQ(a.RowCount(), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(a.ColCount(), static_cast<int>(rows[r].size()));
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_EQ(a.GetValue(static_cast<int>(r) + 1, static_cast<int>(c) + 1), rows[r][c]);
  }
}

TEST(DenseTextLoad, HeaderCommentsShortLinesAndBadNumbers) {
  const auto path = WriteFile("dense_load1.csv",
                              "# comment\n"
                              "'time, s',volts,amps\n"
                              "1,2,3,99\n"
                              "\n"
                              "4,5\n"
                              "7,x,9\n");
  std::vector<std::string> header = {"old"};
  auto a = TKsFullMatrix::LoadFromTextFile(path, 3, true, &header);
  ExpectRows(*a, {{1, 2, 3}, {7, 0, 9}});
  // The quote keeps the comma inside the first name; the tokens keep their quotes.
  EXPECT_EQ(header, (std::vector<std::string>{"'time, s'", "volts", "amps"}));
}

TEST(DenseTextLoad, ShortHeaderLineIsStillTheHeader) {
  const auto path = WriteFile("dense_load2.csv", "a,b\n1,2,3\n4,5,6\n");
  std::vector<std::string> header = {"keep"};
  auto a = TKsFullMatrix::LoadFromTextFile(path, 3, true, &header);
  ExpectRows(*a, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(header, (std::vector<std::string>{"keep"}));
}

TEST(DenseTextLoad, MissingFileOrNoDataRows) {
  auto missing = TKsFullMatrix::LoadFromTextFile(TestFile("no_such_matrix.csv"), 3, false, nullptr);
  ExpectRows(*missing, {{0}});
  const auto path = WriteFile("dense_load3.csv", "# only a comment\n1,2\n");
  auto none = TKsFullMatrix::LoadFromTextFile(path, 3, false, nullptr);
  ExpectRows(*none, {{0, 0, 0}});
}

}  // namespace
