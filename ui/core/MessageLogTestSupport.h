// Test doubles of the log tests: a user-interface backend that records what it is asked and
// answers from a script, and a view with fixed measurements.
#pragma once

#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/UiServices.h"
#include "ui/core/MessageLogList.h"

struct TScriptedUi : IUiServices {
  std::vector<std::string> shown;
  std::deque<TModalResult> answers;  // empty: the default answer
  int fileQuestions = 0;
  std::string fileAnswer;  // empty: the dialog is cancelled

  TScriptedUi() { SetUiServices(this); }
  ~TScriptedUi() override { SetUiServices(nullptr); }
  TModalResult ShowMessageDialog(const std::string& m, TMsgDlgType, TMsgDlgButtons, int, TModalResult def,
                                 bool) override {
    shown.push_back(m);
    if (answers.empty()) return def;
    const TModalResult r = answers.front();
    answers.pop_front();
    return r;
  }
  void AddToMessageLogWithColors(const std::string& text, TColor f, TColor b, bool focus) override {
    if (TMessageLogSink sink = MessageLogSink()) sink(text, f, b, focus);
  }
  std::string GetVersionText(bool) override { return {}; }
  bool AskFileName(bool, const std::string&, const std::string&, const std::string&, std::string& name) override {
    ++fileQuestions;
    name = fileAnswer;
    return !name.empty();
  }
};

// Every character is 7 pixels wide; the control is 300 by 200 with a single border.
struct TFixedView : ICircularListView {
  int invalidations = 0;
  std::string clipboard;
  std::deque<std::string> inputs;
  int width = 300, height = 200;
  void Invalidate() override { ++invalidations; }
  void LinesChanged() override {}
  void CurrentRowChanged(std::int32_t) override {}
  int TextWidth(const std::string& t) override { return 7 * static_cast<int>(t.size()); }
  int ControlWidth() override { return width; }
  int ControlHeight() override { return height; }
  bool SingleBorder() override { return true; }
  void FontChanged() override {}
  void TimerChanged() override {}
  void DoubleClick() override {}
  void CopyTextToClipboard(const std::string& t) override { clipboard = t; }
  std::string logFileAnswer;
  int logFileQuestions = 0;
  bool AskLogFileName(std::string& name) override {
    ++logFileQuestions;
    name = logFileAnswer;
    return !name.empty();
  }
  std::string InputStringBox(const std::string&, const std::string&, const std::string& def) override {
    if (inputs.empty()) return def;
    std::string s = inputs.front();
    inputs.pop_front();
    return s;
  }
};

// A fresh folder under the system's temporary folder, removed afterwards.
struct TTempFolder {
  std::filesystem::path path;
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "msglog_test_XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadWholeFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
