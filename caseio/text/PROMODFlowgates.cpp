#include "caseio/text/PROMODFlowgates.h"

#include <array>
#include <vector>

#include "case/branches/TRLine.h"
#include "case/elements/Bus.h"
#include "case/container/PowerSystem.h"
#include "case/interfaces/Interface.h"
#include "foundation/captions/CaptionLookup.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/options/EnvironmentOptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"
#include "ui/core/MessageDialogs.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr const char* kUnit = "FileIO";

enum class TPromodError {
  NotEnoughParameters,
  UnknownKeyword,
  UnexpectedContingency,
  CannotNest,
  UnexpectedBaseCase,
  CouldNotReadNumber,
  NoInterfaceName
};

struct TErrorKeys {
  const char* Msg;
  const char* Log;
};
constexpr std::array<TErrorKeys, 7> kErrorKeys = {{
    {"KsT_Msg_NotenoughparametersforkeywordLineSyntaxError", "KsT_Log_ReadPROMODFlowgatesErrorNotenoughparametersforkeyw"},
    {"KsT_Msg_UnknownkeywordLineSyntaxError", "KsT_Log_ReadPROMODFlowgatesErrorUnknownkeywordLine"},
    {"KsT_Msg_UnexpectedContingencykeywordLineSyntaxError", "KsT_Log_ReadPROMODFlowgatesErrorUnexpectedContingencykeywo"},
    {"KsT_Msg_CannotnestInterfaceorContingencyblocksLineSyntaxEr", "KsT_Log_ReadPROMODFlowgatesErrorCannotnestInterfaceorConti"},
    {"KsT_Msg_UnexpectedBaseCasekeywordLineSyntaxError", "KsT_Log_ReadPROMODFlowgatesErrorUnexpectedBaseCasekeywordL"},
    {"KsT_Msg_CouldntreadnumberLineSyntaxError", "KsT_Log_ReadPROMODFlowgatesErrorCouldntreadnumberLine"},
    {"KsT_Msg_NointerfacenamespecifiedLineError", "KsT_Log_ReadPROMODFlowgatesErrorNointerfacenamespecifiedLi"},
}};

// Shows the error (a captioned OK message; none under automation) and logs it.
void ReportPROMODFlowgateError(TPromodError kind, const std::string& line, int lineNumber) {
  const TErrorKeys& keys = kErrorKeys[static_cast<std::size_t>(kind)];
  const std::string msg = keys.Msg;
  ShowCaptionedMessage(GetMSGCaption(kUnit, msg + ":1") + "\r\n\r\n" + GetMSGCaption(kUnit, msg + ":2") +
                           std::to_string(lineNumber) + ": " + line,
                       GetMSGCaption(kUnit, msg + ":3"));
  AddToMessageLog(GetLOGCaption(kUnit, keys.Log) + std::to_string(lineNumber), true);
}

void Warn(const char* key, int lineNumber) {
  AddToMessageLog(GetLOGCaption(kUnit, key) + std::to_string(lineNumber), true);
}

// Tokens separated by runs of blanks and tabs; a part between the quote characters stays one
// token with its quotes; outside quotes "!" starts a trailing comment (a line opening with
// "!" is a comment line and is tokenised whole).
std::vector<std::string> Tokens(const std::string& line, char quote) {
  const bool commentLine = !line.empty() && line[0] == '!';
  std::vector<std::string> tokens;
  std::string token;
  bool inQuote = false;
  for (char c : line) {
    if (inQuote) {
      token += c;
      if (c == quote) inQuote = false;
      continue;
    }
    if (c == quote) {
      inQuote = true;
      token += c;
    } else if (c == '!' && !commentLine) {
      break;
    } else if (c == ' ' || c == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

std::string Unquoted(const std::string& token, char quote) {
  if (token.size() >= 2 && token.front() == quote && token.back() == quote) return token.substr(1, token.size() - 2);
  if (!token.empty() && token.front() == quote) return token.substr(1);
  return token;
}

std::string Circuit(const std::string& token) { return token.size() > 2 ? token.substr(0, 2) : token; }

bool Integer(const std::string& token, std::int32_t& value) {
  int v = 0;
  if (!StringClass::isInteger(token, v)) return false;
  value = v;
  return true;
}

bool Real(const std::string& token, double& value) {
  bool ok = false;
  value = StrToFloatDefOk(token, 0.0, ok);
  return ok;
}

struct TPair {
  TInterface* Forward = nullptr;
  TInterface* Reverse = nullptr;
  explicit operator bool() const { return Forward && Reverse; }
};

// Adds the branch to both interfaces of the pair, metered in opposite directions.
void AddBranch(const TPair& pair, TTRLine* branch, std::int32_t fromBus, std::uint8_t kind) {
  const bool fromIsFrom = branch->pfbs && branch->pfbs->fnum == fromBus;
  pair.Forward->AddElement(kind, branch, nullptr, false, fromIsFrom, 1.0f);
  pair.Reverse->AddElement(kind, branch, nullptr, false, !fromIsFrom, 1.0f);
}

}  // namespace

bool MakePROMODInterfaceName(TPowerSystem& ps, const std::string& pending, std::int32_t fromBus, std::int32_t toBus,
                             const std::string& circuit, std::string& name) {
  name = pending;
  if (name == "FORWARD" || name == "REVERSE") {
    TTRLine* branch = ps.FindLineFast(fromBus, toBus, circuit);
    if (!branch) return false;
    name += " " + branch->whoAmI(idNameKV, 0);
  }
  if (ps.FindInterface(name)) {
    const std::string base = name;
    for (int k = 1;; ++k) {
      name = base + " #" + std::to_string(k);
      if (!ps.FindInterface(name)) break;
    }
  }
  return true;
}

bool ReadPROMODFlowgates(const std::string& fileName, TPowerSystem& ps) {
  TTextFile file;
  file.Assign(fileName);
  if (!file.Reset()) throw EFOpenError("Cannot open the PROMOD flowgate file \"" + fileName + "\"");
  std::vector<std::string> lines;
  for (std::string line; file.ReadLn(line);) lines.push_back(line);
  file.Close();

  enum class TBlock { None, Interface, Contingency } block = TBlock::None;
  bool baseCase = false;
  bool contingencyAllowed = false;
  std::int32_t number = 0;
  std::string pendingForward = "FORWARD", pendingReverse = "REVERSE";
  TPair current, target;
  const double base = GetSystemMVABaseInPowerUnits() > 0 ? GetSystemMVABaseInPowerUnits() : 100.0;
  const auto perUnit = [&](double mva) { return static_cast<float>(mva / base); };
  const auto resetNames = [&] {
    pendingForward = "FORWARD";
    pendingReverse = "REVERSE";
  };
  // Creates and inserts the pair (limits A and C of each), answering the interfaces the case
  // now holds under those names.
  const auto makePair = [&](const std::string& forward, const std::string& reverse, double fwdA, double revA,
                            double fwdC, double revC) {
    BranchLimitArray forwardLimits{}, reverseLimits{};
    forwardLimits[0] = perUnit(fwdA);
    forwardLimits[2] = perUnit(fwdC);
    reverseLimits[0] = perUnit(-revA);
    reverseLimits[2] = perUnit(-revC);
    TPair pair;
    pair.Forward = ps.InsertInterface(new TInterface(&ps, number, forward, forwardLimits));
    pair.Reverse = ps.InsertInterface(new TInterface(&ps, number + 1, reverse, reverseLimits));
    pair.Forward->UseNames = pair.Reverse->UseNames = true;
    return pair;
  };

  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const int lineNumber = static_cast<int>(index) + 1;
    if (Trim(line).empty()) continue;
    std::vector<std::string> tokens = Tokens(line, '"');
    if (tokens.empty()) continue;
    const std::string keyword = UpperCase(tokens[0]);
    const auto fail = [&](TPromodError kind) {
      ReportPROMODFlowgateError(kind, line, lineNumber);
      return false;
    };
    if (line[0] == '!') {
      if (tokens.size() >= 5 && UpperCase(tokens[1]) == "NERCID:" && UpperCase(tokens[3]) == "BOF:" &&
          block != TBlock::Interface) {
        const std::string name = Unquoted(tokens[4], '"');
        if (!name.empty()) {
          pendingForward = "FORWARD " + name;
          pendingReverse = "REVERSE " + name;
        }
      }
      continue;
    }
    if (keyword == "MONITORED") {
      if (block != TBlock::None) return fail(TPromodError::CannotNest);
      if (tokens.size() < 5) return fail(TPromodError::NotEnoughParameters);
      if (baseCase) contingencyAllowed = true;
      std::int32_t from = 0, to = 0;
      if (!Integer(tokens[2], from) || !Integer(tokens[3], to)) return fail(TPromodError::CouldNotReadNumber);
      const std::string circuit = Circuit(tokens[4]);
      double fwdA = 0, revA = 0, fwdC = 0, revC = 0;
      if (tokens.size() >= 16) {
        const std::size_t first = baseCase ? 10 : 8;
        if (!Real(tokens[first + 1], fwdA) || !Real(tokens[first], revA) || !Real(tokens[first + 5], fwdC) ||
            !Real(tokens[first + 4], revC))
          return fail(TPromodError::CouldNotReadNumber);
      }
      std::string forward, reverse;
      if (!MakePROMODInterfaceName(ps, pendingForward, from, to, circuit, forward) ||
          !MakePROMODInterfaceName(ps, pendingReverse, from, to, circuit, reverse)) {
        Warn("KsT_Log_ReadPROMODFlowgatesWarningTransmissionlinenotfound", lineNumber);
        resetNames();
        continue;
      }
      current = makePair(forward, reverse, fwdA, revA, fwdC, revC);
      TTRLine* branch = ps.FindLineFast(from, to, circuit);
      if (!branch) {
        Warn("KsT_Log_ReadPROMODFlowgatesWarningTransmissionlinenotfound", lineNumber);
        resetNames();
        continue;
      }
      AddBranch(current, branch, from, iekBranch);
      number += 2;
      resetNames();
      if (baseCase && !target) target = current;
    } else if (keyword == "INTERFACE") {
      if (block != TBlock::None) return fail(TPromodError::CannotNest);
      if (baseCase) contingencyAllowed = false;
      tokens = Tokens(line, '\'');
      if (tokens.size() < 6) return fail(TPromodError::NotEnoughParameters);
      const std::string name = Unquoted(tokens[1], '\'');
      if (name.empty()) return fail(TPromodError::NoInterfaceName);
      pendingForward = "FORWARD " + name;
      pendingReverse = "REVERSE " + name;
      double fwdA = 0, revA = 0, fwdC = 0, revC = 0;
      if (!Real(tokens[3], fwdA) || !Real(tokens[2], revA) || !Real(tokens[5], fwdC) || !Real(tokens[4], revC))
        return fail(TPromodError::CouldNotReadNumber);
      current = makePair(pendingForward, pendingReverse, fwdA, revA, fwdC, revC);
      block = TBlock::Interface;
      if (baseCase) {
        number += 2;
        resetNames();
        if (!target) target = current;
      }
    } else if (keyword == "END") {
      if (block == TBlock::Interface) {
        if (baseCase) {
          contingencyAllowed = true;
        } else {
          number += 2;
          resetNames();
        }
      } else if (block == TBlock::Contingency) {
        target = TPair{};
      } else {
        Warn("KsT_Log_ReadPROMODFlowgatesWarningUnexpectedEndkeywordLine", lineNumber);
      }
      block = TBlock::None;
    } else if (!baseCase && (keyword == "BASE" || keyword == "BASECASE") && block != TBlock::Contingency) {
      if (block == TBlock::Interface) return fail(TPromodError::UnexpectedBaseCase);
      baseCase = true;
    } else if (baseCase && keyword == "CONTINGENCY") {
      if (block != TBlock::None) return fail(TPromodError::CannotNest);
      if (!contingencyAllowed) return fail(TPromodError::UnexpectedContingency);
      block = TBlock::Contingency;
      contingencyAllowed = false;
    } else if (block != TBlock::None) {
      // An element line of the open block.
      if (tokens.size() < 3) {
        if (block == TBlock::Interface) return fail(TPromodError::NotEnoughParameters);
        continue;
      }
      std::int32_t from = 0, to = 0;
      if (!Integer(tokens[0], from) || !Integer(tokens[1], to)) return fail(TPromodError::CouldNotReadNumber);
      TTRLine* branch = ps.FindLineFast(from, to, Circuit(tokens[2]));
      if (!branch) {
        Warn("KsT_Log_ReadPROMODFlowgatesWarningTransmissionlinenotfound", lineNumber);
        continue;
      }
      if (block == TBlock::Interface && current)
        AddBranch(current, branch, from, iekBranch);
      else if (block == TBlock::Contingency && target)
        AddBranch(target, branch, from, iekBranchOpen);
    } else {
      return fail(TPromodError::UnknownKeyword);
    }
  }
  AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_ReadPROMODFlowgatessuccessfully"), true);
  return true;
}
