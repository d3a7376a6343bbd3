// Subset of candidate amounts whose sum comes closest to a target on one side of it.
#pragma once

#include <memory>
#include <vector>

struct TBestFitAlgorithmNode {
  TBestFitAlgorithmNode(void* aMyObject, double aNodeValue, TBestFitAlgorithmNode* aMyParent,
                        int aOrgIndex)
      : NodeValue(aNodeValue), MyObject(aMyObject), OrgIndex(aOrgIndex), MyParent(aMyParent) {}
  double NodeValue;                // the candidate's amount, or the subset's sum
  void* MyObject;                  // the candidate this node adds (not owned)
  int OrgIndex;                    // 0-based position of that candidate
  TBestFitAlgorithmNode* MyParent; // the subset without this candidate (not owned)
};

using TBestFitNodeList = std::vector<std::unique_ptr<TBestFitAlgorithmNode>>;
// Every list of nodes the search builds; freeing it frees those nodes.
using TBestFitBuiltLists = std::vector<std::unique_ptr<TBestFitNodeList>>;

// The last node of the chosen subset (follow MyParent for the rest), or null. needsAll is set
// when the target is not below the sum of all candidates.
TBestFitAlgorithmNode* BestFitSubset(const TBestFitNodeList& candidates, TBestFitBuiltLists& built,
                                     double target, double toleranceFraction, bool over,
                                     bool& needsAll);
