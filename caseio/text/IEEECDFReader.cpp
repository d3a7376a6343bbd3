#include "caseio/text/IEEECDFReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

#include "case/base/CaseErrors.h"
#include "case/branches/TRLine.h"
#include "case/branches/XFormer.h"
#include "case/branches/CaseInformation.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/BusLoad.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "case/groups/Zone.h"
#include "caseio/text/CaseReaderRoutines.h"
#include "caseio/text/CaseTextValues.h"
#include "caseio/text/MatPowerReader.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/files/FileStringList.h"
#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberParse.h"
#include "objects/options/SolutionOptions.h"
#include "platform/StrUtils.h"
#include "platform/UiServices.h"

namespace {

// The text of columns a to b (1-based, inclusive), blanks at both ends removed; empty where
// the line is shorter.
std::string_view Cols(std::string_view line, std::size_t a, std::size_t b) {
  if (a > line.size()) return {};
  std::string_view f = line.substr(a - 1, std::min(b, line.size()) - (a - 1));
  while (!f.empty() && static_cast<unsigned char>(f.front()) <= 32) f.remove_prefix(1);
  while (!f.empty() && static_cast<unsigned char>(f.back()) <= 32) f.remove_suffix(1);
  return f;
}

// A field as a number: a clean number, else the default when one is named, else the value of
// its leading numeric part (0 when there is none).
double Real(std::string_view f, const double* def = nullptr) {
  double v = 0;
  if (!f.empty() && detail::ScanInvariantReal(f, v) && std::isfinite(v)) return v;
  if (def) return *def;
  for (std::size_t n = f.size(); n > 0; --n)
    if (detail::ScanInvariantReal(f.substr(0, n), v) && std::isfinite(v)) return v;
  return 0;
}
double RealOr(std::string_view f, double def) { return Real(f, &def); }
std::int32_t Int(std::string_view f) {
  const double v = Real(f);
  return (v > -2147483648.0 && v < 2147483648.0) ? static_cast<std::int32_t>(v) : 0;
}
// Whether the field is a clean integer, and its value.
bool CleanInt(std::string_view f, std::int32_t& value) {
  double v = 0;
  if (f.empty() || !detail::ScanInvariantReal(f, v) || v != std::floor(v) || v < -2147483648.0 ||
      v > 2147483647.0 || f.find_first_of(".eE") != std::string_view::npos)
    return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

class TCDFReader {
 public:
  // Views of lines that outlive the reader.
  TCDFReader(std::vector<std::string_view> lines, TPowerSystem& ps) : lines_(std::move(lines)), ps_(ps) {}
  void Read();

 private:
  std::string_view NextLine() {
    if (pos_ >= lines_.size()) RaiseCaseHalt(kMsgCDFUnexpectedEnd);
    return lines_[pos_++];
  }
  double Base() const {
    const double base = GetSystemMVABase();
    return base > 0 ? base : 100.0;
  }
  void AddHeaderLine(int position, std::string_view line) {
    auto* info = dynamic_cast<TKsCaseInformation*>(ps_.KsCaseInformation.get());
    if (!info) {
      info = new TKsCaseInformation(&ps_);
      ps_.KsCaseInformation.reset(info);
    }
    if (!info->KsCaseHeader) info->KsCaseHeader.reset(new TKsCaseHeader());
    std::vector<std::string>& header = info->KsCaseHeader->CaseHeader;
    const std::size_t at = std::min(header.size(), static_cast<std::size_t>(position));
    header.insert(header.begin() + static_cast<std::ptrdiff_t>(at), std::string(line));
  }
  void ReadBuses();
  void ReadBranches();
  void ReadZones();
  void ReadAreas();
  void ReadTieLines();
  void RenameDuplicateCircuits();

  std::vector<std::string_view> lines_;
  TPowerSystem& ps_;
  std::size_t pos_ = 0;
  TTRLine* cursor_ = nullptr;
  // A case without buses before the read has no connection lists but those its branches make.
  bool connectionsCurrent_ = false;
  std::set<std::int32_t> areasRead_;  // areas an interchange record has given
};

void TCDFReader::Read() {
  const std::string_view title = NextLine();
  // The MVA base is the title's second token when that is a number.
  std::vector<std::string> tokens;
  std::string token;
  bool quoted = false;
  for (char c : title) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && (c == ' ' || c == ',' || c == '\t')) {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  double base = 100;
  if (tokens.size() >= 2 && !(detail::ScanInvariantReal(tokens[1], base) && base > 0)) base = 100;
  std::string msg;
  TTavSolutionOptions::setPerUnitBase(base, msg);
  ps_.SetCheckTopology(true);
  AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_ReadingIEEECommonFormatCase"), clBlack, clWhite, true);
  cursor_ = GetLastTRLine(ps_, true);
  connectionsCurrent_ = ps_.lvbus() == 0 && ps_.NonPnodeList.empty();
  std::string key(title.substr(0, 3));
  std::string_view current = title;
  bool busSeen = false;
  int i = 0;
  while (key != "END" && i < 200) {
    if (key == "BUS") busSeen = true;
    if (key == "BUS") {
      AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_Readingbusdata"), clBlack, clWhite, true);
      ReadBuses();
    } else if (key == "BRA") {
      AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_Readinglinedata"), clBlack, clWhite, true);
      ReadBranches();
    } else if (key == "LOS") {
      AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_Readingzonedata"), clBlack, clWhite, true);
      ReadZones();
    } else if (key == "INT") {
      AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_Readinginterchangedata"), clBlack, clWhite, true);
      ReadAreas();
    } else if (key == "TIE") {
      AddToMessageLogWithColors(GetLOGCaption("FileIO", "KsT_Log_Readingtielinedata"), clBlack, clWhite, true);
      ReadTieLines();
    }
    // The title and every line before the bus section are the case header.
    if (!busSeen) AddHeaderLine(i, current);
    current = NextLine();
    key = UpperCase(std::string(current.substr(0, 3)));
    ++i;
  }
  if (key != "END") RaiseCaseHalt(GetMSGCaption("FileIO", "KsT_Msg_ErrorInCaseFileAbort"));
  if (!connectionsCurrent_) ps_.BuildConnect();
  RenameDuplicateCircuits();
}

void TCDFReader::ReadBuses() {
  const double base = Base();
  std::vector<std::pair<TGen*, std::int32_t>> remote;
  for (;;) {
    const std::string_view line = NextLine();
    std::int32_t number = 0;
    if (!CleanInt(Cols(line, 1, 5), number) || number <= 0) break;
    std::int32_t type = Int(Cols(line, 26, 26));
    if (type > 3 || type < 0) type = 0;
    double kv = RealOr(Cols(line, 77, 83), 0);
    if (kv == 0) kv = 138;
    if (ps_.PSFindBus(number)) continue;
    const std::string name(line.size() >= 6 ? line.substr(5, 8) : std::string_view());
    const std::int32_t area = Int(Cols(line, 19, 20));
    auto* bus = new TBus(&ps_, name, number, area, area, Int(Cols(line, 21, 23)),
                         Real(Cols(line, 28, 33)), Real(Cols(line, 34, 40)), FiniteSingle(kv),
                         FiniteSingle(Real(Cols(line, 107, 114))), FiniteSingle(Real(Cols(line, 115, 122))));
    bus->fMyCat = static_cast<std::int16_t>(type == 1 ? 2 : type);
    if (ps_.InsertTheBusIntoBusArray(bus, true, true) == 0) {
      TKsObject::Free(bus);
      RaiseCaseHalt(ps_.LastRefusal());
    }
    const double mw = Real(Cols(line, 41, 49)), mvr = Real(Cols(line, 50, 58));
    if (mw != 0 || mvr != 0)
      bus->BLAdd(new TBusLoad(bus, "1 ", 1, FiniteSingle(mw / base), FiniteSingle(mvr / base), 0, 0, 0, 0),
                 true);
    if (type == 0) continue;
    auto* gen = new TGen("1", bus, bus, number, FiniteSingle(RealOr(Cols(line, 59, 67), 0) / base),
                         FiniteSingle(RealOr(Cols(line, 68, 75), 0) / base), FiniteSingle(RealOr(Cols(line, 85, 90), 1)),
                         FiniteSingle(Real(Cols(line, 91, 98)) / base), FiniteSingle(Real(Cols(line, 99, 106)) / base),
                         100, -100, 1);
    SetNewGenDefaults(*gen);
    gen->fAvrable = type != 1;
    if (ps_.InsertGenIntoGenArray(gen) == 0) {
      TKsObject::Free(gen);
      RaiseCaseHalt(kMsgMatPowerMaxGens);
    }
    if (bus->fMyCat == 3) gen->fAGCable = true;
    const std::int32_t reg = Int(Cols(line, 124, 128));
    if (reg != 0 && reg != number) remote.emplace_back(gen, reg);
    if (bus->fMyCat != 3) gen->InitializeSetOffAVR();
  }
  ps_.OrderBuses();
  for (const auto& [gen, number] : remote)
    if (TBus* bus = ps_.PSFindBus(number)) gen->fRegBusSpecified = bus;
}

void TCDFReader::ReadBranches() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    std::int32_t from = 0;
    if (!CleanInt(Cols(line, 1, 5), from) || from <= 0) break;
    const std::int32_t to = Int(Cols(line, 6, 10));
    // Column 16 is blank in the layout; reading it too lets a circuit of -1 through.
    std::int32_t circuit = Int(Cols(line, 16, 17));
    // The status follows a blank in column 133; a character there is the end of a sequence
    // number pushed right by an over-wide value, not a status.
    const bool statusColumns = line.size() < 133 || line[132] == ' ';
    const std::string_view statusField = statusColumns ? Cols(line, 133, 137) : std::string_view();
    std::uint8_t status = statusField.empty() ? 1 : static_cast<std::uint8_t>(Int(statusField) == 0 ? 0 : 1);
    if (circuit < 0) {
      circuit = -circuit;
      status = 0;
    }
    TBus* fromBus = ps_.PSFindBus(from);
    if (!fromBus || !ps_.PSFindBus(to)) continue;
    BranchLimitArray limits{};
    limits[0] = FiniteSingle(Real(Cols(line, 51, 55)) / base);
    limits[1] = FiniteSingle(Real(Cols(line, 57, 61)) / base);
    limits[2] = FiniteSingle(Real(Cols(line, 63, 67)) / base);
    std::string ckt = std::to_string(circuit);
    if (ckt.size() < 2) ckt.insert(0, 2 - ckt.size(), ' ');
    const double ratio = Real(Cols(line, 77, 82)), phase = Real(Cols(line, 84, 90));
    TTRLine* branch = AddOrModifyTRLineWithLimits(
        ps_, false, from, to, ckt, FiniteSingle(Real(Cols(line, 20, 29))),
        FiniteSingle(Real(Cols(line, 30, 39))), FiniteSingle(Real(Cols(line, 41, 49))),
        FiniteSingle(ratio), FiniteSingle(phase), limits, status, cursor_, -1);
    if (!branch) continue;
    branch->FromEndMetered = true;
    std::int32_t type = Int(Cols(line, 19, 19));
    const std::int32_t control = Int(Cols(line, 69, 73));
    double minLim = Real(Cols(line, 113, 119)), maxLim = Real(Cols(line, 120, 126));
    const double minTap = Real(Cols(line, 91, 97)), maxTap = Real(Cols(line, 98, 104)),
                 step = Real(Cols(line, 105, 111));
    TBus* regBus = nullptr;
    if (type != 0) {
      regBus = control == 0 ? fromBus : ps_.PSFindBus(control);
      if (type == 3 || type == 4) {
        minLim /= base;
        maxLim /= base;
      }
      if (type == 1) type = 0;
    } else if ((ratio != 0 && FiniteSingle(ratio) != 1.0f) || phase != 0) {
      regBus = control == 0 ? nullptr : ps_.PSFindBus(control);
    } else {
      continue;
    }
    // Transformer data the tap setter made while creating the branch gives way to the record's.
    branch->pxf = std::make_unique<TXFormer>(type, branch, regBus, FiniteSingle(minTap), FiniteSingle(maxTap),
                                             FiniteSingle(minLim), FiniteSingle(maxLim), FiniteSingle(step), 0, 0);
    branch->SetSpecifiedBranchDeviceType(btXfrmr);
  }
  if (!connectionsCurrent_) ps_.BuildConnect();
}

void TCDFReader::ReadZones() {
  for (;;) {
    const std::string_view line = NextLine();
    std::int32_t number = 0;
    if (!CleanInt(Cols(line, 1, 3), number) || number <= 0) break;
    std::string_view raw = line.size() >= 5 ? line.substr(4, std::min<std::size_t>(12, line.size() - 4)) : std::string_view();
    while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) raw.remove_prefix(1);
    std::string name(raw.substr(0, std::min<std::size_t>(8, raw.size())));
    name.resize(8, ' ');
    if (TZone* zone = ps_.FindZone(number))
      zone->fname = name;
    else
      ps_.Addzone(number, name);
  }
}

void TCDFReader::ReadAreas() {
  const double base = Base();
  for (;;) {
    const std::string_view line = NextLine();
    std::int32_t number = 0;
    if (!CleanInt(Cols(line, 1, 3), number) || number < 0) break;
    if (number == 0) continue;
    TBus* slack = ps_.PSFindBus(Int(Cols(line, 4, 8)));
    std::string name = RemoveAllBlanks(std::string(Cols(line, 38, 43)));
    if (name.empty()) name = std::string(Cols(line, 46, 57));
    const TAreaControl control = slack ? acASlack : acNoControl;
    const float mw = FiniteSingle(Real(Cols(line, 21, 28)) / base);
    const float tolerance = FiniteSingle(Real(Cols(line, 29, 35)) / base);
    if (TArea* area = ps_.FindArea(number)) {
      // An area the bus section made by number takes its record; a second record changes nothing.
      if (!areasRead_.insert(number).second) continue;
      area->fname = Trim(name).empty() ? area->fname : Trim(name);
      area->ControlStatus = control;
      area->slack = slack;
      area->fUnSpecifiedStudyMW = mw;
      area->ftolerance = tolerance;
      continue;
    }
    areasRead_.insert(number);
    ps_.AddArea(number, Trim(name), control, slack, mw, tolerance);
  }
}

void TCDFReader::ReadTieLines() {
  for (;;) {
    const std::string_view line = NextLine();
    std::int32_t metered = 0;
    if (!CleanInt(Cols(line, 1, 5), metered) || metered < 0) break;
    const std::int32_t other = Int(Cols(line, 11, 15));
    if (metered == 0 || other <= 0) continue;
    std::string ckt = RemoveAllBlanks(std::string(Cols(line, 21, 23)));
    if (ckt.size() > 2) ckt.resize(2);
    TTRLine* branch = ps_.FindLineFast(metered, other, ckt);
    if (branch && branch->pfbs && branch->pfbs->fnum != metered) branch->FromEndMetered = false;
  }
}

void TCDFReader::RenameDuplicateCircuits() {
  for (std::int32_t k = 1; k <= ps_.lvbus(); ++k) {
    TBus* bus = ps_.Bus(k);
    TConnection* prev = nullptr;
    for (TConnection* c = bus->conhd; c; prev = c, c = c->next) {
      if (!prev || prev->cat != ac || c->cat != ac || prev->TheBus != c->TheBus || !c->TheBus ||
          c->TheBus->fnum >= bus->fnum)
        continue;
      auto* before = dynamic_cast<TTRLine*>(prev->TheBranch);
      auto* line = dynamic_cast<TTRLine*>(c->TheBranch);
      if (!before || !line || !line->pfbs || before->TheMSLine || line->TheMSLine || before->circuit != line->circuit)
        continue;
      const std::string id = line->whoAmI(idNum, 0);
      line->circuit = line->pfbs->FirstUnusedCircuit(line->ptbs);
      AddToMessageLogWithColors("Warning - Duplicate Copy of " + id + " - Line ID changed to " + line->circuit,
                                clBlack, clWhite, true);
    }
  }
}

}  // namespace

void ReadIEEECommonFormatCase(const std::vector<std::string>& lines, TPowerSystem& ps) {
  TCDFReader(std::vector<std::string_view>(lines.begin(), lines.end()), ps).Read();
}

void ReadIEEECommonFormatCaseFile(const std::string& fileName, TPowerSystem& ps) {
  auto list = TFileStringList::CreateAndLoadAvoidNulls(fileName);
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
  TCDFReader(std::move(lines), ps).Read();
}
