#include "case/container/SmoothConnection.h"

#include "case/branches/TRLine.h"

namespace {
// 1 / (r + jx) as parts; a zero impedance gives a zero admittance.
void InvertParts(double r, double x, double& g, double& b) {
  const double d = r * r + x * x;
  if (d == 0) {
    g = b = 0;
    return;
  }
  g = r / d;
  b = -x / d;
}
}  // namespace

TSmoothConnection::TSmoothConnection(TBus* zbrBus, const TTRLine& branch) : ZBRBus(zbrBus) {
  branch.RXBeingUsed(R, X, false, true, 1.0);
  Phase = branch.pfbs == zbrBus ? -branch.phase : branch.phase;
}

void TSmoothConnection::Add(const TTRLine& branch) {
  double r = 0, x = 0;
  branch.RXBeingUsed(r, x, false, true, 1.0);
  double g1 = 0, b1 = 0, g2 = 0, b2 = 0;
  InvertParts(R, X, g1, b1);
  InvertParts(r, x, g2, b2);
  double sumR = 0, sumX = 0;
  InvertParts(g1 + g2, b1 + b2, sumR, sumX);
  // The inverse of an admittance takes the same parts rule: (g + jb)^-1 = (g - jb) / d.
  R = sumR;
  X = sumX;
}

void TACLineVector::Rebuild(bool force) {
  bool same = !fOutOfDate;
  if (same) {
    std::size_t i = 0;
    for (const TTRLine* line = *head_; line; line = line->next, ++i)
      if (i >= lines_.size() || lines_[i] != line) {
        same = false;
        break;
      }
    if (same && i != lines_.size()) same = false;
  }
  if (force || !same) {
    lines_.clear();
    for (TTRLine* line = *head_; line; line = line->next)
      lines_.push_back(line);
  }
  fOutOfDate = false;
}

TTRLine* TACLineVector::Item(int index) {
  if (fOutOfDate) Rebuild(true);
  return (index >= 1 && index <= Count()) ? lines_[static_cast<std::size_t>(index - 1)] : nullptr;
}
