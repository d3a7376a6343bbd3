#include "objects/options/EnvironmentOptions.h"

#include <cmath>

#include "foundation/text/StringClassUnit.h"
#include "foundation/text/WideStringClassUnit.h"
#include "objects/core/KsObjectText.h"
#include "objects/options/SolutionOptions.h"
#include "foundation/captions/UnitTexts.h"

namespace {
using R = TTavEnvironmentDefaults;
using E = TTavEnvironmentOptions;

const R kFactory{
    .AutoStart = false, .AutoSolve = false, .DisableAGCWhenManuallyChangingGenMW = true, .DisableBlackouts = false,
    .ShowLog = true, .UnitsForDisplay = 0, .MeasurementSystem = 0, .ClockStyle = 0, .TransformerSymbol = 0,
    .MinScreenFont = 3.5f, .MinCopyFont = 2.0f, .DisplayOnly = false, .ForceDisplayOnly = false,
    .EnableZoomingWithMouseWheel = true, .AreaStudyTransactionsShowAll = true, .UndoMemoryLimit = 50,
    .UsedFileList = 20, .UsingTouchscreen = false, .TouchscreenThreshold = 30, .ThreeWindingStarBusOption = 0,
    .ThreeWindingStarBusStartNumber = 1, .CheckUpdatesOn = 0.0, .UpdateCheckInterval = uciMonthly,
    .UseDefaultOneline = false, .DefaultOneline = {}, .MainOneline = {}, .SaveOnelinesWhenSaveCase = 0,
    .PromptToSaveChangedOnelines = false, .OpenOnelineLinksBy = 0, .ShowOutagedObjectsWithDashes = false,
    .HighlightOffLineGenerators = false, .ShowFullWhenOpeningOnelines = false,
    .SetGenMWToMinWhenOpenedFromOneline = false, .DisplayUnlinkedObjectsInRunMode = true,
    .AutoUpdateOnelineFind = true, .SaveUnlinkedElements = false, .LineNavigationTime = 1.0f,
    .LineNavigationPixelSize = 9.0f, .LineNavigationShowHints = true, .MaxNumberOpenOnelines = 10,
    .ArchiveKSBFileChecked = false, .ArchiveFileDelim = "_", .MaxArchiveFileNum = 0, .UseSpecifiedAUXFile = false,
    .SpecifiedAUXFilePathAndName = {}, .AutoLoadDisplayAXDFile = false, .DisplayAXDFile = {},
    .AutoLoadDisplayAXDFileANYCase = false, .DisplayAXDFileANYCase = {}, .DoNotAutoLoadAuxFile = true,
    .AuxFile = {}, .autoSaveIntervalMinutes = 0, .AutoSaveFileLocationPath = {}, .AutoSaveBaseCaseOnLoad = 0,
    .TranslationAUXFirstLoad = {}, .DoTranslationAUXFirstLoad = false, .HDBExport_LabelDelim = '$',
    .HDBExport_NoDefaultLabels = false, .HDBExport_TranslateDCSystem = 2};

// ---- Process-wide companions of the set
IKsOutageBlinkingInfo* blinkingInfo = nullptr;
TOutageBlinkingLoader blinkingLoader = nullptr;

std::int32_t rotationDelay = 30;
bool rotationEnabled = false;
const TKsOnelineRotation kOwnRotation{
    [] { return rotationDelay; }, [](std::int32_t s) { rotationDelay = s; }, [] { return rotationEnabled; },
    [](bool on) { rotationEnabled = on; }};
const TKsOnelineRotation* rotation = &kOwnRotation;

TCBTypeMappings& Mappings() {
  static TCBTypeMappings mappings;
  return mappings;
}
TWideFileNameBrowsingPath& BrowsingPath() {
  static TWideFileNameBrowsingPath path;
  return path;
}

// The power units of every caption follow the display units.
void SyncPowerUnits() { SetPowerShownInKWUnits(R::Live.UnitsForDisplay == 1); }

template <class V>
bool InRange(V value, double lo, double hi) {
  return static_cast<double>(value) >= lo && static_cast<double>(value) <= hi;
}
template <class T, class V>
bool SetInRange(T& target, V v, double lo, double hi, std::string& msg, const char* suffix) {
  return SetChecked(target, v, InRange(v, lo, hi), msg, std::to_string(v) + suffix);
}

// ---- Toggle lists (in the order a toggle steps through the values)
constexpr std::string_view kZeroOne[] = {"0", "1"};
constexpr std::string_view kZeroOneTwo[] = {"0", "1", "2"};

constexpr std::string_view kSaveOnelineNames[] = {"Always", "Prompt", "Never"};
constexpr std::string_view kSaveOnelineChoices[] = {"Prompt", "Never", "Always"};
int ReadSaveOneline(const std::string& key, int) { return key[0] == 'N' ? 2 : key[0] == 'P' ? 1 : 0; }

constexpr std::string_view kTranslateDCNames[] = {"Never", "Always", "Prompt"};
int ReadTranslateDC(const std::string& key, int current) {
  return key[0] == 'A' ? 1 : key[0] == 'N' ? 0 : key[0] == 'P' ? 2 : current;
}
bool SetTranslateDC(std::int32_t v) { return E::setHDBExport_TranslateDCSystem(v); }

// Integers whose unparsable text stores a fixed value rather than keeping the present one.
template <auto M, int Fallback>
std::string IntText(int width, int) { return IntToStrWidth(ks_opt::Live<M>(), width); }
template <auto M, int Fallback>
bool IntOrFallbackPut(const std::string& text, std::string&) {
  ks_opt::Live<M>() = StrToIntDefault(text, Fallback);
  return true;
}
template <auto M, int Fallback>
bool IntValue(double& v) {
  v = ks_opt::Live<M>();
  return true;
}
template <auto M, int Fallback>
constexpr TKsFieldRow OptIntOrFallback(TSGFieldType field) {
  return OptCustom<&IntText<M, Fallback>, &IntOrFallbackPut<M, Fallback>, &IntValue<M, Fallback>>(
      field, nullptr, SGFieldTypeInteger);
}

// ---- Fields kept by other objects
std::string BlinkActiveText(int, int) { return ks_opt::YesNo(E::getBlinkingInfoActive()); }
bool BlinkActivePut(const std::string& text, std::string&) {
  E::setBlinkingInfoActive(TextToBoolean(text));
  return true;
}
std::string BlinkColorText(int width, int) { return IntToStrWidth(E::getBlinkingInfoColor(), width); }
bool BlinkColorPut(const std::string& text, std::string&) {
  E::setBlinkingInfoColor(StrToIntDefault(text, E::getBlinkingInfoColor()));
  return true;
}
int BlinkSeconds() { return static_cast<int>(std::lround(E::getBlinkingInfoInterval() / 1000.0)); }
std::string BlinkIntervalText(int width, int) { return IntToStrWidth(BlinkSeconds(), width); }
bool BlinkIntervalPut(const std::string& text, std::string&) {
  E::setBlinkingInfoInterval(StrToIntDefault(text, BlinkSeconds()) * 1000);
  return true;
}

std::string RotateDelayText(int width, int) { return IntToStrWidth(E::getRotateOnelinesDelay(), width); }
bool RotateDelayPut(const std::string& text, std::string&) {
  return E::setRotateOnelinesDelay(StrToIntDefault(text, 30));
}
std::string RotateEnabledText(int, int) { return ks_opt::YesNo(E::getRotateOnelinesEnabled()); }
bool RotateEnabledPut(const std::string& text, std::string&) { return E::setRotateOnelinesEnabled(TextToBoolean(text)); }

std::string BrowsingText(int, int) { return BrowsingPath().DelimitedText(); }
bool BrowsingPut(const std::string& text, std::string&) {
  BrowsingPath().SetDelimitedText(text);
  return true;
}

std::string ArchiveDelimText(int, int) { return ks_detail::Trim(R::Live.ArchiveFileDelim); }
bool ArchiveDelimPut(const std::string& text, std::string& msg) { return E::setArchiveFileDelim(text, msg); }
std::string LabelDelimText(int, int) { return std::string(1, R::Live.HDBExport_LabelDelim); }
bool LabelDelimPut(const std::string& text, std::string&) { return E::setHDBExport_LabelDelim(text); }
std::string MappingsText(int, int) { return E::getCBTypeMappingsAsString(); }
bool MappingsPut(const std::string& text, std::string&) { return E::SetCBTypeMappingsAsString(text); }
// Creating three-winding transformers is offered as a choice but keeps no value.
std::string EmptyText(int, int) { return {}; }
bool RefusePut(const std::string&, std::string&) { return false; }

// ---- Fields split by location
constexpr TKsFieldRow kOnelineFile[] = {
    OptField<&R::DefaultOneline>(ksfield::DefaultOnelineFile, nullptr),
    OptEnum<&R::SaveOnelinesWhenSaveCase, kSaveOnelineNames, -1, &ReadSaveOneline, kSaveOnelineChoices,
            &E::setSaveOnelinesWhenSaveCase>(ksfield::DefaultOnelineFile, nullptr),
};
constexpr TKsFieldRow kOutaged[] = {
    OptField<&R::ShowOutagedObjectsWithDashes>(ksfield::VisualizeOutagedObject, nullptr),
    OptCustom<&BlinkActiveText, &BlinkActivePut>(ksfield::VisualizeOutagedObject, nullptr).Choices(KsYesNoChoices),
    OptField<&R::HighlightOffLineGenerators>(ksfield::VisualizeOutagedObject, nullptr),
};
constexpr TKsFieldRow kUseAux[] = {
    OptField<&R::UseSpecifiedAUXFile>(ksfield::SEOUseSpecifiedAUXFile, nullptr),
    OptField<&R::AutoLoadDisplayAXDFile>(ksfield::SEOUseSpecifiedAUXFile, nullptr),
    OptField<&R::AutoLoadDisplayAXDFileANYCase>(ksfield::SEOUseSpecifiedAUXFile, nullptr),
};
constexpr TKsFieldRow kAuxFiles[] = {
    OptField<&R::SpecifiedAUXFilePathAndName>(ksfield::SEOSpecifiedAUXFile, nullptr),
    OptField<&R::DisplayAXDFile>(ksfield::SEOSpecifiedAUXFile, nullptr),
    OptField<&R::DisplayAXDFileANYCase>(ksfield::SEOSpecifiedAUXFile, nullptr),
};
constexpr TKsFieldRow kTranslation[] = {
    OptField<&R::TranslationAUXFirstLoad>(ksfield::SEOTranslationAUX, nullptr),
    OptField<&R::DoTranslationAUXFirstLoad>(ksfield::SEOTranslationAUX, nullptr),
};

constexpr TKsFieldRow kRows[] = {
    // General
    OptField<&R::AutoStart>(ksfield::AutoStart, nullptr),
    OptField<&R::AutoSolve>(ksfield::AutoSolveOnLoad, nullptr),
    OptField<&R::DisableAGCWhenManuallyChangingGenMW>(ksfield::GenAGCAble, nullptr),
    OptField<&R::DisableBlackouts>(ksfield::ShowBlackouts, nullptr),
    OptField<&R::ShowLog>(ksfield::ShowLog, nullptr),
    OptIntToggled<&R::UnitsForDisplay, &E::setUnitsForDisplay, kZeroOne>(ksfield::KiloOrMega, nullptr),
    OptIntToggled<&R::MeasurementSystem, &E::setMeasurementSystem, kZeroOne>(ksfield::MeasurementUnits, nullptr),
    OptIntToggled<&R::ClockStyle, &E::setClockStyle, kZeroOneTwo>(ksfield::ClockStyle, nullptr),
    OptIntToggled<&R::TransformerSymbol, &E::setTransformerSymbol, kZeroOne>(ksfield::XfmrSymbol, nullptr),
    OptField<&R::MinScreenFont, &E::setMinScreenFont>(ksfield::MinScreenFontSize, nullptr),
    OptField<&R::MinCopyFont, &E::setMinCopyFont>(ksfield::MinMetaFontSize, nullptr),
    OptField<&R::DisplayOnly>(ksfield::DisplayOnly, nullptr),
    OptField<&R::EnableZoomingWithMouseWheel>(ksfield::OOMouseWheelZoom, nullptr),
    OptField<&R::AreaStudyTransactionsShowAll>(ksfield::MWTRAreaShowAll, nullptr),
    OptField<&R::UsingTouchscreen>(ksfield::UsingTouchscreen, nullptr),
    OptIntOrFallback<&R::TouchscreenThreshold, 0>(ksfield::TouchscreenThreshold),
    OptIntOrFallback<&R::ThreeWindingStarBusOption, 0>(ksfield::ThreeWindingStarBusOption),
    OptIntOrFallback<&R::ThreeWindingStarBusStartNumber, 1>(ksfield::ThreeWindingStarBusStartNumber),
    OptCustom<&EmptyText, &RefusePut>(ksfield::Create3Winding, nullptr).Choices(KsYesNoChoices),
    // One-line diagrams
    OptField<&R::UseDefaultOneline>(ksfield::UseDefaultOneline, nullptr),
    OptLocations<kOnelineFile>(),
    OptField<&R::MainOneline>(ksfield::MainOneLineFile, nullptr),
    OptField<&R::PromptToSaveChangedOnelines>(ksfield::SEOPromptToSaveChangedOnelines, nullptr),
    OptLocations<kOutaged>(),
    OptCustom<&BlinkColorText, &BlinkColorPut>(ksfield::BlinkColor, nullptr, SGFieldTypeInteger),
    OptCustom<&BlinkIntervalText, &BlinkIntervalPut>(ksfield::BlinkInterval, nullptr, SGFieldTypeInteger),
    OptField<&R::ShowFullWhenOpeningOnelines>(ksfield::ShowFull, nullptr),
    OptField<&R::SetGenMWToMinWhenOpenedFromOneline>(ksfield::SetGenMWToMinWhenOpenedFromOneline, nullptr),
    OptField<&R::DisplayUnlinkedObjectsInRunMode>(ksfield::DisplayUnlinked, nullptr),
    OptField<&R::AutoUpdateOnelineFind>(ksfield::SEOAutoUpdateOnelineFind, nullptr),
    OptField<&R::SaveUnlinkedElements>(ksfield::SaveUnlinked, nullptr),
    OptIntOrFallback<&R::MaxNumberOpenOnelines, 10>(ksfield::MaxNumberOpenOnelines),
    OptCustom<&RotateDelayText, &RotateDelayPut>(ksfield::SEORotateOnelinesDelay, nullptr, SGFieldTypeInteger),
    OptCustom<&RotateEnabledText, &RotateEnabledPut>(ksfield::SEORotateOnelinesEnabled, nullptr)
        .Choices(KsYesNoChoices),
    OptCustom<&BrowsingText, &BrowsingPut>(ksfield::OnelineBrowsingPath, nullptr).Blanks(),
    // Files, archiving and automatic saving
    OptField<&R::ArchiveKSBFileChecked>(ksfield::SEOArchiveKSBFileChecked, nullptr),
    OptCustom<&ArchiveDelimText, &ArchiveDelimPut>(ksfield::SEOArchiveFileDelim, nullptr),
    OptField<&R::MaxArchiveFileNum, &E::setMaxArchiveFileNum>(ksfield::SEOMaxArchiveFileNum, nullptr),
    OptLocations<kUseAux>(),
    OptLocations<kAuxFiles>(),
    OptField<&R::DoNotAutoLoadAuxFile>(ksfield::SEODoNotAutoLoadAuxilaryFile, nullptr),
    OptField<&R::AuxFile>(ksfield::SEOAuxiliaryFile, nullptr),
    OptField<&R::autoSaveIntervalMinutes>(ksfield::SEOAutoSaveIntervalMinutes, nullptr),
    OptField<&R::AutoSaveFileLocationPath>(ksfield::SEAutoSaveFileLocationPath, nullptr),
    OptIntToggled<&R::AutoSaveBaseCaseOnLoad, nullptr, kZeroOneTwo>(ksfield::AutoSaveBaseCaseOnLoad, nullptr),
    OptLocations<kTranslation>(),
    // HDB case export
    OptCustom<&LabelDelimText, &LabelDelimPut>(ksfield::Delim, nullptr),
    OptField<&R::HDBExport_NoDefaultLabels>(ksfield::HDBExportNoDefaultLabels, nullptr),
    OptEnum<&R::HDBExport_TranslateDCSystem, kTranslateDCNames, 0, &ReadTranslateDC, kTranslateDCNames,
            &SetTranslateDC>(ksfield::HDBExportTranslateDCSystem, nullptr),
    OptCustom<&MappingsText, &MappingsPut>(ksfield::SEOCBTyp, nullptr).Blanks(),
};

constexpr TOptionLocations kSplit[] = {{ksfield::DefaultOnelineFile, kOnelineFile},
                                       {ksfield::VisualizeOutagedObject, kOutaged},
                                       {ksfield::SEOUseSpecifiedAUXFile, kUseAux},
                                       {ksfield::SEOSpecifiedAUXFile, kAuxFiles},
                                       {ksfield::SEOTranslationAUX, kTranslation}};
// Readable and writable, but not offered to grids and files.
constexpr TSGFieldTypeRec kHidden[] = {{ksfield::MaxNumberOpenOnelines, -1},
                                       {ksfield::UsingTouchscreen, -1},
                                       {ksfield::TouchscreenThreshold, -1},
                                       {ksfield::ThreeWindingStarBusOption, -1},
                                       {ksfield::ThreeWindingStarBusStartNumber, -1}};
constexpr TSGFieldType kColorFields[] = {ksfield::BlinkColor};
constexpr TOptionClassInfo kInfo{kSplit, kHidden, kColorFields};
}  // namespace

KS_OPTIONS_CLASS_IMPL(TTavEnvironmentOptions, TTavEnvironmentDefaults, kInfo, .Name = "Tav_Environment_Options",
                      .Fields = kRows)

const TTavEnvironmentDefaults& TTavEnvironmentOptions::Factory() { return kFactory; }

void TTavEnvironmentOptions::resetCaseSpecificOptions() {
  inherited::resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<&R::UnitsForDisplay, &R::DisplayOnly, &R::ForceDisplayOnly, &R::MainOneline,
                          &R::ShowOutagedObjectsWithDashes, &R::HighlightOffLineGenerators,
                          &R::ShowFullWhenOpeningOnelines, &R::AutoLoadDisplayAXDFile, &R::DisplayAXDFile,
                          &R::DoNotAutoLoadAuxFile, &R::AuxFile>(R::Live, kFactory);
  SyncPowerUnits();
}

void TTavEnvironmentOptions::initFieldsFromFactory() {
  inherited::initFieldsFromFactory();
  resetCaseSpecificOptions();
  ks_opt::CopyFromFactory<
      &R::AutoStart, &R::AutoSolve, &R::DisableAGCWhenManuallyChangingGenMW, &R::DisableBlackouts, &R::ShowLog,
      &R::MeasurementSystem, &R::ClockStyle, &R::TransformerSymbol, &R::MinScreenFont, &R::MinCopyFont,
      &R::EnableZoomingWithMouseWheel, &R::AreaStudyTransactionsShowAll, &R::UndoMemoryLimit, &R::UsedFileList,
      &R::UsingTouchscreen, &R::TouchscreenThreshold, &R::ThreeWindingStarBusOption,
      &R::ThreeWindingStarBusStartNumber, &R::CheckUpdatesOn, &R::UpdateCheckInterval, &R::UseDefaultOneline,
      &R::DefaultOneline, &R::SaveOnelinesWhenSaveCase, &R::PromptToSaveChangedOnelines, &R::OpenOnelineLinksBy,
      &R::DisplayUnlinkedObjectsInRunMode, &R::AutoUpdateOnelineFind, &R::SaveUnlinkedElements,
      &R::LineNavigationTime, &R::LineNavigationPixelSize, &R::LineNavigationShowHints, &R::MaxNumberOpenOnelines,
      &R::ArchiveKSBFileChecked, &R::ArchiveFileDelim, &R::MaxArchiveFileNum, &R::UseSpecifiedAUXFile,
      &R::SpecifiedAUXFilePathAndName, &R::autoSaveIntervalMinutes, &R::AutoSaveFileLocationPath,
      &R::AutoSaveBaseCaseOnLoad, &R::TranslationAUXFirstLoad, &R::DoTranslationAUXFirstLoad,
      &R::HDBExport_LabelDelim, &R::HDBExport_NoDefaultLabels, &R::HDBExport_TranslateDCSystem>(R::Live,
                                                                                                 kFactory);
}

// ---- Setters with a check
bool TTavEnvironmentOptions::setUnitsForDisplay(std::int32_t v, std::string& msg) {
  const bool ok = SetInRange(R::Live.UnitsForDisplay, v, 0, 1, msg, " not a valid Power Units for Display setting");
  SyncPowerUnits();
  return ok;
}
bool TTavEnvironmentOptions::setMeasurementSystem(std::int32_t v, std::string& msg) {
  return SetInRange(R::Live.MeasurementSystem, v, 0, 1, msg, " not a valid Measurement System setting");
}
bool TTavEnvironmentOptions::setClockStyle(std::int32_t v, std::string& msg) {
  return SetInRange(R::Live.ClockStyle, v, 0, 2, msg, " not a valid Clock Style setting");
}
bool TTavEnvironmentOptions::setTransformerSymbol(std::int32_t v, std::string& msg) {
  return SetInRange(R::Live.TransformerSymbol, v, 0, 1, msg, " not a valid Transformer Symbol setting");
}
bool TTavEnvironmentOptions::setMinScreenFont(double v, std::string& msg) {
  return SetChecked(R::Live.MinScreenFont, v, v > 0, msg, "Minimum screen font size must be greater than 0");
}
bool TTavEnvironmentOptions::setMinCopyFont(double v, std::string& msg) {
  return SetChecked(R::Live.MinCopyFont, v, v > 0, msg, "Minimum copy font size must be greater than 0");
}
bool TTavEnvironmentOptions::setEnableZoomingWithMouseWheel(bool v) {
  R::Live.EnableZoomingWithMouseWheel = v;
  return true;
}
bool TTavEnvironmentOptions::setAreaStudyTransactionsShowAll(bool v) {
  R::Live.AreaStudyTransactionsShowAll = v;
  return true;
}
bool TTavEnvironmentOptions::setUsedFileList(std::int32_t v, std::string& msg) {
  return SetChecked(R::Live.UsedFileList, std::min(v, 50), v >= 1, msg,
                    "Number of Recently Used File List Entries must be greater than 0");
}
bool TTavEnvironmentOptions::setUpdateCheckInterval(TUpdateCheckInterval v) {
  R::Live.UpdateCheckInterval = v;
  return true;
}
bool TTavEnvironmentOptions::setDefaultOneline(const std::string& v, std::string& msg) {
  R::Live.DefaultOneline = v;
  msg.clear();
  return true;
}
bool TTavEnvironmentOptions::setMainOneline(const std::string& v, std::string& msg) {
  R::Live.MainOneline = v;
  msg.clear();
  return true;
}
bool TTavEnvironmentOptions::setSaveOnelinesWhenSaveCase(std::int32_t v, std::string& msg) {
  return SetInRange(R::Live.SaveOnelinesWhenSaveCase, v, 0, 2, msg, " not a valid Prompt on Save Oneline setting");
}
bool TTavEnvironmentOptions::setOpenOnelineLinksBy(std::int32_t v, std::string& msg) {
  return SetInRange(R::Live.OpenOnelineLinksBy, v, 0, 2, msg, " not a valid Open Oneline Links setting");
}
bool TTavEnvironmentOptions::setGenMWToMinWhenClosedFromOneline(bool v) {
  R::Live.SetGenMWToMinWhenOpenedFromOneline = v;
  return true;
}
bool TTavEnvironmentOptions::setLineNavigationTime(double v, std::string& msg) {
  return SetChecked(R::Live.LineNavigationTime, v, InRange(v, 0, 5), msg,
                    "Line Navigation Arrows time setting must be between 0.0 and 5.0");
}
bool TTavEnvironmentOptions::setLineNavigationPixelSize(double v, std::string& msg) {
  return SetChecked(R::Live.LineNavigationPixelSize, v, InRange(v, 0, 20), msg,
                    "Line Navigation Arrows Pixel Size setting must be between 0.0 and 20.0");
}
bool TTavEnvironmentOptions::setArchiveFileDelim(const std::string& v, std::string& msg) {
  return SetChecked(R::Live.ArchiveFileDelim, v, StringClass::isValidInFileName(v), msg,
                    v + " is not valid in file name");
}
bool TTavEnvironmentOptions::setMaxArchiveFileNum(std::int32_t v) {
  R::Live.MaxArchiveFileNum = static_cast<std::uint8_t>(v & 0xFF);  // the low byte, as the factory count
  return true;
}
bool TTavEnvironmentOptions::setHDBExport_LabelDelim(const std::string& v) {
  const std::string trimmed = ks_detail::Trim(v);
  if (trimmed.empty()) return false;
  R::Live.HDBExport_LabelDelim = trimmed[0];
  return true;
}
bool TTavEnvironmentOptions::setHDBExport_TranslateDCSystem(std::int32_t v) {
  if (InRange(v, 0, 2)) R::Live.HDBExport_TranslateDCSystem = static_cast<std::uint8_t>(v);
  return true;
}

// ---- Rotation timer
std::int32_t TTavEnvironmentOptions::getRotateOnelinesDelay() { return rotation->GetDelay(); }
bool TTavEnvironmentOptions::setRotateOnelinesDelay(std::int32_t seconds) {
  rotation->SetDelay(seconds);
  return true;
}
bool TTavEnvironmentOptions::getRotateOnelinesEnabled() { return rotation->GetEnabled(); }
bool TTavEnvironmentOptions::setRotateOnelinesEnabled(bool on) {
  rotation->SetEnabled(on);
  return true;
}
void SetOnelineRotation(const TKsOnelineRotation* r) { rotation = r != nullptr ? r : &kOwnRotation; }

// ---- Outage blinking
IKsOutageBlinkingInfo* GetOutageBlinkingInfo() { return blinkingInfo; }
void SetOutageBlinkingInfo(IKsOutageBlinkingInfo* info) { blinkingInfo = info; }

bool TTavEnvironmentOptions::getBlinkingInfoActive() { return blinkingInfo != nullptr && blinkingInfo->active(); }
std::int32_t TTavEnvironmentOptions::getBlinkingInfoColor() {
  return blinkingInfo != nullptr ? blinkingInfo->getColor() : OutageBlinkingDefaultColor;
}
std::int32_t TTavEnvironmentOptions::getBlinkingInfoInterval() {
  return blinkingInfo != nullptr ? blinkingInfo->getInterval() : OutageBlinkingDefaultInterval;
}
void TTavEnvironmentOptions::setBlinkingInfoActive(bool on) {
  if (blinkingInfo == nullptr) return;
  blinkingInfo->activate(on);
  blinkingInfo->notifyAllBlinkTimers();
}
void TTavEnvironmentOptions::setBlinkingInfoColor(std::int32_t color) {
  if (blinkingInfo != nullptr) blinkingInfo->setColor(color);
}
void TTavEnvironmentOptions::setBlinkingInfoInterval(std::int32_t milliseconds) {
  if (blinkingInfo != nullptr) blinkingInfo->setInterval(milliseconds);
}
void TTavEnvironmentOptions::setBlinkingInfo(bool active, std::int32_t milliseconds, std::int32_t color) {
  if (blinkingInfo == nullptr) return;
  blinkingInfo->activate(active);
  blinkingInfo->setInterval(milliseconds);
  blinkingInfo->setColor(color);
  blinkingInfo->notifyAllBlinkTimers();
}
void TTavEnvironmentOptions::setBlinkingInfo(const IKsOutageBlinkingInfo& other) {
  setBlinkingInfo(other.active(), other.getInterval(), other.getColor());
}
void TTavEnvironmentOptions::setBlinkingInfoDefaults() {
  setBlinkingInfo(false, OutageBlinkingDefaultInterval, OutageBlinkingDefaultColor);
}
void SetOutageBlinkingLoader(TOutageBlinkingLoader loader) { blinkingLoader = loader; }

void TTavEnvironmentOptions::storeBlinkingInfo(TKsRecordWriter& w) {
  if (blinkingInfo != nullptr) blinkingInfo->store(w);
}

bool TTavEnvironmentOptions::loadBlinkingInfo(TKsRecordReader& r) {
  if (blinkingLoader == nullptr) return false;
  bool active = false;
  std::int32_t interval = OutageBlinkingDefaultInterval, color = OutageBlinkingDefaultColor;
  if (!blinkingLoader(r, active, interval, color)) return false;
  setBlinkingInfo(active, interval, color);
  return true;
}

bool TTavEnvironmentOptions::shouldShowOutagedObjectsBlinking() {
  return GetAppMode() != amBuild && getBlinkingInfoActive();
}

// ---- Breaker-type mappings
TCBTypeMappings& TTavEnvironmentOptions::getCBTypeMappings() { return Mappings(); }
std::string TTavEnvironmentOptions::getCBTypeMappingsAsString() { return Mappings().GetRegExeMappingsAsString(); }
bool TTavEnvironmentOptions::SetCBTypeMappingsAsString(const std::string& text) {
  Mappings().SetRegExeMappingsAsString(text);
  return true;
}

namespace {
std::string QuoteMappingItem(const std::string& item) {
  if (item.find_first_of(";\"") == std::string::npos && ks_detail::Trim(item) == item) return item;
  std::string quoted = "\"";
  for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Items separated by ";"; a quoted item may hold ";" and doubled quotes.
std::vector<std::string> SplitMappingItems(const std::string& text) {
  std::vector<std::string> items;
  std::string item;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    any = true;
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        item += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        item += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ';') {
      items.push_back(ks_detail::Trim(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (any) items.push_back(quoted ? item : ks_detail::Trim(item));
  return items;
}
}  // namespace

std::string TOptionStringMappings::GetRegExeMappingsAsString() const {
  std::string text;
  for (const TMapping& m : Mappings) {
    if (!text.empty()) text += ';';
    text += QuoteMappingItem(m.Expression) + ";" + QuoteMappingItem(m.Value);
  }
  return text;
}

void TOptionStringMappings::SetRegExeMappingsAsString(const std::string& text) {
  const std::vector<std::string> items = SplitMappingItems(text);
  Mappings.resize(items.size() / 2);
  for (std::size_t i = 0; i < Mappings.size(); ++i) {
    Mappings[i].Expression = items[2 * i];
    Mappings[i].Value = NormalizeMappedValue(items[2 * i + 1]);
  }
}

std::string TCBTypeMappings::NormalizeMappedValue(const std::string& value) const {
  const std::string key = ks_detail::TrimUpper(value);
  switch (key.empty() ? ' ' : key[0]) {
    case 'B': return "Breaker";
    case 'F': return "Fuse";
    case 'G': return "Ground Disconnect";
    case 'L': return "Load Break Disconnect";
    default: return "Disconnect";
  }
}

void TCBTypeMappings::ListAllowedMappings(std::vector<std::string>& list) const {
  list = {"Breaker", "Disconnect", "Fuse", "Ground Disconnect", "Load Break Disconnect"};
}

// ---- Display units
double GetPowerUnitFactor() { return R::Live.UnitsForDisplay == 1 ? 1000.0 : 1.0; }
double GetSystemMVABaseInPowerUnits() { return GetSystemMVABase() * GetPowerUnitFactor(); }
bool ShowEPCFileFields() { return true; }
