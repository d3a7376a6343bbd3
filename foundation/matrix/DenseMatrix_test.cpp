#include "foundation/matrix/DenseMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/Streams.h"
#include "testing/KsTestFolder.h"

namespace {

using Rows = std::vector<std::vector<double>>;

std::unique_ptr<TKsFullMatrix> Make(const Rows& rows, const std::string& name = "") {
  const int m = static_cast<int>(rows.size());
  const int n = m ? static_cast<int>(rows[0].size()) : 0;
  auto a = TKsFullMatrix::CreateKnownSize(name, false, m, n);
  for (int r = 0; r < m; ++r)
    for (int c = 0; c < n; ++c) a->SetValueFast(r + 1, c + 1, rows[r][c]);
  return a;
}

void ExpectMatrix(const TKsFullMatrix& a, const Rows& rows, double tol = 0.0) {
  ASSERT_EQ(a.RowCount(), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    ASSERT_EQ(a.ColCount(), static_cast<int>(rows[r].size()));
    for (size_t c = 0; c < rows[r].size(); ++c)
      EXPECT_NEAR(a.GetValue(static_cast<int>(r) + 1, static_cast<int>(c) + 1), rows[r][c], tol)
          << "at (" << r + 1 << "," << c + 1 << ")";
  }
}

std::unique_ptr<TKsDVector> Vec(const std::vector<double>& xs) {
  auto v = std::make_unique<TKsDVector>(0);
  for (double x : xs) v->Add(x);
  return v;
}

void ExpectVector(const TKsDVector& v, const std::vector<double>& xs) {
  ASSERT_EQ(v.Count(), static_cast<int>(xs.size()));
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_DOUBLE_EQ(v.Get(static_cast<int>(i) + 1), xs[i]) << i + 1;
}

// --- sizing and access ---

TEST(DenseMatrixStorage, KnownSizeKeepsShapeUntilSquaringIsSwitchedOn) {
  auto a = TKsFullMatrix::CreateKnownSize("", true, 3, 2);
  EXPECT_EQ(a->RowCount(), 3);
  EXPECT_EQ(a->ColCount(), 2);
  a->SetAlwaysSquare(true);
  EXPECT_EQ(a->RowCount(), 3);
  EXPECT_EQ(a->ColCount(), 3);
  auto b = TKsFullMatrix::CreateKnownSize("x", false, -5, 0);  // negative counts as 1
  EXPECT_EQ(b->RowCount(), 1);
  EXPECT_EQ(b->ColCount(), 0);
  TKsFullMatrix c("c", true);
  EXPECT_TRUE(c.IsScalar());
  EXPECT_EQ(c.ScalarValue(), 0.0);
}

TEST(DenseMatrixStorage, WritesBeyondTheCountsGrowWithZeros) {
  auto a = Make({{1, 2}, {3, 4}});
  a->SetValue(5, 7, 9.5);
  EXPECT_EQ(a->RowCount(), 5);
  EXPECT_EQ(a->ColCount(), 7);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 7; ++c) {
      const double want = (r <= 2 && c <= 2) ? (r - 1) * 2 + c : (r == 5 && c == 7 ? 9.5 : 0.0);
      EXPECT_EQ(a->GetValue(r, c), want) << r << "," << c;
    }
  a->SetValue(0, 3, 1.0);  // ignored
  a->SetValue(2, -1, 1.0);
  EXPECT_EQ(a->RowCount(), 5);
  EXPECT_EQ(a->GetValue(0, 3), 0.0);
  EXPECT_EQ(a->GetValue(6, 1), 0.0);
}

TEST(DenseMatrixStorage, SizingRules) {
  auto a = Make({{1, 2, 3, 4}, {5, 6, 7, 8}});
  a->AddNewRows(3);
  EXPECT_EQ(a->RowCount(), 5);
  EXPECT_EQ(a->ColCount(), 4);
  EXPECT_EQ(a->GetValue(5, 4), 0.0);
  EXPECT_EQ(a->GetValue(6, 1), 0.0);
  a->AddNewRows(-7);  // total below 0
  EXPECT_EQ(a->RowCount(), 5);
  a->AddNewRows(-4);
  ExpectMatrix(*a, {{1, 2, 3, 4}});

  EXPECT_FALSE(a->SetCount(-1, 2));
  EXPECT_EQ(a->RowCount(), 1);

  auto b = Make({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
  EXPECT_TRUE(b->SetCount(4, 0));
  EXPECT_EQ(b->RowCount(), 0);
  EXPECT_EQ(b->ColCount(), 0);
  EXPECT_TRUE(b->SetCount(0, 3));
  EXPECT_EQ(b->RowCount(), 0);
  EXPECT_EQ(b->ColCount(), 3);
  b->SetRowCount(2);
  ExpectMatrix(*b, {{0, 0, 0}, {0, 0, 0}});
}

TEST(DenseMatrixStorage, CellsUncoveredAgainAfterAShrinkAreZero) {
  auto a = Make({{1, 2, 3}, {4, 5, 6}});
  a->SetColCount(1);
  a->SetColCount(3);
  ExpectMatrix(*a, {{1, 0, 0}, {4, 0, 0}});
}

TEST(DenseMatrixStorage, RowSharesTheMatrixStorage) {
  TKsFullMatrix a("a", false);
  EXPECT_EQ(a.Row(0), nullptr);
  TKsDVector* r3 = a.Row(3);
  ASSERT_NE(r3, nullptr);
  EXPECT_EQ(a.RowCount(), 3);
  r3->Put(1, 7.0);
  EXPECT_EQ(a.GetValue(3, 1), 7.0);
  EXPECT_EQ(a.RowFast(4), nullptr);
}

TEST(DenseMatrixStorage, PackShrinksToTheLastNonzero) {
  struct Case {
    Rows in;
    bool square;
    int rows, cols;
  } cases[] = {
      {{{0, 0, 5}, {7, 0, 0}, {0, 0, 0}}, false, 2, 3},
      {{{0, 0, 5}, {7, 0, 0}, {0, 0, 0}}, true, 3, 3},
      {{{0, 0}, {0, 0}}, false, 0, 0},
      {{{0, 0, 0}, {0, std::nan(""), 0}, {0, 0, 0}}, false, 2, 2},
  };
  for (const auto& c : cases) {
    auto a = Make(c.in);
    a->SetAlwaysSquare(c.square);
    a->Pack();
    EXPECT_EQ(a->RowCount(), c.rows);
    EXPECT_EQ(a->ColCount(), c.cols);
  }
}

TEST(DenseMatrixStorage, CopyToAndDuplicate) {
  auto a = Make({{1, 2}, {3, 4}}, "a");
  auto* tag = reinterpret_cast<TKsObject*>(&a);
  a->TheObject = tag;
  TKsFullMatrix d("d", false);
  a->CopyTo(&d);
  ExpectMatrix(d, {{1, 2}, {3, 4}});
  EXPECT_EQ(d.Name, "d");
  EXPECT_EQ(d.TheObject, tag);
  a->Factor(false, 0);
  auto dup = TKsFullMatrix::Duplicate("dup", *a);
  EXPECT_EQ(dup->Name, "dup");
  EXPECT_EQ(dup->TheObject, nullptr);
  EXPECT_EQ(dup->RowPerm, nullptr);
}

// --- stream form ---

TEST(DenseMatrixStream, SizesAndRoundTrip) {
  TMemoryStream s;
  auto scalar = Make({{2.5}}, "ab");
  scalar->SetAlwaysSquare(true);
  scalar->Store(s, 300);
  EXPECT_EQ(s.Size(), 1 + (4 + 2) + 8);
  EXPECT_EQ(s.Memory()[0], 0x01 | 0x02 | 0x04);

  TMemoryStream s2;
  auto a = Make({{1, 2, 3}, {4, 5, 6}});
  a->Store(s2, 300);
  EXPECT_EQ(s2.Size(), 1 + 4 + 4 + 48);

  auto sq = Make({{0, 1, 2}, {1, 0, 3}, {4, 5, 0}}, "lu");
  ASSERT_TRUE(sq->Factor(false, 0));
  TMemoryStream s3;
  sq->Store(s3, 200);
  EXPECT_EQ(s3.Size(), 1 + (2 + 2) + 4 + 4 + 72 + 4 + 12);
  s3.SetPosition(0);
  auto back = TKsFullMatrix::Load(s3, 200);
  EXPECT_EQ(back->Name, "lu");
  ASSERT_NE(back->RowPerm, nullptr);
  EXPECT_TRUE(back->RowPerm->IsEqualTo(sq->RowPerm.get()));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(back->GetValue(r, c), sq->GetValue(r, c));
  EXPECT_EQ(s3.Position(), s3.Size());

  s.SetPosition(0);
  auto sc = TKsFullMatrix::Load(s, 300);
  EXPECT_TRUE(sc->IsScalar());
  EXPECT_TRUE(sc->AlwaysSquare());
  EXPECT_EQ(sc->ScalarValue(), 2.5);
  EXPECT_EQ(sc->Name, "ab");
}

TEST(DenseMatrixStream, OneByOneKeepsItsPermutation) {
  // The short 1 x 1 form cannot hold the permutation: with one the general form is written.
  auto one = Make({{4.0}}, "p");
  one->RowPerm = std::make_unique<TKsIVector>(0);
  one->RowPerm->Add(1);
  TMemoryStream s;
  one->Store(s, 300);
  EXPECT_EQ(s.Size(), 1 + (4 + 1) + 4 + 4 + 8 + 4 + 4);
  EXPECT_EQ(s.Memory()[0], 0x01 | 0x08);
  s.SetPosition(0);
  auto back = TKsFullMatrix::Load(s, 300);
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_TRUE(back->IsScalar());
  EXPECT_EQ(back->ScalarValue(), 4.0);
  ASSERT_NE(back->RowPerm, nullptr);
  EXPECT_TRUE(back->RowPerm->IsEqualTo(one->RowPerm.get()));

  // Bytes of the short form with the permutation flag set read as before: no permutation,
  // nothing more consumed.
  TMemoryStream old;
  const std::uint8_t flags = 0x02 | 0x08;
  const double value = 4.0;
  old.WriteBuffer(&flags, 1);
  old.WriteBuffer(&value, 8);
  old.SetPosition(0);
  auto legacy = TKsFullMatrix::Load(old, 300);
  EXPECT_EQ(legacy->ScalarValue(), 4.0);
  EXPECT_EQ(legacy->RowPerm, nullptr);
  EXPECT_EQ(old.Position(), old.Size());
}

TEST(DenseMatrixStream, EveryTruncationFailsCleanly) {
  auto a = Make({{1, 2}, {3, 4}}, "name");
  ASSERT_TRUE(a->Factor(false, 0));
  TMemoryStream full;
  a->Store(full, 300);
  for (std::int64_t len = 0; len < full.Size(); ++len) {
    TMemoryStream cut;
    cut.WriteBuffer(full.Memory(), len);
    cut.SetPosition(0);
    EXPECT_THROW(TKsFullMatrix::Load(cut, 300), EReadError) << "length " << len;
  }
}

TEST(DenseMatrixStream, HugeOrNegativeCountsAreRefusedBeforeAllocating) {
  struct Case {
    std::int32_t rows, cols;
  } cases[] = {{0x7FFFFFFF, 0x7FFFFFFF}, {100000, 100000}, {-1, 2}, {2, -3}, {0x7FFFFFFF, 1}};
  for (const auto& c : cases) {
    TMemoryStream s;
    s.WriteValue<std::uint8_t>(0);
    s.WriteValue<std::int32_t>(c.rows);
    s.WriteValue<std::int32_t>(c.cols);
    s.WriteValue<double>(1.0);
    s.SetPosition(0);
    EXPECT_THROW(TKsFullMatrix::Load(s, 300), EReadError);
  }
  TMemoryStream noCols;  // rows without columns allocate nothing and give 0 x 0
  noCols.WriteValue<std::uint8_t>(0);
  noCols.WriteValue<std::int32_t>(0x7FFFFFFF);
  noCols.WriteValue<std::int32_t>(0);
  noCols.SetPosition(0);
  auto empty = TKsFullMatrix::Load(noCols, 300);
  EXPECT_EQ(empty->RowCount(), 0);
  EXPECT_EQ(empty->ColCount(), 0);

  TMemoryStream p;  // a permutation count beyond the stream
  p.WriteValue<std::uint8_t>(0x08);
  p.WriteValue<std::int32_t>(1);
  p.WriteValue<std::int32_t>(1);
  p.WriteValue<double>(1.0);
  p.WriteValue<std::int32_t>(50000000);
  p.SetPosition(0);
  EXPECT_THROW(TKsFullMatrix::Load(p, 300), EReadError);
}

TEST(DenseMatrixStream, NameFormFollowsTheVersion) {
  auto a = Make({{1, 2}}, "caf\xC3\xA9");
  for (int version : {264, 265}) {
    TMemoryStream s;
    a->Store(s, version);
    s.SetPosition(0);
    EXPECT_EQ(TKsFullMatrix::Load(s, version)->Name, a->Name) << version;
  }
  TMemoryStream utf8, ansi;
  a->Store(utf8, 265);
  a->Store(ansi, 264);
  EXPECT_EQ(utf8.Size(), 1 + 4 + 5 + 8 + 16);  // 32-bit length, two bytes for the accent
  EXPECT_EQ(ansi.Size(), 1 + 2 + 4 + 8 + 16);  // 16-bit length, one byte in the code page
}

std::string ReadAll(const std::string& path) {
  TMemoryStream m;
  m.LoadFromFile(path);
  return std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
}

TEST(DenseMatrixDump, LinesPerElement) {
  const std::string path = TestFile("dense_dump.txt");
  auto a = Make({{1, 3.14159}, {-2.5, 1234567.125}}, "M");
  a->DumpFile(path);
  EXPECT_EQ(ReadAll(path),
            "M(1,1)=   1.00000;\r\nM(1,2)=   3.14159;\r\nM(2,1)=  -2.50000;\r\n"
            "M(2,2)=1234567.12500;\r\n");
  auto e = TKsFullMatrix::CreateEmpty("E");
  e->DumpFile(path);
  EXPECT_EQ(ReadAll(path), "E = null matrix\r\n");
  auto noCols = TKsFullMatrix::CreateKnownSize("N", false, 2, 0);
  noCols->SetRowCount(2);
  noCols->DumpFile(path);
  EXPECT_EQ(ReadAll(path), "");
}

// --- operations ---

TEST(DenseMatrixOps, ProductsAndSums) {
  auto a = Make({{1, 2}, {3, 4}, {5, 6}});
  auto two = Make({{2}});
  EXPECT_TRUE(a->Multiply(two.get(), nullptr));
  ExpectMatrix(*a, {{2, 4}, {6, 8}, {10, 12}});

  auto b = Make({{1, 0, 2}, {0, 1, 3}});
  TKsFullMatrix r("r", false);
  EXPECT_TRUE(a->Multiply(b.get(), &r));
  ExpectMatrix(r, {{2, 4, 16}, {6, 8, 36}, {10, 12, 56}});
  EXPECT_FALSE(a->Multiply(b.get(), nullptr));
  EXPECT_FALSE(b->Multiply(b.get(), &r));  // inner sizes differ

  auto sq = Make({{1, 2}, {3, 4}});
  EXPECT_TRUE(sq->Multiply(sq.get(), sq.get()));  // a result that is an operand still multiplies
  ExpectMatrix(*sq, {{7, 10}, {15, 22}});

  auto c = Make({{1, 2}, {3, 4}});
  EXPECT_TRUE(c->TransposeMultiply(c.get(), &r));
  ExpectMatrix(r, {{5, 11}, {11, 25}});

  auto x = Make({{5, 5}, {5, 5}});
  auto y = Make({{1, 2}, {3, 4}});
  auto diff = Make({{0, 0}, {0, 0}});
  EXPECT_TRUE(x->Subtract(y.get(), diff.get()));
  ExpectMatrix(*diff, {{4, 3}, {2, 1}});
  TKsFullMatrix one("one", false);
  EXPECT_FALSE(x->Subtract(y.get(), &one));  // not resized, so refused
  EXPECT_TRUE(x->Add(y.get(), &one));
  ExpectMatrix(one, {{6, 7}, {8, 9}});
  EXPECT_FALSE(x->Add(a.get()));
}

TEST(DenseMatrixOps, VectorProducts) {
  auto a = Make({{1, 2}, {3, 4}, {5, 6}});
  auto x = Vec({1, 1});
  auto acc = Vec({10, 20, 30});
  EXPECT_TRUE(a->VectorMultiplyR(x.get(), acc.get(), false));
  ExpectVector(*acc, {13, 27, 41});
  EXPECT_TRUE(a->VectorMultiplyR(x.get(), acc.get(), true));
  ExpectVector(*acc, {3, 7, 11});
  auto shortRhs = Vec({1});
  EXPECT_FALSE(a->VectorMultiplyR(shortRhs.get(), acc.get(), true));

  auto inPlace = Vec({1, -1});
  EXPECT_TRUE(a->VectorMultiplyR(inPlace.get()));
  ExpectVector(*inPlace, {-1, -1, -1});

  auto l = Vec({1, 0, 1});
  EXPECT_TRUE(a->VectorMultiplyL(l.get()));
  ExpectVector(*l, {6, 8});

  TKsSVector single(0);
  auto x2 = Vec({0.1, 0.2});
  EXPECT_TRUE(a->VectorMultiplyR(x2.get(), &single, true));
  EXPECT_EQ(single.Count(), 3);
  EXPECT_EQ(single.Get(1), static_cast<float>(static_cast<float>(0.1) + 0.4));

  auto d = Vec({2, 10});
  EXPECT_TRUE(a->DiagonalMultiply(d.get()));
  ExpectMatrix(*a, {{2, 20}, {6, 40}, {10, 60}});
}

TEST(DenseMatrixOps, TransposeForms) {
  auto a = Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}});
  std::unique_ptr<TKsFullMatrix> r;
  EXPECT_TRUE(a->TransposeSomeRows(4, 2, r));
  ASSERT_NE(r, nullptr);
  ExpectMatrix(*r, {{4, 7, 10}, {5, 8, 11}, {6, 9, 12}});
  EXPECT_FALSE(a->TransposeSomeRows(2, 6, r));

  auto b = Make({{1, 2, 3}, {4, 5, 6}}, "b");
  b->Transpose();
  ExpectMatrix(*b, {{1, 4}, {2, 5}, {3, 6}});
  EXPECT_EQ(b->Name, "b");

  // Square transposes in place; other shapes swap only their leading square block.
  const struct {
    Rows in, out;
  } squares[] = {
      {{{1, 2}, {3, 4}}, {{1, 3}, {2, 4}}},
      {{{1, 2, 3}, {4, 5, 6}}, {{1, 4, 3}, {2, 5, 6}}},
      {{{1, 2}, {3, 4}, {5, 6}}, {{1, 3}, {2, 4}, {5, 6}}},
      {{{1}, {2}, {3}}, {{1}, {2}, {3}}},
  };
  for (const auto& c : squares) {
    auto s = Make(c.in);
    s->SquareTranspose();
    ExpectMatrix(*s, c.out);
  }
}

TEST(DenseMatrixOps, ColumnInspection) {
  auto a = Make({{3, -5}, {-5, 3}});
  struct Case {
    int col;
    bool useAbs;
    double value;
    int pos;
  } cases[] = {{1, true, -5, 2}, {2, true, 3, 2}, {1, false, 3, 1}, {3, false, 0, 0}};
  for (const auto& c : cases) {
    int pos = -1;
    EXPECT_EQ(a->GetMaxColValue(c.col, pos, c.useAbs), c.value);
    EXPECT_EQ(pos, c.pos);
  }
  auto z = Make({{0, 1e-10}, {1, 0}});
  EXPECT_EQ(z->HasZeroRow(1e-9), 1);
  EXPECT_EQ(z->HasZeroRow(1e-11), -1);

  int row = 7, col = 7;
  EXPECT_FALSE(z->GetNanPos(row, col));
  EXPECT_EQ(row, 0);
  z->SetValue(2, 2, std::nan(""));
  EXPECT_TRUE(z->GetNanPos(row, col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 2);
}

TEST(DenseMatrixOps, SortedLookupAndInterpolation) {
  auto t = Make({{0, 100}, {10, 200}, {20, 300}, {30, 400}});
  EXPECT_DOUBLE_EQ(t->FindRowPosSorted(1, 15), 2.5);
  EXPECT_EQ(t->FindRowPosSorted(1, -4), 1);
  EXPECT_EQ(t->FindRowPosSorted(1, 99), 4);
  EXPECT_EQ(t->FindRowPosSorted(3, 1), 0);
  // Every value between two rows lands on its own segment, wherever the bisection meets it.
  auto u = Make({{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 60}});
  for (double x : {0.5, 1.25, 2.5, 3.75, 4.1, 5.9}) {
    EXPECT_DOUBLE_EQ(u->FindRowPosSorted(1, x), 1 + x) << x;
    double w = -1;
    EXPECT_TRUE(u->FindValueIndexSorted(1, 2, x, w));
    EXPECT_DOUBLE_EQ(w, 10 * x) << x;
  }
  double v = -1;
  EXPECT_TRUE(t->FindValueIndexSorted(1, 2, 15, v));
  EXPECT_DOUBLE_EQ(v, 250);
  EXPECT_FALSE(t->FindValueIndexSorted(1, 3, 15, v));
  EXPECT_EQ(v, 0);

  auto g = Make({{1, 2}, {3, 4}});
  struct Case {
    double r, c, want;
  } cases[] = {{1.5, 2.0, 3}, {9, 9, 4}, {1, 1.5, 1.5}, {1.5, 1.5, 2.5}, {-3, 1, 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(g->ValueInterpolate(c.r, c.c), c.want);
  EXPECT_DOUBLE_EQ(g->ValueColInterpolate(2, 1.25), 3.25);
}

TEST(DenseMatrixOps, ColumnsAndRows) {
  auto a = Make({{3, 1}, {4, -2}});
  a->NormalizeColumn(1);
  EXPECT_DOUBLE_EQ(a->GetValue(1, 1), 0.6);
  a->NormalizeColumnInfinity(2);
  EXPECT_DOUBLE_EQ(a->GetValue(2, 2), -1.0);

  auto col = Vec({7, 8, 9});
  EXPECT_TRUE(a->InsertColumnAtEnd(col.get()));
  ExpectMatrix(*a, {{0.6, 0.5, 7}, {0.8, -1, 8}, {0, 0, 9}});
  auto shortCol = Vec({1});
  EXPECT_FALSE(a->InsertColumnAtEnd(shortCol.get()));
  EXPECT_EQ(a->ColCount(), 4);

  auto s = Make({{2, -3, 0}}, "s")->Sign();
  ExpectMatrix(*s, {{1, -1, 0}});
  EXPECT_EQ(s->Name, "s");

  auto c = Make({{1, 2, 3}, {2, 4, 6}, {3, 2, 1}, {5, 5, 5}});
  TKsDVector corr(0);
  EXPECT_TRUE(c->CorrelationByRow(1, &corr));
  ASSERT_EQ(corr.Count(), 4);
  EXPECT_DOUBLE_EQ(corr.Get(1), 1.0);
  EXPECT_NEAR(corr.Get(2), 1.0, 1e-12);
  EXPECT_NEAR(corr.Get(3), -1.0, 1e-12);
  EXPECT_EQ(corr.Get(4), 0.0);

  EXPECT_EQ(c->RoundSmallToZero(2.5), 5);
}

}  // namespace
