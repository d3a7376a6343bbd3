#include "ui/core/KsShortCuts.h"

#include <algorithm>
#include <atomic>

#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"
#include "platform/Settings.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"

namespace {

constexpr std::int32_t kHighestArgument = 8;
constexpr int kEnterAuthority = 10;
// A timer's interval before anybody sets one, in milliseconds.
constexpr int kDefaultTimerInterval = 1000;
constexpr int kDefaultRotationDelay = 30;

using TAction = TKsShortCutAction;
std::string KeyText(const TAction& a) { return ShortCutToText(a.theShortCut); }
void SetKey(TAction& a, const std::string& text) { a.theShortCut = TextToShortCut(text); }
std::string ArgText(const TAction& a, std::int32_t location) {
  return static_cast<std::size_t>(location) < a.Arguments.size() ? a.Arguments[static_cast<std::size_t>(location)]
                                                                 : std::string();
}
void SetArg(TAction& a, std::int32_t location, const std::string& text) {
  if (a.Arguments.size() <= static_cast<std::size_t>(location)) a.Arguments.resize(static_cast<std::size_t>(location) + 1);
  a.Arguments[static_cast<std::size_t>(location)] = text;
}

constexpr TKsFieldRow kShortCutRows[] = {
    KsProperty<&KeyText, &SetKey>(ksfield::KeyBoardShortCut, "KeyBoardShortCut").Auth(kEnterAuthority),
    KsField<&TAction::TypeOfShortCut>(ksfield::KeyBoardShortCutType, "KeyBoardShortCutType").Auth(kEnterAuthority),
    KsProperty<&ArgText, &SetArg>(ksfield::KeyBoardShortCutArg, "KeyBoardShortCutArg")
        .Locations(kHighestArgument + 1)
        .Auth(kEnterAuthority),
};

bool SameType(const std::string& type, const char* keyword) { return UpperCase(Trim(type)) == keyword; }

std::atomic<IKsShortCutRunner*> shortCutRunner{nullptr};

// Keeps the timer settings; never ticks.
class TSettingsOnlyTimer final : public IKsRotationTimer {
 public:
  int Interval() const override { return interval_; }
  void SetInterval(int milliseconds) override { interval_ = milliseconds; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool value) override { enabled_ = value; }

 private:
  int interval_ = kDefaultTimerInterval;
  bool enabled_ = false;
};

std::string SubKeyPath(const std::string& root, const std::string& name) {
  std::string path = root;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path + "\\" + name;
}

int DecimalDigits(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

KS_CLASS_IMPL(TKsShortCutAction, .Name = "ShortCut", .Path = "Options", .Fields = kShortCutRows,
              .Keys = KsKeys({ksfield::KeyBoardShortCut, 0}))

// ---- Action ----

TKsShortCutAction::TKsShortCutAction(TShortCut shortCut, std::string type, const std::vector<std::string>* arguments)
    : theShortCut(shortCut), TypeOfShortCut(std::move(type)) {
  if (arguments != nullptr) Arguments = *arguments;
}

std::string TKsShortCutAction::GetArgument(int i) const {
  if (i >= 0 && static_cast<std::size_t>(i) < Arguments.size()) return Arguments[static_cast<std::size_t>(i)];
  switch (i) {
    case 2: return "CLOSE";
    case 3:
    case 4: return "80.0";
    case 5:
    case 6: return "10.0";
    case 7: return "NEW";
    case 8: return "NO";
    default: return {};
  }
}

std::string TKsShortCutAction::getInfoString() const {
  std::string s = ShortCutToText(theShortCut) + ":";
  const std::string first = GetArgument(0);
  if (TypeOfShortCut == kShortCutOnelineView)
    s += " Oneline : " + ExtractFileName(first) + " : " + ExtractFilePath(first);
  else if (TypeOfShortCut == kShortCutScriptExec)
    s += " Script : " + ExtractFileName(first) + " : " + ExtractFilePath(first);
  else if (TypeOfShortCut == kShortCutCompanion)
    s += " Companion program : " + first + " : " + GetArgument(1);
  return s;
}

std::string TKsShortCutAction::TClass::SGGetFieldAvail(TSGFieldType field, std::int32_t location,
                                                       std::int32_t& MaxBusLoc, IKsDataModel* dataModel) const {
  if (field != ksfield::KeyBoardShortCutArg) return TKsObject::TClass::SGGetFieldAvail(field, location, MaxBusLoc, dataModel);
  MaxBusLoc = kHighestArgument;
  if (location < 0 || location > kHighestArgument) return {};
  return GetObjectFieldCaption(this, field, 0) + std::to_string(location);
}

std::string TKsShortCutAction::TClass::SGGetColHeader(TSGFieldType field, std::int32_t location) const {
  if (field != ksfield::KeyBoardShortCutArg) return TKsObject::TClass::SGGetColHeader(field, location);
  return GetObjectFieldCaption(this, field, 0) + std::to_string(location);
}

std::string TKsShortCutAction::TClass::sgGetFieldDescription(TSGFieldType field, std::int32_t location) const {
  if (field != ksfield::KeyBoardShortCutArg) return TKsObject::TClass::sgGetFieldDescription(field, location);
  return GetObjectFieldDescription(this, field, 0) + std::to_string(location) +
         GetObjectFieldDescription(this, field, 1);
}

// ---- Running ----

void SetShortCutRunner(IKsShortCutRunner* runner) { shortCutRunner.store(runner); }

bool RunShortCutAction(const TKsShortCutAction& action) {
  IKsShortCutRunner* runner = shortCutRunner.load();
  if (runner == nullptr) return false;
  if (SameType(action.TypeOfShortCut, kShortCutOnelineView))
    runner->OpenOneline(action);
  else if (SameType(action.TypeOfShortCut, kShortCutScriptExec))
    runner->RunScript(action.GetArgument(0));
  else if (SameType(action.TypeOfShortCut, kShortCutCompanion))
    runner->ControlCompanion(action);
  else
    return false;
  return true;
}

// ---- List ----

TKsShortCutActionList::TKsShortCutActionList() : timer_(std::make_unique<TSettingsOnlyTimer>()) {}
TKsShortCutActionList::~TKsShortCutActionList() = default;

TKsShortCutAction* TKsShortCutActionList::Item(int i) const {
  if (i < 0 || i >= Count()) RaiseListIndexError(i);
  return items_[static_cast<std::size_t>(i)].get();
}

void TKsShortCutActionList::Sort() {
  std::stable_sort(items_.begin(), items_.end(),
                   [](const auto& a, const auto& b) { return a->theShortCut < b->theShortCut; });
}

void TKsShortCutActionList::Changed() {
  if (OnChange) OnChange();
}

TKsShortCutAction* TKsShortCutActionList::Add(TKsOwned<TKsShortCutAction> action) {
  TKsShortCutAction* added = action.get();
  if (added == nullptr) return nullptr;
  items_.push_back(std::move(action));
  Sort();
  Changed();
  return added;
}

void TKsShortCutActionList::Delete(int i) {
  if (i < 0 || i >= Count()) RaiseListIndexError(i);
  items_.erase(items_.begin() + i);
  Sort();
  Changed();
}

void TKsShortCutActionList::Clear() {
  items_.clear();
  Changed();
}

TKsShortCutAction* TKsShortCutActionList::FindShortCut(TShortCut tempShortCut) const {
  for (const auto& a : items_)
    if (a->theShortCut == tempShortCut) return a.get();
  return nullptr;
}

TKsShortCutAction* TKsShortCutActionList::FindOrCreateByText(const std::string& shortCutText, bool createWhenMissing) {
  const TShortCut code = TextToShortCut(shortCutText);
  if (code == 0) return nullptr;
  if (TKsShortCutAction* found = FindShortCut(code)) return found;
  if (!createWhenMissing) return nullptr;
  return Add(TKsOwned<TKsShortCutAction>(new TKsShortCutAction(code, {})));
}

int TKsShortCutActionList::TimerDelay() const { return timer_->Interval() / 1000; }
void TKsShortCutActionList::SetTimerDelay(int seconds) { timer_->SetInterval(seconds * 1000); }
bool TKsShortCutActionList::TimerEnabled() const { return timer_->Enabled(); }
void TKsShortCutActionList::SetTimerEnabled(bool value) { timer_->SetEnabled(value); }

void TKsShortCutActionList::SetRotationTimer(std::unique_ptr<IKsRotationTimer> timer) {
  if (timer == nullptr) timer = std::make_unique<TSettingsOnlyTimer>();
  timer->SetInterval(timer_->Interval());
  timer->SetEnabled(timer_->Enabled());
  timer_->SetEnabled(false);
  timer_ = std::move(timer);
}

bool TKsShortCutActionList::RunShortCut(TShortCut code) const {
  const TKsShortCutAction* action = FindShortCut(code);
  return action != nullptr && RunShortCutAction(*action);
}

void TKsShortCutActionList::RotateToNextOnelineShortCut() {
  const int count = Count();
  if (count == 0 || mainForm_ == 0) return;
  // The walk starts after LastShortCut and stops before coming back to it. When deletions
  // left LastShortCut outside the list it would never come back: every entry is examined
  // from the first instead.
  const bool inList = LastShortCut >= 0 && LastShortCut < count;
  int i = inList ? (LastShortCut + 1) % count : 0;
  for (int steps = inList ? count - 1 : count; steps > 0; --steps, i = (i + 1) % count) {
    const TKsShortCutAction& a = *items_[static_cast<std::size_t>(i)];
    if (SameType(a.TypeOfShortCut, kShortCutOnelineView)) {
      PostMessage(mainForm_, WM_KS_RUN_SHORTCUT, a.theShortCut, 0);
      LastShortCut = i;
      return;
    }
  }
}

void TKsShortCutActionList::ReadFromRegistry(const std::string& theRootRegistryPath) {
  ReadFromRegistry(theRootRegistryPath, TSettingsStore::User());
}

void TKsShortCutActionList::ReadFromRegistry(const std::string& path, TSettingsStore& store) {
  items_.clear();
  int delay = kDefaultRotationDelay;
  int enabled = 0;
  store.ReadInteger(path, kRotationDelayValue, delay);
  store.ReadInteger(path, kRotationEnabledValue, enabled);
  SetTimerDelay(delay);
  SetTimerEnabled(enabled != 0);
  for (const std::string& name : store.SubKeyNames(path)) {
    const std::string sub = SubKeyPath(path, name);
    std::string type;
    if (!store.ReadString(sub, "Type", type)) continue;
    std::vector<std::string> valueNames = store.ValueNames(sub);
    std::stable_sort(valueNames.begin(), valueNames.end(),
                     [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    std::vector<std::string> args;
    for (const std::string& v : valueNames) {
      std::string arg;
      if (UpperCase(v).find("ARG") != std::string::npos && store.ReadString(sub, v, arg)) args.push_back(arg);
    }
    items_.push_back(TKsOwned<TKsShortCutAction>(new TKsShortCutAction(TextToShortCut(name), type, &args)));
  }
  Sort();
  Changed();
}

bool TKsShortCutActionList::WriteToRegistry(const std::string& theRootRegistryPath) {
  return WriteToRegistry(theRootRegistryPath, TSettingsStore::User());
}

bool TKsShortCutActionList::WriteToRegistry(const std::string& path, TSettingsStore& store) {
  store.DeleteKey(path);
  store.CreateKey(path);
  store.WriteInteger(path, kRotationDelayValue, TimerDelay());
  store.WriteInteger(path, kRotationEnabledValue, TimerEnabled() ? 1 : 0);
  std::vector<std::string> written;
  for (const auto& a : items_) {
    const std::string name = ShortCutToText(a->theShortCut);
    // A key without a name would land in the list's own key, and a second action of the same
    // key would mix its arguments into the first one's: neither could be read back.
    if (name.empty()) continue;
    if (std::any_of(written.begin(), written.end(), [&](const std::string& w) { return SameText(w, name); })) continue;
    written.push_back(name);
    const std::string sub = SubKeyPath(path, name);
    store.CreateKey(sub);
    store.WriteString(sub, "Type", a->TypeOfShortCut);
    const int count = static_cast<int>(a->Arguments.size());
    const int digits = DecimalDigits(count > 0 ? count - 1 : 0);
    for (int i = 0; i < count; ++i)
      store.WriteString(sub, "ARG" + IntToStrZeroPad(i, digits), a->Arguments[static_cast<std::size_t>(i)]);
  }
  return store.Flush();
}

TKsShortCutActionList& ShortCutActions() {
  static TKsShortCutActionList list;
  return list;
}
