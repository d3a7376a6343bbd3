// Violation chains: copying, pairing with a comparison run, worst violations of a category,
// new violations and the change-based reporting rules.
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "case/groups/LimitViol.h"

namespace {
bool IsNotApplicable(TypeOfLimitViol c) {
  switch (c) {
    case lmBranchMVA_NA: case lmBranchAmp_NA: case lmVLow_NA: case lmVHigh_NA: case lmInterface_NA: case lmdVdQ_NA:
    case lmdVdQneg_NA: case lmDisconnectedBus_NA: case lmBusPairAngle_NA:
      return true;
    default:
      return false;
  }
}
bool InFamily(TypeOfLimitViol c, TypeOfLimitViol target) {
  if (c == target) return true;
  const auto branch = [](TypeOfLimitViol x) { return x == lmBranchMVA || x == lmBranchAmp; };
  return branch(c) && branch(target);
}
enum class TWorse { Unsupported, Larger, Smaller };
// How a worst-value search compares, and where it starts.
TWorse WorstRule(TypeOfLimitViol target, float& start, bool& byPercent) {
  byPercent = false;
  switch (target) {
    case lmBranchMVA: case lmBranchAmp: case lmInterface:
      byPercent = true;
      start = 0;
      return TWorse::Larger;
    case lmVLow: start = 10000; return TWorse::Smaller;
    case lmdVdQneg: start = 0; return TWorse::Smaller;
    case lmVHigh: case lmdVdQ: case lmDisconnectedBus: case lmBusPairAngle: start = 0; return TWorse::Larger;
    default: start = -1; return TWorse::Unsupported;
  }
}
// The element that identifies a violation for pairing: the custom monitor counts too.
using TPairKey = std::tuple<int, const TKsObject*, const TKsObject*>;
TPairKey KeyOf(const TLimitViol& v) { return {v.cat, v.therec, v.cat == lmCustom ? v.therec2 : nullptr}; }
}  // namespace

TLimitViol* TLimitViol::Copy() const {
  TLimitViol* head = nullptr;
  TLimitViol* tail = nullptr;
  for (const TLimitViol* v = this; v != nullptr; v = v->next) {
    TLimitViol* copy = v->CreateCopy().release();
    // Not carried: the notes, the unlinked text, the position, the pairing and three flags.
    copy->UnlinkedTheRec.clear();
    copy->setIsChangeViolation(false);
    copy->SetMustInclude(false);
    copy->SetFlag(lvfViolationIsForComparisonCase, false);
    if (tail != nullptr) tail->next = copy;
    else head = copy;
    tail = copy;
  }
  return head;
}

// Iterative: a chain of a large contingency run may be long.
void TLimitViol::FreeChain(TLimitViol*& head) {
  while (head != nullptr) {
    TLimitViol* next = head->next;
    head->next = nullptr;
    TKsObject::Free(head);
    head = next;
  }
}

bool TLimitViol::SameAs(const TLimitViol& other) const { return KeyOf(*this) == KeyOf(other); }

void TLimitViol::PairWithComparison(TLimitViol* head, TLimitViol* comparisonHead) {
  std::map<TPairKey, std::deque<TLimitViol*>> waiting;
  for (TLimitViol* c = comparisonHead; c != nullptr; c = c->next) waiting[KeyOf(*c)].push_back(c);
  for (TLimitViol* v = head; v != nullptr; v = v->next) {
    v->compareLimitViol = nullptr;
    const auto it = waiting.find(KeyOf(*v));
    if (it == waiting.end() || it->second.empty()) continue;
    v->compareLimitViol = it->second.front();
    it->second.pop_front();
  }
}

bool TLimitViol::WorstViolation(TypeOfLimitViol target, float& worst) const {
  bool byPercent = false;
  const TWorse rule = WorstRule(target, worst, byPercent);
  if (rule == TWorse::Unsupported) return false;
  bool found = false;
  for (const TLimitViol* v = this; v != nullptr; v = v->next) {
    if (!InFamily(v->cat, target)) continue;
    found = true;
    const float q = byPercent ? v->Percent() : v->Value();
    if (rule == TWorse::Larger ? q > worst : q < worst) worst = q;
  }
  return found;
}

TLimitViol* TLimitViol::worstViolation(TypeOfLimitViol target) {
  float worst = 0;
  bool byPercent = false;
  const TWorse rule = WorstRule(target, worst, byPercent);
  if (rule == TWorse::Unsupported) return nullptr;
  TLimitViol* answer = nullptr;
  for (TLimitViol* v = this; v != nullptr; v = v->next) {
    if (!InFamily(v->cat, target)) continue;
    const float q = byPercent ? v->Percent() : v->Value();
    if (rule == TWorse::Larger ? q > worst : q < worst) {
      worst = q;
      answer = v;
    }
  }
  return answer;
}

bool TLimitViol::CheckWorstViolations(TypeOfLimitViol target, float& worst, bool checkNew, bool checkDiff) const {
  switch (target) {
    case lmVLow: worst = 10000; break;
    case lmBranchMVA: case lmBranchAmp: case lmVHigh: case lmInterface: case lmBusPairAngle: worst = -10000; break;
    default: worst = -1; return false;
  }
  bool any = false;
  for (const TLimitViol* v = this; v != nullptr; v = v->next)
    if (v->CheckWorseThan(target, worst, checkNew, checkDiff)) any = true;
  return any;
}

// Low voltages keep the smallest quantity: with a difference, the value less its limit (new)
// or less the comparison value, so the most severe drop wins.
bool TLimitViol::CheckWorseThan(TypeOfLimitViol target, float& worst, bool checkNew, bool checkDiff) const {
  if (!InFamily(cat, target)) return false;
  const auto keepLarger = [&worst](double q) {
    if (q > worst) worst = static_cast<float>(q);
  };
  const auto keepSmaller = [&worst](double q) {
    if (q < worst) worst = static_cast<float>(q);
  };
  const bool percentTarget = target == lmBranchMVA || target == lmBranchAmp || target == lmInterface;
  const bool valueTarget = target == lmVHigh || target == lmBusPairAngle;
  if (const TLimitViol* c = compareLimitViol) {
    if (!checkDiff) return false;
    if (percentTarget) {
      const double a = Limit() != 0 ? static_cast<double>(Value()) / Limit() : 0.0;
      const double b = c->Limit() != 0 ? static_cast<double>(c->Value()) / c->Limit() : 0.0;
      keepLarger((a - b) * 100);
    } else if (valueTarget) {
      keepLarger(static_cast<double>(Value()) - c->Value());
    } else if (target == lmVLow) {
      keepSmaller(static_cast<double>(Value()) - c->Value());
    }
    return true;
  }
  if (!checkNew) return false;
  if (percentTarget) keepLarger(checkDiff ? static_cast<double>(Percent()) - 100 : Percent());
  else if (valueTarget) keepLarger(checkDiff ? static_cast<double>(Value()) - Limit() : Value());
  else if (target == lmVLow) keepSmaller(checkDiff ? static_cast<double>(Value()) - Limit() : Value());
  return true;
}

std::int32_t TLimitViol::NewViolations() const {
  std::int32_t n = 0;
  for (const TLimitViol* v = this; v != nullptr; v = v->next)
    if (v->compareLimitViol == nullptr && !IsNotApplicable(v->cat)) ++n;
  return n;
}

void TLimitViol::ClassCheckForChangeViolations(bool& isViolated, int doWhatToDoWithBC, bool doNeverLess,
                                               bool doAlwaysMore, float bcViol, float neverLess, float alwaysMore,
                                               float changeMultBC, float changeMultAlwNev, bool wasBCViol,
                                               float theChange, bool& isChangeViolation) {
  isChangeViolation = false;
  const double alwNev = static_cast<double>(theChange) * changeMultAlwNev;
  if (isViolated && doNeverLess && neverLess > alwNev) isViolated = false;
  if (isViolated && wasBCViol) {
    if (doWhatToDoWithBC == 0) isViolated = false;
    else if (doWhatToDoWithBC == 2 && bcViol > static_cast<double>(theChange) * changeMultBC) isViolated = false;
  }
  if (!isViolated && doAlwaysMore && alwNev > alwaysMore) {
    isViolated = true;
    isChangeViolation = true;
  }
}

void TLimitViol::CheckForChangeViolations(bool& isViolated, int doWhatToDoWithBC, bool doNeverLess, bool doAlwaysMore,
                                          float bcViol, float neverLess, float alwaysMore, float changeMultBC,
                                          float changeMultAlwNev, bool wasBCViol) {
  if (!DeterminedInitialCTGValue()) return;
  bool change = false;
  ClassCheckForChangeViolations(isViolated, doWhatToDoWithBC, doNeverLess, doAlwaysMore, bcViol, neverLess,
                                alwaysMore, changeMultBC, changeMultAlwNev, wasBCViol, Value() - InitialCTGValue,
                                change);
  setIsChangeViolation(change);
}
