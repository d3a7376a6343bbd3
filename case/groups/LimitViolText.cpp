// Violation texts: the one-line description, the type keyword and element text, the line
// written into auxiliary files and its reader. Reading never raises: a problem ends in a
// message and no violation is made.
#include <cmath>

#include "case/branches/TRLine.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/BusPair.h"
#include "case/groups/LimitViol.h"
#include "case/interfaces/Interface.h"
#include "case/interfaces/Nomogram.h"
#include "foundation/captions/UnitTexts.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/StrUtils.h"

namespace {
bool IsBranchFamily(TypeOfLimitViol c) {
  return c == lmBranchMVA || c == lmBranchAmp || c == lmBranchMVA_NA || c == lmBranchAmp_NA;
}
bool IsVoltageFamily(TypeOfLimitViol c) { return c == lmVLow || c == lmVHigh || c == lmVLow_NA || c == lmVHigh_NA; }
bool IsInterfaceFamily(TypeOfLimitViol c) { return c == lmInterface || c == lmInterface_NA; }
bool IsDVDQFamily(TypeOfLimitViol c) { return c == lmdVdQ || c == lmdVdQ_NA || c == lmdVdQneg || c == lmdVdQneg_NA; }
bool IsDisconnectedFamily(TypeOfLimitViol c) { return c == lmDisconnectedBus || c == lmDisconnectedBus_NA; }
bool IsIslandFamily(TypeOfLimitViol c) {
  return c == lmIslandSolved || c == lmIslandUnsolved || c == lmIslandReserveLimits;
}
bool IsBusPairFamily(TypeOfLimitViol c) { return c == lmBusPairAngle || c == lmBusPairAngle_NA; }
bool IsBusCategoryForText(TypeOfLimitViol c) {
  return IsVoltageFamily(c) || IsDVDQFamily(c) || IsDisconnectedFamily(c) || IsIslandFamily(c);
}
std::string F(double x, int w, int d) { return FloatToStrWidth(x, w, d); }
std::string Who(const TKsObject* o, TIDType IDby, int option) { return o != nullptr ? o->whoAmI(IDby, option) : std::string(); }

// A bus named as an auxiliary file does: a number in primary mode, else the enclosed key text.
std::string BusID(const TKsObject* o, std::uint8_t mode, const std::string& encloser) {
  auto* bus = const_cast<TBus*>(KsDynCast<TBus>(o));
  if (bus == nullptr) return {};
  if (mode == 0 || mode == 2) return std::to_string(bus->fnum);
  return encloser + bus->GetBusAUXStringID(1, "", false) + encloser;
}

bool IsNumber(const std::string& text, double& value) {
  bool ok = false;
  value = StrToFloatDefOk(Trim(text), 0, ok);
  return ok && std::isfinite(value);
}
bool IsInteger(const std::string& text, std::int32_t& value) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 10) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i >= t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return false;
  const long long v = std::stoll(t);
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}
std::string StripPair(const std::string& text, char q) {
  if (text.size() >= 2 && text.front() == q && text.back() == q) return text.substr(1, text.size() - 2);
  return text;
}
// Blank-separated tokens; single-quoted runs stay whole (quotes removed); "//" ends the text.
std::vector<std::string> SingleQuotedTokens(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size() || text.compare(i, 2, "//") == 0) break;
    std::string token;
    if (text[i] == '\'') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '\'') {
          if (i + 1 < text.size() && text[i + 1] == '\'') {
            token += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        token += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ' ' && text[i] != '\t') token += text[i++];
    }
    out.push_back(token);
  }
  return out;
}
TBus* LookUpBus(TPowerSystem* ps, const std::string& text) {
  if (ps == nullptr) return nullptr;
  std::int32_t n = 0;
  if (IsInteger(text, n)) return ps->PSFindBus(n);
  return ps->FindBusByName_KV(Trim(text));
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Descriptions

std::string TLimitViol::whoAmI(TIDType IDby, int option) const {
  const std::string e = Who(therec, IDby, option);
  const double p = Limit() != 0 ? static_cast<double>(Value()) / Limit() * 100.0 : 0.0;
  const std::string sep = "   ";
  if (IsBranchFamily(cat)) {
    const bool amps = cat == lmBranchAmp || cat == lmBranchAmp_NA;
    return "Branch " + e + (amps ? sep + "Amps: " : sep + " " + GetApparentPowerUnitText() + ": ") + F(Value(), 7, 1) +
           sep + "LIMIT: " + F(Limit(), 7, 1) + sep + "%: " + F(p, 7, 1);
  }
  if (IsVoltageFamily(cat))
    return "Bus " + e + sep + ((cat == lmVLow || cat == lmVLow_NA) ? "LOW V " : "HIGH V") + sep + "VOLT:" + sep +
           F(Value(), 7, 4) + sep + "LIMIT: " + F(Limit(), 7, 4);
  if (IsInterfaceFamily(cat))
    return "Interface " + sep + e + sep + GetPowerUnitText() + ": " + F(Value(), 7, 1) + sep + "LIMIT: " +
           F(Limit(), 7, 1) + sep + "%: " + F(p, 7, 1);
  if (IsDVDQFamily(cat)) return "Bus " + e + sep + "DV/DQ:" + sep + F(Value(), 7, 4);
  if (IsDisconnectedFamily(cat)) return "Bus " + e + sep + "Disconnected";
  switch (cat) {
    case lmUnsolved: return "System Unsolved";
    case lmIslandSolved: return "Solved New Island with slackbus " + e;
    case lmIslandUnsolved: return "Unsolved Island with slackbus " + e;
    case lmIslandReserveLimits: return "Reserve Limits in Island with slackbus " + e;
    default: break;
  }
  if (IsBusPairFamily(cat)) {
    const auto* pair = KsDynCast<TBusPair>(therec);
    return "Bus Pair " + (pair ? pair->fName : std::string()) + sep + "DIFFANGLE:" + sep + F(Value(), 6, 2) + sep +
           "LIMIT: " + F(Limit(), 6, 2);
  }
  return {};
}

std::string TLimitViol::GetLimViolTypeKeyword(bool changePrefix) const {
  static constexpr const char* kKeywords[] = {
      "BMVA", "BAMP", "VLOW", "VHIGH", "", "BMVA_NA", "BAMP_NA", "VLOW_NA", "VHIGH_NA", "", "DVDQ", "DVDQ_NA",
      "NEG_DVDQ", "NEG_DVDQ_NA", "DISCONNECTED", "DISCONNECTED_NA", "CUSTOM", "TRANSIENT", "UNSOLVED",
      "ISLANDSOLVED", "ISLANDUNSOLVED", "ISLANDRESERVELIMITS", "BUSPAIRANGLE", "BUSPAIRANGLE"};
  std::string k;
  if (IsInterfaceFamily(cat)) {
    k = KsDynCast<TNomogramInterface>(therec) != nullptr ? "NOMOGRAM" : "INTER";
    if (cat == lmInterface_NA) k += "_NA";
  } else if (static_cast<std::size_t>(cat) < std::size(kKeywords)) {
    k = kKeywords[cat];
  }
  if (changePrefix && !k.empty() && IsChangeViolation()) k = "CHANGE_" + k;
  return k;
}

// Labels are not kept by the case yet: label mode names elements by their numbers.
std::string TLimitViol::GetLimViolElementIDString(std::uint8_t mode, bool quote) const {
  const std::string q = quote ? "\"" : "";
  if (IsBranchFamily(cat)) {
    const auto* line = KsDynCast<TTRLine>(therec);
    std::string s = q;
    if (line != nullptr)
      s += BusID(line->pfbs, mode, "'") + " " + BusID(line->ptbs, mode, "'") + " " + Trim(line->circuit) + " " +
           BusID(therec2, mode, "'");
    if (MWFlowDirection == 1) s += " FROMTO";
    else if (MWFlowDirection == -1) s += " TOFROM";
    return s + q + " ";
  }
  if (IsInterfaceFamily(cat)) {
    if (const auto* ni = KsDynCast<TNomogramInterface>(therec))
      return q + (ni->Nomogram() ? ni->Nomogram()->Name : std::string()) + "_" + std::to_string(ni->NomogramSegment()) +
             q + " ";
    const auto* iface = KsDynCast<TInterface>(therec);
    return q + (iface ? iface->name : std::string()) + q + " ";
  }
  switch (cat) {
    case lmCustom: {
      const auto* mon = KsDynCast<TBasicCustomMonitor>(therec2);
      return q + "'" + (mon ? mon->whoAmI(idName, 0) : std::string()) + "'" + " " +
             (therec ? therec->WhoAmISimpleString() : std::string()) + q + " ";
    }
    case lmTransientModel: return q + (therec ? therec->WhoAmISimpleString() : std::string()) + q + " ";
    case lmUnsolved: return "SYSTEM";
    default: break;
  }
  if (IsBusPairFamily(cat)) {
    const auto* pair = KsDynCast<TBusPair>(therec);
    return q + (pair ? pair->fName : std::string()) + q + " ";
  }
  if (IsBusCategoryForText(cat)) return q + BusID(therec, mode, "") + q + " ";
  return {};
}

std::string TLimitViol::violationDescription(std::uint8_t mode, bool includeType) const {
  std::string s = GetLimViolTypeKeyword(false);
  if (s.empty()) return s;
  s += " ";
  if (!includeType) s.clear();
  s += GetLimViolElementIDString(mode, true);
  s += F(flimit, 10, 5) + " " + F(fvalue, 10, 5);
  const auto tail = [this]() {
    return " " + F(InitialCTGValue, 8, 5) + " " + (IsChangeViolation() ? "CHANGE" : "LIMIT") + " " +
           (LimitSpecifiedInCTGAction ? "YES" : "NO ") + " " + F(fLimitScale, 10, 5);
  };
  if (!IsIslandFamily(cat)) {
    if (DeterminedSensitivities()) {
      s += " " + F(thePTDF, 8, 4) + " " + F(theOTDF, 8, 4);
      if (DeterminedInitialCTGValue()) s += tail();
    } else if (DeterminedInitialCTGValue()) {
      s += " none none" + tail();
    }
  } else if (const auto* island = KsDynCast<TCTGIslandViolation>(therec2)) {
    s += " " + F(island->IslandedGenMW, 1, 2) + " " + F(island->IslandedLoadMW, 1, 2) + " " +
         std::to_string(island->IslandedBuses) + " " + std::to_string(island->IslandedSuperBuses);
  }
  return s;
}

// ---------------------------------------------------------------------------------------
// Reading

void TLimitViol::ReadViolationTypeKeyword(const std::string& keyword, TypeOfLimitViol& cat, bool& nomogram,
                                          bool& isChange, std::string& message) {
  cat = lmBranchMVA;
  nomogram = isChange = false;
  message.clear();
  std::string k = UpperCase(Trim(keyword));
  bool na = false;
  if (k.size() >= 4 && k.compare(k.size() - 3, 3, "_NA") == 0) {
    k.resize(k.size() - 3);
    na = true;
  }
  if (k.size() > 7 && k.rfind("CHANGE_", 0) == 0) {
    k = k.substr(7);
    isChange = true;
  }
  struct TRow {
    const char* Word;
    TypeOfLimitViol Cat, NA;
    bool Nomogram;
  };
  static constexpr TRow kRows[] = {
      {"BMVA", lmBranchMVA, lmBranchMVA_NA, false},      {"BAMP", lmBranchAmp, lmBranchAmp_NA, false},
      {"VLOW", lmVLow, lmVLow_NA, false},                {"VHIGH", lmVHigh, lmVHigh_NA, false},
      {"DVDQ", lmdVdQ, lmdVdQ_NA, false},                {"NEG_DVDQ", lmdVdQneg, lmdVdQneg_NA, false},
      {"DISCONNECTED", lmDisconnectedBus, lmDisconnectedBus_NA, false},
      {"NOMOGRAM", lmInterface, lmInterface_NA, true},   {"INTER", lmInterface, lmInterface_NA, false},
      {"CUSTOM", lmCustom, lmCustom, false},             {"TRANSIENT", lmTransientModel, lmTransientModel, false},
      {"BUSPAIRANGLE", lmBusPairAngle, lmBusPairAngle, false},
      {"ISLANDRESERVELIMITS", lmIslandReserveLimits, lmIslandReserveLimits, false},
      {"ISLANDSOLVED", lmIslandSolved, lmIslandSolved, false},
      {"ISLANDUNSOLVED", lmIslandUnsolved, lmIslandUnsolved, false},
      {"UNSOLVED", lmUnsolved, lmUnsolved, false},
  };
  for (const TRow& r : kRows) {
    if (k != r.Word) continue;
    cat = na ? r.NA : r.Cat;
    nomogram = r.Nomogram;
    return;
  }
  message = keyword + " is not a valid violation type";
}

void TLimitViol::ReadViolationElementID(TPowerSystem* ps, TypeOfLimitViol cat, const std::string& text, bool nomogram,
                                        TKsObject*& element, TKsObject*& endBus, std::int8_t& flowDirection,
                                        std::string& message, TKsObject*& customMonitor) {
  element = endBus = customMonitor = nullptr;
  flowDirection = 0;
  message.clear();
  const std::string trimmed = Trim(text);
  const auto direction = [](const std::string& token) -> std::int8_t {
    const std::string t = UpperCase(token);
    if (t.size() < 2) return 0;
    return t[0] == 'F' ? 1 : (t[0] == 'T' ? -1 : 0);
  };
  if (IsBranchFamily(cat)) {
    const std::vector<std::string> t = SingleQuotedTokens(text);
    if (t.size() >= 4 && ps != nullptr) {
      TBus* from = LookUpBus(ps, t[0]);
      TBus* to = LookUpBus(ps, t[1]);
      if (from == nullptr) {
        message = "From bus of branch " + text + " could not be found";
      } else if (to == nullptr) {
        message = "To bus of branch " + text + " could not be found";
      } else {
        const std::string ckt = t[2].substr(0, 2);
        TTRLine* line = ps->FindLineFast(from->fnum, to->fnum, ckt);
        if (line == nullptr) line = ps->FindLineFast(to->fnum, from->fnum, ckt);
        if (line == nullptr) {
          message = "Branch " + text + " could not be found";
        } else {
          element = line;
          endBus = LookUpBus(ps, t[3]);
          if (endBus == nullptr) message = "Violating end of branch " + text + " could not be found";
          if (t.size() > 4) {
            flowDirection = direction(t[4]);
            if (line->pfbs != from) flowDirection = static_cast<std::int8_t>(-flowDirection);
          }
        }
      }
      return;
    }
    message = "Branch description must be of form \"frombus tobus ckt violationbus\"";
    return;
  }
  if (IsInterfaceFamily(cat)) {
    if (nomogram) {
      const std::size_t at = trimmed.rfind('_');
      std::int32_t segment = 0;
      if (ps != nullptr && at != std::string::npos && IsInteger(trimmed.substr(at + 1), segment) &&
          segment >= INT16_MIN && segment <= INT16_MAX)
        element = ps->FindInterface(trimmed.substr(0, at), static_cast<std::int16_t>(segment));
      if (element == nullptr) message = "Nomogram segment " + text + " could not be found";
    } else {
      if (ps != nullptr) element = ps->FindInterface(trimmed);
      if (element == nullptr) message = "Interface " + text + " could not be found";
    }
    return;
  }
  if (cat == lmCustom) {
    std::vector<std::string> t = SingleQuotedTokens(text);
    if (t.empty()) return;
    std::string rest;
    for (std::size_t i = 1; i < t.size(); ++i) rest += " " + t[i];
    if (ps != nullptr && !Trim(rest).empty()) element = ps->FindObjectFromSimpleString(Trim(rest));
    return;
  }
  if (cat == lmTransientModel) {
    if (ps != nullptr && !trimmed.empty()) element = ps->FindObjectFromSimpleString(trimmed);
    return;
  }
  if (cat == lmUnsolved || static_cast<int>(cat) > lmBusPairAngle_NA) return;
  if (IsBusPairFamily(cat)) {
    if (ps != nullptr && ps->BusPairs) element = ps->BusPairs->FindBusPair(trimmed);
    if (element == nullptr) message = "Bus Pair " + text + " could not be found";
    return;
  }
  element = LookUpBus(ps, trimmed);
  if (element == nullptr) message = "Bus " + text + " could not be found";
}

void TLimitViol::ReadViolationTypeandElementID(TPowerSystem* ps, const std::string& line, TypeOfLimitViol& cat,
                                               bool& isChange, TKsObject*& element, TKsObject*& endBus,
                                               std::int8_t& flowDirection, std::string& explain,
                                               TKsObject*& element2) {
  const std::string t = Trim(line);
  const std::size_t blank = t.find(' ');
  const std::string keyword = blank == std::string::npos ? std::string() : t.substr(0, blank);
  const std::string rest = blank == std::string::npos ? std::string() : StripPair(Trim(t.substr(blank + 1)), '"');
  bool nomogram = false;
  element = endBus = element2 = nullptr;
  flowDirection = 0;
  ReadViolationTypeKeyword(keyword, cat, nomogram, isChange, explain);
  if (!explain.empty()) return;
  TKsObject* monitor = nullptr;
  ReadViolationElementID(ps, cat, rest, nomogram, element, endBus, flowDirection, explain, monitor);
  element2 = cat == lmCustom ? monitor : endBus;
}

bool TLimitViol::ReadViolation(TPowerSystem* ps, const std::vector<std::string>& tokens, const std::string& keyword,
                               TLimitViol*& tail, TLimitViol*& theViol, std::string& explain) {
  theViol = nullptr;
  explain.clear();
  if (tokens.size() <= 3) {
    explain = "Not enough parameters included {" + keyword + " \"object desc\" limit value }";
    return false;
  }
  TypeOfLimitViol cat = lmBranchMVA;
  bool nomogram = false, keywordChange = false;
  ReadViolationTypeKeyword(keyword, cat, nomogram, keywordChange, explain);
  TKsObject *element = nullptr, *endBus = nullptr, *monitor = nullptr;
  std::int8_t direction = 0;
  if (explain.empty())
    ReadViolationElementID(ps, cat, StripPair(tokens[1], '"'), nomogram, element, endBus, direction, explain, monitor);
  double limit = 0, value = 0;
  if (explain.empty() && !IsNumber(tokens[2], limit)) explain = "Invalid limit specified " + tokens[2];
  if (explain.empty() && !IsNumber(tokens[3], value)) explain = "Invalid value specified " + tokens[3];
  if (!explain.empty()) return false;
  TKsObject* second = cat == lmCustom ? monitor : endBus;
  double ptdf = 0, otdf = 0, initial = 0, scale = 0;
  bool sens = false, reference = false, change = false, specified = false;
  std::unique_ptr<TCTGIslandViolation> island;
  if (!IsIslandFamily(cat)) {
    if (tokens.size() > 5 && IsNumber(tokens[4], ptdf) && IsNumber(tokens[5], otdf)) sens = true;
    else ptdf = otdf = 0;
    if (tokens.size() > 6 && IsNumber(tokens[6], initial)) reference = true;
    if (tokens.size() > 7) change = UpperCase(Trim(tokens[7])).rfind('C', 0) == 0;
    if (tokens.size() > 8) specified = TextToBoolean(tokens[8]);
    if (tokens.size() > 9 && !IsNumber(tokens[9], scale)) scale = 0;
  } else {
    island = std::make_unique<TCTGIslandViolation>();
    double x = 0;
    std::int32_t n = 0;
    if (tokens.size() > 4 && IsNumber(tokens[4], x)) island->IslandedGenMW = static_cast<float>(x);
    if (tokens.size() > 5 && IsNumber(tokens[5], x)) island->IslandedLoadMW = static_cast<float>(x);
    if (tokens.size() > 6 && IsInteger(tokens[6], n)) island->IslandedBuses = n;
    if (tokens.size() > 7 && IsInteger(tokens[7], n)) island->IslandedSuperBuses = n;
    second = island.get();
  }
  theViol = new TLimitViol(ps, element, second, direction, cat, static_cast<float>(value), static_cast<float>(limit),
                           tail, specified);
  island.release();  // the violation owns its island results
  theViol->thePTDF = static_cast<float>(ptdf);
  theViol->theOTDF = static_cast<float>(otdf);
  theViol->fLimitScale = static_cast<float>(scale);
  theViol->InitialCTGValue = static_cast<float>(initial);
  theViol->setDeterminedSensitivities(sens);
  theViol->setDeterminedInitialCTGValue(reference);
  theViol->setIsChangeViolation(change);
  return true;
}
