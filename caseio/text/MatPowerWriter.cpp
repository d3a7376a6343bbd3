#include "caseio/text/MatPowerWriter.h"

#include <algorithm>
#include <fstream>
#include <numbers>
#include <vector>

#include "case/branches/CaseInformation.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/container/PowerSystem.h"
#include "case/hvdc/DCLine.h"
#include "case/hvdc/MultiTerminalDC.h"
#include "case/hvdc/VSCDCLine.h"
#include "case/elements/BidCurve.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/elements/GenVarLim.h"
#include "caseio/text/CaseTextValues.h"
#include "caseio/text/MatPowerFormat.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/BuildInfo.h"
#include "objects/options/SolutionOptions.h"
#include "platform/ProgramVersion.h"
#include "platform/SysUtils.h"

namespace {
constexpr const char* kEol = "\r\n";

// One matrix row: values joined by tabs, no blanks.
class TRow {
 public:
  TRow& Int(long long v) { return Add(std::to_string(v)); }
  TRow& Real(double v, int decimals) {
    std::string s = FloatToStrWidthUS(v, 0, decimals);
    // A small negative value that rounds to zero keeps its sign.
    if (v < -0.0000001 && s.find_first_not_of("0.") == std::string::npos) s.insert(0, "-");
    return Add(s);
  }
  TRow& Add(const std::string& text) {
    if (count_++ > 0) text_ += '\t';
    for (char c : text)
      if (c != ' ') text_ += c;
    return *this;
  }
  int Count() const { return count_; }
  void WriteTo(std::string& out) const { (out += text_) += kEol; }

 private:
  std::string text_;
  int count_ = 0;
};

bool GenOnline(const TGen* g) { return g->fGstatus != 0; }

// Production cost at mw (per unit) of a piecewise-linear generator, bids scaled.
double LinearCost(const TGen* g, double mw, double base) {
  double cost = g->ConstantFixedCost;
  for (const TGenBid* b = g->bids; b; b = b->Next) {
    const double lo = b->GetMW();
    const double hi = b->Next ? std::min<double>(b->Next->GetMW(), mw) : mw;
    if (hi > lo) cost += (hi - lo) * base * b->GetCostMWh(true);
  }
  return cost;
}

std::string FunctionName(const std::string& fileName) {
  std::string name = fileName;
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
// One DC row: Pmin and Pmax are Pf, Qminf and Qmaxf Qf, Qmint and Qmaxt Qt; eight zeros end it.
void AddDCRow(std::string& out, const TBus* from, const TBus* to, int status, double pf, double pt, double qf,
              double qt) {
  TRow row;
  row.Int(from ? from->fnum : 0).Int(to ? to->fnum : 0).Int(status);
  row.Real(pf, 2).Real(pt, 2).Real(qf, 2).Real(qt, 2);
  row.Real(from ? from->fvolt : 0, 5).Real(to ? to->fvolt : 0, 5);
  row.Real(pf, 2).Real(pf, 2).Real(qf, 2).Real(qf, 2).Real(qt, 2).Real(qt, 2);
  for (int k = 0; k < 8; ++k) row.Int(0);
  row.WriteTo(out);
}

// The two-terminal DC lines, multi-terminal DC networks and VSC DC lines as DC rows.
void WriteDCLineRows(TPowerSystem& ps, double base, std::string& out) {
  if (ps.lvdc() == 0 && ps.VSCDCLines.empty() && ps.MultiTerminalDCList.empty()) return;
  out += kEol;
  (out += "%% dc line data") += kEol;
  (out += "mpc.dcline = [") += kEol;
  for (std::int32_t k = 1; k <= ps.lvdc(); ++k) {
    const TDCLine* dc = ps.DC(k);
    if (!dc) continue;
    AddDCRow(out, dc->pRBus, dc->pIBus, dc->getStatus() == 1 ? 1 : 0, dc->sPRect * base, -dc->sPInv * base,
             -dc->sQRect * base, -dc->sQInv * base);
  }
  // A network gives one row per rectifier and inverter pair, each end's power shared evenly.
  for (const auto& network : ps.MultiTerminalDCList) {
    if (!network) continue;
    std::vector<TMTDCConverter*> rectifiers, inverters;
    for (int i = 0; i < network->ConverterList.Count(); ++i)
      if (TMTDCConverter* c = network->ConverterList.Item(i)) (c->IsRectifier() ? rectifiers : inverters).push_back(c);
    if (rectifiers.empty() || inverters.empty()) continue;
    const double nr = static_cast<double>(rectifiers.size()), ni = static_cast<double>(inverters.size());
    for (const TMTDCConverter* r : rectifiers)
      for (const TMTDCConverter* i : inverters)
        AddDCRow(out, r->ACBus, i->ACBus, 1, r->SetP / ni * base, -i->SetP / nr * base, -r->SetQ / ni * base,
                 -i->SetQ / nr * base);
  }
  for (const auto& vsc : ps.VSCDCLines) {
    if (!vsc) continue;
    AddDCRow(out, vsc->FromConvBus(), vsc->ToConvBus(), vsc->getStatus() != 0 ? 1 : 0, vsc->FromACMW() * base,
             -vsc->ToACMW() * base, -vsc->GetFromACMvar() * base, -vsc->GetToACMvar() * base);
  }
  (out += "];") += kEol;
}

}  // namespace

bool CaseHasOPFMarginalCosts(const TPowerSystem& ps) {
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (ps.Bus(k)->fMWMarginalCost != 0 || ps.Bus(k)->fMVARMarginalCost != 0) return true;
  return false;
}

std::string MatPowerCaseText(const std::string& fileName, TPowerSystem& ps) {
  const double base = GetSystemMVABase();
  const bool opf = CaseHasOPFMarginalCosts(ps);
  std::string out;
  out.reserve(static_cast<std::size_t>(ps.lvbus()) * 160 + static_cast<std::size_t>(ps.lvgen()) * 200 + 4096);
  ((out += "% Case saved by Kestrom Tavrin, version ") += ProgramVersionText()) += ", build date ";
  (out += GetBuildDateText()) += kEol;
  if (const auto* info = dynamic_cast<const TKsCaseInformation*>(ps.KsCaseInformation.get()))
    if (const std::vector<std::string>* header = info->CaseHeader(); header && !header->empty()) {
      std::string count = std::to_string(header->size());
      count.resize(std::max<std::size_t>(count.size(), 5), ' ');
      ((out += "% Case Information Header = ") += count) += " lines";
      out += kEol;
      for (const std::string& line : *header) ((out += "% ") += line) += kEol;
    }
  ((out += "function mpc = ") += FunctionName(fileName)) += kEol;
  (out += "mpc.version = '2';") += kEol;
  ((out += "mpc.baseMVA = ") += FloatToStrWidthUS(base, 7, 2)) += ";\r\n";
  out += kEol;

  (out += "%% bus data ") += kEol;
  (out += "mpc.bus = [") += kEol;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    TRow row;
    row.Int(bus->fnum).Int(bus->fMyCat == 0 ? 1 : bus->fMyCat);
    row.Real(BusLoadPU(*bus, false) * base, 2).Real(BusLoadPU(*bus, true) * base, 2);
    row.Real(BusShuntPU(*bus, false) * base, 2).Real(BusShuntPU(*bus, true) * base, 2);
    row.Int(bus->fareanum).Real(bus->fvolt, 7).Real(bus->fangle * 180.0 / std::numbers::pi, 6);
    row.Real(bus->fnomvoltage, 2).Int(bus->fzonenum).Real(bus->VoltHighLim(), 3).Real(bus->VoltLowLim(), 3);
    if (opf) row.Real(bus->fMWMarginalCost, 2).Real(bus->fMVARMarginalCost, 2).Int(0).Int(0);
    row.WriteTo(out);
  }
  (out += "];") += kEol;
  out += kEol;

  std::vector<TGen*> gens;
  gens.reserve(static_cast<std::size_t>(ps.lvgen()));
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k)
    if (!ps.Gen(k)->HideGenInGUI()) gens.push_back(ps.Gen(k));

  (out += "%% generator data ") += kEol;
  (out += "mpc.gen = [") += kEol;
  for (TGen* g : gens) {
    const bool online = GenOnline(g);
    const double mw = g->MWRef, mvr = g->mvr;
    TRow row;
    row.Int(g->TheBus ? g->TheBus->fnum : 0).Real(mw * base, 2).Real(mvr * base, 2);
    const bool varFixed = online && !g->fAvrable;
    row.Real((varFixed ? mvr : g->PRIVATE_maxvar) * base, 2).Real((varFixed ? mvr : g->PRIVATE_minvar) * base, 2);
    const bool ownBus = g->fRegBusSpecified == nullptr || g->fRegBusSpecified == g->TheBus;
    row.Real(g->fAvrable && ownBus ? g->PRIVATE_voltset : (g->TheBus ? g->TheBus->fvolt : 1.0), 4);
    row.Real(g->TheBase, 2).Int(g->fGstatus == 1 ? 1 : 0);
    const bool mwFixed = online && !g->fAGCable;
    row.Real((mwFixed ? mw : g->fMaxMW) * base, 2).Real((mwFixed ? mw : g->fMinMW) * base, 2);
    const TGenVarLim* first = g->VarLim && g->VarLim->Count() > 0 ? g->VarLim->Item(0) : nullptr;
    const TGenVarLim* last = first ? g->VarLim->Item(g->VarLim->Count() - 1) : nullptr;
    row.Real(first ? first->fmw * base : 0, 2).Real(last ? last->fmw * base : 0, 2);
    row.Real(first ? first->fminvar * base : 0, 2).Real(first ? first->fmaxvar * base : 0, 2);
    row.Real(last ? last->fminvar * base : 0, 2).Real(last ? last->fmaxvar * base : 0, 2);
    row.Int(0).Int(0).Int(0).Int(0).Real(g->parfac, 4);
    if (opf) row.Int(0).Int(0).Int(0).Int(0);
    row.WriteTo(out);
  }
  (out += "];") += kEol;
  out += kEol;

  bool allNone = true;
  int maxBids = 0;
  for (const TGen* g : gens) {
    if (g->fCostModel != gcmtNone) allNone = false;
    if (g->fCostModel == gcmtLinear) maxBids = std::max(maxBids, TGenBid::BidsCount(g->bids));
  }
  const int width = 4 + std::max(4, 2 * (maxBids + 1));
  (out += "%% generator cost data") += kEol;
  (out += "mpc.gencost = [") += kEol;
  for (const TGen* g : gens) {
    TRow row;
    if (allNone) {
      row.Int(2).Int(0).Int(0).Int(4).Int(0).Int(0).Int(1).Int(0);
    } else if (g->fCostModel == gcmtNone) {
      row.Int(2).Int(0).Int(0).Int(1).Int(0).Int(0).Int(0).Int(0);
    } else if (g->fCostModel == gcmtCubic) {
      const double f = static_cast<double>(g->PRIVATE_fuelcost) + g->Private_ExtraFuelCost;
      row.Int(2).Int(0).Int(0).Int(4).Real(g->iod * f, 4).Real(g->ioc * f, 3);
      row.Real(g->iob * f + g->VariableOMCost, 3).Real(g->ConstantFixedCost + g->ioaFixedCost * f, 2);
    } else {
      const int n = TGenBid::BidsCount(g->bids);
      const TGenBid* lastBid = g->bids;
      while (lastBid && lastBid->Next) lastBid = lastBid->Next;
      const bool toMax = n > 0 && lastBid->GetMW() < g->fMaxMW;
      row.Int(1).Int(0).Int(0).Int(n == 0 ? 0 : (toMax ? n + 1 : n));
      for (const TGenBid* b = g->bids; b; b = b->Next)
        row.Real(b->GetMW() * base, 2).Real(LinearCost(g, b->GetMW(), base), 2);
      if (toMax) row.Real(g->fMaxMW * base, 2).Real(LinearCost(g, g->fMaxMW, base), 2);
    }
    while (row.Count() < width) row.Add("0");
    row.WriteTo(out);
  }
  (out += "];") += kEol;
  out += kEol;

  (out += "%% branch data") += kEol;
  (out += "mpc.branch = [") += kEol;
  for (const TTRLine* line = ps.Lines; line; line = line->next) {
    TRow row;
    row.Int(line->pfbs ? line->pfbs->fnum : 0).Int(line->ptbs ? line->ptbs->fnum : 0);
    double r = 0, x = 0;
    line->RXBeingUsed(r, x);
    row.Real(r, 6).Real(x, 6).Real(line->PRIVATE_c, 5);
    const BranchLimitArray& lim = line->GetLimArray();
    row.Real(lim[0] * base, 2).Real(lim[1] * base, 2).Real(lim[2] * base, 2);
    row.Real(!line->pxf && line->PRIVATE_TapRat == 1.0f ? 0.0 : line->PRIVATE_TapRat, 5);
    row.Real(line->phase, 3).Int(line->getStatus());
    const bool shifter = line->pxf && line->btype == kXFTypePhase;
    row.Real(shifter ? line->pxf->fTapMin : 0, 2).Real(shifter ? line->pxf->fTapMax : 0, 2);
    row.Real(line->PRIVATE_FromP * base, 2).Real(line->PRIVATE_FromQ * base, 2);
    row.Real(line->PRIVATE_ToP * base, 2).Real(line->PRIVATE_ToQ * base, 2);
    if (opf) row.Int(0).Int(0).Int(0).Int(0);
    row.WriteTo(out);
  }
  (out += "];") += kEol;
  WriteDCLineRows(ps, base, out);

  out += kEol;
  (out += "%% bus names") += kEol;
  (out += "mpc.bus_name = {") += kEol;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    std::string name;
    for (char c : ps.Bus(k)->fname) {
      name += c;
      if (c == '\'') name += '\'';
    }
    ((out += "'") += name) += "';\r\n";
  }
  (out += "};") += kEol;

  out += kEol;
  (out += "%% Generator Unit Types") += kEol;
  (out += "mpc.gentype = {") += kEol;
  for (const TGen* g : gens) ((out += "'") += MatPowerUnitTypeCode(g->fUnitType)) += "';\r\n";
  (out += "};") += kEol;

  out += kEol;
  (out += "%% Generator Fuel Types") += kEol;
  (out += "mpc.genfuel = {") += kEol;
  for (const TGen* g : gens) ((out += "'") += MatPowerFuelName(g->fFuelType)) += "';\r\n";
  (out += "};") += kEol;
  return out;
}

void WriteMatPowerCase(const std::string& fileName, TPowerSystem& ps) {
  const std::string text = MatPowerCaseText(fileName, ps);
  std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
  if (!f) throw Exception("Cannot create file \"" + fileName + "\"");
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) throw Exception("Cannot write file \"" + fileName + "\"");
}
