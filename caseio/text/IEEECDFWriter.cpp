#include "caseio/text/IEEECDFWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/branches/CaseInformation.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "caseio/text/CaseTextValues.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
// Warnings of the writer go to the log; the writer runs headless too.
void LogWarning(const std::string& text) { AddToMessageLogWithColors(text, clRed, clWhite, true); }
std::string I(long long v, int w) { return IntToStrWidth(static_cast<int>(v), w); }
std::string F(double v, int w, int d) { return FloatToStrWidthUS(v, w, d); }
// Left-justified: leading blanks removed, padded to w; a longer text is written whole.
std::string LJ(const std::string& s, int w) {
  std::string t = TrimLeft(s);
  while (static_cast<int>(t.size()) > w && t.back() == ' ') t.pop_back();
  if (static_cast<int>(t.size()) < w) t.append(static_cast<std::size_t>(w) - t.size(), ' ');
  return t;
}
std::string RJ(const std::string& s, int w) {
  return static_cast<int>(s.size()) >= w ? s : std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}
std::string Marker(const char* text, int pad, long long count, int width) {
  return LJ(text, pad) + I(count, width) + " ITEMS (HEADER)";
}

// The branch's ordinal among the AC branches from its from bus to its to bus.
int CircuitOrdinal(const TTRLine* line) {
  int n = 1;
  if (!line->pfbs) return n;
  for (const TConnection* c = line->pfbs->conhd; c; c = c->next) {
    if (c->cat != ac || c->TheBus != line->ptbs) continue;
    const auto* other = dynamic_cast<const TTRLine*>(c->TheBranch);
    if (other && other->circuit == line->circuit) break;
    ++n;
  }
  return n;
}
}  // namespace

std::string IEEECommonFormatCaseText(TPowerSystem& ps, int equivalentMode) {
  const double base = GetSystemMVABase();
  const std::string eol = "\r\n";
  // The part written: everything in mode 0, else the buses flagged for the equivalent, the
  // branches the mode accepts and the areas and zones holding a flagged bus.
  const bool all = equivalentMode == 0;
  const auto busSelected = [&](const TBus* bus) { return all || (bus && bus->Equiv()); };
  std::set<std::int32_t> flaggedAreas, flaggedZones;
  std::int32_t busCount = 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (busSelected(ps.Bus(k))) {
      ++busCount;
      flaggedAreas.insert(ps.Bus(k)->fareanum);
      flaggedZones.insert(ps.Bus(k)->fzonenum);
    }
  const auto areaSelected = [&](std::int32_t number) { return all || flaggedAreas.count(number) > 0; };
  const auto zoneSelected = [&](std::int32_t number) { return all || flaggedZones.count(number) > 0; };
  const auto branchSelected = [&](const TTRLine* line) { return all || line->IncludeInEquiv(equivalentMode); };
  std::int32_t branchCount = 0, zoneCount = 0, areaCount = 0;
  for (const TTRLine* line = ps.Lines; line; line = line->next)
    if (branchSelected(line)) ++branchCount;
  for (std::int32_t k = 1; k <= ps.lvzone(); ++k)
    if (zoneSelected(ps.Zone(k)->fnum)) ++zoneCount;
  for (std::int32_t k = 1; k <= ps.lvarea(); ++k)
    if (areaSelected(ps.Area(k)->fnum)) ++areaCount;
  bool wide = false;
  int wideBuses = 0;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k)
    if (busSelected(ps.Bus(k)) && ps.Bus(k)->fnum > 9999) ++wideBuses;
  if (wideBuses > 0) {
    wide = true;
    LogWarning(GetMSGCaption("FileIO", "KsT_Msg_WarningCasehasbuseswithnumbersItwillbestoredusinge:1") +
                               I(wideBuses, 5) +
                               GetMSGCaption("FileIO", "KsT_Msg_WarningCasehasbuseswithnumbersItwillbestoredusinge:2"));
  } else {
    int wideAreas = 0;
    for (std::int32_t k = 1; k <= ps.lvarea(); ++k)
      if (areaSelected(ps.Area(k)->fnum) && ps.Area(k)->fnum > 99) ++wideAreas;
    if (wideAreas > 0)
      LogWarning(
          GetMSGCaption("FileIO", "KsT_Msg_WarningCasehasareaswithnumbersItwillbestoredusinge:1") + I(wideAreas, 4) +
          GetMSGCaption("FileIO", "KsT_Msg_WarningCasehasareaswithnumbersItwillbestoredusinge:2"));
  }
  std::string out;
  // The title: the first two lines of the case header, else a line naming the MVA base; the
  // first line carries " 100.0 " in columns 32 to 38 whatever the base.
  std::vector<std::string> titles;
  if (const auto* info = dynamic_cast<const TKsCaseInformation*>(ps.KsCaseInformation.get()))
    if (const std::vector<std::string>* header = info->CaseHeader())
      titles.assign(header->begin(), header->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(header->size(), 2)));
  if (titles.empty()) titles.push_back("Kestrom Tavrin MVA Base:  " + F(base, 5, 1));
  if (titles[0].size() < 39) titles[0].resize(40, ' ');
  titles[0].replace(31, 7, " 100.0 ");
  for (const std::string& title : titles) (out += title) += eol;

  (out += Marker("BUS DATA FOLLOWS", 35, busCount, 4)) += eol;
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (!busSelected(bus)) continue;
    std::string s = wide ? I(bus->fnum, 5) : I(bus->fnum, 4) + " ";
    s += LJ(bus->fname, 12);
    s += wide ? I(bus->fareanum, 3) : " " + I(bus->fareanum, 2);
    s += I(bus->fzonenum, 3) + "  " + I(bus->fMyCat, 1) + " ";
    s += F(bus->fvolt, 6, 4) + F(bus->fangle / 0.017453293, 7, 2);
    s += F(BusLoadPU(*bus, false) * base, 9, 2) + F(BusLoadPU(*bus, true) * base, 9, 2);
    double mw = 0, mvr = 0, maxVar = 0, minVar = 0, volt = 1;
    bool anyOnline = false, anyAVR = false;
    std::int32_t remote = 0;
    const bool hasGens = bus->gens && !bus->gens->empty();
    if (hasGens) {
      for (TGen* g : *bus->gens) {
        if (g->fRegBusSpecified && g->fRegBusSpecified != bus) remote = g->fRegBusSpecified->fnum;
        if (g->fGstatus == 0) continue;
        mw += g->MWRef;
        mvr += g->mvr;
        maxVar += g->PRIVATE_maxvar;
        minVar += g->PRIVATE_minvar;
        if (g->fAvrable || !anyAVR) volt = g->PRIVATE_voltset;
        anyAVR = anyAVR || g->fAvrable;
        anyOnline = true;
      }
      if (!anyOnline) volt = 1;
      auto var = [&](double pu) { return F(pu * base, 8, std::fabs(pu) >= 100 ? 1 : 2); };
      s += F(mw * base, 9, 2) + F(mvr * base, 8, 2) + " " + F(bus->fnomvoltage, 7, 2) + F(volt, 7, 4) +
           var(maxVar) + var(minVar);
    } else {
      s += "     0.00    0.00 " + F(bus->fnomvoltage, 7, 2) + " 0.0000   0.000   0.000";
    }
    s += F(bus->fg, 8, 4) + F(BusShuntPU(*bus, true), 8, 4);
    s += wide ? I(remote, 6) + I(bus->fybspos, 5) : I(remote, 5) + I(bus->fybspos, 5);
    (out += s) += eol;
  }
  (out += "-999") += eol;

  (out += Marker("BRANCH DATA FOLLOWS", 35, all ? ps.NumberOfLines() : branchCount, 4)) += eol;
  int seq = 0;
  for (const TTRLine* line = ps.Lines; line; line = line->next) {
    if (!branchSelected(line)) continue;
    const std::int32_t from = line->pfbs ? line->pfbs->fnum : 0, to = line->ptbs ? line->ptbs->fnum : 0;
    std::string s = wide ? I(from, 5) + I(to, 5) + " 0" : I(from, 4) + " " + I(to, 4) + " " +
                                                                I(line->pfbs ? line->pfbs->fareanum : 0, 2);
    s += "  0 " + I(CircuitOrdinal(line), 1) + " " + I(line->pxf ? line->btype : 0, 1);
    s += F(line->PRIVATE_r, 10, 6) + F(line->PRIVATE_x, 10, 6) + F(line->PRIVATE_c, 10, 5) + " ";
    const BranchLimitArray& lim = line->GetLimArray();
    s += F(lim[0] * base, 5, 0) + " " + F(lim[1] * base, 5, 0) + " " + F(lim[2] * base, 5, 0);
    if (const TXFormer* xf = line->pxf.get()) {
      const bool shifter = line->btype == kXFTypePhase;
      s += (wide ? I(xf->fRegBus ? xf->fRegBus->fnum : 0, 6) : I(xf->fRegBus ? xf->fRegBus->fnum : 0, 5) + " ");
      s += "0  " + F(line->PRIVATE_TapRat, 6, 4) + " " + F(line->phase, 7, 2) + " ";
      if (shifter) {
        auto limText = [&](double pu) { return F(pu * base, 7, std::fabs(pu) >= 10 ? 1 : 2); };
        s += F(xf->fTapMin, 6, 2) + " " + F(xf->fTapMax, 6, 2) + " " + F(xf->fStep, 6, 2) + " " +
             limText(xf->reglow) + limText(xf->reghigh);
      } else {
        std::string step = F(xf->fStep, 7, 5);
        step.erase(0, 1);
        s += F(xf->fTapMin, 6, 4) + " " + F(xf->fTapMax, 6, 4) + " " + step + " " + F(xf->reglow, 7, 4) +
             F(xf->reghigh, 7, 4);
      }
    } else {
      s += "    0 0  " + F(line->PRIVATE_TapRat, 6, 4) + " " + F(line->phase, 7, 2) +
           " 0.0000 0.0000 .00000  0.0000 0.0000";
    }
    // The sequence number ends in column 132 also when a value before it was wider than its
    // columns (phase limits of +-360 degrees), so that nothing reaches the status columns
    // 133-137 but the status of the wide layout.
    const std::string number = std::to_string(++seq);
    const bool room = s.size() <= 126 || s.size() + number.size() < 132;
    s += room ? RJ(number, static_cast<int>(132 - s.size())) : " " + number;
    if (wide) s += " " + std::to_string(line->getStatus());
    (out += s) += eol;
  }
  (out += "-999") += eol;

  (out += Marker("LOSS ZONES FOLLOWS", 36, zoneCount, 3)) += eol;
  for (std::int32_t k = 1; k <= ps.lvzone(); ++k)
    if (zoneSelected(ps.Zone(k)->fnum)) ((out += I(ps.Zone(k)->fnum, 3) + " ") += LJ(ps.Zone(k)->fname, 8)) += eol;
  (out += "-999") += eol;

  (out += Marker("INTERCHANGE DATA FOLLOWS", 36, areaCount, 3)) += eol;
  for (std::int32_t k = 1; k <= ps.lvarea(); ++k) {
    const TArea* area = ps.Area(k);
    if (!areaSelected(area->fnum)) continue;
    std::string s = wide ? I(area->fnum, 3) : I(std::min(area->fnum, 99), 2) + " ";
    s += wide ? I(area->slack ? area->slack->fnum : 0, 5) : I(area->slack ? area->slack->fnum : 0, 4) + " ";
    s += area->slack ? LJ(area->slack->fname, 12) : RJ("No Name", 12);
    s += F(area->MW() * base, 8, 1) + " " + F(area->ftolerance * base, 6, 2) + "  ";
    s += RJ(area->fname, 6) + "  " + RJ(area->fname, 8) + std::string(71, ' ') + I(k, 4);
    (out += s) += eol;
  }
  (out += "-999") += eol;

  // Tie lines: each AC branch between two areas once, from the lower-numbered area.
  std::vector<std::string> ties;
  for (std::int32_t k = 1; k <= ps.lvarea(); ++k) {
    const std::int32_t a = ps.Area(k)->fnum;
    for (const TTRLine* line = ps.Lines; line; line = line->next) {
      if (!line->pfbs || !line->ptbs) continue;
      const std::int32_t fa = line->pfbs->fareanum, ta = line->ptbs->fareanum;
      if (fa == ta || (fa != a && ta != a) || !(a < fa || a < ta)) continue;
      if (!areaSelected(fa) || !areaSelected(ta)) continue;
      const TBus* meter = line->FromEndMetered ? line->pfbs : line->ptbs;
      const TBus* other = line->FromEndMetered ? line->ptbs : line->pfbs;
      std::string s = wide ? I(meter->fnum, 5) + " " + I(meter->fareanum, 3) + " "
                           : I(meter->fnum, 4) + "  " + I(meter->fareanum, 2) + "  ";
      s += wide ? I(other->fnum, 5) + " " + I(other->fareanum, 3) + " "
                : I(other->fnum, 4) + "  " + I(other->fareanum, 2) + "  ";
      s += I(CircuitOrdinal(line), 3);
      ties.push_back(s);
    }
  }
  (out += Marker("TIE LINES FOLLOW", 35, static_cast<long long>(ties.size()), 4)) += eol;
  for (const std::string& t : ties) (out += t) += eol;
  (out += "-999") += eol;
  (out += "END OF DATA") += eol;
  return out;
}

void WriteIEEECommonFormatCase(const std::string& fileName, TPowerSystem& ps, int equivalentMode) {
  const std::string text = IEEECommonFormatCaseText(ps, equivalentMode);
  std::ofstream f(fileName, std::ios::binary | std::ios::trunc);
  if (!f) throw Exception("Cannot create file \"" + fileName + "\"");
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!f) throw Exception("Cannot write file \"" + fileName + "\"");
}
