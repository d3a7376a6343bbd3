// The branches from one zero-impedance bus group to one neighbouring group, reduced to one
// equivalent branch for the voltage preparation of the power flow.
#pragma once

#include <vector>

class TBus;
class TTRLine;

class TSmoothConnection {
 public:
  // zbrBus: the neighbouring group's representative bus; the branch's impedance in use and
  // its phase, negated when zbrBus is the branch's own from bus.
  TSmoothConnection(TBus* zbrBus, const TTRLine& branch);
  // Combines another branch in parallel (a zero impedance adds no admittance); the phase
  // stays.
  void Add(const TTRLine& branch);

  TBus* ZBRBus = nullptr;
  double R = 0;
  double X = 0;
  double Phase = 0;
};

// The case's AC branches in chain order, kept beside the chain for access by position.
class TACLineVector {
 public:
  explicit TACLineVector(TTRLine* const* chainHead) : head_(chainHead) {}
  void MarkOutOfDate() {
    lines_.clear();
    fOutOfDate = true;
  }
  // Refills from the chain when forced, out of date or different from it.
  void Rebuild(bool force);
  // The branch at a position from 1 (rebuilt first when out of date); null outside.
  TTRLine* Item(int index);
  int Count() const { return static_cast<int>(lines_.size()); }
  bool fOutOfDate = false;

 private:
  TTRLine* const* head_;
  std::vector<TTRLine*> lines_;
};
