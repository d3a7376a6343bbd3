#include "case/branches/LODFData.h"

#include <gtest/gtest.h>

TEST(LODFData, StartsEmptyAndWithTheIslandStructureUnchanged) {
  TLODFDataMatrix data;
  EXPECT_EQ(data.LODFValues.Count(), 0);
  EXPECT_EQ(data.LODFValuesMatrix.Count(), 0);
  EXPECT_FALSE(data.ChangingIslandStructure);
}
