#include "caseio/text/InternalBusRenumbering.h"

#include <algorithm>

#include "case/branches/MSLine.h"
#include "case/branches/TRLine.h"
#include "case/branches/ThreeWXFormer.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {

// Keeps the case's name-sorted bus list for one file.
struct TNameListScope {
  explicit TNameListScope(TPowerSystem& ps) : ps_(ps) { ps_.SetupTemporaryBusListSortedByName(); }
  ~TNameListScope() { ps_.ClearTemporaryBusListSortedByName(); }
  TNameListScope(const TNameListScope&) = delete;
  TNameListScope& operator=(const TNameListScope&) = delete;
  TPowerSystem& ps_;
};

// Trimmed, then one pair of enclosing single quotes removed, or else one pair of double quotes.
std::string Field(const std::string& raw) {
  std::string f = Trim(raw);
  for (char quote : {'\'', '"'})
    if (f.size() >= 2 && f.front() == quote && f.back() == quote) return f.substr(1, f.size() - 2);
  return f;
}

bool Integer(const std::string& text, std::int32_t& value) {
  int v = 0;
  if (!StringClass::isInteger(text, v)) return false;
  value = v;
  return true;
}

TBus* FindBus(TPowerSystem& ps, const std::string& field) {
  std::int32_t number = 0;
  if (Integer(field, number)) return ps.PSFindBus(number);
  return ps.FindBusByName_KV(field);
}

std::vector<std::string> Fields(const std::string& line, const std::string& delimiters) {
  std::vector<std::string> fields;
  if (auto tokens = StringClass::tokenize(line, delimiters, '"', "//"))
    for (const std::string& t : *tokens) fields.push_back(Field(t));
  return fields;
}

bool MissingFile(const std::string& fileName, bool& error) {
  if (FileExists(fileName)) return false;
  ShowPlainMessage(GetMSGCaption("FileIO", "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain"), true);
  error = true;
  return true;
}

// Lines that are not comments (blank lines and "//" lines are).
std::vector<std::string> RecordLines(const std::string& fileName) {
  std::vector<std::string> lines;
  TTextFile file;
  file.Assign(fileName);
  if (!file.Reset()) return lines;
  for (std::string line; file.ReadLn(line);)
    if (!Trim(line).empty() && !StringClass::LineIsComment(line, "//")) lines.push_back(line);
  file.Close();
  return lines;
}

// The smallest number above the bus's own that no bus has: the run of consecutive numbers
// from the bus, plus one.
std::int32_t FreeNumberAbove(TPowerSystem& ps, const TBus& bus) {
  std::int32_t number = bus.fnum;
  for (std::int32_t pos = ps.PSFindBusPos(bus.fnum) + 1; pos <= ps.lvbus() && ps.Bus(pos)->fnum == number + 1; ++pos)
    ++number;
  return number + 1;
}

bool IsStarBusOfSomeTransformer(const TPowerSystem& ps, const TBus* bus) {
  return std::any_of(ps.ThreeWindingXF.begin(), ps.ThreeWindingXF.end(),
                     [bus](const auto& xf) { return xf && xf->PriXF && xf->PriXF->ptbs == bus; });
}

// Gives bus the number and name; the bus holding the number moves out of the way when
// movable says so. False when the number belongs to a bus that may not move.
template <class TMovable>
bool Renumber(TPowerSystem& ps, TBus& bus, std::int32_t number, const std::string& name, TMovable movable) {
  if (number == bus.fnum) {
    ps.UpdateBusListForRenaming(&bus, name);
    return true;
  }
  TBus* holder = ps.PSFindBus(number);
  if (holder) {
    if (!movable(holder)) return false;
    ps.UpdateBusArrayForRenumbering(holder, FreeNumberAbove(ps, *holder), holder->fname);
  }
  ps.UpdateBusArrayForRenumbering(&bus, number, name);
  return true;
}

}  // namespace

void ApplyDummyBusRenumbering(TPowerSystem& ps, const TDummyBusList& entries, TMSLine& line, bool& error) {
  error = false;
  if (entries.size() != line.vDumBus.size()) {
    AddToMessageLog("Incorrect number of dummy buses found for multi-section line: " + line.WhoAmISimpleString(), true);
    error = true;
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TBus* bus = line.GetDumBus(static_cast<int>(i) + 1);
    if (!bus) continue;
    const TDummyBusObject& entry = entries[i];
    const std::string name = entry.KeepExistingName ? bus->fname : entry.NewName;
    if (!Renumber(ps, *bus, entry.NewNumber, name,
                  [](TBus* holder) { return holder->IsIntermediateBusOfThisMSLine() != nullptr; })) {
      AddToMessageLog("Bus number is already used for dummy bus: " + std::to_string(entry.NewNumber), true);
      error = true;
    }
  }
}

void ReadMSLineDummyBusRenumberFile(const std::string& fileName, TPowerSystem& ps, bool& error,
                                    const std::string& delimiters) {
  error = false;
  TNameListScope names(ps);
  if (MissingFile(fileName, error)) return;
  TMSLine* current = nullptr;
  TDummyBusList entries;
  bool entryError = false;
  const auto log = [&](const std::string& text) {
    AddToMessageLog(text, true);
    error = true;
  };
  const auto apply = [&] {
    if (!current || entryError) return;
    bool applyError = false;
    ApplyDummyBusRenumbering(ps, entries, *current, applyError);
    error = error || applyError;
  };
  const auto notInteger = [&](const std::string& field) {
    log("Bus: " + field + " not a valid integer for multi-section line: " + current->WhoAmISimpleString());
    entryError = true;
  };
  for (const std::string& line : RecordLines(fileName)) {
    const std::vector<std::string> f = Fields(line, delimiters);
    if (f.size() == 3) {
      apply();
      entries.clear();
      current = nullptr;
      entryError = false;
      TBus* from = FindBus(ps, f[0]);
      TBus* to = from ? FindBus(ps, f[1]) : nullptr;
      if (!from)
        log("Bus: " + f[0] + " not found for multi-section line: " + line);
      else if (!to)
        log("Bus: " + f[1] + " not found for multi-section line: " + line);
      else if (!(current = from->FindMSLine(to, f[2].substr(0, 2))))
        log("Multi-section line not found: " + line);
    } else if (f.size() == 2) {
      if (!current) {
        log("Invalid format. Following dummy bus not attributed to a multi-section line: " + line);
        continue;
      }
      if (entryError) continue;
      std::int32_t number = 0;
      if (!Integer(f[0], number)) {
        notInteger(f[0]);
        continue;
      }
      const std::string name = Trim(f[1]);
      entries.push_back({number, name.empty() ? f[0] : name, name.empty()});
    } else if (f.size() == 1 && current && !entryError) {
      std::int32_t number = 0;
      if (Integer(f[0], number))
        entries.push_back({number, f[0], true});
      else
        notInteger(f[0]);
    }
  }
  apply();
}

void RenumberStarBus(TPowerSystem& ps, std::int32_t newNumber, const std::string& newName, T3WXFormer& xf,
                     bool& error) {
  error = false;
  if (newNumber <= 0 || !xf.PriXF || !xf.PriXF->ptbs) return;
  TBus& star = *xf.PriXF->ptbs;
  if (!Renumber(ps, star, newNumber, newName,
                [&ps](TBus* holder) { return IsStarBusOfSomeTransformer(ps, holder); })) {
    AddToMessageLog("Bus number is already used for this star bus: " + std::to_string(newNumber), true);
    error = true;
  }
}

void Read3WXFormerStarBusRenumberFile(const std::string& fileName, TPowerSystem& ps, bool& error,
                                      const std::string& delimiters) {
  error = false;
  TNameListScope names(ps);
  if (MissingFile(fileName, error)) return;
  const auto log = [&](const std::string& text) {
    AddToMessageLog(text, true);
    error = true;
  };
  for (const std::string& line : RecordLines(fileName)) {
    const std::vector<std::string> f = Fields(line, delimiters);
    if (f.size() != 6) {
      log("Invalid three-winding transformer renumber format: " + line);
      continue;
    }
    TBus* primary = FindBus(ps, f[0]);
    if (!primary) {
      log("Bus: " + f[0] + " not found for three-winding transformer: " + line);
      continue;
    }
    TBus* secondary = FindBus(ps, f[1]);
    if (!secondary) {
      log("Bus: " + f[1] + " not found for three-winding transformer: " + line);
      continue;
    }
    std::int32_t tertiaryNumber = 0;
    TBus* tertiary = nullptr;
    if (Integer(f[2], tertiaryNumber)) {
      if (tertiaryNumber != 0 && !(tertiary = ps.PSFindBus(tertiaryNumber))) {
        log("Bus: " + f[2] + " not found for three-winding transformer: " + line);
        continue;
      }
    } else if (!(tertiary = ps.FindBusByName_KV(f[2])) && !Trim(f[2]).empty()) {
      log("Bus: " + f[2] + " not found for three-winding transformer: " + line);
      continue;
    }
    T3WXFormer* xf =
        ps.Find3WXF(primary->fnum, secondary->fnum, tertiary ? tertiary->fnum : 0, f[3].substr(0, 2));
    if (!xf) {
      log("Three-winding transformer not found: " + line);
      continue;
    }
    std::int32_t number = 0;
    std::string name;
    if (Integer(f[4], number)) {
      name = Trim(f[5]);
      if (name.empty()) {
        log("Bus name is blank and will not be changed for dummy bus: " + std::to_string(number));
        if (xf->PriXF && xf->PriXF->ptbs) name = xf->PriXF->ptbs->fname;
      }
    } else {
      log("New Star Bus: " + f[4] + " not a valid integer for three-winding transformer: " +
          xf->WhoAmISimpleString());
    }
    bool renumberError = false;
    RenumberStarBus(ps, number, name, *xf, renumberError);
    error = error || renumberError;
  }
}
