// Generator participation factors: set by rule for a chosen set of generators, or read from
// a comma-separated participation-factor file ("bus,ID,factor" after a NAMES or NUMBERS line).
#include <cmath>
#include <fstream>
#include <string>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/DecimalConversion.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
std::string Msg(const std::string& key) { return GetMSGCaption("PwrSys", key); }
// Plain information; under automation neither shown nor listed.
void Inform(const std::string& text) { ShowMessageDialog(text, mtInformation, mbOK, 0, mrOk, false); }

void LineError(const char* key, const std::string& line) {
  const std::string k(key);
  Inform(Msg(k + ":1") + "\r\n  \"" + line + "\" " + Msg(k + ":2"));
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool Selected(const TPowerSystem& ps, const TGen& g, bool useDisplayFilters, const TKsObject* filter,
              std::int32_t bgNum, std::uint8_t bgType) {
  if (bgNum < 1) return !useDisplayFilters || g.MeetsFilter(filter);
  if (!g.TheBus) return false;
  if (bgType == 1) {
    const TArea* area = ps.Area(bgNum);
    return area && g.TheBus->fareanum == area->fnum;
  }
  if (bgType == 2) {
    const TZone* zone = ps.Zone(bgNum);
    return zone && g.TheBus->fzonenum == zone->fnum;
  }
  return false;
}
}  // namespace

void TPowerSystem::GenSetParFac(bool useDisplayFilters, TKsObject* theFilter, std::uint8_t method, float constantPF,
                                std::int32_t bgNum, std::uint8_t bgType) {
  for (std::int32_t pos = 1; pos <= lvgen(); ++pos) {
    TGen* g = Gen(pos);
    if (!g || !Selected(*this, *g, useDisplayFilters, theFilter, bgNum, bgType)) continue;
    switch (method) {
      case 0: g->parfac = std::abs(g->MaxMW()); break;
      case 1: g->parfac = g->MaxMW() - g->TermMW(true); break;
      case 2: g->parfac = constantPF; break;
      case 3: Inform(Msg("KsT_Msg_Notyetimplemented")); break;
      default: break;
    }
  }
}

bool TPowerSystem::ReadParFacFromFile(const std::string& fileName, bool setControl) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\"");
  std::string line;
  bool names = false, header = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string upper = UpperAscii(line);
    if (upper.find("NAMES") != std::string::npos || upper.find("NUMBERS") != std::string::npos) {
      names = upper.find("NAMES") != std::string::npos;
      header = true;
      break;
    }
  }
  if (!header) {
    const std::string k = "KsT_Msg_Theparticipationfactorfilemuststartwithalinecontai";
    Inform(Msg(k + ":1") + "\r\n" + Msg(k + ":2") + "\r\n" + Msg(k + ":3"));
    return false;
  }
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (Trim(line).empty()) continue;
    const std::size_t c1 = line.find(',');
    if (c1 == std::string::npos) {
      LineError("KsT_Msg_ThelineisnotcommadelimitedTaskaborted", line);
      return false;
    }
    const std::size_t c2 = line.find(',', c1 + 1);
    const std::string factorText = c2 == std::string::npos ? std::string() : Trim(line.substr(c2 + 1));
    double factor = 0;
    if (factorText.empty() || !detail::ScanLocaleReal(factorText, '.', factor)) {
      LineError("KsT_Msg_ThelineisnotproperlyformattedTaskaborted", line);
      return false;
    }
    const std::string key = UpperAscii(Trim(line.substr(0, c1)));
    std::string id = UpperAscii(Trim(line.substr(c1 + 1, c2 - c1 - 1)));
    if (id.size() > 2) id.resize(2);
    std::int32_t pos = 0;
    if (names) {
      pos = FindGenPosByName(key, id);
    } else {
      int number = 0;
      // A key that is not a whole number ends the reading like any other badly formed line.
      if (!detail::ScanInteger(key, number) || key.find_first_of("$xX") != std::string::npos) {
        LineError("KsT_Msg_ThelineisnotproperlyformattedTaskaborted", line);
        return false;
      }
      pos = FindGenPos(number, id);
    }
    TGen* g = Gen(pos);
    if (!g) continue;
    g->parfac = static_cast<float>(factor);
    if (setControl) {
      if (TArea* area = g->GetShuntObjectArea()) area->ControlStatus = acPFactor;
      g->Setagcable(true);
    }
  }
  return true;
}
