// Repair of the generators' cost curves before economic studies, and the merging of the two
// shafts of cross-compound units into one generator.
#include <memory>
#include <string>

#include "case/container/CrossCompound.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {
std::string Log(const std::string& key) { return GetLOGCaption("PwrSys", key); }
void LogLine(const std::string& text) { AddToMessageLogWithColors(text, clBlack, clWhite, true); }
std::string BusName(const TGen& g) { return g.TheBus ? g.TheBus->fname : std::string(); }
std::string Fit(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// The other half of an "H"/"L" pair: the next generator, else the previous one, else the one
// of that ID at the same bus.
TGen* HighLowPartner(const TPowerSystem& ps, std::int32_t pos, const std::string& partnerID) {
  if (TGen* next = ps.Gen(pos + 1); next && Trim(next->fID) == partnerID) return next;
  if (TGen* prev = ps.Gen(pos - 1); prev && Trim(prev->fID) == partnerID) return prev;
  const TGen* g = ps.Gen(pos);
  return ps.Gen(ps.FindGenPosByName(BusName(*g), partnerID));
}
}  // namespace

void TPowerSystem::FixCostCurves(int& numGood, int& numFixed, int& numStillBroke, double, double, bool shiftCC) {
  numGood = numFixed = numStillBroke = 0;
  const double base = GetSystemMVABase();
  for (std::int32_t pos = 1; pos <= lvgen(); ++pos) {
    TGen* g = Gen(pos);
    if (!g || !g->fAGCable) continue;
    const std::string id = Trim(g->fID);
    if (shiftCC && (id == "H" || id == "L"))
      if (const TGen* partner = HighLowPartner(*this, pos, id == "H" ? "L" : "H"))
        g->ShiftCostCurve(-static_cast<double>(partner->MaxMW()) * base);
    const float icMin = static_cast<float>(g->IncrementalCost(false, g->MinMW(), false, false, false, false));
    const float icMax = static_cast<float>(g->IncrementalCost(false, g->MaxMW(), false, false, false, false));
    const float sMin = static_cast<float>(g->ICSlopeAtPoint(g->MinMW()));
    const float sMax = static_cast<float>(g->ICSlopeAtPoint(g->MaxMW()));
    bool bad = false;
    if (!g->AllCostCoefficientsNonNegative()) {
      bad = (icMin < 0 && icMax < 0) || (sMin <= 0 && sMax <= 0) || (icMin > 0 && icMax < 0 && sMin < 0);
      const bool reset = bad || (icMin < 0 && icMax > 0) || (icMin > 0 && icMax < 0 && sMin > 0) ||
                         (sMin < 0 && sMax > 0) || (sMin > 0 && sMax < 0);
      if (reset) {
        g->ioaFixedCost = 0;
        g->iob = 1.0f;
        g->ioc = 0.001f;
        g->iod = 0;
      }
    }
    if (!bad) {
      ++numGood;
      continue;
    }
    LogLine(Log("KsT_Log_BadcostcurveGenatbusFixed:1") + id + Log("KsT_Log_BadcostcurveGenatbusFixed:2") +
            BusName(*g) + Log("KsT_Log_BadcostcurveGenatbusFixed:3"));
  }
}

void TPowerSystem::pjmFixCostCurves(int& numGood, int& numFixed, int& numStillBroke, bool applyFilter,
                                    TKsObject* filter) {
  numGood = numFixed = numStillBroke = 0;
  for (std::int32_t pos = 1; pos <= lvgen(); ++pos) {
    TGen* g = Gen(pos);
    if (!g || (applyFilter && !g->MeetsFilter(filter)) || !g->fAGCable) continue;
    switch (g->fixNonConvexity()) {
      case 0: ++numGood; break;
      case 1: ++numFixed; break;
      case -1: ++numStillBroke; break;
      default: break;
    }
  }
}

void TPowerSystem::CombineCrossCompoundGens(const TCrossCompoundIDList* pairs) {
  LogLine(Log("KsT_Log_Combiningcrosscompoundunitsintoasingleunit"));
  for (std::int32_t pos = 1; pos <= lvgen() && pairs; ++pos) {
    TGen* g = Gen(pos);
    if (!g || !g->TheBus) continue;
    std::unique_ptr<TCrossCompoundIDList> candidates;
    if (!pairs->IsACandidate(g->fID, candidates)) continue;
    TGen* partner = nullptr;
    for (int k = 0; k < candidates->Count() && !partner; ++k) {
      TGen* q = FindGen(g->TheBus->fnum, std::string(1, candidates->Item(k)->ID2));
      if (q != g) partner = q;
    }
    if (!partner) continue;
    g->SetMaxMW(static_cast<float>(static_cast<double>(g->MaxMW()) + partner->MaxMW()));
    g->SetMinMW(static_cast<float>(static_cast<double>(g->MinMW()) + partner->MinMW()));
    g->MWRef = static_cast<float>(static_cast<double>(g->MWRef) + partner->MWRef);
    if (!g->testCostCurve())
      LogLine(Log("KsT_Log_BadCostCurveNameNumID:1") + Fit(g->TheBus->fname, 10) +
              Log("KsT_Log_BadCostCurveNameNumID:2") + Fit(std::to_string(g->TheBus->fnum), 5) +
              Log("KsT_Log_BadCostCurveNameNumID:3") + g->fID);
    partner->MWRef = 0;
    partner->SetMaxMW(0);
    partner->SetMinMW(0);
    partner->Setagcable(false);
  }
  LogLine(Log("KsT_Log_Finishedcombiningcrosscompoundunits"));
}

void TPowerSystem::CombineCrossCompoundGens() { CombineCrossCompoundGens(&CrossCompoundIDs()); }
