// The case information object's fields: counts of the case's elements, the slack buses, the
// time stamp and the PV monitoring flags; and the case header's SUBDATA block.
#include <string>

#include "case/branches/CaseInformation.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/Substation.h"
#include "foundation/math/SmallHelpers.h"
#include "objects/core/KsObjectServices.h"

namespace {
using TInfo = TKsCaseInformation;
const TPowerSystem* PS(const TInfo& i) { return i.thePS; }
bool HasCase(const TKsObject& o, std::int32_t) { return static_cast<const TInfo&>(o).thePS != nullptr; }

template <auto Count>
std::int32_t CountOf(const TInfo& i) {
  const TPowerSystem* ps = PS(i);
  return ps ? static_cast<std::int32_t>(Count(*ps)) : 0;
}
std::int32_t Buses(const TPowerSystem& ps) { return ps.lvbus(); }
std::int32_t Areas(const TPowerSystem& ps) { return ps.lvarea(); }
std::int32_t Zones(const TPowerSystem& ps) { return ps.lvzone(); }
std::int32_t Substations(const TPowerSystem& ps) { return ps.SubStations ? ps.SubStations->Count() : 0; }
std::int32_t Gens(const TPowerSystem& ps) { return ps.lvgen(); }
std::int32_t Loads(const TPowerSystem& ps) { return ps.NumberOfLoads(); }
std::int32_t Shunts(const TPowerSystem& ps) { return ps.NumberOfSwitchedShunts(); }
std::int32_t DCLines(const TPowerSystem& ps) { return ps.lvdc(); }
std::size_t MTDC(const TPowerSystem& ps) { return ps.MultiTerminalDCList.size(); }
std::size_t InjectionGroups(const TPowerSystem& ps) { return ps.PartGroups.size(); }
std::size_t Interfaces(const TPowerSystem& ps) { return ps.InterfacesSortedList.size(); }
std::int32_t Islands(const TPowerSystem& ps) { return ps.TheNumberOfIslands; }

// No time stamp: value 0 and an empty text.
bool HasTimestamp(const TKsObject& o, std::int32_t) {
  return static_cast<const TInfo&>(o).fCaseTimestamp != kNoCaseTimestamp;
}
double Timestamp(const TInfo& i) { return HasTimestamp(i, 0) ? i.fCaseTimestamp : 0.0; }
std::string TimestampText(const TKsObject& o, std::int32_t, int, int) {
  return HasTimestamp(o, 0) ? DateTimeToMDYHM(static_cast<const TInfo&>(o).fCaseTimestamp) : std::string();
}
double TimestampValue(const TKsObject& o, std::int32_t, bool& valid) {
  valid = true;
  return Timestamp(static_cast<const TInfo&>(o));
}

// Every slack bus in case order with its area: "<bus> in Area <area>;".
std::string SlackBusesText(const TKsObject& o, std::int32_t, int, int) {
  const TPowerSystem* ps = PS(static_cast<const TInfo&>(o));
  std::string out;
  if (!ps) return out;
  for (std::int32_t k = 1; k <= ps->lvbus(); ++k) {
    const TBus* b = ps->Bus(k);
    if (!b->IsSlack()) continue;
    out += b->whoAmI(idNameNum, 0) + " in Area ";
    if (b->BusArea) out += static_cast<const TKsObject*>(b->BusArea)->whoAmI(idNameNum, 0);
    out += ";";
  }
  return out;
}

template <int Bit>
bool PVFlag(const TInfo& i) { return i.PVMonBit(Bit); }
template <int Bit>
void SetPVFlag(TInfo& i, bool v) { i.SetPVMonBit(Bit, v); }
template <int Bit>
constexpr TKsFieldRow PVFlagRow(TSGFieldType field, const char* name) {
  return KsProperty<&PVFlag<Bit>, &SetPVFlag<Bit>>(field, name).Auth(1000);
}

constexpr TKsFieldRow kCaseInfoRows[] = {
    KsProperty<&CountOf<&Buses>>(ksfield::BusNum, "BusNum").Valid(&HasCase),
    KsProperty<&CountOf<&Areas>>(ksfield::AreaNum, "AreaNum").Valid(&HasCase),
    KsProperty<&CountOf<&Zones>>(ksfield::ZoneNum, "ZoneNum").Valid(&HasCase),
    KsProperty<&CountOf<&Substations>>(ksfield::SubNum, "SubNum").Valid(&HasCase),
    KsProperty<&CountOf<&Gens>>(ksfield::GenNum, "GenNum").Valid(&HasCase),
    KsProperty<&CountOf<&Loads>>(ksfield::BusLoadNum, "BusLoadNum").Valid(&HasCase),
    KsProperty<&CountOf<&Shunts>>(ksfield::SSNum, "SSNum").Valid(&HasCase),
    KsProperty<&CountOf<&DCLines>>(ksfield::DCLineNum, "DCLineNum").Valid(&HasCase),
    KsProperty<&CountOf<&MTDC>>(ksfield::MTDCNum, "MTDCNum").Valid(&HasCase),
    KsProperty<&CountOf<&InjectionGroups>>(ksfield::InjGrpNum, "InjGrpNum").Valid(&HasCase),
    KsProperty<&CountOf<&Interfaces>>(ksfield::IntNum, "IntNum").Valid(&HasCase),
    KsProperty<&CountOf<&Islands>>(ksfield::BGNIslands, "BGNIslands").Valid(&HasCase),
    KsCustomField(ksfield::Datetime, "Datetime", SGFieldTypeString, &TimestampText, &TimestampValue),
    KsCustomField(ksfield::BusSlack, "BusSlack", SGFieldTypeString, &SlackBusesText),
    PVFlagRow<kCaseInfoPVMonBusPLoad>(ksfield::PVmonBusPLoad, "PVmonBusPLoad"),
    PVFlagRow<kCaseInfoPVMonBusQLoad>(ksfield::PVmonBusQLoad, "PVmonBusQLoad"),
    PVFlagRow<kCaseInfoPVMonGenMW>(ksfield::PVMonGenMW, "PVMonGenMW"),
    PVFlagRow<kCaseInfoPVMonGenMVR>(ksfield::PVMonGenMVR, "PVMonGenMVR"),
    PVFlagRow<kCaseInfoPVMonShuntActP>(ksfield::PVMonShuntActP, "PVMonShuntActP"),
    PVFlagRow<kCaseInfoPVMonShuntActQ>(ksfield::PVMonShuntActQ, "PVMonShuntActQ"),
    PVFlagRow<kCaseInfoPVMonBranchMWLoss>(ksfield::MonBranchPLoss, "MonBranchPLoss"),
    PVFlagRow<kCaseInfoPVMonBranchMVRLoss>(ksfield::MonBranchQLoss, "MonBranchQLoss"),
};

std::string UpperFirst10(const std::string& line) {
  std::string s = line.substr(0, std::min<std::size_t>(line.size(), 10));
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
}  // namespace

KS_CLASS_IMPL(TKsCaseHeader, .Name = "KsCaseHeader")
KS_CLASS_IMPL(TKsCaseInformation, .Name = "KsCaseInformation", .PrettyName = "Case Information",
              .Path = "Case Information", .Fields = kCaseInfoRows, .DataMaintainer = dmsupNo)

std::vector<TKsObjectClass> TKsCaseInformation::TClass::SubObjectClasses() const {
  return {&TKsCaseHeader::ClassObject};
}
// The header's lines are written with the object, not as objects of their own.
TSubObjectClassKind TKsCaseInformation::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TKsCaseHeader::ClassObject ? socRequired : socOptional;
}

std::string TKsCaseInformation::whoAmI(TIDType, int) const { return "Case Information"; }

void TKsCaseInformation::WriteSubObjects(IKsAuxLineWriter& writer, char32_t, TKsObjectClass subClass,
                                         int indent) const {
  if (subClass != &TKsCaseHeader::ClassObject || !KsCaseHeader) return;
  const std::string pad(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
  writer.WriteLine(pad + "<SUBDATA " + TKsCaseHeader::ClassObject.objectName() + ">");
  writer.WriteLine(pad + "  //Case Description");
  for (const std::string& line : KsCaseHeader->CaseHeader) writer.WriteLine(pad + "  " + line);
  writer.WriteLine(pad + "</SUBDATA>");
}

// The reader skips comments and blank lines and trims each line; false when the file ends
// before the block does.
bool TKsCaseInformation::ReadSubObjects(IKsAuxLineReader& reader, char32_t, TKsObjectClass subClass) {
  if (subClass != &TKsCaseHeader::ClassObject) return false;
  if (!KsCaseHeader) KsCaseHeader = TKsOwned<TKsCaseHeader>(new TKsCaseHeader());
  KsCaseHeader->CaseHeader.clear();
  std::string line;
  while (reader.ReadNextNonCommentLine(line)) {
    if (UpperFirst10(line) == "</SUBDATA>") return true;
    KsCaseHeader->CaseHeader.push_back(line);
  }
  return false;
}
