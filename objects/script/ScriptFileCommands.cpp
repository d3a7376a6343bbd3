// The file and flow commands: renaming, copying and deleting files, loading scripts and data,
// the working directory, stopping the file and writing text.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "objects/auxfile/AuxFileCustom.h"
#include "objects/script/ScriptCommandSupport.h"
#include "objects/script/ScriptGeneralCommands.h"
#include "objects/script/ScriptServices.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace fs = std::filesystem;
using A = TScriptArgKind;

KS_CLASS_IMPL(TExitProgram, .Name = "ExitProgram")
KS_CLASS_IMPL(TTwoFileNameAction)
KS_CLASS_IMPL(TRenameFileAction, .Name = "RenameFile")
KS_CLASS_IMPL(TCopyFileAction, .Name = "CopyFile")
KS_CLASS_IMPL(TDeleteFileAction, .Name = "DeleteFile")
KS_CLASS_IMPL(TLoadAuxFile, .Name = "LoadAux")
KS_CLASS_IMPL(TLoadScript, .Name = "LoadScript")
KS_CLASS_IMPL(TLoadData, .Name = "LoadData")
KS_CLASS_IMPL(TSetCurrentDirectory, .Name = "SetCurrentDirectory")
KS_CLASS_IMPL(TStopAuxFile, .Name = "StopAuxFile")
KS_CLASS_IMPL(TLoadAuxDirectory, .Name = "LoadAuxDirectory")
KS_CLASS_IMPL(TWriteTextToFileAction, .Name = "WriteTextToFile")

// ---------------------------------------------------------------------------------------
TKeepWorkingDirectory::TKeepWorkingDirectory() {
  std::error_code ec;
  saved_ = fs::current_path(ec).string();
}
TKeepWorkingDirectory::~TKeepWorkingDirectory() { Restore(); }
void TKeepWorkingDirectory::Restore() {
  std::error_code ec;
  if (!saved_.empty()) fs::current_path(saved_, ec);
}
bool ChangeScriptWorkingDirectory(const std::string& dir) {
  std::error_code ec;
  fs::current_path(NativePath(dir), ec);
  return !ec;
}

bool MatchesScriptFileMask(const std::string& name, const std::string& mask) {
  // Iterative wildcard match ('*' any run, '?' one character), ignoring ASCII case.
  const std::string n = LowerCase(name), m = LowerCase(mask);
  std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
  while (i < n.size()) {
    if (j < m.size() && (m[j] == '?' || m[j] == n[i])) {
      ++i;
      ++j;
    } else if (j < m.size() && m[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < m.size() && m[j] == '*') ++j;
  return j == m.size();
}

// ---------------------------------------------------------------------------------------
bool TExitProgram::TClass::ParseArguments(TKsGenericDataModel*, const std::vector<std::string>&, TScriptAction*,
                                          std::string& errMsg) const {
  errMsg.clear();
  return true;
}
bool TExitProgram::Apply(TKsGenericDataModel*&, std::string& errMsg) {
  errMsg.clear();
  if (const HWND main = ScriptMainWindow()) PostMessage(main, KsMsgExitProgramRequest, 0, 0);
  return true;
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TTwoFileNameAction::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"OldFileName", A::InputFile}, {"NewFileName", A::OutputFile}};
  return kRows;
}

bool TRenameFileAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  std::string from = Args[0].Text, to = Args[1].Text;
  ResolveScriptOpenFileName(model, from);
  ResolveScriptSaveFileName(model, to);
  if (FileExists(to)) {
    errMsg = "Unable to rename file. " + to + " already exists.";
    return true;
  }
  std::error_code ec;
  fs::rename(NativePath(from), NativePath(to), ec);
  if (ec) {
    // A move across file systems: copy, then remove the original.
    std::error_code copyError;
    if (fs::copy_file(NativePath(from), NativePath(to), copyError) && !copyError)
      fs::remove(NativePath(from), copyError);
    else
      errMsg = "Unable to rename file " + from + " as " + to;
  }
  return true;
}

bool TCopyFileAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  std::string from = Args[0].Text, to = Args[1].Text;
  ResolveScriptOpenFileName(model, from);
  ResolveScriptSaveFileName(model, to);
  std::error_code ec;
  fs::copy_file(NativePath(from), NativePath(to), fs::copy_options::overwrite_existing, ec);
  if (ec) errMsg = "Unable to copy file " + from + " to " + to;
  return true;
}

std::span<const TScriptArgRow> TDeleteFileAction::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"FileName", A::OutputFile}};
  return kRows;
}
bool TDeleteFileAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  std::string name = Args[0].Text;
  ResolveScriptOpenFileName(model, name);
  DeleteFile(name);
  return true;
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TLoadAuxFile::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"FileName", A::InputFile}, {"CreateIfNotFound", A::CreateFlag, false}};
  return kRows;
}

namespace {
// Reads one named section of a file with its folder as the working directory meanwhile.
bool LoadSection(TKsGenericDataModel*& model, std::string name, TCreateIfNotFoundOption create,
                 TAuxFileSectionType kind, const std::string& section, std::string& errMsg) {
  TKeepWorkingDirectory keep;
  ResolveScriptOpenFileName(model, name);
  if (!ExtractFilePath(name).empty()) {
    ChangeScriptWorkingDirectory(ExtractFilePath(name));
    name = ExtractFileName(name);
  }
  return TCustomAuxFileData::ReadAuxFile(name, model, create, nullptr, ScriptMessageLog(), AuxSectionBit(kind),
                                         section, errMsg, true);
}
}  // namespace

std::span<const TScriptArgRow> TLoadScript::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {
      {"FileName", A::InputFile}, {"ScriptName", A::Section}, {"Unused", A::AsWritten, false}};
  return kRows;
}
bool TLoadScript::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  return LoadSection(model, Args[0].Text, cinfNever, afstSCRIPT, Args[1].Text, errMsg);
}

std::span<const TScriptArgRow> TLoadData::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {
      {"FileName", A::InputFile}, {"DataName", A::Section}, {"CreateIfNotFound", A::CreateFlag, false}};
  return kRows;
}
bool TLoadData::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  const bool create = Args.size() > 2 && Args[2].Yes;
  return LoadSection(model, Args[0].Text, create ? cinfAlways : cinfNever, afstDATA, Args[1].Text, errMsg);
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TSetCurrentDirectory::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"Directory", A::AsWritten}, {"CreateIfNotFound", A::CreateFlag, false}};
  return kRows;
}
bool TSetCurrentDirectory::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  std::string dir = Args[0].Text;
  if (dir.size() >= 2 && dir.front() == '\'' && dir.back() == '\'')
    dir = dir.substr(1, dir.size() - 2);
  else
    dir = UnquoteScriptArgument(dir);
  if (dir.empty()) return true;
  dir = ExpandScriptSpecialStrings(model, dir, false);
  dir = ScriptClass().ClassCheckForSpecialStringBeforePutData(model, dir, 0, 0);
  if (DirectoryExists(dir)) {
    ChangeScriptWorkingDirectory(dir);
    return true;
  }
  if (Args.size() > 1 && Args[1].Yes) {
    std::error_code ec;
    if (fs::create_directory(NativePath(dir), ec) && !ec && ChangeScriptWorkingDirectory(dir)) return true;
    errMsg = "Invalid file directory, could not be created.";
    return false;
  }
  errMsg = "File directory does not exist.";
  return false;
}

// ---------------------------------------------------------------------------------------
bool TStopAuxFile::TClass::ParseArguments(TKsGenericDataModel*, const std::vector<std::string>&, TScriptAction*,
                                          std::string& errMsg) const {
  errMsg.clear();
  return true;
}
bool TStopAuxFile::Apply(TKsGenericDataModel*&, std::string& errMsg) {
  errMsg.clear();
  SetScriptAbortState(5);
  return true;
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TLoadAuxDirectory::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"Directory", A::Literal},
                                            {"Filter", A::Literal, false},
                                            {"CreateIfNotFound", A::CreateFlag, false}};
  return kRows;
}
bool TLoadAuxDirectory::TClass::ParseArguments(TKsGenericDataModel* model, const std::vector<std::string>& arguments,
                                               TScriptAction* target, std::string& errMsg) const {
  if (!TGeneralScriptAction::TClass::ParseArguments(model, arguments, target, errMsg)) return false;
  const std::string dir = Trim(UnquoteScriptArgument(Trim(arguments[0])));
  if (!DirectoryExists(dir)) {
    errMsg = dir + " does not exist.";
    return false;
  }
  return true;
}
bool TLoadAuxDirectory::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  const std::string dir = Trim(Args[0].Text);
  const std::string mask = Args.size() > 1 && Args[1].Given ? Trim(Args[1].Text) : std::string("*.aux");
  if (!dir.empty() && !ChangeScriptWorkingDirectory(dir)) {
    errMsg = dir + " does not exist.";
    return false;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || !MatchesScriptFileMask(name, mask)) continue;
    if (LowerCase(ExtractFileExt(name)) != ".aux") continue;
    names.push_back(name);
  }
  // A sorted list that ignores case and drops duplicates.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }),
              names.end());
  const TCreateIfNotFoundOption create = Args.size() > 2 && Args[2].Yes ? cinfAlways : cinfNever;
  for (const std::string& name : names)
    if (!TCustomAuxFileData::ReadAuxFile(name, model, create, nullptr, ScriptMessageLog(), kAllAuxSections, "", errMsg,
                                         true))
      return false;
  return true;
}

// ---------------------------------------------------------------------------------------
std::span<const TScriptArgRow> TWriteTextToFileAction::TClass::ArgumentRows() const {
  static constexpr TScriptArgRow kRows[] = {{"FileName", A::OutputFile}, {"Text", A::Literal}};
  return kRows;
}
bool TWriteTextToFileAction::Apply(TKsGenericDataModel*& model, std::string& errMsg) {
  errMsg.clear();
  TKeepWorkingDirectory keep;
  std::string name = Args[0].Text;
  TAuxOutputFile file;
  bool appended = false;
  if (!OpenScriptOutputFile(model, file, name, true, errMsg, appended)) return false;
  try {
    file.WriteLine(ExpandScriptSpecialStrings(model, Args[1].Text, false));
    file.Close();
  } catch (const std::exception&) {
    errMsg = "File access error";
    return false;
  }
  return true;
}
