#include "case/elements/TieLine.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "case/base/PSElement.h"
#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/elements/BusInternal.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/elements/SwitchedShunt.h"
#include "case/groups/Area.h"
#include "case/groups/BalancingAuthority.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"

KS_CLASS_IMPL(TTieLine, .Name = "TieLine")
KS_CLASS_IMPL(TAreaTieLine, .Name = "AreaTieLine")
KS_CLASS_IMPL(TZoneTieLine, .Name = "ZoneTieLine")
KS_CLASS_IMPL(TSubstationTieLine, .Name = "SubstationTieLine")
KS_CLASS_IMPL(TBalancingAuthorityTieLine, .Name = "BalancingAuthorityTieLine")

namespace {
template <class T>
T* As(TPSElement* e) {
  return KsDynCast<T>(e);
}
bool BusEnergized(const TBus* bus) { return bus && bus->fstatus != 0; }
}  // namespace

TTRLine* TTieLine::ACTieLine() const { return TieType == ac ? As<TTRLine>(TheTieLine) : nullptr; }

bool TTieLine::TheBuses(TBus*& first, TBus*& second) const {
  first = second = nullptr;
  switch (TieType) {
    case ac:
      if (auto* l = As<TTRLine>(TheTieLine)) first = l->pfbs, second = l->ptbs;
      return true;
    case ltdcline:
      if (auto* d = As<TDCLine>(TheTieLine)) first = d->pRBus, second = d->pIBus;
      return true;
    case ltload:
    case ltgen:
    case ltshunt:
      if (auto* s = As<TPSShuntObject>(TheTieLine)) first = s->TheBus;
      return true;
    case ltmtdcconv:
      if (auto* c = As<TMTDCConverter>(TheTieLine)) first = c->ACBus;
      return true;
    case ltmtdcline: return false;
    case ltVSCDCLine:
      if (auto* v = As<TVSCDCLine>(TheTieLine)) {
        first = v->GetFromConvBus();
        second = v->GetToConvBus();
        if (!first) std::swap(first, second);
      }
      return true;
    default: return true;
  }
}

bool TTieLine::Energized() const {
  if (!TheTieLine) return false;
  switch (TieType) {
    case ac: return As<TTRLine>(TheTieLine) && As<TTRLine>(TheTieLine)->Energized();
    case ltdcline: return As<TDCLine>(TheTieLine) && As<TDCLine>(TheTieLine)->Energized();
    case ltload: {
      auto* l = As<TBusLoad>(TheTieLine);
      return l && l->fstatus != 0 && BusEnergized(l->TheBus);
    }
    case ltgen: return As<TGen>(TheTieLine) && As<TGen>(TheTieLine)->Online(false);
    case ltshunt: {
      auto* s = As<TSwitchedSHunt>(TheTieLine);
      return s && s->StatusIncludingReferenceLineStatusBoolean() && BusEnergized(s->TheBus);
    }
    case ltmtdcconv: {
      auto* c = As<TMTDCConverter>(TheTieLine);
      return c && c->MTDCRec && c->MTDCRec->StatusIsClosedAndModeIsNotBlocked() && BusEnergized(c->ACBus);
    }
    case ltmtdcline: {
      auto* l = As<TMTDCLine>(TheTieLine);
      return l && l->MTDCRec && l->MTDCRec->StatusIsClosedAndModeIsNotBlocked();
    }
    case ltVSCDCLine: return As<TVSCDCLine>(TheTieLine) && As<TVSCDCLine>(TheTieLine)->Energized();
    default: return true;
  }
}

TBus* TTieLine::Meter() const {
  switch (TieType) {
    case ac:
      if (auto* l = As<TTRLine>(TheTieLine)) return l->FromEndMetered ? l->pfbs : l->ptbs;
      return nullptr;
    case ltdcline:
      if (auto* d = As<TDCLine>(TheTieLine)) return d->Meter == 'R' ? d->pRBus : d->pIBus;
      return nullptr;
    case ltload:
    case ltgen:
    case ltshunt:
      if (auto* s = As<TPSShuntObject>(TheTieLine)) return s->TheBus;
      return nullptr;
    case ltmtdcconv:
      if (auto* c = As<TMTDCConverter>(TheTieLine)) return c->ACBus;
      return nullptr;
    case ltVSCDCLine:
      if (auto* v = As<TVSCDCLine>(TheTieLine)) return v->FromEndMetered() ? v->GetFromConvBus() : v->GetToConvBus();
      return nullptr;
    default: return nullptr;
  }
}

// A metering end moved since the tie was made turns the sign round.
std::int32_t TTieLine::Dir() const {
  bool fromMetered = OrgFromEndMetered;
  switch (TieType) {
    case ac:
      if (auto* l = As<TTRLine>(TheTieLine)) fromMetered = l->FromEndMetered;
      break;
    case ltdcline:
      if (auto* d = As<TDCLine>(TheTieLine)) fromMetered = d->Meter == 'R';
      break;
    case ltVSCDCLine:
      if (auto* v = As<TVSCDCLine>(TheTieLine)) fromMetered = v->FromEndMetered();
      break;
    default: return fdir;
  }
  return fromMetered == OrgFromEndMetered ? fdir : -fdir;
}

double TTieLine::Flow(TPowerType kind, bool forDCPF) const {
  if (forDCPF) {
    if (kind == ptQ) return 0;
    if (kind == ptS) kind = ptP;
  }
  const double d = Dir();
  double p = 0, q = 0;
  switch (TieType) {
    case ac: {
      auto* l = As<TTRLine>(TheTieLine);
      if (!l) return 0;
      l->PQ(Meter(), p, q, forDCPF, false);
      break;
    }
    case ltdcline: {
      auto* dc = As<TDCLine>(TheTieLine);
      if (!dc) return 0;
      dc->SetPQ(forDCPF);
      p = dc->Meter == 'R' ? dc->sPRect : dc->sPInv;
      q = dc->Meter == 'R' ? dc->sQRect : dc->sQInv;
      break;
    }
    case ltload: {
      auto* l = As<TBusLoad>(TheTieLine);
      if (!l) return 0;
      p = l->MW(forDCPF) - l->DistGenMW(forDCPF);
      q = l->MVR(forDCPF) - l->DistGenMVR(forDCPF);
      break;
    }
    case ltgen: {
      auto* g = As<TGen>(TheTieLine);
      if (!g) return 0;
      if (kind == ptS) return g->TermMVA();
      return -d * (kind == ptQ ? g->TermMvr(false) : g->TermMW(false));
    }
    case ltshunt: {
      auto* s = As<TSwitchedSHunt>(TheTieLine);
      if (!s) return 0;
      p = s->MW();
      q = -s->MVR();  // a shunt's Mvar is what it supplies
      break;
    }
    case ltVSCDCLine: {
      auto* v = As<TVSCDCLine>(TheTieLine);
      if (!v) return 0;
      const bool from = v->FromEndMetered();
      p = from ? v->GetFromACMW() : v->GetToACMW();
      q = from ? v->GetFromACMvar() : v->GetToACMvar();
      break;
    }
    default: return 0;  // multi-terminal DC values join when their fields are built
  }
  if (kind == ptS) return std::sqrt(p * p + q * q);
  return d * (kind == ptQ ? q : p);
}

bool TTieLine::TiedToBusGroup(TBusGroup* group) const {
  if (!group || KsDynCast<TBalancingAuthority>(group)) return false;
  auto touches = [group](TBus* bus) {
    return bus && (group == bus->BusArea || group == bus->BusZone || group == bus->GetSubstation());
  };
  switch (TieType) {
    case ac:
    case ltdcline:
    case ltVSCDCLine: {
      TBus *a = nullptr, *b = nullptr;
      TheBuses(a, b);
      return touches(a) || touches(b);
    }
    case ltload:
    case ltgen:
    case ltshunt: {
      auto* s = As<TPSShuntObject>(TheTieLine);
      return s && (group == s->GetShuntObjectArea() || group == s->GetShuntObjectZone() || touches(s->TheBus));
    }
    default: return false;  // multi-terminal DC ties compare DC-bus groups once those are kept
  }
}

namespace {
Ltype KindOfElement(const TPSElement* e) {
  if (KsDynCast<TTRLine>(e)) return ac;
  if (KsDynCast<TBusLoad>(e)) return ltload;
  if (KsDynCast<TDCLine>(e)) return ltdcline;
  if (KsDynCast<TVSCDCLine>(e)) return ltVSCDCLine;
  if (KsDynCast<TGen>(e)) return ltgen;
  if (KsDynCast<TSwitchedSHunt>(e)) return ltshunt;
  if (KsDynCast<TMTDCLine>(e)) return ltmtdcline;
  if (KsDynCast<TMTDCConverter>(e)) return ltmtdcconv;
  return ac;
}

// Elements of one kind: by their lower and higher bus numbers, then their identifier.
int CompareElements(const TPSElement* a, const TPSElement* b) {
  auto key = [](const TPSElement* e) {
    auto num = [](const TBus* bus) { return bus ? bus->fnum : 0; };
    if (auto* l = KsDynCast<TTRLine>(e))
      return std::make_tuple(std::min(num(l->pfbs), num(l->ptbs)), std::max(num(l->pfbs), num(l->ptbs)),
                             UpperCase(l->circuit));
    if (auto* d = KsDynCast<TDCLine>(e))
      return std::make_tuple(std::min(num(d->pRBus), num(d->pIBus)), std::max(num(d->pRBus), num(d->pIBus)),
                             UpperCase(std::string(1, d->TheID)));
    if (auto* s = KsDynCast<TPSShuntObject>(e)) return std::make_tuple(num(s->TheBus), 0, UpperCase(s->fID));
    return std::make_tuple(0, 0, e ? UpperCase(e->WhoAmISimpleString()) : std::string());
  };
  const auto ka = key(a), kb = key(b);
  if (ka == kb) return 0;
  return ka < kb ? -1 : 1;
}

// Higher kinds first, then the element order.
int CompareTies(Ltype kindA, const TPSElement* a, Ltype kindB, const TPSElement* b) {
  if (kindA != kindB) return kindA > kindB ? -1 : 1;
  return CompareElements(a, b);
}
}  // namespace

bool TTieLineList::FindPosByElement(const TPSElement* element, int& position) const {
  const Ltype kind = KindOfElement(element);
  int low = 0, high = Count() - 1;
  position = 0;
  while (low <= high) {
    const int mid = low + (high - low) / 2;
    const TTieLine& t = *Items[static_cast<std::size_t>(mid)];
    const int c = CompareTies(t.TieType, t.TheTieLine, kind, element);
    if (c == 0) {
      // Ties of equal keys sit together; the element is one of them or goes after them.
      int first = mid, last = mid;
      while (first > 0 && CompareTies(Items[static_cast<std::size_t>(first - 1)]->TieType,
                                      Items[static_cast<std::size_t>(first - 1)]->TheTieLine, kind, element) == 0)
        --first;
      while (last + 1 < Count() && CompareTies(Items[static_cast<std::size_t>(last + 1)]->TieType,
                                               Items[static_cast<std::size_t>(last + 1)]->TheTieLine, kind,
                                               element) == 0)
        ++last;
      for (int i = first; i <= last; ++i)
        if (Items[static_cast<std::size_t>(i)]->TheTieLine == element) {
          position = i;
          return true;
        }
      position = last + 1;
      return false;
    }
    if (c < 0)
      low = mid + 1;
    else
      high = mid - 1;
  }
  position = low;
  return false;
}

void TTieLineList::DoSort() {
  std::stable_sort(Items.begin(), Items.end(), [](const TKsOwned<TTieLine>& a, const TKsOwned<TTieLine>& b) {
    return CompareTies(a->TieType, a->TheTieLine, b->TieType, b->TheTieLine) < 0;
  });
}
