#include "case/branches/VoltageControlGroup.h"

#include <algorithm>
#include <cmath>

#include "case/branches/Island.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/SwitchedShunt.h"
#include "foundation/numtext/NumberFormat.h"
#include "objects/options/ApplicationOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/UiServices.h"

namespace {
char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return s.substr(b, e - b);
}
std::string SortKey(const std::string& s) {
  std::string t = Trim(s);
  std::transform(t.begin(), t.end(), t.begin(), UpperAscii);
  return t;
}

// ---- Fields: the name at location 0, the status at 1.
using TGroup = TVoltageControlGroup;
constexpr std::string_view kStatusTexts[] = {"ON", "OFF", "FORCEON"};
constexpr const char* kGroupNames[] = {"Name", "Status"};
std::string GroupText(const TKsObject& o, std::int32_t loc, int, int) {
  const TGroup& g = static_cast<const TGroup&>(o);
  if (loc == 0) return g.Name();
  const auto s = static_cast<std::size_t>(g.VoltageControlGroupStatus());
  return std::string(kStatusTexts[s < 3 ? s : 1]);
}
double GroupValue(const TKsObject&, std::int32_t, bool& valid) {
  valid = false;
  return 0;
}
// A status text other than ON, OFF or FORCEON changes nothing; a rename to another group's
// name is refused (with a message while values are entered by hand). Both report success.
bool PutGroup(TKsObject& o, std::int32_t loc, const std::string& text) {
  TGroup& g = static_cast<TGroup&>(o);
  const std::string t = Trim(text);
  if (loc == 1) {
    const std::string u = SortKey(t);
    for (std::size_t k = 0; k < 3; ++k)
      if (u == kStatusTexts[k]) g.SetVoltageControlGroupStatus(static_cast<TVoltageControlGroupStatus>(k));
    return true;
  }
  if (t.empty() || t == g.Name()) return true;
  TVoltageControlGroupList* list = g.MyPS() ? g.MyPS()->VoltageControlGroupList.get() : nullptr;
  const bool sameName = SortKey(t) == SortKey(g.Name());
  if (!list || !list->Find(g.Name())) {
    if (sameName || !list) g.fName = t;
    return true;
  }
  if (!sameName && list->Find(t)) {
    if (InteractiveDataEntry())
      ShowMessageDialog(g.KsClass().objectNamePretty() + " with the name \"" + t + "\" already exists.", mtInformation,
                        mbOK, 0, mrOk, true);
    return true;
  }
  list->Rename(g.Name(), t);
  return true;
}
constexpr TKsFieldRow kGroupRows[] = {
    KsCustomField(ksfield::String, nullptr, SGFieldTypeString, &GroupText, &GroupValue, &PutGroup)
        .LocationNames(kGroupNames)
        .Auth(1000),
};

TVoltageControlGroupList::TShuntVoltageCorrection& Correction() {
  static TVoltageControlGroupList::TShuntVoltageCorrection correction = nullptr;
  return correction;
}
double SystemBase() {
  const double b = GetSystemMVABase();
  return b > 0 ? b : CaseSystemMVABase();
}
}  // namespace

KS_CLASS_IMPL(TVoltageControlGroup, .Name = "VoltageControlGroup", .PrettyName = "Voltage Control Group",
              .Path = "Network", .Fields = kGroupRows, .Keys = KsKeys({ksfield::String, 0}),
              .DataMaintainer = dmsupYes)

TVoltageControlGroup::TVoltageControlGroup(const std::string& name, TPowerSystem* ps) : fName(name), fMyPS(ps) {}

void TVoltageControlGroup::SetVoltageControlGroupStatus(TVoltageControlGroupStatus status) {
  if (status == fVoltageControlGroupStatus) return;
  fVoltageControlGroupStatus = status;
  if (fMyPS) fMyPS->ValidSwitchedShuntControlGroupList = false;
}

std::string TVoltageControlGroup::whoAmI(TIDType, int) const { return fName; }

double TVoltageControlGroup::GetDeviationMeasure(const TSwitchedSHunt& shunt) {
  const TBus* bus = shunt.fRegBus ? shunt.fRegBus : shunt.TheBus;
  if (!bus || !(bus->fvolt > 0.001)) return 0;
  const double v = bus->fvolt, kv = bus->fnomvoltage;
  if (v < shunt.fVLow) return (shunt.fVLow - v) * kv;
  if (v > shunt.fVHigh) return (shunt.fVHigh - v) * kv;
  return 0;
}

TKsOwned<TVoltageControlGroup> TVoltageControlGroup::CreateVoltageControlGroup(const std::string& name,
                                                                               TPowerSystem* ps) {
  return TKsOwned<TVoltageControlGroup>(new TVoltageControlGroup(name, ps));
}

// The owning case answers as data model once the container is built.
IKsDataModel* TVoltageControlGroup::getDataModel() const { return nullptr; }

bool TVoltageControlGroupList::TLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return UpperAscii(x) < UpperAscii(y); });
}

TVoltageControlGroup* TVoltageControlGroupList::Find(const std::string& name) const {
  const auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second.get();
}

bool TVoltageControlGroupList::Add(TKsOwned<TVoltageControlGroup> group) {
  if (!group) return false;
  const std::string key = group->Name();
  return groups_.emplace(key, std::move(group)).second;
}

bool TVoltageControlGroupList::Remove(const std::string& name) { return groups_.erase(name) > 0; }

bool TVoltageControlGroupList::Rename(const std::string& oldName, const std::string& newName) {
  auto node = groups_.extract(oldName);
  if (node.empty()) return false;
  TVoltageControlGroup* other = Find(newName);
  if (other) {
    groups_.insert(std::move(node));
    return false;
  }
  node.mapped()->fName = newName;
  node.key() = newName;
  groups_.insert(std::move(node));
  return true;
}

void TVoltageControlGroupList::SetShuntVoltageCorrection(TShuntVoltageCorrection correction) {
  Correction() = correction;
}

std::vector<TVoltageControlGroup*> TVoltageControlGroupList::Groups() const {
  std::vector<TVoltageControlGroup*> out;
  out.reserve(groups_.size());
  for (const auto& [key, g] : groups_) out.push_back(g.get());
  return out;
}

TVoltageControlGroup* TVoltageControlGroupList::FindVoltageControlGroupByName(const std::string& name,
                                                                              TPowerSystem* ps, bool allowCreate,
                                                                              bool allowMessage,
                                                                              TVoltageControlGroup* defaultReturn) {
  const std::string trimmed = Trim(name);
  if (trimmed.empty()) return nullptr;
  if (TVoltageControlGroup* g = Find(trimmed)) return g;
  // Without a dialog service the question is answered no, as under automation.
  if (!allowCreate || allowMessage) return defaultReturn;
  auto group = TVoltageControlGroup::CreateVoltageControlGroup(trimmed, ps);
  TVoltageControlGroup* raw = group.get();
  Add(std::move(group));
  return raw;
}

TVoltageControlGroup* TVoltageControlGroupList::GotoNextInSortOrder(TVoltageControlGroup* present) const {
  if (groups_.empty()) return present;
  std::vector<TVoltageControlGroup*> sorted = Groups();
  std::stable_sort(sorted.begin(), sorted.end(), [](const TVoltageControlGroup* a, const TVoltageControlGroup* b) {
    return SortKey(a->Name()) < SortKey(b->Name());
  });
  const auto it = std::find(sorted.begin(), sorted.end(), present);
  if (it == sorted.end() || it + 1 == sorted.end()) return sorted.front();
  return *(it + 1);
}

void TVoltageControlGroupList::PopulateStringList(std::vector<std::string>& choices) const {
  for (const auto& [key, g] : groups_) choices.push_back(g->Name());
}

namespace {
// A member the group may move now: discrete voltage control with a proper band, in service on
// a connected bus that no AVR generator holds, and allowed by the group's status.
bool GroupCandidate(TSwitchedSHunt& s) {
  const TVoltageControlGroup* g = s.fVoltageControlGroup;
  TBus* bus = s.TheBus;
  if (!g || !bus || bus->getStatus() != 1 || !s.StatusIncludingReferenceLineStatusBoolean()) return false;
  if (s.ConMode() != 1 || s.getRegType() != ssrtVoltage || !(s.fVHigh > s.fVLow)) return false;
  TBus* reg = s.fRegBus ? s.fRegBus : bus;
  float setPoint = 0;
  if (!bus->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(setPoint) ||
      !reg->GetWhetherAllGeneratorsRegulatingThisBusAreSetOffAVR(setPoint) || bus->GenAvrable())
    return false;
  return g->VoltageControlGroupStatus() == vcgsForceOn ||
         (g->VoltageControlGroupStatus() == vcgsOn && s.ShuntEnabledForControl(false));
}
}  // namespace

bool TVoltageControlGroupList::ProcessForSolution(TPowerSystem& ps) {
  if (groups_.empty()) return false;
  for (const auto& [key, g] : groups_) {
    g->LowShunt = g->HighShunt = nullptr;
    g->LowDeviation = g->HighDeviation = g->LowShuntNewValue = g->HighShuntNewValue = 0;
  }
  // Candidates: per group and side, the one closest to its band (the first on a tie).
  for (std::int32_t k = 1; k <= ps.lvbus(); ++k) {
    TBus* bus = ps.Bus(k);
    if (bus->NumSwitchedShunts() == 0 || !bus->pIsland || bus->pIsland->SolutionInformation().GivenUpSolving) continue;
    for (int p = 0; p < bus->NumSwitchedShunts(); ++p) {
      TSwitchedSHunt* s = bus->GetSwitchedShuntAtPos(p);
      if (!s || !GroupCandidate(*s)) continue;
      TVoltageControlGroup* g = s->fVoltageControlGroup;
      const double d = TVoltageControlGroup::GetDeviationMeasure(*s);
      if (d == 0) continue;
      const double next = s->NextStep(d > 0);
      if (!(std::fabs(next - s->PRIVATE_NomValue) > 0.001)) continue;
      if (d > 0 && (!g->LowShunt || g->LowDeviation > d)) {
        g->LowShunt = s, g->LowDeviation = d, g->LowShuntNewValue = next;
      } else if (d < 0 && (!g->HighShunt || d > g->HighDeviation)) {
        g->HighShunt = s, g->HighDeviation = d, g->HighShuntNewValue = next;
      }
    }
  }
  const bool quiet = TTavSolutionOptions::getSuppressSwitchedShuntMessages();
  const double base = SystemBase();
  bool changed = false;
  int messages = 0;
  for (const auto& [key, g] : groups_) {
    TSwitchedSHunt* s = g->LowShunt ? g->LowShunt : g->HighShunt;
    if (!s) continue;
    const double newValue = g->LowShunt ? g->LowShuntNewValue : g->HighShuntNewValue;
    const double oldValue = s->PRIVATE_NomValue;
    changed = true;
    if (s->TheBus->pIsland) s->TheBus->pIsland->SolutionInformation().SwitchedShuntChange = true;
    const double delta = newValue - oldValue;
    s->changeNomValue(ps.YBus, static_cast<float>(newValue));
    if (std::fabs(delta) > 0.01 && !quiet) {
      const std::string text = "For Voltage Control Group " + g->Name() + ", " + s->objectName() + " " +
                               s->whoAmI(TTavSolutionOptions::GetMessLogIDType(), 5) + " moved from " +
                               FloatToStrWidth(oldValue * base, 6, 1) + " to " + FloatToStrWidth(newValue * base, 6, 1) +
                               " Mvars";
      const bool focus = ++messages == 20;
      if (focus) messages = 0;
      AddToMessageLogWithColors(text, TTavSolutionOptions::getColorSwitchedShuntMessages(), clWhite, focus);
    }
    if (Correction()) Correction()(ps, *s, delta, newValue);
    if (TTavSolutionOptions::getPreventOscillations()) {
      s->FixOscillations(delta, true);
      s->fprevdel = delta;
    }
  }
  return changed;
}
