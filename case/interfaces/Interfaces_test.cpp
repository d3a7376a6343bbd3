// Interfaces, their elements and the nomogram boundary check.
#include <gtest/gtest.h>

#include "case/interfaces/Nomogram.h"

namespace {
BranchLimitArray Limits(float first) {
  BranchLimitArray l{};
  for (std::size_t i = 0; i < l.size(); ++i) l[i] = first + static_cast<float>(i);
  return l;
}
}  // namespace

TEST(Interfaces, LimitsByRateSetAndNegativeDirection) {
  TInterface in(nullptr, 3, "Path", Limits(1));
  EXPECT_FLOAT_EQ(in.GetLimit(1), 1);
  EXPECT_FLOAT_EQ(in.GetLimit(15), 15);
  EXPECT_FLOAT_EQ(in.GetLimitNeg(2), -2);
  EXPECT_FLOAT_EQ(in.GetLimit(0), 0);
  EXPECT_FLOAT_EQ(in.GetLimit(16), 0);
  EXPECT_TRUE(in.CheckForViolation(1.5f, 1, -1));
  EXPECT_TRUE(in.CheckForViolation(-1.5f, 1, -1));
  EXPECT_FALSE(in.CheckForViolation(5, 0, 0));  // zero limits are not monitored
}

TEST(Interfaces, ElementsAndNestedInterfaces) {
  TKsObject line, gen;
  TInterface a(nullptr, 1, "A", Limits(1)), b(nullptr, 2, "B", Limits(1));
  a.AddElement(iekBranch, &line, nullptr, false, true, 1);
  a.AddElement(iekGenOpen, &gen, nullptr, false, true, 1);
  EXPECT_TRUE(a.ContainsObject(&gen));
  EXPECT_FALSE(a.JustBranches());
  EXPECT_EQ(a.FindElement(iekGenOpen, &gen, nullptr)->getElementType(), iekGenOpen);
  EXPECT_EQ(a.FindElement(iekGen, &gen, nullptr), nullptr);
  EXPECT_TRUE(a.ElementList[1]->InheritsFrom(&TInterfaceGenOpenElement::ClassObject));
  b.AddElement(iekInterface, &a, nullptr, false, true, 1);
  EXPECT_EQ(b.NumberOfContingentElements(false, true), 1);
  EXPECT_EQ(b.NumberOfContingentElements(false, false), 0);
  TInterfaceElement* back = a.AddElement(iekInterface, &b, nullptr, false, true, 1);
  EXPECT_TRUE(a.CircularReferenceFound);
  EXPECT_EQ(b.NumberOfContingentElements(false, true), 1);  // the loop is walked once
  EXPECT_TRUE(a.DeleteElement(back));
  EXPECT_FALSE(a.CircularReferenceFound);
  EXPECT_TRUE(a.DeleteElementWithObject(&gen));
  EXPECT_TRUE(a.JustBranches());
  std::string message;
  EXPECT_FALSE(a.ReadInterfaceElement("branchopen", {"1", "2", " 3", "1"}, message));
  EXPECT_EQ(message, "Branch 1 2 3 1 not found.");
}

TEST(Nomograms, BreakPointCheck) {
  struct TCase {
    std::vector<std::pair<float, float>> points;
    int errInt;
    const char* message;
  };
  const TCase cases[] = {
      {{}, -1, ""},
      {{{0, 1}}, -1, ""},
      {{{0, 1}, {1, 0}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, -1}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, 1}}, 3, "Error in breakpoint number 3.  Curve non-convex."},
      {{{0, 0}, {1, 0}, {2, 0}}, 3, "Error in breakpoint number 3.  Curve non-convex."},
      {{{0, 0}, {1, 0}, {0, -1}, {0, 0}}, -1, ""},
      {{{0, 0}, {1, 0}, {0, -1}, {0, 0}, {1, 1}}, 5, "Error in breakpoint number 5.  Area is already closed."},
      {{{0, 0}, {1, 0}, {0, 0}}, 3, "Error in breakpoint number 3.  Area can not be closed with only three breakpoints."},
      {{{1, 1}, {1, 1}, {2, 0}}, 2, "Error in breakpoint number 2.  Two breakpoints are equal."},
  };
  for (const TCase& c : cases) {
    TNomogram n("N", nullptr);
    for (auto [a, b] : c.points) n.AppendBreakPoint(a / 100.0f, b / 100.0f);
    int errInt = 0;
    std::string msg;
    EXPECT_EQ(TNomogram::CheckNomogramBreakPoints(&n.NomogramBreakPoints, 100, errInt, msg), c.errInt < 0)
        << c.points.size();
    EXPECT_EQ(errInt, c.errInt);
    EXPECT_EQ(msg, c.message);
  }
  int errInt = 0;
  std::string msg;
  EXPECT_FALSE(TNomogram::CheckNomogramBreakPoints(nullptr, 1, errInt, msg));
  EXPECT_EQ(msg, "No breakpoints specified");
}

TEST(Nomograms, ListFindsByNameIgnoringCaseButNotBlanks) {
  TNomogramList list;
  list.Add(std::make_unique<TNomogram>("WEST ", nullptr));
  EXPECT_NE(list.FindNomogram("west "), nullptr);
  EXPECT_EQ(list.FindNomogram("west"), nullptr);
  TNomogram* n = list.Item(0);
  EXPECT_EQ(n->InterfaceA->name, "Nomogram A WEST ");
  EXPECT_EQ(n->BreakPointByIndex(0), nullptr);
  n->AppendBreakPoint(1, 2);
  n->ChangePUValuesForNewSBase(100, 200);
  EXPECT_FLOAT_EQ(n->BreakPointByIndex(0)->LimIntB, 1);
}
