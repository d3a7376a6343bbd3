// Keyboard shortcut actions: a key combination bound to opening a one-line diagram, running a
// script or controlling the companion program. Each binding is an object of the object model
// (key, action type, arguments), so grids and auxiliary files list and edit it like any other;
// the process-wide list keeps them sorted by key, rotates through the one-line bindings on a
// timer and is saved to and read from a key of the user's settings store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"
#include "platform/MainQueue.h"
#include "ui/core/ShortCutKeys.h"

class TSettingsStore;

// Action type keywords.
inline constexpr const char* kShortCutOnelineView = "ONELINEVIEW";
inline constexpr const char* kShortCutScriptExec = "SCRIPTEXEC";
inline constexpr const char* kShortCutCompanion = "COMPANIONCONTROL";

// The message that asks the main form to run the shortcut whose code is the first parameter.
constexpr std::uint32_t WM_KS_RUN_SHORTCUT = WM_USER + 125;  // 1149

// Field 1304 (key, as shortcut text), 1305 (type keyword) and 1306 (arguments 0 to 8);
// entering them takes authority level 10.
class TKsShortCutAction : public TKsObject {
 public:
  struct TClass : TKsObject::TClass {
    using TKsObject::TClass::TClass;
    // Arguments are captioned by their number.
    std::string SGGetFieldAvail(TSGFieldType field, std::int32_t location, std::int32_t& MaxBusLoc,
                                IKsDataModel* dataModel) const override;
    std::string SGGetColHeader(TSGFieldType field, std::int32_t location) const override;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TKsShortCutAction, TKsObject)
 public:
  TKsShortCutAction() = default;
  TKsShortCutAction(TShortCut shortCut, std::string type, const std::vector<std::string>* arguments = nullptr);

  TShortCut ShortCut() const { return theShortCut; }
  void SetShortCut(TShortCut value) { theShortCut = value; }

  // Argument i, or the default of index i when there is none: 2 "CLOSE", 3 and 4 "80.0",
  // 5 and 6 "10.0", 7 "NEW", 8 "NO", any other the empty text.
  std::string GetArgument(int i) const;
  // The shortcut text, ":", and what the action does with its arguments.
  std::string getInfoString() const;

  TShortCut theShortCut = 0;
  std::vector<std::string> Arguments;
  std::string TypeOfShortCut;
};

// What the main form does when a shortcut is run; the default does nothing (the server has
// no one-line windows to open). Installed by the program that can open them.
class IKsShortCutRunner {
 public:
  virtual void OpenOneline(const TKsShortCutAction& action) = 0;
  virtual void RunScript(const std::string& scriptFile) = 0;
  virtual void ControlCompanion(const TKsShortCutAction& action) = 0;

 protected:
  ~IKsShortCutRunner() = default;
};
void SetShortCutRunner(IKsShortCutRunner* runner);  // not owned; null: nothing runs
// Runs the action of the type (trimmed, any letter case); false for a type nothing runs.
bool RunShortCutAction(const TKsShortCutAction& action);

// The rotation timer as the list sees it. The list starts with one that only keeps its
// settings; the window layer hands it a real one that ticks.
class IKsRotationTimer {
 public:
  virtual ~IKsRotationTimer() = default;
  virtual int Interval() const = 0;  // milliseconds
  virtual void SetInterval(int milliseconds) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool value) = 0;
};

// The owning list of shortcut actions, sorted by code (ascending, unsigned; equal codes keep
// their order of addition).
class TKsShortCutActionList {
 public:
  TKsShortCutActionList();
  ~TKsShortCutActionList();
  TKsShortCutActionList(const TKsShortCutActionList&) = delete;
  TKsShortCutActionList& operator=(const TKsShortCutActionList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // Action i (0-based); EListError outside the list.
  TKsShortCutAction* Item(int i) const;
  // Takes the action and sorts the list again; answers it.
  TKsShortCutAction* Add(TKsOwned<TKsShortCutAction> action);
  // Frees action i; EListError outside the list.
  void Delete(int i);
  void Clear();
  // The first action with the code, or null.
  TKsShortCutAction* FindShortCut(TShortCut tempShortCut) const;
  // The action named by a shortcut text, as auxiliary files address it; when there is none
  // and creating is allowed, a new action of that code without type and arguments is added.
  // Null for a text that names no key combination.
  TKsShortCutAction* FindOrCreateByText(const std::string& shortCutText, bool createWhenMissing);

  // Rotation delay in seconds (the interval in milliseconds / 1000) and rotation on or off.
  int TimerDelay() const;
  void SetTimerDelay(int seconds);
  bool TimerEnabled() const;
  void SetTimerEnabled(bool value);
  IKsRotationTimer& RotationTimer() const { return *timer_; }
  // Replaces the timer, carrying over interval and state.
  void SetRotationTimer(std::unique_ptr<IKsRotationTimer> timer);

  // The main form that rotation and shortcut keys send their message to; 0 when the program
  // has none.
  HWND MainForm() const { return mainForm_; }
  void SetMainForm(HWND wnd) { mainForm_ = wnd; }
  // Index of the one-line action shown last.
  std::int32_t LastShortCut = 0;
  // Runs the first action of the code (what the main form does with the run-shortcut
  // message); false when there is none or nothing runs its type.
  bool RunShortCut(TShortCut code) const;
  // One tick: posts the next one-line action after LastShortCut (wrapping) to the main form.
  void RotateToNextOnelineShortCut();

  // The settings key at the path: rotation values and one subkey per action.
  void ReadFromRegistry(const std::string& theRootRegistryPath);
  void ReadFromRegistry(const std::string& theRootRegistryPath, TSettingsStore& store);
  // False when the settings could not be written to their file.
  bool WriteToRegistry(const std::string& theRootRegistryPath);
  bool WriteToRegistry(const std::string& theRootRegistryPath, TSettingsStore& store);

  // Runs after every change of the list's contents (the window layer rebinds its keys).
  std::function<void()> OnChange;

 private:
  void Sort();
  void Changed();

  std::vector<TKsOwned<TKsShortCutAction>> items_;
  std::unique_ptr<IKsRotationTimer> timer_;
  HWND mainForm_ = 0;
};

// The process-wide list, created on first use.
TKsShortCutActionList& ShortCutActions();

// Setting names under the list's key.
inline constexpr const char* kRotationDelayValue = "ONELINEROTATIONTIMERDELAY";
inline constexpr const char* kRotationEnabledValue = "ONELINEROTATIONTIMERENABLED";
