// A bid point's fields (MW, price, scaled price; anything else is its owner's) and the owner
// curves that the wrapper classes address as objects.
#include <cmath>
#include <string>

#include "case/elements/BidCurve.h"
#include "case/elements/BusLoad.h"
#include "case/elements/DeviceFieldSupport.h"
#include "case/elements/Gen.h"
#include "case/elements/StudyTrans.h"

namespace {
using TItem = TGenBid;

constexpr double kSameMW = 1e-6;  // per unit

double MWShown(const TItem& b) { return b.MW * ks_device_fields::PowerBase(); }
void SetMWShown(TItem& b, double v) { b.MW = static_cast<float>(v / ks_device_fields::PowerBase()); }
double Price(const TItem& b) { return b.fCostMWh; }
void SetPrice(TItem& b, double v) { b.fCostMWh = static_cast<float>(v); }
double ScaledPrice(const TItem& b) { return b.GetCostMWh(true); }

constexpr TKsFieldRow kBidRows[] = {
    KsProperty<&Price, &SetPrice>(ksfield::GenericCostMWh, "MWHr").Auth(1000).PresentOnBadText(),
    KsProperty<&ScaledPrice>(ksfield::GenericCostMWhScaled, "MWHrScaled"),
    KsProperty<&MWShown, &SetMWShown>(ksfield::GenericMW, "MW").Auth(1000).PresentOnBadText(),
};

// The wrapper classes and the curve each addresses in its owner.
struct TOwnerCurve {
  TKsObjectClass wrapper;
  TGenBid** (*head)(TKsObject* owner);
};
const TOwnerCurve kOwnerCurves[] = {
    {&TGeneratorBid::ClassObject,
     [](TKsObject* o) -> TGenBid** {
       auto* g = KsDynCast<TGen>(o);
       return g ? &g->bids : nullptr;
     }},
    {&TBusLoadBid::ClassObject,
     [](TKsObject* o) -> TGenBid** {
       auto* l = KsDynCast<TBusLoad>(o);
       return l ? &l->bids : nullptr;
     }},
    {&TStudyTransBid::ClassObject,
     [](TKsObject* o) -> TGenBid** {
       auto* t = KsDynCast<TStudyTrans>(o);
       return t ? &t->AllBids : nullptr;
     }},
};
}  // namespace

KS_CLASS_IMPL(TGenBid, .Name = "BidCurve", .PrettyName = "Bid Curve", .Path = "OPF\\Transaction Bid",
              .Fields = kBidRows, .Keys = KsKeys({ksfield::GenericMW, 0}, {ksfield::GenericCostMWh, 0}))

// Fields without a row of the point are answered by its owner.
std::string TGenBid::SGGetFieldObj(TSGFieldType field, std::int32_t location, int digits, int rod) const {
  if (KsClass().FindFieldRow(field) || !Owner) return TKsObject::SGGetFieldObj(field, location, digits, rod);
  return Owner->SGGetFieldObj(field, location, digits, rod);
}

double TGenBid::SGGetValueObj(TSGFieldType field, std::int32_t location, TOutputType outputType, bool& valid) const {
  if (KsClass().FindFieldRow(field) || !Owner) return TKsObject::SGGetValueObj(field, location, outputType, valid);
  return Owner->SGGetValueObj(field, location, outputType, valid);
}

// Curves of owners whose classes hold them as point chains; reserve curves of groups are
// kept by the groups in their own form.
TGenBid** TSpecificObjectBid::TClass::ObjectBidHead(TKsObject* specificObject) const {
  for (const TOwnerCurve& c : kOwnerCurves)
    if (c.wrapper == this) return specificObject ? c.head(specificObject) : nullptr;
  return nullptr;
}

TGenBid* TSpecificObjectBid::GetObjectBid(TKsObjectClass cls, TKsObject* object) {
  const auto* c = static_cast<const TSpecificObjectBid::TClass*>(cls);
  TGenBid** head = c ? c->ObjectBidHead(object) : nullptr;
  return head ? *head : nullptr;
}

// The point within 1e-6 per unit of the MW, else a new one at price 0 in MW order (before a
// point of the same MW).
TGenBid* TSpecificObjectBid::SetObjectBid(TKsObjectClass cls, TKsObject* object, float mwPerUnit,
                                          bool& newObjectAdded) {
  newObjectAdded = false;
  const auto* c = static_cast<const TSpecificObjectBid::TClass*>(cls);
  TGenBid** head = c ? c->ObjectBidHead(object) : nullptr;
  if (!head) return nullptr;
  for (TGenBid* p = *head; p; p = p->Next)
    if (std::fabs(static_cast<double>(p->MW) - mwPerUnit) < kSameMW) return p;
  TGenBid** link = head;
  while (*link && (*link)->MW < mwPerUnit) link = &(*link)->Next;
  auto* point = new TGenBid(object, mwPerUnit, 0);
  point->Next = *link;
  *link = point;
  newObjectAdded = true;
  return point;
}

bool TSpecificObjectBid::DeleteBid(TKsObjectClass cls, TGenBid* bid) {
  const auto* c = static_cast<const TSpecificObjectBid::TClass*>(cls);
  TGenBid** head = (c && bid) ? c->ObjectBidHead(bid->Owner) : nullptr;
  if (!head) return false;
  for (TGenBid** link = head; *link; link = &(*link)->Next)
    if (*link == bid) {
      *link = bid->Next;
      bid->Next = nullptr;
      TKsObject::Free(bid);
      return true;
    }
  return false;
}
