#include "app/cli/CliRun.h"

#include "app/cli/CliOptionSets.h"

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>

#include "case/base/CaseModel.h"
#include "case/branches/BranchTypes.h"
#include "case/container/PowerSystem.h"
#include "case/elements/Bus.h"
#include "caseio/basecase/BaseCaseClasses.h"
#include "caseio/basecase/BaseCaseStore.h"
#include "caseio/ksb/FileIO.h"
#include "caseio/ksb/FileIOFuncts.h"
#include "caseio/session/CaseAccessors.h"
#include "caseio/session/CaseFormats.h"
#include "caseio/session/CaseSession.h"
#include "caseio/text/LoadAuxFile.h"
#include "foundation/fields/FieldTypeTable.h"
#include "foundation/fields/globtype.h"
#include "foundation/text/BuildInfo.h"
#include "objects/core/KsObjectContext.h"
#include "objects/core/ObjectsCore.h"
#include "objects/criteria/Filter.h"
#include "objects/datamodel/KsDataModelHolder.h"
#include "objects/expressions/MathParserFunctions.h"
#include "objects/modelcriteria/ModelCriteriaClasses.h"
#include "objects/options/OptionSets.h"
#include "objects/script/ScriptActionPresenter.h"
#include "objects/script/ScriptServices.h"
#include "platform/MainQueue.h"
#include "platform/Platform.h"
#include "platform/Streams.h"
#include "platform/UiServices.h"
#include "powerflow/PowerFlowRegistration.h"
#include "powerflow/solution/OuterLoop.h"
#include "powerflow/solution/SolutionStatus.h"
#include "powerflow/solution/SolveDriver.h"
#include "ui/core/MessageLogList.h"
#include "ui/core/MessageLogQueue.h"
#include "ui/core/UiClasses.h"
#include "ui/core/UiCore.h"

namespace {

using TClock = std::chrono::steady_clock;

volatile sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
  RequestPowerFlowInterrupt();
}

double SecondsSince(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

std::string Seconds(double s) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(3) << s << " s";
  return text.str();
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The keyword of a format for the summaries and messages.
std::string FormatName(std::uint8_t code) {
  const std::string keyword = CaseFormatToText(static_cast<TKsFileType>(code));
  return keyword.empty() ? CaseFormatName(code) : keyword;
}

// The format an extension names, also those without a reader or writer (so that they are
// refused by name rather than taken for another format).
TKsFileType FormatOfExtension(const std::string& file) {
  const TKsFileType known = CaseFormatFromExtension(file);
  if (known != KsMisc) return known;
  const std::string ext = Lower(std::filesystem::path(file).extension().string());
  if (ext == ".raw") return KsPTI;
  if (ext == ".epc") return KsGE;
  if (ext == ".aux") return KsAUX;
  return KsMisc;
}

// Whether the file begins as a binary case file (any of the binary magics).
bool HasBinaryCaseHeader(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  try {
    TFileStream s(file, fmOpenRead);
    std::int32_t magic = 0;
    if (s.Read(&magic, sizeof magic) != sizeof magic) return false;
    return magic == kKsbMagic || magic == 16000 || magic == 17000 || magic == 18000;
  } catch (const std::exception&) {
    return false;
  }
}

// The version in a binary case file's header; 0 when it cannot be read.
std::int32_t BinaryCaseVersion(const std::string& file) {
  try {
    TFileStream s(file, fmOpenRead);
    TKsbHeader header;
    PeekBinaryCaseHeader(s, header, nullptr, nullptr);
    return header.Version;
  } catch (const std::exception&) {
    return 0;
  }
}

bool OpenFormatOf(const std::string& file, const std::string& keyword, std::uint8_t& code, std::string& error) {
  TKsFileType type = KsMisc;
  if (!keyword.empty()) {
    if (!TextToOpenCaseFormat(keyword, type)) {
      error = "unknown format keyword \"" + keyword + "\" for opening";
      return false;
    }
  } else if (HasBinaryCaseHeader(file)) {
    type = KsKSB;
  } else {
    type = FormatOfExtension(file);
    if (type == KsMisc) {
      error = "cannot tell the format of \"" + file + "\" from its extension: give --format KEY";
      return false;
    }
  }
  code = type;
  if (!CaseFileReader(code)) {
    error = "cannot open " + FormatName(code) + " files yet";
    return false;
  }
  return true;
}

bool SaveFormatOf(const TCliAction& action, std::uint8_t& code, std::string& error) {
  TKsFileType type = KsKSB;
  if (!action.FormatKeyword.empty()) {
    if (!TextToCaseFormat(action.FormatKeyword, type)) {
      error = "unknown format keyword \"" + action.FormatKeyword + "\" for saving";
      return false;
    }
  } else {
    type = FormatOfExtension(action.File);
    if (type == KsMisc) type = KsKSB;
  }
  code = type;
  if (!CaseFileWriter(code)) {
    error = "cannot save " + FormatName(code) + " files" + (type == KsUCTE || type == KsPTI34 ? "" : " yet");
    return false;
  }
  return true;
}

// Shows the message log on the error stream: each line as it is added, with the seconds
// since the start and its indent; quiet keeps the error lines (red) only.
class TErrorStreamLogView : public ICircularListView {
 public:
  TErrorStreamLogView(std::ostream& err, bool quiet, TClock::time_point start)
      : err_(err), quiet_(quiet), start_(start), list_(false) {
    list_.SetView(this);
    previous_ = MessageLogList();
    SetMessageLogList(&list_);
  }
  ~TErrorStreamLogView() override {
    SetMessageLogList(previous_);
    list_.SetView(nullptr);
  }
  TErrorStreamLogView(const TErrorStreamLogView&) = delete;
  TErrorStreamLogView& operator=(const TErrorStreamLogView&) = delete;

  void LinesChanged() override {
    const std::int32_t last = list_.ItemsCount() - 1;
    if (last < 0) return;
    const TCircularListBoxGenericRowInfo* info = list_.GetRowInfo(last);
    const bool isError = info != nullptr && info->Color == clRed;
    if (quiet_ && !isError) return;
    const int indent = info != nullptr ? std::max(0, info->IndentLevel) : 0;
    err_ << '[' << std::fixed << std::setprecision(3) << std::setw(8) << SecondsSince(start_) << "] "
         << std::string(static_cast<std::size_t>(2 * indent), ' ') << list_.Item(last) << '\n';
    err_.flush();
  }
  void Invalidate() override {}
  void CurrentRowChanged(std::int32_t) override {}
  int TextWidth(const std::string& text) override { return static_cast<int>(text.size()); }
  int ControlWidth() override { return 1 << 20; }
  int ControlHeight() override { return 1; }
  bool SingleBorder() override { return true; }
  void FontChanged() override {}
  void TimerChanged() override {}
  void DoubleClick() override {}
  void CopyTextToClipboard(const std::string&) override {}
  bool AskLogFileName(std::string&) override { return false; }
  std::string InputStringBox(const std::string&, const std::string&, const std::string& defaultText) override {
    return defaultText;
  }

 private:
  std::ostream& err_;
  bool quiet_;
  TClock::time_point start_;
  TCircularListBoxGeneric list_;
  TCircularListBoxGeneric* previous_ = nullptr;
};

class TCommandLineRun {
 public:
  TCommandLineRun(const TCliArguments& args, std::ostream& out, std::ostream& err)
      : args_(args), out_(out), err_(err), start_(TClock::now()), log_(err, args.Quiet, start_) {
    host_ = AllocateHWnd([this](TMessage& m) { HandleMessage(m); });
    previousHost_ = ScriptMainWindow();
    SetScriptMainWindow(host_);
  }
  ~TCommandLineRun() {
    SetScriptMainWindow(previousHost_);
    DeallocateHWnd(host_);
    SetMainPowerSystem(nullptr, nullptr);
  }
  TCommandLineRun(const TCommandLineRun&) = delete;
  TCommandLineRun& operator=(const TCommandLineRun&) = delete;

  int Run() {
    // Every format is checked before any work is done.
    std::uint8_t openCode = 0;
    std::string error;
    if (!OpenFormatOf(args_.CaseFile, args_.OpenFormatKeyword, openCode, error)) return BadFormat(error);
    std::vector<std::uint8_t> saveCodes;
    for (const TCliAction& action : args_.Actions) {
      std::uint8_t code = 0;
      if (action.Kind == TCliActionKind::Save && !SaveFormatOf(action, code, error)) return BadFormat(error);
      saveCodes.push_back(code);
    }
    SetAppMode(amVaz);
    if (!Open(args_.CaseFile, openCode)) return Ended(cliexit::CaseNotOpened);
    for (std::size_t i = 0; i < args_.Actions.size() && !exitRequested_; ++i) {
      if (gInterrupted) return Ended(cliexit::Interrupted);
      const TCliAction& action = args_.Actions[i];
      int code = cliexit::Done;
      switch (action.Kind) {
        case TCliActionKind::Aux: code = Aux(action.File); break;
        case TCliActionKind::Solve: code = Solve(); break;
        case TCliActionKind::Save: code = Save(action.File, saveCodes[i]); break;
      }
      if (code != cliexit::Done) return Ended(code);
    }
    if (gInterrupted) return Ended(cliexit::Interrupted);
    return Ended(case_->ValidationErrors != 0 ? cliexit::ValidationErrors : cliexit::Done);
  }

 private:
  int BadFormat(const std::string& error) {
    err_ << "vequor: " << error << "\n";
    return cliexit::BadArguments;
  }
  int Ended(int code) {
    if (code == cliexit::Interrupted) out_ << "interrupted\n";
    return code;
  }

  bool Open(const std::string& file, std::uint8_t code) {
    const TClock::time_point t0 = TClock::now();
    // A case a script replaces stays alive until the run ends: the reading script still
    // holds it as its model.
    if (case_) retired_.push_back(std::move(case_));
    case_ = std::make_unique<TPowerSystem>(std::filesystem::path(file).stem().string());
    data_ = std::make_unique<TKsCaseFileData>();
    SetMainPowerSystem(case_.get(), data_.get());
    const bool ok = OpenCaseFile(*case_, *data_, true, file, code, true, true, nullptr);
    if (!ok) {
      out_ << "open " << file << ": not opened (" << FormatName(code) << ", error " << data_->FileIOError
           << (data_->LastFailure.empty() ? "" : ": " + data_->LastFailure) << ")\n";
      return false;
    }
    SetCurrentCaseFileName(file);
    out_ << "open " << file << ": " << FormatName(code);
    if (IsBinaryReadFormat(code)) out_ << " version " << BinaryCaseVersion(file);
    out_ << ", " << case_->lvbus() << " buses, " << case_->NumberOfLines() << " branches, " << case_->lvgen()
         << " generators, " << case_->TheNumberOfIslands << " islands, " << case_->ValidationErrors
         << " validation errors, " << case_->ValidationWarnings << " warnings, " << Seconds(SecondsSince(t0))
         << "\n";
    return true;
  }

  int Aux(const std::string& file) {
    const TClock::time_point t0 = TClock::now();
    TKsGenericDataModel* model = case_.get();
    const bool ok = LoadAuxFileEx(file, model, cinfPromptUser, nullptr, false, false);
    // Requests the script posted (ExitProgram) are answered before the next step.
    ProcessMainQueue();
    out_ << "aux " << file << ": " << (ok ? "read" : "failed") << ", " << Seconds(SecondsSince(t0)) << "\n";
    return ok ? cliexit::Done : cliexit::AuxFileFailed;
  }

  int Solve() {
    if (case_->ValidationErrors != 0) {
      out_ << "solve: refused, the case has " << case_->ValidationErrors << " validation errors\n";
      return cliexit::Done;
    }
    const TClock::time_point t0 = TClock::now();
    bool changed = false;
    std::int32_t iterations = 0;
    solveMe(*case_, true, ksaPF, changed, iterations);
    const std::int32_t status = case_->error;
    const std::string text = PowerFlowStatusText(status);
    out_ << "solve: status " << status << " (" << (status == pfstatus::Solved ? "solved" : text) << "), "
         << iterations << " iterations, largest mismatch " << Mismatch(case_->Maxmis.pval, case_->Maxmis.ploc)
         << " MW at bus " << BusNumber(case_->Maxmis.ploc) << ", " << Mismatch(case_->Maxmis.qval, case_->Maxmis.qloc)
         << " Mvar at bus " << BusNumber(case_->Maxmis.qloc) << ", " << Seconds(SecondsSince(t0)) << "\n";
    if (status == pfstatus::Interrupted || gInterrupted) return cliexit::Interrupted;
    return status == pfstatus::Solved ? cliexit::Done : cliexit::NotSolved;
  }

  int Save(const std::string& file, std::uint8_t code) {
    const TClock::time_point t0 = TClock::now();
    std::string written;
    const bool ok = SaveCaseByFormatCode(code, file, *case_, *data_, 0, kKsbCurrentVersion, &written);
    if (!ok) {
      out_ << "save " << file << ": failed (" << data_->LastFailure << ")\n";
      return cliexit::SaveFailed;
    }
    out_ << "save " << written << ": " << FormatName(code);
    if (const std::int32_t version = BinaryCaseVersionOfCode(code, kKsbCurrentVersion); version > 0)
      out_ << " version " << version;
    out_ << ", " << Seconds(SecondsSince(t0)) << "\n";
    return cliexit::Done;
  }

  std::string Mismatch(double value, std::int32_t position) const {
    std::ostringstream text;
    text << std::fixed << std::setprecision(4) << (position > 0 ? value * CaseSystemMVABase() : 0.0);
    return text.str();
  }
  std::string BusNumber(std::int32_t position) const {
    if (position < 1 || position > case_->lvbus()) return "none";
    return std::to_string(case_->Bus(position)->fnum);
  }

  // What the main window would answer to the scripts' requests.
  void HandleMessage(TMessage& m) {
    switch (m.Msg) {
      case KsMsgExitProgramRequest: exitRequested_ = true; break;
      case KsMsgGetCurrentDataModel:
        m.Result = reinterpret_cast<std::intptr_t>(static_cast<TKsGenericDataModel*>(case_.get()));
        break;
      case KsMsgEnterEditMode: SetAppMode(amBuild); break;
      case KsMsgEnterRunMode: SetAppMode(amVaz); break;
      case KsMsgOpenCaseRequest: {
        const auto* request = reinterpret_cast<const std::vector<std::string>*>(m.WParam);
        m.Result = 0;
        if (request == nullptr || request->empty()) break;
        std::uint8_t code = 0;
        std::string error;
        if (!OpenFormatOf((*request)[0], request->size() > 1 ? (*request)[1] : "", code, error)) {
          AddToMessageLogWithColors(error, clRed, clWhite, true);
          break;
        }
        m.Result = Open((*request)[0], code) ? 1 : 0;
        break;
      }
      default: DefWindowProc(m);
    }
  }

  const TCliArguments& args_;
  std::ostream& out_;
  std::ostream& err_;
  TClock::time_point start_;
  TErrorStreamLogView log_;
  HWND host_ = 0;
  HWND previousHost_ = 0;
  std::unique_ptr<TPowerSystem> case_;
  std::unique_ptr<TKsCaseFileData> data_;
  std::vector<std::unique_ptr<TPowerSystem>> retired_;
  bool exitRequested_ = false;
};

}  // namespace

void RegisterCommandLineProgram() {
  static const bool registered = [] {
    // Layer order: each layer's tables exist before the layer above starts.
    RegisterPlatform();
    InitializeFieldTypeTable();  // what the foundation layer registers
    RegisterExpressionFunctions();
    RegisterObjectsCore();
    RegisterOptionClasses();
    RegisterUiCore();
    RegisterUiCoreClasses(KsObjectContext().Classes);
    RegisterDataModel();
    RegisterCriteria();
    RegisterModelCriteria();
    // Base-case record classes first: a case class keeps a field in the base case only when its
    // record class is known as it registers its variable names.
    RegisterBaseCaseRecordClasses();
    RegisterBaseCaseClasses(KsObjectContext().Classes);
    RegisterCase();
    RegisterPowerFlow();
    RegisterPowerFlowSolution();
    RegisterCaseFileFormats();
    RegisterOptionSetFamilies();
    return true;
  }();
  (void)registered;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  TCliArguments parsed;
  std::string error;
  if (!ParseCliArguments(args, parsed, error)) {
    err << "vequor: " << error << "\n" << CliUsageLines() << "Try 'vequor --help'.\n";
    return cliexit::BadArguments;
  }
  RegisterCommandLineProgram();
  if (parsed.Help) {
    out << CliHelpText();
    return cliexit::Done;
  }
  if (parsed.Version) {
    out << "Vequor " << GetVersionText(false) << ", built " << GetBuildDateText() << "\n";
    return cliexit::Done;
  }
  gInterrupted = 0;
  TCommandLineRun run(parsed, out, err);
  return run.Run();
}

void InstallCommandLineInterruptHandler() {
  struct sigaction action {};
  action.sa_handler = &OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}
