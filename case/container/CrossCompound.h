// Pairs of one-character generator identifiers that mark two generators at one bus as the two
// shafts of one cross-compound unit; the unit keeps the generator of the first identifier.
#pragma once

#include <memory>
#include <string>
#include <vector>

class TPowerSystem;

struct TCrossCompoundID {
  // The first characters of the two trimmed identifiers, the one of the smaller text first.
  TCrossCompoundID(const std::string& id1, const std::string& id2);
  char ID1 = 0;
  char ID2 = 0;
  // "1 & 2".
  std::string AsAString() const;
};

class TCrossCompoundIDList {
 public:
  // The description of a pair ("1 & 2"), empty when either trimmed identifier is empty.
  static std::string Describe(const std::string& id1, const std::string& id2);
  // Adds the pair unless one of that description is listed (or the description is empty);
  // the new pair's index, else -1.
  int AddIDPair(const std::string& id1, const std::string& id2, std::string& description);
  bool DeleteIDPair(const std::string& description);
  const TCrossCompoundID* Item(int index) const;
  const TCrossCompoundID* FindByDescription(const std::string& description) const;
  // Copies of every pair whose first identifier is the trimmed testID, in list order; none
  // (and false) when no pair matches.
  bool IsACandidate(const std::string& testID, std::unique_ptr<TCrossCompoundIDList>& possibilities) const;
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  std::vector<TCrossCompoundID> items_;
};

// After reading a case whose file did not record the length unit: with lengths shown in
// kilometres and some branch length set, asks whether to convert (Yes under automation) and
// divides every branch length by 1.609344 on Yes. True when the lengths were converted.
bool SetLineLengthsAccordingToMeasurementSystem(TPowerSystem& ps);

// The application's pairs, shared by every case (empty until configured).
TCrossCompoundIDList& CrossCompoundIDs();
