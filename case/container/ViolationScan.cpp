// The case's chains of limit violations: freeing a chain and finding an object's record.
// The scan that builds the chain after a solution joins once the elements answer their
// own limit tests (bus and branch limits, interface limit percentages, fast monitoring).
#include "case/container/PowerSystem.h"
#include "case/groups/LimitViol.h"

void TPowerSystem::DestroyLimitViol(TLimitViol*& head, TLimitViol*& tail, double& timeStamp) {
  // Iterative: a chain of a large contingency run may be long.
  while (head) {
    TLimitViol* next = head->next;
    head->next = nullptr;
    TKsObject::Free(head);
    head = next;
  }
  tail = nullptr;
  timeStamp = 0;
}

// A record of the case's chain about an object that goes would name a freed object.
void TPowerSystem::RemoveLimitViolsOfObject(const TKsObject& obj) {
  TLimitViol* prev = nullptr;
  for (TLimitViol* v = LimitViolHD; v;) {
    TLimitViol* next = v->next;
    if (v->therec == &obj || v->therec2 == &obj) {
      if (prev)
        prev->next = next;
      else
        LimitViolHD = next;
      if (LimitViolTL == v) LimitViolTL = prev;
      v->next = nullptr;
      TKsObject::Free(v);
    } else {
      prev = v;
    }
    v = next;
  }
}

TLimitViol* TPowerSystem::LimitViolFind(const TKsObject* object, TLimitViol* head) {
  for (TLimitViol* v = head; v; v = v->next)
    if (v->therec == object) return v;
  return nullptr;
}
