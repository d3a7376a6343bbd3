#include "ui/core/UiCore.h"

#include "objects/options/EnvironmentOptions.h"
#include "platform/UiServices.h"
#include "ui/core/KsShortCuts.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogOptions.h"

namespace {
// Dialogs go to the message-dialog core; everything else to the backend found at registration.
class TUiCoreServices final : public IUiServices {
 public:
  IUiServices* inner = nullptr;

  TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                                 TModalResult defaultResult, bool addToAutomationList) override {
    return RunMessageDialog(msg, dlgType, buttons, helpCtx, defaultResult, addToAutomationList);
  }
  void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor,
                                 bool focusNewLine) override {
    inner->AddToMessageLogWithColors(text, fontColor, fillColor, focusNewLine);
  }
  std::string GetVersionText(bool withBuildDetails) override { return inner->GetVersionText(withBuildDetails); }
  bool AskFileName(bool saveDialog, const std::string& defExt, const std::string& filter, const std::string& title,
                   std::string& fileName) override {
    return inner->AskFileName(saveDialog, defExt, filter, title, fileName);
  }
};

const TKsOnelineRotation kShortCutRotation{
    [] { return static_cast<std::int32_t>(ShortCutActions().TimerDelay()); },
    [](std::int32_t seconds) { ShortCutActions().SetTimerDelay(seconds); },
    [] { return ShortCutActions().TimerEnabled(); }, [](bool on) { ShortCutActions().SetTimerEnabled(on); }};

TUiCoreServices& CoreServices() {
  static TUiCoreServices services;
  return services;
}
}  // namespace

void RegisterUiCore() {
  RegisterOptionsClass(&TMessLogOptions::ClassObject, ksaMessLog);
  SetOnelineRotation(&kShortCutRotation);
  TUiCoreServices& core = CoreServices();
  IUiServices& present = UiServices();
  if (&present == &core) return;
  TavAutoMessages();  // the automation list exists from start-up
  core.inner = &present;
  SetUiServices(&core);
}
