#include "platform/UiServices.h"

#include <atomic>
#include <mutex>

#include "platform/ProgramVersion.h"

namespace {
class THeadlessUiServices final : public IUiServices {
 public:
  TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType, TMsgDlgButtons, int, TModalResult defaultResult,
                                 bool addToAutomationList) override {
    if (addToAutomationList) {
      std::lock_guard lock(mutex_);
      messages_.push_back(msg);
    }
    return defaultResult;
  }
  void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor,
                                 bool focusNewLine) override {
    if (TMessageLogSink sink = MessageLogSink()) sink(text, fontColor, fillColor, focusNewLine);
  }
  std::string GetVersionText(bool) override { return ProgramVersionText(); }
  bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string& fileName) override {
    fileName.clear();
    return false;
  }

  std::vector<std::string> Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

THeadlessUiServices& Headless() {
  static THeadlessUiServices headless;
  return headless;
}

std::atomic<IUiServices*> installed{nullptr};
std::atomic<TMessageLogSink> logSink{nullptr};
}  // namespace

void SetMessageLogSink(TMessageLogSink sink) { logSink.store(sink); }
TMessageLogSink MessageLogSink() { return logSink.load(); }

void SetUiServices(IUiServices* services) { installed.store(services); }

IUiServices& UiServices() {
  IUiServices* s = installed.load();
  return s ? *s : Headless();
}

std::vector<std::string> GetAutomationMessages() { return Headless().Messages(); }
void ClearAutomationMessages() { Headless().Clear(); }

TModalResult ShowMessageDialog(const std::string& msg, TMsgDlgType dlgType, TMsgDlgButtons buttons, int helpCtx,
                               TModalResult defaultResult, bool addToAutomationList) {
  return UiServices().ShowMessageDialog(msg, dlgType, buttons, helpCtx, defaultResult, addToAutomationList);
}

void AddToMessageLogWithColors(const std::string& text, TColor fontColor, TColor fillColor, bool focusNewLine) {
  UiServices().AddToMessageLogWithColors(text, fontColor, fillColor, focusNewLine);
}

std::string GetVersionText(bool withBuildDetails) { return UiServices().GetVersionText(withBuildDetails); }
