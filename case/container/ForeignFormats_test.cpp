// Bus names shortened for other file formats and restored; buses from name-and-kV texts.
#include "case/container/ForeignFormats.h"

#include <gtest/gtest.h>

#include "case/base/CaseModel.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

class ForeignFormatsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterObjectsCore();
    RegisterCase();
  }
  TPowerSystem ps{"test"};
  TCaseBuilder b{ps};
};

TEST_F(ForeignFormatsTest, LongNamesBecomeUniquePrefixesAndComeBack) {
  b.Area(1, "A").Zone(1, "Z");
  b.Bus(1, "SUBSTATION_B").Bus(2, " SUBSTATION_A").Bus(3, "Substation_A").Bus(4, "EIGHTCHR").Bus(5, "SHORT");
  EXPECT_EQ(GetMaximumBusNameChars(ps), 12);
  EXPECT_FALSE(MayNeedTruncateOfBusNames(ps, 12));
  ASSERT_TRUE(MayNeedTruncateOfBusNames(ps, 8));
  TOldBusNames saved;
  TruncateAllBusNamesToXCharacters(ps, 8, &saved);
  EXPECT_EQ(ps.PSFindBus(2)->fname, "SUBSTA~1");
  EXPECT_EQ(ps.PSFindBus(3)->fname, "SUBSTA~1");  // equal apart from case: same new name
  EXPECT_EQ(ps.PSFindBus(1)->fname, "SUBSTA~2");
  EXPECT_EQ(ps.PSFindBus(4)->fname, "EIGHTCHR");
  EXPECT_EQ(ps.FindBusByName("SUBSTA~2"), ps.PSFindBus(1));  // the name index follows
  ResetAllBusNamesBackToOldBusNames(ps, &saved);
  EXPECT_EQ(ps.PSFindBus(2)->fname, " SUBSTATION_A");
  EXPECT_EQ(ps.FindBusByName("SUBSTATION_B"), ps.PSFindBus(1));
  EXPECT_EQ(ps.FindBusByName("SUBSTA~2"), nullptr);
  ResetAllBusNamesBackToOldBusNames(ps, nullptr);
}

TEST_F(ForeignFormatsTest, TheTenthNameOfAGroupLosesOneMoreCharacter) {
  b.Area(1, "A").Zone(1, "Z");
  for (int k = 0; k < 10; ++k) b.Bus(k + 1, "LONGNAME" + std::string(1, static_cast<char>('A' + k)));
  TruncateAllBusNamesToXCharacters(ps, 8, nullptr);
  EXPECT_EQ(ps.PSFindBus(1)->fname, "LONGNA~1");
  EXPECT_EQ(ps.PSFindBus(9)->fname, "LONGNA~9");
  EXPECT_EQ(ps.PSFindBus(10)->fname, "LONGN~10");
  // Tiny limits and an empty first name do not break the walk.
  TPowerSystem other{"other"};
  TCaseBuilder(other).Area(1, "A").Zone(1, "Z").Bus(1, "ABCDEF").Bus(2, "ABCDEG");
  other.PSFindBus(1)->fname.clear();
  TruncateAllBusNamesToXCharacters(other, 1, nullptr);
  EXPECT_EQ(other.PSFindBus(1)->fname, "");
  EXPECT_EQ(other.PSFindBus(2)->fname, "~2");  // empty prefixes all match
}

TEST_F(ForeignFormatsTest, BusFromAnEightOrTwelveCharacterNameField) {
  b.Area(1, "A").Zone(1, "Z").Bus(1, "NORTH", 138).Bus(2, "NORTHWESTERN", 345);
  EXPECT_EQ(FindBusGivenStringNameAndkVComboForPTI(ps, "NORTH   138.0"), ps.PSFindBus(1));
  EXPECT_EQ(FindBusGivenStringNameAndkVComboForPTI(ps, "NORTHWESTERN 345.0"), ps.PSFindBus(2));
  EXPECT_EQ(FindBusGivenStringNameAndkVComboForPTI(ps, "NORTH   "), nullptr);
  EXPECT_EQ(FindBusGivenStringNameAndkVComboForPTI(ps, ""), nullptr);
  EXPECT_EQ(FindBusGivenStringNameAndkVComboForPTI(ps, "NORTH   abc"), nullptr);
}

}  // namespace
