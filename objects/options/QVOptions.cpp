#include "objects/options/QVOptions.h"

#include <filesystem>

#include "foundation/files/FileClassUnit.h"
#include "foundation/text/StringClassUnit.h"
#include "objects/core/KsObjectText.h"
#include "objects/options/ApplicationClasses.h"
#include "objects/options/CTGOptions.h"
#include "platform/FileUtils.h"

namespace {
using R = TQVDefaults;
using Q = TQVOptions;

TQVDefaults MakeFactory() {
  TQVDefaults f{};
  f.qvDefaultStepSize = 0.01f;
  f.qvDefaultMinVolt = 0.1f;
  f.qvDefaultMaxVolt = 1.1f;
  f.qvDefaultPrefix = "QV_";
  f.qvDefaultExtension = ".TXT";
  f.qvDefaultOutputFileName = "QVoutput.dat";
  f.qvMakeCTGSolvable = true;
  f.qvMakeUpPower = qvmupCTG;
  f.qvDefaultIDLimitGroup = "Default";
  return f;
}
const TQVDefaults kFactory = MakeFactory();

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// What is plotted as Q.
constexpr std::string_view kPlotNames[] = {"QSync", "QTotal", "QTotalReserve", "QSyncReserve"};
constexpr std::string_view kPlotChoices[] = {"QSYNC", "QTOTAL", "QTOTAL RESERVES", "QSYNC RESERVES"};
int ReadPlot(const std::string& key, int current) {
  if (key.rfind("QSYNC", 0) == 0) return key.size() < 6 ? qvplotQSync : qvplotQSyncReserve;
  if (key.rfind("QTOTAL", 0) == 0) return key.size() < 7 ? qvplotQTotal : qvplotQTotalReserve;
  return key[0] == 'Y' ? qvplotQSync : key[0] == 'N' ? qvplotQTotal : current;
}
constexpr std::string_view kMakeUpNames[] = {"Slack", "Contingency"};
int ReadMakeUp(const std::string& key, int current) {
  return key == "SLACK" ? qvmupSlack : key == "CONTINGENCY" ? qvmupCTG : current;
}

bool SetIDByBusV(long long v) { return Q::setAutoIdentifyByBusV(static_cast<std::int32_t>(v)); }
bool SetIDByBusDVDQ(long long v) { return Q::setAutoIdentifyByBusDVDQ(static_cast<std::int32_t>(v)); }
template <auto M>
std::string Width4Text(int, int) { return IntToStrWidth(R::Live.*M, 4); }
template <auto M, bool (*Set)(long long)>
bool Width4Put(const std::string& text, std::string&) { return Set(StrToIntDefault(text, R::Live.*M)); }
template <auto M>
bool Width4Value(double& v) {
  v = R::Live.*M;
  return true;
}

// Locations 0, 2, ... 8: whether a kind of limit is tracked; 1, 3, ... 9: the filter of it.
constexpr TKsFieldRow kTrackLimits[] = {
    OptField<&R::qvTrackGenLims>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackGenLimsFilter>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackShuntLims>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackShuntLimsFilter>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackLTCLims>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackLTCLimsFilter>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackLineLims>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackLineLimsFilter>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackIntLims>(ksfield::QVTrackLimits, nullptr),
    OptField<&R::qvTrackIntLimsFilter>(ksfield::QVTrackLimits, nullptr),
};

constexpr TKsFieldRow kRows[] = {
    OptField<&R::qvDefaultStepSize, &Q::setStepSize>(ksfield::qvStepSize, nullptr),
    OptField<&R::qvDefaultMinVolt, &Q::setMinVolt>(ksfield::qvMinVolt, nullptr),
    OptField<&R::qvDefaultMaxVolt, &Q::setMaxVolt>(ksfield::qvMaxVolt, nullptr),
    OptField<&R::qvDefaultSaveToFile>(ksfield::qvSave, nullptr),
    OptField<&R::qvDefaultDrawCurves>(ksfield::qvPlot, nullptr),
    OptField<&R::qvDefaultDirectory, &Q::setFileDirectory>(ksfield::qvOutputDir, nullptr),
    OptField<&R::qvDefaultPrefix, &Q::setFilePrefix>(ksfield::qvFilePrefix, nullptr),
    OptField<&R::qvDefaultExtension, &Q::setFileExt>(ksfield::qvFileExt, nullptr),
    OptField<&R::qvDefaultOutputFileName, &Q::setOutputFileName>(ksfield::QVOutputFileName, nullptr),
    OptField<&R::qvDefaultDoCtgs>(ksfield::qvDoCTGs, nullptr),
    OptField<&R::qvDefaultSkipBaseCase>(ksfield::QVSkipBaseCase, nullptr),
    OptField<&R::qvMakeCTGSolvable>(ksfield::QVMakeSolvable, nullptr),
    OptField<&R::qvDefaultUseInitialVAsVMax>(ksfield::QVUseInitialVAsVMax, nullptr),
    OptEnum<&R::qvDefaultPlotQAsQSync, kPlotNames, -1, &ReadPlot, kPlotChoices>(ksfield::QVPlotQAsQSync, nullptr),
    OptEnum<&R::qvMakeUpPower, kMakeUpNames, -1, &ReadMakeUp, kMakeUpNames>(ksfield::MakeUpPower, nullptr),
    OptCustom<&Width4Text<&R::qvDefaultIDByBusV>, &Width4Put<&R::qvDefaultIDByBusV, &SetIDByBusV>,
              &Width4Value<&R::qvDefaultIDByBusV>>(ksfield::qvAutoIDBusV, nullptr, SGFieldTypeInteger),
    OptCustom<&Width4Text<&R::qvDefaultIDByBusDVDQ>, &Width4Put<&R::qvDefaultIDByBusDVDQ, &SetIDByBusDVDQ>,
              &Width4Value<&R::qvDefaultIDByBusDVDQ>>(ksfield::qvAutoIDdVdQ, nullptr, SGFieldTypeInteger),
    OptField<&R::qvDefaultIDLimitGroup>(ksfield::qvAutoIDLimGroup, nullptr),
    OptLocations<kTrackLimits>(),
};
constexpr TOptionLocations kSplit[] = {{ksfield::QVTrackLimits, kTrackLimits}};
constexpr TOptionClassInfo kInfo{kSplit};

// The characters file names cannot hold, as the refusals list them.
const std::string kBadCharacters = "\\ / : * ? \" < > | ";
const std::string kBadCharactersWithStop = "\\ / : * ? . \" < > | ";
std::string FileNameRefusal(const std::string& characters, const std::string& what) {
  return "File names cannot contain any of the following characters: \r\n\r\n   " + characters + "\r\n\r\n" + what;
}
}  // namespace

KS_OPTIONS_CLASS_IMPL(TQVOptions, TQVDefaults, kInfo, .Name = "QVCurve_Options", .Fields = kRows)

std::vector<TKsObjectClass> TQVOptions::TClass::SubObjectClasses() const {
  return {&TTavSolutionApplication::ClassObject};
}
TSubObjectClassKind TQVOptions::TClass::SubObjectClassKind(TKsObjectClass cls) const {
  return cls == &TTavSolutionApplication::ClassObject ? socRequired : socOptional;
}

const TQVDefaults& TQVOptions::Factory() { return kFactory; }

void TQVOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  const std::string directory = R::Live.qvDefaultDirectory;
  R::Live = kFactory;
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  R::Live.qvDefaultDirectory = ec ? directory : cwd.string();
}

bool TQVOptions::validate(std::string& errMsg) {
  if (R::Live.qvDefaultMinVolt >= R::Live.qvDefaultMaxVolt) {
    errMsg = "The maximum voltage must be greater than the minimum voltage.";
    return false;
  }
  return true;
}

bool TQVOptions::setStepSize(double v, std::string& msg) {
  return SetChecked(R::Live.qvDefaultStepSize, v, v > 0, msg, "The step size must be greater than zero.");
}
bool TQVOptions::setMinVolt(double v, std::string& msg) {
  return SetChecked(R::Live.qvDefaultMinVolt, v, v >= 0, msg, "The minimum voltage must be greater than zero.");
}
bool TQVOptions::setMaxVolt(double v, std::string& msg) {
  return SetChecked(R::Live.qvDefaultMaxVolt, v, v > 0, msg, "The maximum voltage must be greater than zero.");
}

bool TQVOptions::setFileDirectory(const std::string& value, std::string& msg) {
  std::string path = value;
  if (path.empty() || !IsSeparator(path.back())) path += '/';
  const auto last = path.find_last_of("/\\");
  const std::string directory = ks_detail::Trim(path.substr(0, last + 1));
  try {
    return SetChecked(R::Live.qvDefaultDirectory, directory, DirectoryExists(directory), msg,
                      "The specified output directory " + directory + " does not exist. You must create it first.");
  } catch (const std::exception& e) {
    msg = "The specified output directory " + directory + " is invalid because the following error occurred: \r\n\r\n" +
          e.what() + "\r\n\r\nThe output directory will remain " + R::Live.qvDefaultDirectory + ".";
    return false;
  }
}

bool TQVOptions::setFileExt(const std::string& value, std::string& msg) {
  std::string ext = ks_detail::Trim(value).substr(0, std::min<std::size_t>(4, ks_detail::Trim(value).size()));
  if (ext.empty() || ext[0] != '.') ext = "." + ext;
  return SetChecked(R::Live.qvDefaultExtension, ext, StringClass::isValidInFileName(ext.substr(1), true, false), msg,
                    FileNameRefusal(kBadCharacters, "The specified file extension is invalid."));
}

bool TQVOptions::setFilePrefix(const std::string& value, std::string& msg) {
  const std::string prefix = ks_detail::Trim(value);
  return SetChecked(R::Live.qvDefaultPrefix, prefix, StringClass::isValidInFileName(prefix), msg,
                    FileNameRefusal(kBadCharactersWithStop, "The specified file prefix is invalid."));
}

bool TQVOptions::setOutputFileName(const std::string& value, std::string& msg) {
  const std::string name = ks_detail::Trim(value);
  return SetChecked(R::Live.qvDefaultOutputFileName, name, FileClass::isValidFileName(name), msg,
                    "The output file name " + name + " is invalid.");
}

bool TQVOptions::setAutoIdentifyByBusV(std::int32_t v) {
  R::Live.qvDefaultIDByBusV = std::max(v, 0);
  return true;
}
bool TQVOptions::setAutoIdentifyByBusDVDQ(std::int32_t v) {
  R::Live.qvDefaultIDByBusDVDQ = std::max(v, 0);
  return true;
}
bool TQVOptions::shouldAutoIdentifyBuses() {
  return R::Live.qvDefaultIDByBusV > 0 || R::Live.qvDefaultIDByBusDVDQ > 0;
}
bool TQVOptions::setSolutionOptionFields(const std::string& v, std::string& msg) {
  R::Live.qvDefaultSolutionOptionFields = v;
  msg.clear();
  return true;
}
bool TQVOptions::setSolutionOptionValues(const std::string& v, std::string& msg) {
  R::Live.qvDefaultSolutionOptionValues = v;
  msg.clear();
  return true;
}

bool TQVOptions::ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) {
  if (subClass != &TTavSolutionApplication::ClassObject) return false;
  ReadSolutionOptionsSubData(*this, reader, delimiter, R::Live.qvDefaultSolutionOptionFields,
                             R::Live.qvDefaultSolutionOptionValues, LastSubDataWarning);
  return true;
}

void TQVOptions::WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                                 int indent) const {
  if (subClass == &TTavSolutionApplication::ClassObject)
    WriteSolutionOptionsSubData(writer, delimiter, indent, R::Live.qvDefaultSolutionOptionFields,
                                R::Live.qvDefaultSolutionOptionValues);
}
