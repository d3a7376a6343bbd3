// Combining the plain sections of multi-section lines into equivalent branches: runs of
// sections between series capacitors and transformers become one branch each, dummy buses
// left without connections leave the case, and a line left with one branch is replaced by
// that branch (also in interfaces).
#include <cmath>
#include <complex>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/interfaces/Interface.h"

namespace {
using TComplex = std::complex<float>;
constexpr float kTiny = 1e-5f;

bool Bypassed(const TTRLine& l) { return l.LineByPass() == 0; }

void RemoveAllConnections(TBus* bus, TTRLine* line) {
  if (!bus) return;
  for (bool again = true; again;) {
    again = false;
    for (const TConnection* c = bus->conhd; c; c = c->next)
      if (c->TheBranch == line) {
        bus->RemoveFromConnect(line);
        again = true;
        break;
      }
  }
}

// The accumulated branch listed once at each of its present end buses.
void Relist(TTRLine* a) {
  RemoveAllConnections(a->pfbs, a);
  RemoveAllConnections(a->ptbs, a);
  if (a->pfbs) a->pfbs->AddToConnect(ac, a->ptbs, a);
  if (a->ptbs) a->ptbs->AddToConnect(ac, a->pfbs, a);
}

void SetEndShunt(TTRLine& line, bool fromEnd, TComplex y) {
  if (y != TComplex(0, 0)) line.SetLineShunts(y.real(), y.imag(), "", fromEnd, 1, false);
}

// S's electrical data folded into A (the shared bus is the near end of both).
void CombineInto(TTRLine& a, TTRLine& s) {
  const TComplex aFrom(a.gf(), a.bf()), aTo(a.gt(), a.bt()), sFrom(s.gf(), s.bf()), sTo(s.gt(), s.bt());
  if (Bypassed(a) && Bypassed(s)) {
    a.ClearLineShunts(true, true);
    SetEndShunt(a, true, aFrom + aTo + sFrom + sTo);
    return;
  }
  if (Bypassed(a)) {
    const TComplex sum = aFrom + aTo;
    const bool sFromShared = s.pfbs == a.pfbs || s.pfbs == a.ptbs;
    a.ClearLineShunts(true, true);
    SetEndShunt(a, true, sum + (sFromShared ? sFrom : sTo));
    SetEndShunt(a, false, sFromShared ? sTo : sFrom);
    a.SetR(s.RBeingUsed(false));
    a.SetX(s.XBeingUsed(false));
    a.SetC(s.PRIVATE_c);
    a.SetG(s.PRIVATE_g);
    a.SetLineByPass(1);
    return;
  }
  if (Bypassed(s)) {
    const bool atTo = a.ptbs == s.pfbs || a.ptbs == s.ptbs;
    const TComplex add = sFrom + sTo;
    a.ClearLineShunts(true, true);
    SetEndShunt(a, true, atTo ? aFrom : aFrom + add);
    SetEndShunt(a, false, atTo ? aTo + add : aTo);
    a.SetLineByPass(1);
    return;
  }
  // Orient: far and near ends of each.
  bool aNearIsTo = true, sNearIsFrom = true;
  if (a.ptbs == s.pfbs) {
    aNearIsTo = true, sNearIsFrom = true;
  } else if (a.pfbs == s.ptbs) {
    aNearIsTo = false, sNearIsFrom = false;
  } else if (a.ptbs == s.ptbs) {
    aNearIsTo = true, sNearIsFrom = false;
  } else {
    aNearIsTo = false, sNearIsFrom = true;
  }
  const TComplex halfA(a.PRIVATE_g / 2, a.PRIVATE_c / 2), halfS(s.PRIVATE_g / 2, s.PRIVATE_c / 2);
  const TComplex y1 = (aNearIsTo ? aFrom : aTo) + halfA;
  const TComplex y2 = (aNearIsTo ? aTo : aFrom) + halfA;
  const TComplex y3 = (sNearIsFrom ? sFrom : sTo) + halfS;
  const TComplex y4 = (sNearIsFrom ? sTo : sFrom) + halfS;
  const TComplex z1(static_cast<float>(a.RBeingUsed(false)), static_cast<float>(a.XBeingUsed(false)));
  const TComplex z2(static_cast<float>(s.RBeingUsed(false)), static_cast<float>(s.XBeingUsed(false)));
  const TComplex ym = y2 + y3;
  TComplex z, yf = y1, yt = y4;
  if (ym == TComplex(0, 0)) {
    z = z1 + z2;
  } else {
    // The T of the two arms and the middle shunt turned into a pi.
    const TComplex zm = TComplex(1, 0) / ym;
    const TComplex n = z1 * z2 + z2 * zm + z1 * zm;
    z = n / zm;
    const TComplex shuntFar = z2 != TComplex(0, 0) ? n / z2 : TComplex(0, 0);
    const TComplex shuntTo = z1 != TComplex(0, 0) ? n / z1 : TComplex(0, 0);
    if (shuntFar != TComplex(0, 0)) yf += TComplex(1, 0) / shuntFar;
    if (shuntTo != TComplex(0, 0)) yt += TComplex(1, 0) / shuntTo;
  }
  a.SetR(z.real());
  a.SetX(z.imag());
  a.ClearLineShunts(true, true);
  float gFrom = 0, gTo = 0;
  if (std::fabs(yf.real()) > kTiny || std::fabs(yt.real()) > kTiny) {
    gFrom = yf.real();
    gTo = yt.real();
    SetEndShunt(a, true, TComplex(gFrom, 0));
    SetEndShunt(a, false, TComplex(gTo, 0));
  }
  if (std::fabs(yf.imag() - yt.imag()) < kTiny) {
    a.SetC(2 * yf.imag());
  } else {
    const bool fromLarger = yf.imag() > yt.imag();
    const float smaller = fromLarger ? yt.imag() : yf.imag();
    a.SetC(2 * smaller);
    SetEndShunt(a, fromLarger, TComplex(fromLarger ? gFrom : gTo, (fromLarger ? yf.imag() : yt.imag()) - smaller));
  }
}
}  // namespace

void TPowerSystem::CombineMSLinesInList(const std::vector<TMSLine*>& lines) {
  DestroyYBusAndJacobians(false, true);
  for (TMSLine* m : lines) {
    if (!m) continue;
    m->SetLinePointers();
    const std::vector<TTRLine*> sections = m->vTheLines;
    m->DereferenceLines();
    const std::string circuit = m->GetCKT(1);
    const int count = m->nsections + 1;
    std::vector<TBus*> dummies(m->vDumBus.begin(), m->vDumBus.end());
    auto busAt = [&](int k) { return k == 0 ? m->pfbs : (k <= m->nsections ? dummies[static_cast<std::size_t>(k - 1)] : m->ptbs); };
    TTRLine* a = nullptr;
    int run = 0;
    for (int k = 1; k <= count; ++k) {
      TTRLine* s = static_cast<std::size_t>(k - 1) < sections.size() ? sections[static_cast<std::size_t>(k - 1)] : nullptr;
      if (!s) continue;
      if (s->IsSeriesCap || s->GetIsXF()) {
        if (a && run > 1) Relist(a);
        a = nullptr;
        run = 0;
        continue;
      }
      ++run;
      if (!a) {
        a = s;
        if (k < count) busAt(k)->RemoveFromConnect(s);
        continue;
      }
      a->length += s->length;
      for (int r = 1; r <= kBranchLimitCount; ++r) {
        const float ls = s->GetLimSpecified(r), la = a->GetLimSpecified(r);
        if (ls > 0 && ls < la) a->SetLim(r, ls);
      }
      CombineInto(*a, *s);
      TBus* to = busAt(k);
      a->ptbs = to;
      RemoveAllConnections(to, s);
      RemoveAllConnections(busAt(k - 1), s);
      DeleteLine(s);
    }
    if (a && run > 1) Relist(a);

    // Dummy buses still connected stay, in order; the others leave the case.
    m->vTheLines.clear();
    m->vCKT.clear();
    std::vector<TBus*> kept;
    for (TBus* d : dummies) {
      if (!d) continue;
      if (d->conhd) {
        kept.push_back(d);
        continue;
      }
      d->DisposeOfBusGenPtrList();
      DeleteBusAtPos(PSFindBusPos(d->fnum), true);
    }
    if (kept.empty()) {
      for (const auto& entry : InterfacesSortedList)
        for (const auto& e : entry->ElementList)
          if (e->data_ElementType == iekMSLine && e->data_Element == m && a) {
            e->data_ElementType = iekBranch;
            e->data_Element = a;
            if (m->pfbs != a->pfbs) {
              e->data_FromIsFrom = !e->data_FromIsFrom;
              e->data_MeasureFarEnd = !e->data_MeasureFarEnd;
            }
          }
      MSLineDelete(m);
      continue;
    }
    m->vDumBus = kept;
    m->nsections = static_cast<std::uint8_t>(kept.size());
    m->vCKT.assign(kept.size() + 1, circuit);
    m->SetLinePointers();
  }
}
