#include "foundation/matrix/SingleMatrix.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/Streams.h"

namespace {

std::unique_ptr<TKsFullSingleMatrix> Make(int rows, int cols) {
  auto a = TKsFullSingleMatrix::CreateKnownSize("", false, rows, cols);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) a->SetValueFast(r, c, static_cast<float>(r * 10 + c) + 0.25f);
  return a;
}

TEST(SingleMatrix, JustElementsUseThePresentSize) {
  auto a = Make(3, 2);
  TMemoryStream s;
  a->StoreJustElements(s);
  EXPECT_EQ(s.Size(), 24);

  auto b = TKsFullSingleMatrix::CreateKnownSize("", false, 3, 2);
  s.SetPosition(0);
  b->LoadJustElements(s);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c) EXPECT_EQ(b->GetValue(r, c), a->GetValue(r, c));

  auto small = TKsFullSingleMatrix::CreateKnownSize("", false, 2, 2);
  s.SetPosition(0);
  small->LoadJustElements(s);
  EXPECT_EQ(s.Position(), 16);
  EXPECT_EQ(small->GetValue(2, 2), a->GetValue(2, 2));

  auto big = TKsFullSingleMatrix::CreateKnownSize("", false, 4, 2);
  s.SetPosition(0);
  EXPECT_THROW(big->LoadJustElements(s), EReadError);
  EXPECT_EQ(big->GetValue(1, 1), 0.0f);  // nothing written
}

TEST(SingleMatrix, PrecisionOfSlowAccessAndInterpolation) {
  TKsFullSingleMatrix a("a", false);
  a.SetValueSlow(1, 1, 0.1);
  EXPECT_EQ(a.GetValueSlow(1, 1), static_cast<double>(0.1f));
  EXPECT_NE(a.GetValueSlow(1, 1), 0.1);

  a.SetValue(1, 2, 2.0f);
  a.SetValueFast(1, 1, 1.0f);
  EXPECT_EQ(a.ValueColInterpolate(1, 1.5f), 1.5f);

  TMemoryStream s;
  a.SetCount(1, 1);
  a.Name.clear();
  a.Store(s, 300);
  EXPECT_EQ(s.Size(), 5);
  s.SetPosition(0);
  EXPECT_EQ(TKsFullSingleMatrix::Load(s, 300)->ScalarValue(), 1.0f);
}

TEST(SingleMatrix, StreamRoundTrip) {
  auto a = Make(2, 3);
  a->Name = "gic";
  TMemoryStream s;
  a->Store(s, 300);
  EXPECT_EQ(s.Size(), 1 + 4 + 3 + 4 + 4 + 24);
  s.SetPosition(0);
  auto b = TKsFullSingleMatrix::Load(s, 300);
  EXPECT_EQ(b->Name, "gic");
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(b->GetValue(r, c), a->GetValue(r, c));
}

}  // namespace
