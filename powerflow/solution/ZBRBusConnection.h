// Parallel branches between groups of buses joined by zero-impedance branches. In node-breaker
// detail the terminals of parallel transformers are different buses joined by breakers, so the
// branches are grouped by the pair of zero-impedance representatives they join and handed out
// set by set, with each branch's orientation relative to the first of its set. The transformer
// control step uses it first, to give parallel LTCs one regulated bus and range and to bring
// their taps together.
#pragma once

#include <cstdint>
#include <vector>

class TPowerSystem;
class TTRLine;
class TXFormer;

enum class TEnumWhichLines { All, LTCs, OnlyOPFShifters };

class TZBRBusConnection {
 public:
  // Holds the case's branches of the kind, in the case's branch order. It does not follow later
  // changes of the case: create, iterate, free.
  TZBRBusConnection(TPowerSystem& ps, TEnumWhichLines which);

  // Branches held for a low representative's Y-bus position (0 for none or out of range).
  int NumberOfLines(std::int32_t busPos) const;
  // Positive when two branches of the position join the same high representative.
  int NumberOfParallelLines(std::int32_t busPos) const;
  void InitGetParallelLines(std::int32_t busPos);
  // The next run of branches of the position that join one high representative; runs of one
  // branch are skipped unless allowSingleLine. Empty at the end.
  void SetNextParallelLines(std::int32_t busPos, bool allowSingleLine);

  int Count() const { return static_cast<int>(lines_.size()); }
  // 1-based; null outside 1..Count.
  TTRLine* ALine(int linePos) const;
  bool HasConflictingXfmrs() const { return conflicting_; }
  // Orientation relative to the first branch of the set, its tap ratio and admittance weight in
  // that orientation, and a tap in that orientation back in the branch's own.
  bool Backward(int linePos) const;
  double TransformedTap(int linePos) const;
  double TransformedX(int linePos) const;
  double UnTransformNewTap(int linePos, double newTap) const;
  bool AllXFs() const;
  // The intersection of the set's tap ranges; false when it is empty or the set is not all
  // transformers.
  bool TapRange(double& minTap, double& maxTap) const;
  // Every branch of a set of two or more gets the mean phase angle, kept inside the range.
  void EqualizePhase(double minTap, double maxTap);

 private:
  TPowerSystem& ps_;
  std::vector<std::vector<TTRLine*>> byLowBus_;  // by Y-bus position
  std::size_t next_ = 0;                         // where the next set starts in the current position
  std::vector<TTRLine*> lines_;
  bool conflicting_ = false;
};

// A transformer's own regulation range, narrowed for one control step and put back at its end.
struct TRegRangeRestore {
  TXFormer* xf;
  float reglow, reghigh;
};

// The parallel-LTC stage of the transformer control step: each set of parallel LTCs regulates
// one bus within the intersection of their ranges (recorded in restore) or leaves control, and
// taps that drifted apart by more than a step move to the admittance-weighted mean. True when
// a tap moved.
bool BalanceParallelLTCs(TPowerSystem& ps, bool showMessages, std::vector<TRegRangeRestore>& restore);
void RestoreRegRanges(std::vector<TRegRangeRestore>& restore);
