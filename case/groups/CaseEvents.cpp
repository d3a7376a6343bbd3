#include "case/groups/CaseEvents.h"

namespace {
template <class E>
void Fill(E& e, TEventType devTyp, std::int32_t devNum, std::int32_t busNum1, std::int32_t busNum2,
          const std::string& devID, TKsObject* theObject, double time, TEventField field, float par1, float par2) {
  e.DevTyp = devTyp;
  e.TheObject = theObject;
  e.busnum1 = busNum1;
  e.busnum2 = busNum2;
  e.DevID = devID.substr(0, 2);
  e.devnum = devNum;
  e.time = time;
  e.field = field;
  e.par1 = par1;
  e.par2 = par2;
}
}  // namespace

void TEvent::Link(TEvent* event, TEvent*& theHead) {
  TEvent* passed = nullptr;
  TEvent* at = theHead;
  while (at != nullptr && event->time >= at->time) {
    passed = at;
    at = at->next;
  }
  event->next = at;
  if (passed == nullptr) theHead = event;
  else passed->next = event;
}

TEvent* TEvent::Create(TEventType devTyp, std::int32_t devNum, std::int32_t busNum1, std::int32_t busNum2,
                       const std::string& devID, TKsObject* theObject, double time, TEventField field, float par1,
                       float par2, TEvent*& theHead, bool addToEventLL) {
  auto* e = new TEvent();
  Fill(*e, devTyp, devNum, busNum1, busNum2, devID, theObject, time, field, par1, par2);
  if (addToEventLL) Link(e, theHead);
  return e;
}

void TEvent::FreeList(TEvent*& theHead) {
  while (theHead != nullptr) {
    TEvent* next = theHead->next;
    delete theHead;
    theHead = next;
  }
}

TEvent4* TEvent4::Create(TEventType devTyp, std::int32_t devNum, std::int32_t busNum1, std::int32_t busNum2,
                         const std::string& devID, TKsObject* theObject, double time, TEventField field, float par1,
                         float par2, float par3, float par4, TEvent*& theHead, bool addToEventLL) {
  auto* e = new TEvent4();
  Fill(*e, devTyp, devNum, busNum1, busNum2, devID, theObject, time, field, par1, par2);
  e->par3 = par3;
  e->par4 = par4;
  if (addToEventLL) Link(e, theHead);
  return e;
}

TFormEvent* TFormEvent::Create(TEventType devTyp, const std::string& formID, double time, TEventField field,
                               const std::string& formType, float perLeft, float perTop, float perWidth,
                               float perHeight, TPosition position, TEvent*& theHead, bool addToEventLL) {
  auto* e = new TFormEvent();
  Fill(*e, devTyp, 0, 0, 0, std::string(), nullptr, time, field, 0, 0);
  e->FormID = formID;
  e->FormType = formType;
  e->perLeft = perLeft;
  e->perTop = perTop;
  e->perWidth = perWidth;
  e->perHeight = perHeight;
  e->position = position;
  if (addToEventLL) Link(e, theHead);
  return e;
}
