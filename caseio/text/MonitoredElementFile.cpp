#include "caseio/text/MonitoredElementFile.h"

#include <memory>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BusGroup.h"
#include "case/groups/Zone.h"
#include "case/groups/Subsystem.h"
#include "case/branches/TRLine.h"
#include "case/interfaces/Interface.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/math/TextFileTokens.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/options/SolutionOptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr TColor kRed = 255;

bool IsSeparatorOrBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void Warn(const std::string& text) { AddToMessageLogColored(text, kRed, true); }

// The monitored flag of the subsystem's areas and zones (each within its voltage range) and
// of its own buses, with their branches.
void MarkSubsystem(TSubsystem& subsystem) {
  for (const auto& entry : subsystem.Areas)
    if (auto* group = dynamic_cast<TBusGroup*>(entry->TheElement)) group->SetMonEle(1, entry->fMinKV, entry->fMaxKV, true);
  for (const auto& entry : subsystem.Zones)
    if (auto* group = dynamic_cast<TBusGroup*>(entry->TheElement)) group->SetMonEle(1, entry->fMinKV, entry->fMaxKV, true);
  for (const auto& entry : subsystem.Buses)
    if (auto* bus = dynamic_cast<TBus*>(entry->TheElement)) bus->SetMonEle(1, true);
}

std::string WithoutMonitor(TTextRecordReader& record) {
  std::string k = record.Next();
  if (k == "MONITOR") k = record.Next();
  return k;
}

std::string NotFoundText(const std::string& k, const TMonitoredBranchReference& ref) {
  return k + " " + ref.FromBusField + " " + ref.ToBusField + " " + ref.Circuit + " not found. " + ref.Error;
}

void ReadInterface(TTextRecordReader& record, TPowerSystem& ps) {
  const std::string name = record.Next();
  const std::string kind = record.Next();
  BranchLimitArray limits{};
  const double base = GetSystemMVABase() > 0 ? GetSystemMVABase() : 100.0;
  const auto limit = [&] {
    std::string token = record.Next();
    if (!token.empty() && token.back() == '.') token += '0';
    double value = 0;
    return static_cast<float>((StringClass::isNumericDUS(token, value) ? value : 0.0) / base);
  };
  if (kind == "RATING") {
    limits[0] = limit();
  } else if (kind == "RATINGS") {
    for (int i = 0; i < 3; ++i) limits[static_cast<std::size_t>(i)] = limit();
  }
  TInterface* iface = ps.InsertInterface(new TInterface(&ps, 0, name, limits));
  record.NextRecord();
  while (!record.AtEndOfFile()) {
    const std::string k = WithoutMonitor(record);
    if (k == "END") break;
    if (k == "BRANCH" || k == "LINE") {
      const TMonitoredBranchReference ref = ReadMonitoredBranchReference(ps, record);
      if (ref.Branch)
        iface->AddElement(iekBranch, ref.Branch, nullptr, false, ref.FromBus == ref.Branch->pfbs, 1.0f);
      else
        Warn("Warning: In interface " + name + ", " + NotFoundText(k, ref));
    }
    record.NextRecord();
  }
}

}  // namespace

std::string TTextRecordReader::Next() {
  while (!endOfRecord_) {
    std::string token = ReadTextTokenUpper(file_, endOfRecord_);
    if (!token.empty() || endOfRecord_) return token;
  }
  return {};
}

std::string TTextRecordReader::NextCircuit() {
  std::string field;
  while (!endOfRecord_ && field.empty()) field = UpperCase(ReadTextToken(file_, endOfRecord_, false, true));
  if (field.size() >= 2 && field[1] == '/') field.resize(1);
  if (field.size() > 2) field.resize(2);
  if (field.empty()) return " 1";
  if (field.size() == 1) return " " + field;
  return field;
}

void TTextRecordReader::NextRecord() {
  if (!endOfRecord_) {
    std::string rest;
    file_.ReadLn(rest);
  }
  endOfRecord_ = false;
}

bool TTextRecordReader::AtEndOfFile() {
  for (;;) {
    const int c = file_.ReadChar();
    if (c < 0) return true;
    if (!IsSeparatorOrBlank(c)) {
      file_.Seek(-1, 1);
      return false;
    }
  }
}

TMonitoredBranchReference ReadMonitoredBranchReference(TPowerSystem& ps, TTextRecordReader& record) {
  TMonitoredBranchReference ref;
  const auto bus = [&](std::string& field, TBus*& found) {
    record.Next();
    record.Next();
    field = record.Next();
    found = ps.PSFindBus(StrToIntDefault2(field, 0));
    if (!found) ref.Error += "; Bus " + field + " not found";
  };
  bus(ref.FromBusField, ref.FromBus);
  bus(ref.ToBusField, ref.ToBus);
  record.Next();
  ref.Circuit = record.NextCircuit();
  if (ref.FromBus && ref.ToBus) {
    ref.Branch = ref.FromBus->FindLine(ref.ToBus, ref.Circuit);
    if (!ref.Branch) ref.Error = "Circuit " + ref.Circuit + " between buses not found";
  }
  return ref;
}

void ReadMonitoredElementFile(const std::string& fileName, TPowerSystem& ps) {
  if (!FileExists(fileName)) {
    ShowPlainMessage(GetMSGCaption("FileIO", "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:1") + fileName +
                         GetMSGCaption("FileIO", "KsT_Msg_ThefileyouspecifieddoesnotexistTryagain:2"),
                     true);
    return;
  }
  TTextFile file;
  file.Assign(fileName);
  if (!file.Reset()) return;
  TTextRecordReader record(file);
  while (!record.AtEndOfFile()) {
    std::string k = WithoutMonitor(record);
    if (k == "BRANCH" || k == "LINE") {
      const TMonitoredBranchReference ref = ReadMonitoredBranchReference(ps, record);
      if (ref.Branch)
        ref.Branch->MonEle = 1;
      else
        Warn("Warning: " + NotFoundText(k, ref));
    }
    if (k == "ALL") {
      k = record.Next();
      if (k == "BRANCHES" || k == "LINES")
        for (TTRLine* line = ps.Lines; line; line = line->next) line->MonEle = 1;
    }
    if (k == "BRANCHES" || k == "LINES") {
      const std::string where = record.Next();
      if (where == "FROM") {
        if (record.Next() == "BUS")
          if (TBus* bus = ps.PSFindBus(StrToIntDefault2(record.Next(), 0))) bus->SetMonEle(1, true);
      } else if (where == "IN") {
        const std::string kind = record.Next();
        const std::string id = record.Next();
        TBusGroup* group = nullptr;
        if (kind == "AREA") group = ps.FindArea(StrToIntDefault2(id, 0));
        if (kind == "ZONE") group = ps.FindZone(StrToIntDefault2(id, 0));
        if (group) group->SetMonEle(1, 0, 9999, true);
        if (kind == "SUBSYSTEM" || kind == "SYSTEM")
          if (TSubsystem* subsystem = ps.SubsystemFindByName(id)) MarkSubsystem(*subsystem);
      }
    } else if (k == "TIES") {
      record.Next();
      record.Next();
      record.Next();
    } else if (k == "INTERFACE") {
      ReadInterface(record, ps);
    }
    record.NextRecord();
  }
  file.Close();
}
