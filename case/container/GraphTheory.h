// A small planar-graph toolkit over numbered points (buses, substations): nodes with
// coordinates, line segments, adjacency lists, Delaunay triangles, a minimum spanning tree
// over the Delaunay edges, spanning forests by breadth- or depth-first search and a
// fewest-hop path.
//
// Lengths are planar when the assumed latitude is negative; otherwise X is longitude and Y
// latitude in degrees and lengths are miles at the assumed latitude.
//
// Ownership: a graph that owns its objects frees its nodes, segments, triangles and tree
// segments; a graph that does not (a spanning forest) only refers to them. A node owns its
// adjacency list; the two halves of an edge refer to each other through Sym.
#pragma once

#include <cstdint>
#include <stack>
#include <vector>

class TKsGraphNodeObject;
class TKsLineSegmentObject;

// One directed half of an edge in a node's adjacency list.
class TKsGraphConnection {
 public:
  TKsGraphNodeObject* OtherNode() const { return fOtherNode; }
  TKsLineSegmentObject* LineSegment() const { return fLineSegment; }
  TKsGraphConnection* Next() const { return fNext; }
  TKsGraphConnection* Prev() const { return fPrev; }
  TKsGraphConnection* Sym() const { return fSym; }
  double Length() const;

  TKsGraphNodeObject* fOtherNode = nullptr;
  TKsLineSegmentObject* fLineSegment = nullptr;
  TKsGraphConnection* fNext = nullptr;
  TKsGraphConnection* fPrev = nullptr;
  TKsGraphConnection* fSym = nullptr;
};

class TKsGraphNodeObject {
 public:
  TKsGraphNodeObject(std::int32_t number, double x, double y) : fX(x), fY(y), fNumber(number) {}
  // Number and coordinates only: no connections, no case object.
  static TKsGraphNodeObject* CopyCreate(const TKsGraphNodeObject& source);
  ~TKsGraphNodeObject();
  TKsGraphNodeObject(const TKsGraphNodeObject&) = delete;
  TKsGraphNodeObject& operator=(const TKsGraphNodeObject&) = delete;

  TKsGraphConnection* ConnectionFind(const TKsGraphNodeObject* other) const;
  // Null when duplicates are prevented and a connection to other exists; else a new
  // connection at the head of the list.
  TKsGraphConnection* ConnectionAdd(TKsGraphNodeObject* other, TKsLineSegmentObject* segment,
                                    bool preventDuplicates);
  // Unlinks without freeing.
  void ConnectionRemove(TKsGraphConnection* connection);
  // Frees this node's connections (not their opposite halves).
  void ConnectionDeleteAll();
  std::int32_t ConnectionCount() const;
  // The neighbour over the shortest connection (the one nearest the head on a tie).
  TKsGraphNodeObject* FindClosestNode(TKsLineSegmentObject*& segment) const;
  // This node takes over the other's edges, keeping the shorter of two parallel ones; marks
  // is indexed by node position.
  void MergeNode(TKsGraphNodeObject* toMerge, std::vector<char>& marks);
  void SetResetConnectionSWR(std::vector<char>& marks, bool doSet) const;

  double fX = 0, fY = 0;
  TKsGraphConnection* fConHD = nullptr;
  std::int32_t fNumber = 0;
  std::int32_t fPosIn = 0;
  std::int32_t fTreeNumber = 0;
  const void* fEObject = nullptr;  // the case object the node stands for
};

class TKsLineSegmentObject {
 public:
  // Owns two new nodes.
  TKsLineSegmentObject(std::int32_t num1, std::int32_t num2, double x1, double y1, double x2, double y2,
                       bool orderNodes);
  // Refers to existing nodes.
  TKsLineSegmentObject(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, bool orderNodes);
  ~TKsLineSegmentObject() { ClearAll(); }
  TKsLineSegmentObject(const TKsLineSegmentObject&) = delete;
  TKsLineSegmentObject& operator=(const TKsLineSegmentObject&) = delete;

  void ClearAll();
  void SetNodesLowHigh();
  // -1, 0 or 1 comparing (N1 number, N2 number) with (num1, num2).
  int NodesEqual(std::int32_t num1, std::int32_t num2) const;
  bool SameNodes(const TKsLineSegmentObject& other) const;
  static double getLengthSqr(double x1, double y1, double x2, double y2, double assumedLatitude);
  static double getLength(const TKsGraphNodeObject& n1, const TKsGraphNodeObject& n2, double assumedLatitude);
  bool FirstPointHigh() const;
  double Slope(bool& isVertical) const;
  double Length() const { return fLength; }
  void SetLength(double assumedLatitude) { fLength = getLength(*fN1, *fN2, assumedLatitude); }

  TKsGraphNodeObject* fN1 = nullptr;
  TKsGraphNodeObject* fN2 = nullptr;
  bool fOwnsNodes = false;
  bool fSelected = false;
  double fLength = 0;
  std::int32_t fPosIn = 0;
};

class TKsTriangleObject {
 public:
  TKsTriangleObject(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, TKsGraphNodeObject* n3)
      : fN1(n1), fN2(n2), fN3(n3) {}
  TKsTriangleObject(std::int32_t num1, std::int32_t num2, std::int32_t num3, double x1, double y1, double x2,
                    double y2, double x3, double y3);
  ~TKsTriangleObject() { ClearAll(); }
  TKsTriangleObject(const TKsTriangleObject&) = delete;
  TKsTriangleObject& operator=(const TKsTriangleObject&) = delete;

  void ClearAll();
  void CopyTo(TKsTriangleObject& dest) const;
  // Strictly inside the circumcircle (a point on it is outside).
  bool PointInTriangleCircle(const TKsGraphNodeObject& point, double assumedLatitude);
  bool HasNode(const TKsGraphNodeObject* node) const { return node == fN1 || node == fN2 || node == fN3; }
  double Radius() const { return fRadius; }

  TKsGraphNodeObject* fN1 = nullptr;
  TKsGraphNodeObject* fN2 = nullptr;
  TKsGraphNodeObject* fN3 = nullptr;
  bool fOwnsNodes = false;
  bool fCenterSet = false;
  double fCenterX = 0, fCenterY = 0, fRadius = 0, fRadiusSqr = 0;
  std::int32_t fPosIn = 0;
  bool Complete = false;  // no later point of a sorted insertion can fall in the circle
};

using TKsLineSegmentVector = std::vector<TKsLineSegmentObject*>;

// Segment-vector operations (the vector does not own; callers free what they remove).
void SortLineSegmentsByNodeNumber(TKsLineSegmentVector& v);
TKsLineSegmentObject* FindLineSegmentByNodeNumber(const TKsLineSegmentVector& sorted, std::int32_t num1,
                                                  std::int32_t num2);

class TKsGraphMainObject {
 public:
  TKsGraphMainObject(const void* owner, bool ownsObjects, double assumedLatitude)
      : fOwner(owner), fAssumedLatitude(assumedLatitude), fOwnsObjects(ownsObjects) {}
  ~TKsGraphMainObject();
  TKsGraphMainObject(const TKsGraphMainObject&) = delete;
  TKsGraphMainObject& operator=(const TKsGraphMainObject&) = delete;

  void ClearAll();
  void ClearTriangles();

  // Nodes
  std::int32_t NodeCount() const { return static_cast<std::int32_t>(fNodes.size()); }
  TKsGraphNodeObject* aNode(std::int32_t index) const { return fNodes[static_cast<std::size_t>(index)]; }
  TKsGraphNodeObject* NodeAdd(std::int32_t number, double x, double y, const void* eObject);
  void NodeSortByXY();
  void NodeSortByNumber();
  void NodeNumberAllSortSetPosIn();
  void CopyNodesTo(TKsGraphMainObject& dest) const;
  // Binary search over nodes in number order; null for 0 or absent.
  TKsGraphNodeObject* NodeFindByNumber(std::int32_t number) const;
  void NodeSetPosIn();
  double getXAverage() const;
  double getYAverage() const;

  // Segments
  std::int32_t LineSegmentCount() const { return static_cast<std::int32_t>(fLineSegments.size()); }
  TKsLineSegmentObject* aLineSegment(std::int32_t index) const {
    return fLineSegments[static_cast<std::size_t>(index)];
  }
  TKsLineSegmentObject* LineSegmentAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, bool orderNodes,
                                       bool addToConnection, bool preventDuplicates);
  void LineSegmentSetPosIn();
  double TotalLength(bool justSelected) const;
  // Frees every segment whose successor (in node-number order) has the same two nodes.
  void RemoveDuplicateLineSegments();
  // Selects the segments found in both; the number found.
  std::int32_t SetIntersection(TKsLineSegmentVector& other);

  // Triangles
  std::int32_t DTriangleCount() const { return static_cast<std::int32_t>(fDTriangles.size()); }
  TKsTriangleObject* aDTriangle(std::int32_t index) const { return fDTriangles[static_cast<std::size_t>(index)]; }
  TKsTriangleObject* DTriangleAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, TKsGraphNodeObject* n3);
  void DTriangleRemove(TKsTriangleObject* triangle, bool doFree);

  // Tree
  std::int32_t MinimumSpanningTreeCount() const { return static_cast<std::int32_t>(fMinimumSpanningTree.size()); }
  TKsLineSegmentObject* AMinimumSpanningTree(std::int32_t index) const {
    return fMinimumSpanningTree[static_cast<std::size_t>(index)];
  }
  bool HasMinimumSpanningTree() const { return fHasMinimumSpanningTree; }
  std::int32_t TreeCount() const { return fTreeCount; }

  // Connections
  void ConnectionDeleteAll();
  bool ConnectionAdd(TKsGraphNodeObject* n1, TKsGraphNodeObject* n2, TKsLineSegmentObject* segment,
                     bool preventDuplicates);
  bool ConnectionAddByLineSegment(TKsLineSegmentObject* segment, bool preventDuplicates);
  void ConnectionSetupFromLineSegments(bool preventDuplicates);
  void ConnectionSetupFromTriangles();

  // Algorithms
  void DoDelaunayTriangulate();
  void DoMinimumSpanningTree();
  // searchType 0 breadth first, 1 depth first, else every node a tree of its own. When
  // linePosInVector is given, entry k holds the index in the forest of this graph's segment k
  // (-1 when the forest does not use it). The caller owns the result.
  TKsGraphMainObject* DoGetSpanningForest(std::vector<std::int32_t>* linePosInVector, std::uint8_t searchType);
  // The fewest-hop path: popping yields start .. end; empty when unreachable.
  void DoGetPathACyclic(TKsGraphNodeObject* start, TKsGraphNodeObject* end,
                        std::stack<TKsGraphNodeObject*>& path) const;

  const void* fOwner = nullptr;
  std::vector<TKsGraphNodeObject*> fNodes;
  TKsLineSegmentVector fLineSegments;
  std::vector<TKsTriangleObject*> fDTriangles;
  bool fHasDelaunayTriangles = false;
  std::int32_t fTreeCount = 0;
  TKsLineSegmentVector fMinimumSpanningTree;
  bool fHasMinimumSpanningTree = false;
  double fAssumedLatitude = -1;
  bool fUsesPosition = true;
  bool fOwnsObjects = false;
  bool fLineSegmentsSorted = false;

 private:
  void FreeTree();
};

class TPowerSystem;
// The graph of a case's buses: one node per bus (numbered by bus number, no coordinates) and
// one segment per in-service branch between two different buses.
void FillGraphFromBuses(TPowerSystem& ps, TKsGraphMainObject& graph);
