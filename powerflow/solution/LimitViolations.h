// Services of the case around a solution's result: the buses suspected of a low-voltage
// solution, the stored chain of limit violations, and whether an object lies in a solved
// island.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "case/base/CaseTypes.h"
#include "powerflow/solution/SolutionStatus.h"

class TPowerSystem;
class TBus;
class TTRLine;
class TLimitViol;
class TKsObject;
class TKsRecordReader;
class TKsRecordWriter;

// ---- Low-voltage suspects (the list exists only while it holds a suspect)
void clearLowVoltageSolutionSuspects(TPowerSystem& ps);
void addLowVoltageSolutionSuspect(TPowerSystem& ps, TBus* bus);
std::int32_t countLowVoltageSolutionSuspects(const TPowerSystem& ps);
inline bool maybeConvergedLow(const TPowerSystem& ps) { return countLowVoltageSolutionSuspects(ps) > 0; }
// Each suspect's name and number, in list order; null when there is none.
std::unique_ptr<std::vector<std::string>> listLowVoltageSolutionSuspects(const TPowerSystem& ps);

// ---- Stored chain of limit violations
// The violations read from a stream: owned here, linked through next in reading order.
class TLimitViolChain {
 public:
  TLimitViolChain();
  ~TLimitViolChain();
  TLimitViolChain(TLimitViolChain&&) noexcept;
  TLimitViolChain& operator=(TLimitViolChain&&) noexcept;
  TLimitViol* Head() const;
  std::size_t Count() const { return items_.size(); }
  void Append(std::unique_ptr<TLimitViol> viol);

 private:
  std::vector<std::unique_ptr<TLimitViol>> items_;
};
// Reads the count and the records; a damaged stream raises the reader's error and nothing
// read is kept.
TLimitViolChain LimitViolLoad(TKsRecordReader& r, TPowerSystem* ps);
// Writes the count and the records of the chain from head that the writer's version can hold.
void LimitViolStore(TKsRecordWriter& w, const TLimitViol* head);
// Whether a version of the file can hold a violation of that category.
bool LimitViolStorableAtVersion(TypeOfLimitViol cat, std::int32_t version);
// PosIn := 1, 2, 3 ... along the chain.
void LimitViolSetPosIn(TLimitViol* head);

// ---- Solved islands
inline bool RectFormSolution(TSolutionType method) { return method == stNRRect; }
// The bus has an island whose solution has not been given up.
bool BusInActiveIsland(const TBus* bus);
// The from bus's island is solved and the branch is closed or the to bus's island is solved.
bool BranchInSolvedIsland(const TTRLine& branch);
// By class of the object; other objects are in a solved island without a filter, else when
// they do not meet it (the caller's filter selects objects outside solved islands).
bool ObjectInSolvedIsland(const TKsObject* object, const TKsObject* filter);
