#include "caseio/text/CSVModelSet.h"

#include <initializer_list>
#include <vector>

#include "case/base/OwnerObject.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/groups/Area.h"
#include "case/groups/BusGroup.h"
#include "case/groups/Substation.h"
#include "case/groups/Zone.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"
#include "platform/SysUtils.h"

namespace {

class TModelSetFile {
 public:
  explicit TModelSetFile(const std::string& fileName) : name_(fileName) {
    file_.Assign(fileName);
    if (!file_.Rewrite()) throw EWriteError("Cannot create the CSV model set \"" + fileName + "\"");
  }
  void Line(const std::string& text) {
    if (!file_.WriteLn(text)) throw EWriteError("Cannot write the CSV model set \"" + name_ + "\"");
  }
  void Row(std::initializer_list<std::string> values) {
    std::string text;
    bool first = true;
    for (const std::string& v : values) {
      if (!first) text += ",";
      text += CSVField(v);
      first = false;
    }
    Line(text);
  }
  void Close() {
    if (!file_.Close()) throw EWriteError("Cannot write the CSV model set \"" + name_ + "\"");
  }

 private:
  TTextFile file_;
  std::string name_;
};

// The first member bus that has an owner / an area answers for the group.
TKsObject* OwnerOfFirstOwnedBus(const TBusGroup& group) {
  for (const TBusGroupBusNode* node = group.Buses; node; node = node->Next)
    if (node->TheBus && node->TheBus->TheOwner) return node->TheBus->TheOwner;
  return nullptr;
}
TKsObject* AreaOfFirstBusWithArea(const TBusGroup& group) {
  for (const TBusGroupBusNode* node = group.Buses; node; node = node->Next)
    if (node->TheBus && node->TheBus->BusArea) return node->TheBus->BusArea;
  return nullptr;
}

// The area's frequency bias from its active area AGC model; no such model is built yet, so
// every area reports 0.
double AreaFrequencyBias(const TArea&) { return 0.0; }

// Two decimals right-aligned in seven characters ("." whatever the locale: a decimal comma
// would split the column); a value below -1e-7 keeps its minus sign when it rounds to zero.
std::string BiasText(double bias) {
  std::string text = FloatToStrWidthUS(bias, 7, 2);
  if (bias < -1e-7 && text.find('-') == std::string::npos) {
    std::size_t first = text.find_first_not_of(' ');
    text = "-" + text.substr(first == std::string::npos ? text.size() : first);
    if (text.size() < 7) text.insert(0, 7 - text.size(), ' ');
  }
  return text;
}

constexpr const char* kPlaceholders[] = {
    "CurrentRelay",  "FrequencyRelay",   "GeneratingUnit",   "Line",          "Load",
    "ModelParameter", "PhaseTapChanger", "PrimeMover",       "Converter",     "RatioTapChanger",
    "ReactiveCapabiltyCurve", "RelayOperate", "SeriesCapacitor", "SeriesReactor", "ShuntCapacitor",
    "ShuntReactor",  "SynchronousMachine", "SVC",            "Switch",        "SwitchType",
    "Transformer",   "ImpedanceCorrection", "TransformerWinding"};

}  // namespace

std::string CSVField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string ModelSetObjectID(const TKsObject* object) {
  if (const auto* owner = dynamic_cast<const TOwnerObject*>(object)) return "Owner_" + owner->fName;
  if (const auto* area = dynamic_cast<const TArea*>(object)) return "Area_" + std::to_string(area->fnum);
  if (const auto* zone = dynamic_cast<const TZone*>(object)) return "Zone_" + std::to_string(zone->fnum);
  if (const auto* sub = dynamic_cast<const TSubstation*>(object)) return "Sub_" + std::to_string(sub->fnum);
  return {};
}

void WriteCSVModelSet(const std::string& fileName, TPowerSystem& ps) {
  TModelSetFile f(fileName);
  if (const TOwnersList* owners = TOwnersList::OfCase(&ps); owners && owners->Count() > 0) {
    f.Line("## Organization.csv");
    f.Line("ID,Name");
    for (int i = 0; i < owners->Count(); ++i)
      if (const TOwnerObject* owner = owners->Item(i)) f.Row({ModelSetObjectID(owner), owner->fName});
  }
  f.Line("## ControlArea.csv");
  f.Line("ID,Name,Description,FrequencyBias");
  for (std::int32_t k = 1; k <= ps.lvarea(); ++k) {
    const TArea* area = ps.Area(k);
    f.Row({ModelSetObjectID(area), area->fname, "", BiasText(AreaFrequencyBias(*area))});
  }
  if (ps.lvzone() > 0) {
    f.Line("## LoadArea.csv");
    f.Line("ID,Name,IsNonConforming");
    for (std::int32_t k = 1; k <= ps.lvzone(); ++k) f.Row({ModelSetObjectID(ps.Zone(k)), ps.Zone(k)->fname, "True"});
  }
  if (ps.SubStations && ps.SubStations->Count() > 0) {
    f.Line("## Substation.csv");
    f.Line("ID,Name,Organization,ControlArea");
    for (int i = 0; i < ps.SubStations->Count(); ++i) {
      const TSubstation* sub = ps.SubStations->Item(i);
      if (!sub) continue;
      f.Row({ModelSetObjectID(sub), sub->fname, ModelSetObjectID(OwnerOfFirstOwnedBus(*sub)),
             ModelSetObjectID(AreaOfFirstBusWithArea(*sub))});
    }
  }
  // The Node table carries its columns only: which buses become nodes is not settled.
  f.Line("## Node.csv");
  f.Line("ID,Name,NominalKV,Substation,IsBusBarSection");
  for (const char* table : kPlaceholders) {
    f.Line(std::string("## ") + table + ".csv");
    f.Line("");
  }
  f.Line("## VoltageRelay.csv");
  f.Close();
}
