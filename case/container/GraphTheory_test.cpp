// Graph utilities: circumcircles, triangulation, the minimum spanning tree, forests, paths,
// closest neighbours, numbering and lengths in miles.
#include "case/container/GraphTheory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "case/base/CaseModel.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/testing/CaseBuilder.h"
#include "objects/core/ObjectsCore.h"

namespace {

std::unique_ptr<TKsGraphMainObject> Graph(std::initializer_list<std::array<double, 3>> nodes) {
  auto g = std::make_unique<TKsGraphMainObject>(nullptr, true, -1);
  for (const auto& n : nodes) g->NodeAdd(static_cast<std::int32_t>(n[0]), n[1], n[2], nullptr);
  return g;
}

TEST(GraphTheory, CircleTestIsStrictAndFlatTrianglesContainNothing) {
  TKsTriangleObject flat(1, 2, 3, 0, 0, 1, 0, 2, 0);
  TKsGraphNodeObject p(9, 1, 0);
  EXPECT_FALSE(flat.PointInTriangleCircle(p, -1));
  EXPECT_FALSE(flat.fCenterSet);
  // Corners of a right triangle: the circle has the hypotenuse as diameter.
  TKsTriangleObject right(1, 2, 3, 0, 0, 2, 0, 0, 2);
  TKsGraphNodeObject onCircle(9, 2, 2), inside(10, 1, 1);
  EXPECT_FALSE(right.PointInTriangleCircle(onCircle, -1));
  EXPECT_TRUE(right.PointInTriangleCircle(inside, -1));
  EXPECT_NEAR(right.Radius(), std::sqrt(2.0), 1e-12);
}

TEST(GraphTheory, SquareGivesTwoTrianglesAndAThreeSegmentTree) {
  auto g = Graph({{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1}});
  g->NodeNumberAllSortSetPosIn();
  g->DoDelaunayTriangulate();
  EXPECT_EQ(g->DTriangleCount(), 2);
  g->DoMinimumSpanningTree();
  ASSERT_TRUE(g->HasMinimumSpanningTree());
  EXPECT_EQ(g->MinimumSpanningTreeCount(), 3);
  double total = 0;
  for (int i = 0; i < g->MinimumSpanningTreeCount(); ++i) total += g->AMinimumSpanningTree(i)->Length();
  EXPECT_NEAR(total, 3.0, 1e-12);
}

TEST(GraphTheory, TreeOfScatteredPointsIsMinimal) {
  // A long chain with one outlier: the tree joins the outlier by its nearest neighbour.
  auto g = Graph({{1, 0, 0}, {2, 1, 0.1}, {3, 2, 0}, {4, 3, 0.1}, {5, 4, 0}, {6, 2, 5}});
  g->NodeNumberAllSortSetPosIn();
  g->DoMinimumSpanningTree();
  ASSERT_EQ(g->MinimumSpanningTreeCount(), 5);
  EXPECT_NE(FindLineSegmentByNodeNumber(g->fMinimumSpanningTree, 3, 6), nullptr);
}

TEST(GraphTheory, TwoNodesHaveNoTrianglesButOneTree) {
  auto g = Graph({{1, 0, 0}, {2, 3, 4}});
  g->NodeSetPosIn();
  ASSERT_NE(g->LineSegmentAdd(g->aNode(0), g->aNode(1), true, true, true), nullptr);
  EXPECT_EQ(g->LineSegmentAdd(g->aNode(1), g->aNode(0), true, true, true), nullptr);  // duplicate
  g->DoMinimumSpanningTree();
  EXPECT_FALSE(g->HasMinimumSpanningTree());
  std::vector<std::int32_t> pos;
  std::unique_ptr<TKsGraphMainObject> forest(g->DoGetSpanningForest(&pos, 0));
  EXPECT_EQ(forest->TreeCount(), 1);
  EXPECT_EQ(forest->LineSegmentCount(), 1);
  EXPECT_EQ(pos, std::vector<std::int32_t>({0}));
}

TEST(GraphTheory, ForestsAndPaths) {
  // 1-2-3 and 4-5 apart.
  auto g = Graph({{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 5, 5}, {5, 6, 5}});
  g->NodeSetPosIn();
  g->LineSegmentAdd(g->aNode(0), g->aNode(1), true, true, true);
  g->LineSegmentAdd(g->aNode(1), g->aNode(2), true, true, true);
  g->LineSegmentAdd(g->aNode(3), g->aNode(4), true, true, true);
  std::stack<TKsGraphNodeObject*> path;
  g->DoGetPathACyclic(g->aNode(0), g->aNode(2), path);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_EQ(path.top()->fNumber, 1);
  g->DoGetPathACyclic(g->aNode(0), g->aNode(4), path);
  EXPECT_TRUE(path.empty());
  for (std::uint8_t type : {0, 1}) {
    std::unique_ptr<TKsGraphMainObject> forest(g->DoGetSpanningForest(nullptr, type));
    EXPECT_EQ(forest->TreeCount(), 2);
    EXPECT_EQ(forest->LineSegmentCount(), 3);
    EXPECT_EQ(g->aNode(4)->fTreeNumber, 2);
  }
  std::unique_ptr<TKsGraphMainObject> singles(g->DoGetSpanningForest(nullptr, 2));
  EXPECT_EQ(singles->TreeCount(), 5);
  EXPECT_EQ(singles->LineSegmentCount(), 0);
}

TEST(GraphTheory, ClosestNodePrefersTheHeadOnATieAndNumberingFillsGaps) {
  auto g = Graph({{5, 0, 0}, {0, 1, 0}, {2, -1, 0}, {0, 0, 1}});
  g->NodeNumberAllSortSetPosIn();
  std::vector<std::int32_t> numbers;
  for (int i = 0; i < g->NodeCount(); ++i) numbers.push_back(g->aNode(i)->fNumber);
  EXPECT_EQ(numbers, std::vector<std::int32_t>({2, 5, 6, 7}));
  TKsGraphNodeObject* centre = g->NodeFindByNumber(5);
  ASSERT_NE(centre, nullptr);
  EXPECT_EQ(g->NodeFindByNumber(0), nullptr);
  g->LineSegmentAdd(centre, g->NodeFindByNumber(6), true, true, true);
  g->LineSegmentAdd(centre, g->NodeFindByNumber(2), true, true, true);
  TKsLineSegmentObject* segment = nullptr;
  EXPECT_EQ(centre->FindClosestNode(segment)->fNumber, 2);  // added last, at the head
}

TEST(GraphTheory, MilesAtLatitudeZero) {
  TKsGraphNodeObject a(1, 0, 0), b(2, 1, 0), c(3, 0, 1);
  EXPECT_NEAR(TKsLineSegmentObject::getLength(a, b, 0), 69.171, 1e-3);
  EXPECT_NEAR(TKsLineSegmentObject::getLength(a, c, 0), 68.707, 1e-3);
  EXPECT_NEAR(TKsLineSegmentObject::getLength(a, b, -1), 1.0, 1e-12);
}

TEST(GraphTheory, ACasesBusesAndClosedBranchesMakeTheGraph) {
  RegisterObjectsCore();
  RegisterCase();
  TPowerSystem ps{"graph"};
  TCaseBuilder b{ps};
  b.Bus(3).Bus(1).Bus(2).Line(1, 2, "1", 0, 0.1, 0).Line(2, 3, "1", 0, 0.1, 0).Line(1, 2, "2", 0, 0.1, 0);
  ps.FindLineFast(2, 3, "1")->ChangeStatus(ps.YBus, 0);
  TKsGraphMainObject g(&ps, true, -1);
  FillGraphFromBuses(ps, g);
  EXPECT_EQ(g.NodeCount(), 3);
  EXPECT_EQ(g.LineSegmentCount(), 1);  // parallel circuits make one edge; the open one none
  std::unique_ptr<TKsGraphMainObject> forest(g.DoGetSpanningForest(nullptr, 0));
  EXPECT_EQ(forest->TreeCount(), 2);
}

}  // namespace
