// Small script commands for the tests of the script engine and the auxiliary-file reader.
#pragma once

#include <string>
#include <vector>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/script/ScriptAction.h"

// What the test commands did, in order.
inline std::vector<std::string>& ScriptTestCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Declares a test command: its keyword, how it parses its arguments and what it does.
#define KS_TEST_COMMAND(Cls, Keyword, ParseBody, ApplyBody)                                              \
  class Cls : public TScriptAction {                                                                     \
   public:                                                                                               \
    struct TClass : TScriptAction::TClass {                                                              \
      using TScriptAction::TClass::TClass;                                                               \
      bool ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,          \
                          TScriptAction* target, std::string& errMsg) const override {                   \
        (void)model;                                                                                      \
        errMsg.clear();                                                                                   \
        if (target) static_cast<Cls*>(target)->args = arguments;                                         \
        ParseBody                                                                                         \
      }                                                                                                   \
    };                                                                                                    \
    KS_CLASS(Cls, TScriptAction)                                                                         \
   public:                                                                                               \
    std::vector<std::string> args;                                                                        \
    bool Apply(TKsGenericDataModel*& model, std::string& errMsg) override {                              \
      (void)model;                                                                                        \
      (void)errMsg;                                                                                       \
      std::string call = Keyword;                                                                         \
      for (const auto& a : args) call += "|" + a;                                                         \
      ScriptTestCalls().push_back(call);                                                                  \
      ApplyBody                                                                                           \
    }                                                                                                     \
  };                                                                                                      \
  inline KS_CLASS_IMPL(Cls, .Name = Keyword)

KS_TEST_COMMAND(TTestEcho, "Echo", return true;, return true;)
KS_TEST_COMMAND(TTestStopFile, "StopFile", return true;, SetScriptAbortState(5); return true;)
KS_TEST_COMMAND(TTestFail, "Fail", return true;, errMsg = "it failed"; return false;)
KS_TEST_COMMAND(TTestNoted, "Noted", return true;, errMsg = "a note"; return true;)
KS_TEST_COMMAND(TTestWarn, "Warn", errMsg = "careful"; return true;, return true;)
KS_TEST_COMMAND(TTestBadArgs, "BadArgs", errMsg = "bad arguments"; return false;, return true;)
KS_TEST_COMMAND(TTestAbort, "RequestAbort", return true;, SetScriptAbortState(4); return true;)
// Reads the auxiliary file named by its first argument into the same model.
KS_TEST_COMMAND(TTestLoad, "LoadFile", return !arguments.empty();,
                return TCustomAuxFileData::ReadAuxFile(UnquoteScriptArgument(args[0]), model, cinfAlways, nullptr,
                                                       nullptr, errMsg);)

// A command with a secret argument.
class TTestSecret : public TScriptAction {
 public:
  struct TClass : TScriptAction::TClass {
    using TScriptAction::TClass::TClass;
    bool ArgumentsAreSecret() const override { return true; }
  };
  KS_CLASS(TTestSecret, TScriptAction)
 public:
  bool Apply(TKsGenericDataModel*& /*model*/, std::string& /*errMsg*/) override { return true; }
};
inline KS_CLASS_IMPL(TTestSecret, .Name = "Secret")

// The test commands, as a model's command list.
inline const std::vector<TKsObjectClass>& TestScriptCommands() {
  static const std::vector<TKsObjectClass> list{&TTestEcho::ClassObject, &TTestStopFile::ClassObject,
                                                &TTestFail::ClassObject,  &TTestNoted::ClassObject,
                                                &TTestWarn::ClassObject,  &TTestBadArgs::ClassObject,
                                                &TTestAbort::ClassObject, &TTestLoad::ClassObject,
                                                &TTestSecret::ClassObject};
  return list;
}
