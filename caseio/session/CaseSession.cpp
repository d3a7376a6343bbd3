#include "caseio/session/CaseSession.h"

#include <filesystem>
#include <vector>

#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "case/elements/Gen.h"
#include "case/groups/Area.h"
#include "caseio/basecase/BaseCaseStore.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/ksb/FileIOFuncts.h"
#include "caseio/session/CaseFormats.h"
#include "foundation/captions/CaptionLookup.h"
#include "objects/options/ApplicationOptions.h"
#include "objects/options/EnvironmentOptions.h"
#include "objects/options/SolutionOptions.h"
#include "platform/SysUtils.h"
#include "ui/core/MessageLogQueue.h"

namespace {

constexpr const char* kUnit = "CaseSession";

std::string& CurrentCaseFileName() {
  static std::string name;
  return name;
}

void Log(const char* key) { AddToMessageLog(GetLOGCaption(kUnit, key), true); }

bool Fail(TKsCaseFileData& data, std::int32_t code, const std::string& message) {
  data.FileIOError = code;
  data.LastFailure = message;
  AddToMessageLog(message, true);
  return false;
}

// A generator keeps its MW limits enforced unless it is in service on a live bus with its
// dispatch more than half a MW outside them: such a file means the limits to be ignored.
void SetGeneratorMWLimitEnforcement(TPowerSystem& ps) {
  const float base = GetSystemMVABase();
  const double margin = 0.501 / (base > 0 ? base : 100.0);
  for (std::int32_t k = 1; k <= ps.lvgen(); ++k) {
    TGen* gen = ps.Gen(k);
    const bool outOfService = gen->getStatus() == 0 || !gen->TheBus || gen->TheBus->getStatus() == 0;
    const double mw = gen->MWRef;
    gen->SetShouldEnforceMWLimits(outOfService ||
                                  (mw >= gen->MinMW() - margin && mw <= gen->MaxMW() + margin));
  }
}

void PruneOriginalSlackList(TPowerSystem& ps) {
  auto& list = ps.OrgSlackBusList;
  for (std::size_t i = list.size(); i-- > 0;)
    if (!list[i] || list[i]->NotSlack()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

std::vector<TAreaControl>& SavedAreaControlStatuses() {
  static std::vector<TAreaControl> saved;
  return saved;
}

const std::string& GetCurrentCaseFileName() { return CurrentCaseFileName(); }
void SetCurrentCaseFileName(const std::string& fileName) { CurrentCaseFileName() = fileName; }

bool ReadTextCaseByFormat(const std::string& fileName, bool readFlag, TPowerSystem& system, TKsCaseFileData& data,
                          std::uint8_t formatCode, bool silent) {
  const TCaseFileReader reader = CaseFileReader(formatCode);
  bool ok = false;
  if (!reader) {
    Fail(data, fioNoReader, "Cannot read case file \"" + fileName + "\": no reader for " + CaseFormatName(formatCode));
  } else {
    try {
      ok = reader(TCaseReadArgs{fileName, system, data, formatCode, readFlag, silent});
    } catch (const EFOpenError& e) {
      ok = Fail(data, fioCannotOpen, "Cannot open case file \"" + fileName + "\": " + e.what());
    } catch (const std::exception& e) {
      ok = Fail(data, fioTextReadFailed, "Cannot read case file \"" + fileName + "\" as " +
                                             CaseFormatName(formatCode) + ": " + e.what());
    }
  }
  if (ok) {
    const bool flowsMayBeRead = IsAuxFormat(formatCode) || formatCode == KsArevaCSV;
    if (flowsMayBeRead)
      system.CalculatePQAtFromToForAllLinesIfValueHaveNotBeenRead(false);
    else
      system.CalculatePQAtFromToForAllLines(false);
    ValidateCase(system);
    if (formatCode != KsAUX && formatCode != KsAUXNET) SetGeneratorMWLimitEnforcement(system);
    PruneOriginalSlackList(system);
    Log("KsT_Log_Caseloadcompletedwithnoerrors");
  } else {
    Log("KsT_Log_Caseloadincompleteduetoerrors");
  }
  return ok;
}

void ResetCaseSpecificOptions() { ResetOptionSetsForNewCase(); }

bool LoadCaseFileIntoSystem(bool resetCaseOptions, const std::string& fileName, bool readFlag, TPowerSystem& system,
                            TKsCaseFileData& data, std::uint8_t formatCode, bool silent, TStream* stream) {
  data.FileIOError = fioOK;
  data.LastFailure.clear();
  // Option values a file does not hold take their case defaults, not the last case's.
  if (resetCaseOptions) ResetCaseSpecificOptions();
  if (stream) return ReadBinaryCaseFile("", system, data, true, false, stream, false);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec))
    return Fail(data, fioCannotOpen, "Cannot open case file \"" + fileName + "\": no such file");
  if (!IsBinaryReadFormat(formatCode)) return ReadTextCaseByFormat(fileName, readFlag, system, data, formatCode, silent);
  const TCaseFileReader reader = CaseFileReader(formatCode);
  if (!reader)
    return Fail(data, fioNoReader, "Cannot read case file \"" + fileName + "\": no reader for " +
                                       CaseFormatName(formatCode));
  try {
    return reader(TCaseReadArgs{fileName, system, data, formatCode, readFlag, silent});
  } catch (const std::exception& e) {
    return Fail(data, fioCannotOpen, "Cannot open case file \"" + fileName + "\": " + e.what());
  }
}

bool OpenCaseFile(TPowerSystem& system, TKsCaseFileData& data, bool resetCaseOptions, const std::string& fileName,
                  std::uint8_t formatCode, bool /*buildTheJacobian*/, bool silent, TStream* stream) {
  // A base case taken from this container describes the objects the open replaces.
  if (const TPSBaseCase* store = CurrentBaseCase(); store && store->ThePS == &system) ClearBaseCase();
  system.POWERSYSTEM_OPENINGCASE = true;
  const bool ok = LoadCaseFileIntoSystem(resetCaseOptions, fileName, true, system, data, formatCode, silent, stream);
  system.POWERSYSTEM_OPENINGCASE = false;
  // A foreign file holds no solution settings: the case is not solved on its own, and the
  // flows read are the starting point.
  if (ok && IsForeignCaseFormat(formatCode)) TTavEnvironmentOptions::setAutoSolve(false);
  if (!ok || system.ValidationErrors != 0) return ok;
  Log("KsT_Log_Caseloadedsuccessfully");
  if (IsForeignCaseFormat(formatCode)) {
    TTavSolutionOptions::setInitFlatStart(false);
    // A foreign file says nothing of automatic controls: every area regulates.
    for (std::int32_t k = 1; k <= system.lvarea(); ++k) {
      TArea* area = system.Area(k);
      area->fAutoXF = true;
      area->fAutoShunt = true;
    }
  }
  Log("KsT_Log_InitializingSolutionDataStructures");
  system.InitializeForPF();
  Log("KsT_Log_InitializationComplete");
  auto& saved = SavedAreaControlStatuses();
  if (resetCaseOptions) {
    saved.clear();
    for (std::int32_t k = 1; k <= system.lvarea(); ++k) saved.push_back(system.Area(k)->ControlStatus);
  } else {
    for (std::int32_t k = 1; k <= system.lvarea() && static_cast<std::size_t>(k) <= saved.size(); ++k)
      system.Area(k)->ControlStatus = saved[static_cast<std::size_t>(k - 1)];
  }
  return true;
}

std::int32_t BinaryCaseVersionOfCode(std::uint8_t formatCode, std::int32_t versionForKsb) {
  switch (formatCode) {
    case KsKSB: return versionForKsb;
    case KsKSB5: return 11;
    case KsKSB6a: return 26;
    case KsKSB70: return 37;
    case KsKSB80: return 42;
    case KsKSB90: return 61;
    case KsKSB100: return 103;
    case KsKSB110: return 134;
    case KsKSB120: return 165;
    case KsKSB13: return 196;
    case KsKSB14: return 230;
    case KsKSB15: return 262;
    case KsKSB16: return 305;
    case KsKSB17: return 338;
    case KsKSB18: return 368;
    case KsKSB19: return 425;
    case KsKSB20: return 483;
    default: return 0;
  }
}

std::string MatPowerSaveName(const std::string& fileName) {
  const std::filesystem::path path(fileName);
  std::string name = path.filename().string();
  for (char& ch : name)
    if (ch == '-') ch = '_';
  for (std::size_t at = name.find(".M"); at != std::string::npos; at = name.find(".M", at + 2)) name[at + 1] = 'm';
  return path.has_parent_path() ? (path.parent_path() / name).string() : name;
}

bool SaveCaseByFormatCode(std::uint8_t formatCode, const std::string& fileName, TPowerSystem& system,
                          TKsCaseFileData& data, std::int32_t saveSelector, std::int32_t binaryVersion,
                          std::string* writtenName, std::int32_t betaVersion) {
  data.LastFailure.clear();
  const std::string target = formatCode == KsMatPower ? MatPowerSaveName(fileName) : fileName;
  if (writtenName) *writtenName = target;
  const TCaseFileWriter writer = CaseFileWriter(formatCode);
  if (!writer) {
    data.LastFailure = "Cannot save case file \"" + target + "\": no writer for " + CaseFormatName(formatCode);
    AddToMessageLog(data.LastFailure, true);
    return false;
  }
  std::int32_t version = 0;
  if (IsBinaryCaseFormat(formatCode)) {
    version = BinaryCaseVersionOfCode(formatCode, binaryVersion);
    if (betaVersion > 368 && betaVersion < kKsbCurrentVersion && version == kKsbCurrentVersion) version = betaVersion;
    AddToMessageLog(GetLOGCaption(kUnit, "KsT_Log_SavingKestromBinaryFormatCasein") + target, true);
  }
  try {
    writer(TCaseWriteArgs{target, system, data, formatCode, saveSelector, version});
  } catch (const std::exception& e) {
    data.LastFailure = "Cannot save case file \"" + target + "\": " + e.what();
    AddToMessageLog(data.LastFailure, true);
    return false;
  }
  Log("KsT_Log_SaveCompleted");
  return true;
}
