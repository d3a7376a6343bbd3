// Planar-graph toolkit: adjacency lists, Delaunay triangulation by incremental insertion with
// a super-triangle, minimum spanning tree by merging closest neighbours over the Delaunay
// edges, spanning forests and fewest-hop paths.
#include "case/container/GraphTheory.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/math/GeoMagnetic.h"

namespace {
constexpr double kFlatTolerance = 1e-6;

bool LessByXY(const TKsGraphNodeObject* a, const TKsGraphNodeObject* b) {
  if (a->fX != b->fX) return a->fX < b->fX;
  if (a->fY != b->fY) return a->fY < b->fY;
  return a->fNumber < b->fNumber;
}
bool LessByNumber(const TKsGraphNodeObject* a, const TKsGraphNodeObject* b) { return a->fNumber < b->fNumber; }
bool LessByNodeNumbers(const TKsLineSegmentObject* a, const TKsLineSegmentObject* b) {
  return a->NodesEqual(b->fN1->fNumber, b->fN2->fNumber) < 0;
}
}  // namespace

// ---- Connections and nodes

double TKsGraphConnection::Length() const { return fLineSegment ? fLineSegment->Length() : 0.0; }

TKsGraphNodeObject* TKsGraphNodeObject::CopyCreate(const TKsGraphNodeObject& source) {
  return new TKsGraphNodeObject(source.fNumber, source.fX, source.fY);
}

TKsGraphNodeObject::~TKsGraphNodeObject() { ConnectionDeleteAll(); }

TKsGraphConnection* TKsGraphNodeObject::ConnectionFind(const TKsGraphNodeObject* other) const {
  for (TKsGraphConnection* c = fConHD; c; c = c->fNext)
    if (c->fOtherNode == other) return c;
  return nullptr;
}

TKsGraphConnection* TKsGraphNodeObject::ConnectionAdd(TKsGraphNodeObject* other, TKsLineSegmentObject* segment,
                                                      bool preventDuplicates) {
  if (preventDuplicates && ConnectionFind(other)) return nullptr;
  auto* c = new TKsGraphConnection;
  c->fOtherNode = other;
  c->fLineSegment = segment;
  c->fNext = fConHD;
  if (fConHD) fConHD->fPrev = c;
  fConHD = c;
  return c;
}

void TKsGraphNodeObject::ConnectionRemove(TKsGraphConnection* c) {
  if (!c) return;
  if (c->fPrev)
    c->fPrev->fNext = c->fNext;
  else if (fConHD == c)
    fConHD = c->fNext;
  if (c->fNext) c->fNext->fPrev = c->fPrev;
  c->fNext = c->fPrev = nullptr;
}

void TKsGraphNodeObject::ConnectionDeleteAll() {
  while (fConHD) {
    TKsGraphConnection* c = fConHD;
    fConHD = c->fNext;
    delete c;
  }
}

std::int32_t TKsGraphNodeObject::ConnectionCount() const {
  std::int32_t n = 0;
  for (const TKsGraphConnection* c = fConHD; c; c = c->fNext) ++n;
  return n;
}

TKsGraphNodeObject* TKsGraphNodeObject::FindClosestNode(TKsLineSegmentObject*& segment) const {
  const TKsGraphConnection* best = nullptr;
  for (const TKsGraphConnection* c = fConHD; c; c = c->fNext)
    if (!best || c->Length() < best->Length()) best = c;
  segment = best ? best->fLineSegment : nullptr;
  return best ? best->fOtherNode : nullptr;
}

void TKsGraphNodeObject::SetResetConnectionSWR(std::vector<char>& marks, bool doSet) const {
  auto mark = [&](const TKsGraphNodeObject* n) {
    const auto p = static_cast<std::size_t>(n->fPosIn);
    if (n->fPosIn >= 0 && p < marks.size()) marks[p] = doSet ? 1 : 0;
  };
  mark(this);
  for (const TKsGraphConnection* c = fConHD; c; c = c->fNext) mark(c->fOtherNode);
}

void TKsGraphNodeObject::MergeNode(TKsGraphNodeObject* b, std::vector<char>& marks) {
  auto marked = [&](const TKsGraphNodeObject* n) {
    const auto p = static_cast<std::size_t>(n->fPosIn);
    return n->fPosIn >= 0 && p < marks.size() && marks[p] != 0;
  };
  SetResetConnectionSWR(marks, true);
  TKsGraphConnection* c = b->fConHD;
  while (c) {
    TKsGraphConnection* next = c->fNext;
    TKsGraphNodeObject* x = c->fOtherNode;
    if (marked(x)) {
      if (x != this) {
        TKsGraphConnection* mine = ConnectionFind(x);
        if (mine && mine->Length() > c->Length()) {
          mine->fLineSegment = c->fLineSegment;
          if (mine->fSym) mine->fSym->fLineSegment = c->fLineSegment;
        }
      }
      if (TKsGraphConnection* sym = c->fSym) {
        x->ConnectionRemove(sym);
        if (sym->fSym == c) sym->fSym = nullptr;
        delete sym;
        c->fSym = nullptr;
      }
    } else {
      b->ConnectionRemove(c);
      c->fNext = fConHD;
      if (fConHD) fConHD->fPrev = c;
      fConHD = c;
      if (c->fSym) c->fSym->fOtherNode = this;
    }
    c = next;
  }
  b->ConnectionDeleteAll();
  SetResetConnectionSWR(marks, false);
  const auto p = static_cast<std::size_t>(b->fPosIn);
  if (b->fPosIn >= 0 && p < marks.size()) marks[p] = 0;
}

// ---- Segments

TKsLineSegmentObject::TKsLineSegmentObject(std::int32_t num1, std::int32_t num2, double x1, double y1, double x2,
                                           double y2, bool orderNodes)
    : fN1(new TKsGraphNodeObject(num1, x1, y1)), fN2(new TKsGraphNodeObject(num2, x2, y2)), fOwnsNodes(true) {
  if (orderNodes) SetNodesLowHigh();
}

TKsLineSegmentObject::TKsLineSegmentObject(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, bool orderNodes)
    : fN1(n1), fN2(n2) {
  if (orderNodes) SetNodesLowHigh();
}

void TKsLineSegmentObject::ClearAll() {
  if (fOwnsNodes) {
    delete fN1;
    delete fN2;
  }
  fN1 = fN2 = nullptr;
  fOwnsNodes = false;
}

void TKsLineSegmentObject::SetNodesLowHigh() {
  if (fN1 && fN2 && fN1->fNumber > fN2->fNumber) std::swap(fN1, fN2);
}

int TKsLineSegmentObject::NodesEqual(std::int32_t num1, std::int32_t num2) const {
  const std::int32_t a = fN1->fNumber, b = fN2->fNumber;
  if (a != num1) return a < num1 ? -1 : 1;
  if (b != num2) return b < num2 ? -1 : 1;
  return 0;
}

bool TKsLineSegmentObject::SameNodes(const TKsLineSegmentObject& o) const {
  return (fN1 == o.fN1 && fN2 == o.fN2) || (fN1 == o.fN2 && fN2 == o.fN1);
}

double TKsLineSegmentObject::getLengthSqr(double x1, double y1, double x2, double y2, double lat) {
  double dx = x2 - x1, dy = y2 - y1;
  if (lat >= 0) {
    dx *= MilesPerDegreeLongitude(lat);
    dy *= MilesPerDegreeLatitude(lat);
  }
  return dx * dx + dy * dy;
}

double TKsLineSegmentObject::getLength(const TKsGraphNodeObject& n1, const TKsGraphNodeObject& n2, double lat) {
  return std::sqrt(getLengthSqr(n1.fX, n1.fY, n2.fX, n2.fY, lat));
}

bool TKsLineSegmentObject::FirstPointHigh() const {
  return fN1->fY > fN2->fY || (fN1->fY == fN2->fY && fN2->fX >= fN1->fX);
}

double TKsLineSegmentObject::Slope(bool& isVertical) const {
  isVertical = fN1->fY == fN2->fY;
  return isVertical ? 0.0 : (fN2->fX - fN1->fX) / (fN2->fY - fN1->fY);
}

void SortLineSegmentsByNodeNumber(TKsLineSegmentVector& v) {
  if (!std::is_sorted(v.begin(), v.end(), LessByNodeNumbers)) std::stable_sort(v.begin(), v.end(), LessByNodeNumbers);
}

TKsLineSegmentObject* FindLineSegmentByNodeNumber(const TKsLineSegmentVector& sorted, std::int32_t num1,
                                                  std::int32_t num2) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), 0, [&](const TKsLineSegmentObject* s, int) {
    return s->NodesEqual(num1, num2) < 0;
  });
  return (it != sorted.end() && (*it)->NodesEqual(num1, num2) == 0) ? *it : nullptr;
}

// ---- Triangles

TKsTriangleObject::TKsTriangleObject(std::int32_t num1, std::int32_t num2, std::int32_t num3, double x1, double y1,
                                     double x2, double y2, double x3, double y3)
    : fN1(new TKsGraphNodeObject(num1, x1, y1)),
      fN2(new TKsGraphNodeObject(num2, x2, y2)),
      fN3(new TKsGraphNodeObject(num3, x3, y3)),
      fOwnsNodes(true) {}

void TKsTriangleObject::ClearAll() {
  if (fOwnsNodes) {
    delete fN1;
    delete fN2;
    delete fN3;
  }
  fN1 = fN2 = fN3 = nullptr;
  fOwnsNodes = false;
}

void TKsTriangleObject::CopyTo(TKsTriangleObject& dest) const {
  dest.ClearAll();
  if (fOwnsNodes) {
    dest.fN1 = TKsGraphNodeObject::CopyCreate(*fN1);
    dest.fN2 = TKsGraphNodeObject::CopyCreate(*fN2);
    dest.fN3 = TKsGraphNodeObject::CopyCreate(*fN3);
  } else {
    dest.fN1 = fN1;
    dest.fN2 = fN2;
    dest.fN3 = fN3;
  }
  dest.fOwnsNodes = fOwnsNodes;
  dest.fCenterSet = fCenterSet;
  dest.fCenterX = fCenterX;
  dest.fCenterY = fCenterY;
  dest.fRadius = fRadius;
  dest.fRadiusSqr = fRadiusSqr;
}

bool TKsTriangleObject::PointInTriangleCircle(const TKsGraphNodeObject& pt, double lat) {
  if (!fCenterSet) {
    const double x1 = fN1->fX, y1 = fN1->fY, x2 = fN2->fX, y2 = fN2->fY, x3 = fN3->fX, y3 = fN3->fY;
    auto centroid = [&] {
      fCenterX = (x1 + x2 + x3) / 3;
      fCenterY = (y1 + y2 + y3) / 3;
    };
    if (std::fabs(y1 - y2) < kFlatTolerance && std::fabs(y2 - y3) < kFlatTolerance) {
      centroid();
      return false;
    }
    if (std::fabs(y2 - y1) < kFlatTolerance) {
      const double m2 = -(x3 - x2) / (y3 - y2);
      fCenterX = (x1 + x2) / 2;
      fCenterY = m2 * (fCenterX - (x2 + x3) / 2) + (y2 + y3) / 2;
    } else if (std::fabs(y3 - y2) < kFlatTolerance) {
      const double m1 = -(x2 - x1) / (y2 - y1);
      fCenterX = (x2 + x3) / 2;
      fCenterY = m1 * (fCenterX - (x1 + x2) / 2) + (y1 + y2) / 2;
    } else {
      const double m1 = -(x2 - x1) / (y2 - y1), m2 = -(x3 - x2) / (y3 - y2);
      const double mx1 = (x1 + x2) / 2, mx2 = (x2 + x3) / 2, my1 = (y1 + y2) / 2, my2 = (y2 + y3) / 2;
      if (m1 - m2 != 0) {
        fCenterX = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
        fCenterY = m1 * (fCenterX - mx1) + my1;
      } else {
        centroid();
      }
    }
    fRadiusSqr = TKsLineSegmentObject::getLengthSqr(x2, y2, fCenterX, fCenterY, lat);
    fRadius = std::sqrt(fRadiusSqr);
    fCenterSet = true;
  }
  // Against the squared radius itself: squaring the root again could put a point lying on
  // the circle inside it.
  return TKsLineSegmentObject::getLengthSqr(pt.fX, pt.fY, fCenterX, fCenterY, lat) < fRadiusSqr;
}

// ---- The graph

TKsGraphMainObject::~TKsGraphMainObject() { ClearAll(); }

void TKsGraphMainObject::FreeTree() {
  for (TKsLineSegmentObject* s : fMinimumSpanningTree) delete s;
  fMinimumSpanningTree.clear();
  fHasMinimumSpanningTree = false;
}

void TKsGraphMainObject::ClearTriangles() {
  for (TKsTriangleObject* t : fDTriangles) delete t;
  fDTriangles.clear();
  fHasDelaunayTriangles = false;
}

void TKsGraphMainObject::ClearAll() {
  ClearTriangles();
  FreeTree();
  if (fOwnsObjects) {
    for (TKsLineSegmentObject* s : fLineSegments) delete s;
    for (TKsGraphNodeObject* n : fNodes) delete n;
  }
  fLineSegments.clear();
  fNodes.clear();
  fLineSegmentsSorted = false;
}

TKsGraphNodeObject* TKsGraphMainObject::NodeAdd(std::int32_t number, double x, double y, const void* eObject) {
  auto* n = new TKsGraphNodeObject(number, x, y);
  n->fEObject = eObject;
  fNodes.push_back(n);
  return n;
}

void TKsGraphMainObject::NodeSortByXY() {
  if (!std::is_sorted(fNodes.begin(), fNodes.end(), LessByXY)) std::stable_sort(fNodes.begin(), fNodes.end(), LessByXY);
}

void TKsGraphMainObject::NodeSortByNumber() {
  if (!std::is_sorted(fNodes.begin(), fNodes.end(), LessByNumber))
    std::stable_sort(fNodes.begin(), fNodes.end(), LessByNumber);
}

void TKsGraphMainObject::NodeSetPosIn() {
  for (std::size_t i = 0; i < fNodes.size(); ++i) fNodes[i]->fPosIn = static_cast<std::int32_t>(i);
}

void TKsGraphMainObject::NodeNumberAllSortSetPosIn() {
  std::int32_t highest = 0;
  for (const TKsGraphNodeObject* n : fNodes) highest = std::max(highest, n->fNumber);
  for (TKsGraphNodeObject* n : fNodes)
    if (n->fNumber == 0) n->fNumber = ++highest;
  NodeSortByNumber();
  NodeSetPosIn();
}

void TKsGraphMainObject::CopyNodesTo(TKsGraphMainObject& dest) const {
  dest.ClearAll();
  dest.fOwnsObjects = true;
  for (const TKsGraphNodeObject* n : fNodes) dest.fNodes.push_back(TKsGraphNodeObject::CopyCreate(*n));
  dest.NodeSetPosIn();
}

TKsGraphNodeObject* TKsGraphMainObject::NodeFindByNumber(std::int32_t number) const {
  if (fNodes.empty() || number == 0 || fNodes.back()->fNumber < number) return nullptr;
  auto it = std::lower_bound(fNodes.begin(), fNodes.end(), number,
                             [](const TKsGraphNodeObject* n, std::int32_t v) { return n->fNumber < v; });
  return (it != fNodes.end() && (*it)->fNumber == number) ? *it : nullptr;
}

double TKsGraphMainObject::getXAverage() const {
  if (fNodes.empty()) return 0;
  double sum = 0;
  for (const TKsGraphNodeObject* n : fNodes) sum += n->fX;
  return sum / static_cast<double>(fNodes.size());
}

double TKsGraphMainObject::getYAverage() const {
  if (fNodes.empty()) return 0;
  double sum = 0;
  for (const TKsGraphNodeObject* n : fNodes) sum += n->fY;
  return sum / static_cast<double>(fNodes.size());
}

TKsLineSegmentObject* TKsGraphMainObject::LineSegmentAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2,
                                                         bool orderNodes, bool addToConnection,
                                                         bool preventDuplicates) {
  auto* s = new TKsLineSegmentObject(n1, n2, orderNodes);
  s->SetLength(fAssumedLatitude);
  if (addToConnection && !ConnectionAddByLineSegment(s, preventDuplicates)) {
    delete s;
    return nullptr;
  }
  fLineSegments.push_back(s);
  fLineSegmentsSorted = false;
  return s;
}

void TKsGraphMainObject::LineSegmentSetPosIn() {
  for (std::size_t i = 0; i < fLineSegments.size(); ++i) fLineSegments[i]->fPosIn = static_cast<std::int32_t>(i);
}

double TKsGraphMainObject::TotalLength(bool justSelected) const {
  double sum = 0;
  for (const TKsLineSegmentObject* s : fLineSegments)
    if (!justSelected || s->fSelected) sum += TKsLineSegmentObject::getLength(*s->fN1, *s->fN2, fAssumedLatitude);
  return sum;
}

void TKsGraphMainObject::RemoveDuplicateLineSegments() {
  if (!fLineSegmentsSorted) {
    SortLineSegmentsByNodeNumber(fLineSegments);
    fLineSegmentsSorted = true;
  }
  TKsLineSegmentVector kept;
  for (std::size_t i = 0; i < fLineSegments.size(); ++i) {
    TKsLineSegmentObject* s = fLineSegments[i];
    if (i + 1 < fLineSegments.size() && s->SameNodes(*fLineSegments[i + 1])) {
      // Whatever still refers to the freed segment loses it.
      for (TKsGraphNodeObject* n : fNodes)
        for (TKsGraphConnection* c = n->fConHD; c; c = c->fNext)
          if (c->fLineSegment == s) c->fLineSegment = fLineSegments[i + 1];
      if (fOwnsObjects) delete s;
      continue;
    }
    kept.push_back(s);
  }
  fLineSegments.swap(kept);
}

std::int32_t TKsGraphMainObject::SetIntersection(TKsLineSegmentVector& other) {
  SortLineSegmentsByNodeNumber(other);
  for (TKsLineSegmentObject* s : other) s->fSelected = false;
  for (TKsLineSegmentObject* s : fLineSegments) s->fSelected = false;
  std::int32_t found = 0;
  for (TKsLineSegmentObject* s : fLineSegments)
    if (TKsLineSegmentObject* o = FindLineSegmentByNodeNumber(other, s->fN1->fNumber, s->fN2->fNumber)) {
      s->fSelected = o->fSelected = true;
      ++found;
    }
  return found;
}

TKsTriangleObject* TKsGraphMainObject::DTriangleAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2,
                                                    TKsGraphNodeObject* n3) {
  fDTriangles.push_back(new TKsTriangleObject(n1, n2, n3));
  return fDTriangles.back();
}

void TKsGraphMainObject::DTriangleRemove(TKsTriangleObject* triangle, bool doFree) {
  auto it = std::find(fDTriangles.begin(), fDTriangles.end(), triangle);
  if (it == fDTriangles.end()) return;
  fDTriangles.erase(it);
  if (doFree) delete triangle;
}

void TKsGraphMainObject::ConnectionDeleteAll() {
  for (TKsGraphNodeObject* n : fNodes) n->ConnectionDeleteAll();
}

bool TKsGraphMainObject::ConnectionAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, TKsLineSegmentObject* segment,
                                       bool preventDuplicates) {
  TKsGraphConnection* a = n1->ConnectionAdd(n2, segment, preventDuplicates);
  if (!a) return false;
  TKsGraphConnection* b = n2->ConnectionAdd(n1, segment, preventDuplicates);
  if (b) {
    a->fSym = b;
    b->fSym = a;
  }
  return true;
}

bool TKsGraphMainObject::ConnectionAddByLineSegment(TKsLineSegmentObject* segment, bool preventDuplicates) {
  return segment && ConnectionAdd(segment->fN1, segment->fN2, segment, preventDuplicates);
}

void TKsGraphMainObject::ConnectionSetupFromLineSegments(bool preventDuplicates) {
  ConnectionDeleteAll();
  for (TKsLineSegmentObject* s : fLineSegments) ConnectionAddByLineSegment(s, preventDuplicates);
}

void TKsGraphMainObject::ConnectionSetupFromTriangles() {
  ConnectionDeleteAll();
  for (const TKsTriangleObject* t : fDTriangles) {
    ConnectionAdd(t->fN1, t->fN2, nullptr, true);
    ConnectionAdd(t->fN2, t->fN3, nullptr, true);
    ConnectionAdd(t->fN3, t->fN1, nullptr, true);
  }
  for (TKsGraphNodeObject* n : fNodes)
    for (TKsGraphConnection* c = n->fConHD; c; c = c->fNext)
      if (c->fOtherNode->fNumber > n->fNumber) {
        auto* s = new TKsLineSegmentObject(n, c->fOtherNode, true);
        fLineSegments.push_back(s);
        c->fLineSegment = s;
        if (c->fSym) c->fSym->fLineSegment = s;
      }
  fLineSegmentsSorted = false;
  for (TKsLineSegmentObject* s : fLineSegments) s->SetLength(fAssumedLatitude);
}

void TKsGraphMainObject::DoDelaunayTriangulate() {
  ClearTriangles();
  NodeSortByXY();
  if (fNodes.size() >= 3) {
    const double xmin = fNodes.front()->fX, xmax = fNodes.back()->fX;
    double ymin = fNodes.front()->fY, ymax = ymin;
    for (const TKsGraphNodeObject* n : fNodes) {
      ymin = std::min(ymin, n->fY);
      ymax = std::max(ymax, n->fY);
    }
    const double dmax = std::max(xmax - xmin, ymax - ymin);
    const double xmid = (xmin + xmax) / 2, ymid = (ymin + ymax) / 2;
    TKsGraphNodeObject s1(0, xmid - 2 * dmax, ymid - dmax), s2(0, xmid, ymid + 2 * dmax),
        s3(0, xmid + 2 * dmax, ymid - dmax);
    DTriangleAdd(&s1, &s2, &s3);
    std::vector<std::pair<TKsGraphNodeObject*, TKsGraphNodeObject*>> edges;
    for (TKsGraphNodeObject* p : fNodes) {
      edges.clear();
      for (std::size_t j = 0; j < fDTriangles.size();) {
        TKsTriangleObject* t = fDTriangles[j];
        if (t->Complete) {
          ++j;
          continue;
        }
        const bool inside = t->PointInTriangleCircle(*p, -1);
        if (p->fX > t->fCenterX + t->fRadius) {
          t->Complete = true;
          ++j;
          continue;
        }
        if (!inside) {
          ++j;
          continue;
        }
        edges.emplace_back(t->fN1, t->fN2);
        edges.emplace_back(t->fN2, t->fN3);
        edges.emplace_back(t->fN3, t->fN1);
        fDTriangles[j] = fDTriangles.back();
        fDTriangles.pop_back();
        delete t;
      }
      // Edges shared by two removed triangles run once each way: both go.
      std::vector<char> dropped(edges.size(), 0);
      for (std::size_t a = 0; a < edges.size(); ++a)
        for (std::size_t b = a + 1; b < edges.size(); ++b)
          if (!dropped[a] && !dropped[b] && edges[a].first == edges[b].second && edges[a].second == edges[b].first)
            dropped[a] = dropped[b] = 1;
      for (std::size_t a = 0; a < edges.size(); ++a)
        if (!dropped[a]) DTriangleAdd(edges[a].first, edges[a].second, p);
    }
    for (std::size_t j = 0; j < fDTriangles.size();) {
      TKsTriangleObject* t = fDTriangles[j];
      if (t->HasNode(&s1) || t->HasNode(&s2) || t->HasNode(&s3)) {
        fDTriangles.erase(fDTriangles.begin() + static_cast<std::ptrdiff_t>(j));
        delete t;
      } else {
        ++j;
      }
    }
    fHasDelaunayTriangles = true;
  }
  NodeSortByNumber();
}

void TKsGraphMainObject::DoMinimumSpanningTree() {
  FreeTree();
  if (!fHasDelaunayTriangles) DoDelaunayTriangulate();
  if (!fHasDelaunayTriangles) return;
  NodeSetPosIn();
  ConnectionSetupFromTriangles();
  for (TKsLineSegmentObject* s : fLineSegments) s->fSelected = false;
  const std::size_t n = fNodes.size();
  std::vector<char> absorbed(n, 0), marks(n, 0);
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (absorbed[i]) continue;
      TKsLineSegmentObject* segment = nullptr;
      TKsGraphNodeObject* closest = fNodes[i]->FindClosestNode(segment);
      if (!closest) continue;
      if (segment) segment->fSelected = true;
      const auto other = static_cast<std::size_t>(closest->fPosIn);
      const std::size_t hi = std::max(i, other), lo = std::min(i, other);
      fNodes[hi]->MergeNode(fNodes[lo], marks);
      absorbed[lo] = 1;
      merged = true;
    }
  }
  for (const TKsLineSegmentObject* s : fLineSegments)
    if (s->fSelected) fMinimumSpanningTree.push_back(new TKsLineSegmentObject(s->fN1, s->fN2, true));
  SortLineSegmentsByNodeNumber(fMinimumSpanningTree);
  for (TKsLineSegmentObject* s : fMinimumSpanningTree) s->SetLength(fAssumedLatitude);
  fHasMinimumSpanningTree = true;
}

TKsGraphMainObject* TKsGraphMainObject::DoGetSpanningForest(std::vector<std::int32_t>* linePosInVector,
                                                           std::uint8_t searchType) {
  if (linePosInVector) {
    LineSegmentSetPosIn();
    linePosInVector->assign(fLineSegments.size(), -1);
  }
  auto* forest = new TKsGraphMainObject(fOwner, false, fAssumedLatitude);
  forest->fNodes = fNodes;
  if (fNodes.size() > 1) {
    NodeSetPosIn();
    std::vector<char> visited(fNodes.size(), 0);
    std::deque<TKsGraphNodeObject*> pending;
    for (std::size_t root = 0; root < fNodes.size(); ++root) {
      if (visited[root]) continue;
      ++forest->fTreeCount;
      visited[root] = 1;
      pending.push_back(fNodes[root]);
      while (!pending.empty()) {
        TKsGraphNodeObject* node = nullptr;
        if (searchType == 1) {
          node = pending.back();
          pending.pop_back();
        } else {
          node = pending.front();
          pending.pop_front();
        }
        node->fTreeNumber = forest->fTreeCount;
        if (searchType > 1) continue;
        for (TKsGraphConnection* c = node->fConHD; c; c = c->fNext) {
          auto& seen = visited[static_cast<std::size_t>(c->fOtherNode->fPosIn)];
          if (seen) continue;
          if (c->fLineSegment) {
            if (linePosInVector && c->fLineSegment->fPosIn >= 0 &&
                static_cast<std::size_t>(c->fLineSegment->fPosIn) < linePosInVector->size())
              (*linePosInVector)[static_cast<std::size_t>(c->fLineSegment->fPosIn)] =
                  static_cast<std::int32_t>(forest->fLineSegments.size());
            forest->fLineSegments.push_back(c->fLineSegment);
          }
          seen = 1;
          pending.push_back(c->fOtherNode);
        }
      }
    }
  }
  forest->ConnectionSetupFromLineSegments(true);
  return forest;
}

void TKsGraphMainObject::DoGetPathACyclic(TKsGraphNodeObject* start, TKsGraphNodeObject* end,
                                          std::stack<TKsGraphNodeObject*>& path) const {
  path = {};
  if (!start || !end) return;
  if (start == end) {
    path.push(start);
    return;
  }
  std::unordered_map<TKsGraphNodeObject*, TKsGraphNodeObject*> from{{start, start}};
  std::deque<TKsGraphNodeObject*> queue{start};
  TKsGraphNodeObject* reachedFrom = nullptr;
  while (!queue.empty() && !reachedFrom) {
    TKsGraphNodeObject* node = queue.front();
    queue.pop_front();
    for (TKsGraphConnection* c = node->fConHD; c; c = c->fNext) {
      if (c->fOtherNode == end) {
        reachedFrom = node;
        break;
      }
      if (from.emplace(c->fOtherNode, node).second) queue.push_back(c->fOtherNode);
    }
  }
  if (!reachedFrom) return;
  path.push(end);
  for (TKsGraphNodeObject* n = reachedFrom; n != start; n = from[n]) path.push(n);
  path.push(start);
}

void FillGraphFromBuses(TPowerSystem& ps, TKsGraphMainObject& graph) {
  graph.ClearAll();
  graph.fOwnsObjects = true;
  graph.fUsesPosition = false;
  for (std::int32_t p = 1; p <= ps.lvbus(); ++p)
    if (const TBus* bus = ps.Bus(p)) graph.NodeAdd(bus->fnum, 0, 0, bus);
  graph.NodeSortByNumber();
  graph.NodeSetPosIn();
  for (const TTRLine* l = ps.Lines; l; l = l->next) {
    if (l->getStatus() == 0 || !l->pfbs || !l->ptbs || l->pfbs == l->ptbs) continue;
    TKsGraphNodeObject* a = graph.NodeFindByNumber(l->pfbs->fnum);
    TKsGraphNodeObject* b = graph.NodeFindByNumber(l->ptbs->fnum);
    if (a && b) graph.LineSegmentAdd(a, b, true, true, true);
  }
}
