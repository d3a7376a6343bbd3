// The environment options: start-up behaviour, the units power and lengths are shown in,
// one-line fonts, symbols and files, archiving and automatic saving of the case, the EMS (HDB)
// case export and the look of outaged objects; with them the process-wide display-unit
// routines and the breaker-type mappings of the HDB export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsRecordStream.h"
#include "objects/options/ApplicationOptions.h"

enum TUpdateCheckInterval : std::uint8_t { uciEachTime, uciDaily, uciWeekly, uciMonthly, uciNever };

struct TTavEnvironmentDefaults {
  static TTavEnvironmentDefaults Live;
  // General
  bool AutoStart;
  bool AutoSolve;
  bool DisableAGCWhenManuallyChangingGenMW;
  bool DisableBlackouts;
  bool ShowLog;
  std::uint8_t UnitsForDisplay;  // 0 MW, 1 kW
  std::int32_t MeasurementSystem;  // 0 miles, 1 kilometres
  std::uint8_t ClockStyle;
  std::int16_t TransformerSymbol;
  float MinScreenFont;
  float MinCopyFont;
  bool DisplayOnly;
  bool ForceDisplayOnly;
  bool EnableZoomingWithMouseWheel;
  bool AreaStudyTransactionsShowAll;
  std::int32_t UndoMemoryLimit;
  std::uint8_t UsedFileList;
  bool UsingTouchscreen;
  std::int32_t TouchscreenThreshold;
  std::int32_t ThreeWindingStarBusOption;
  std::int32_t ThreeWindingStarBusStartNumber;
  double CheckUpdatesOn;  // date and time
  std::uint8_t UpdateCheckInterval;  // TUpdateCheckInterval
  // One-line diagrams
  bool UseDefaultOneline;
  std::string DefaultOneline;
  std::string MainOneline;
  std::uint8_t SaveOnelinesWhenSaveCase;  // 0 always, 1 prompt, 2 never
  bool PromptToSaveChangedOnelines;
  std::uint8_t OpenOnelineLinksBy;
  bool ShowOutagedObjectsWithDashes;
  bool HighlightOffLineGenerators;
  bool ShowFullWhenOpeningOnelines;
  bool SetGenMWToMinWhenOpenedFromOneline;
  bool DisplayUnlinkedObjectsInRunMode;
  bool AutoUpdateOnelineFind;
  bool SaveUnlinkedElements;
  float LineNavigationTime;
  float LineNavigationPixelSize;
  bool LineNavigationShowHints;
  std::int32_t MaxNumberOpenOnelines;
  // Files, archiving and automatic saving
  bool ArchiveKSBFileChecked;
  std::string ArchiveFileDelim;
  std::uint8_t MaxArchiveFileNum;
  bool UseSpecifiedAUXFile;
  std::string SpecifiedAUXFilePathAndName;
  bool AutoLoadDisplayAXDFile;
  std::string DisplayAXDFile;
  bool AutoLoadDisplayAXDFileANYCase;
  std::string DisplayAXDFileANYCase;
  bool DoNotAutoLoadAuxFile;
  std::string AuxFile;
  std::int32_t autoSaveIntervalMinutes;
  std::string AutoSaveFileLocationPath;
  std::int32_t AutoSaveBaseCaseOnLoad;
  std::string TranslationAUXFirstLoad;
  bool DoTranslationAUXFirstLoad;
  // HDB case export
  char HDBExport_LabelDelim;
  bool HDBExport_NoDefaultLabels;
  std::uint8_t HDBExport_TranslateDCSystem;  // 0 never, 1 always, 2 prompt
};
inline TTavEnvironmentDefaults TTavEnvironmentDefaults::Live{};

// Regular expressions and the values they map to, kept as one text: the items (expression,
// value, expression, value ...) joined with ";" and quoted with '"' where needed.
class TOptionStringMappings {
 public:
  struct TMapping {
    std::string Expression;
    std::string Value;
  };
  virtual ~TOptionStringMappings() = default;
  virtual std::string NormalizeMappedValue(const std::string& value) const { return value; }
  virtual std::string MappedValueHeading() const { return "Mapped Value"; }
  virtual std::string RegularExpressionHeading() const { return "Regular Expression"; }
  virtual void ListAllowedMappings(std::vector<std::string>& list) const { (void)list; }

  std::string GetRegExeMappingsAsString() const;
  void SetRegExeMappingsAsString(const std::string& text);
  std::vector<TMapping> Mappings;
};

// Breaker-type texts of switching devices mapped to one of five branch device types.
class TCBTypeMappings : public TOptionStringMappings {
 public:
  std::string NormalizeMappedValue(const std::string& value) const override;
  std::string MappedValueHeading() const override { return "Branch Device Type"; }
  std::string RegularExpressionHeading() const override { return "CBTyp"; }
  void ListAllowedMappings(std::vector<std::string>& list) const override;
};

// The one-line layer's outage-blinking settings; none until that layer installs them.
class IKsOutageBlinkingInfo {
 public:
  virtual bool active() const = 0;
  virtual void activate(bool on) = 0;
  virtual std::int32_t getInterval() const = 0;  // milliseconds
  virtual void setInterval(std::int32_t milliseconds) = 0;
  virtual std::int32_t getColor() const = 0;
  virtual void setColor(std::int32_t color) = 0;
  virtual void notifyAllBlinkTimers() = 0;
  // The settings in the case file (the one-line layer's record).
  virtual void store(TKsRecordWriter& w) const = 0;

 protected:
  ~IKsOutageBlinkingInfo() = default;
};
IKsOutageBlinkingInfo* GetOutageBlinkingInfo();
void SetOutageBlinkingInfo(IKsOutageBlinkingInfo* info);  // not owned; null: none
// Reads the one-line layer's record of blinking settings: active, interval (ms), colour;
// false when the record does not read. Installed by the one-line layer; none by default.
using TOutageBlinkingLoader = bool (*)(TKsRecordReader& r, bool& active, std::int32_t& interval, std::int32_t& color);
void SetOutageBlinkingLoader(TOutageBlinkingLoader loader);
constexpr std::int32_t OutageBlinkingDefaultInterval = 500;
constexpr std::int32_t OutageBlinkingDefaultColor = 255;

// The rotation timer of the open one-line diagrams (the shortcut-action list of the window
// layer); until that layer installs it, the two values are kept here.
struct TKsOnelineRotation {
  std::int32_t (*GetDelay)();  // seconds
  void (*SetDelay)(std::int32_t seconds);
  bool (*GetEnabled)();
  void (*SetEnabled)(bool on);
};
void SetOnelineRotation(const TKsOnelineRotation* rotation);  // null restores the default

class TTavEnvironmentOptions : public TApplicationOptions {
  KS_CLASS(TTavEnvironmentOptions, TApplicationOptions)
 public:
  using R = TTavEnvironmentDefaults;
  static const TTavEnvironmentDefaults& Factory();

  void initFieldsFromFactory() override;
  void resetCaseSpecificOptions() override;

  // ---- General
  KS_OPTION_GETSET(R, AutoStart)
  KS_OPTION_GETSET(R, AutoSolve)
  KS_OPTION_GETSET(R, DisableAGCWhenManuallyChangingGenMW)
  KS_OPTION_GETSET(R, DisableBlackouts)
  KS_OPTION_GETSET(R, ShowLog)
  KS_OPTION_GET(R, UnitsForDisplay)
  static bool setUnitsForDisplay(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, MeasurementSystem)
  static bool setMeasurementSystem(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, ClockStyle)
  static bool setClockStyle(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, TransformerSymbol)
  static bool setTransformerSymbol(std::int32_t value, std::string& msg);
  KS_OPTION_GET(R, MinScreenFont)
  static bool setMinScreenFont(double value, std::string& msg);
  KS_OPTION_GET(R, MinCopyFont)
  static bool setMinCopyFont(double value, std::string& msg);
  KS_OPTION_GETSET(R, DisplayOnly)
  KS_OPTION_GETSET(R, ForceDisplayOnly)
  static bool GetEnableZoomingWithMouseWheel() { return R::Live.EnableZoomingWithMouseWheel; }
  static bool setEnableZoomingWithMouseWheel(bool value);
  static bool GetAreaStudyTransactionsShowAll() { return R::Live.AreaStudyTransactionsShowAll; }
  static bool setAreaStudyTransactionsShowAll(bool value);
  KS_OPTION_GETSET(R, UndoMemoryLimit)
  KS_OPTION_GET(R, UsedFileList)
  // 0 is refused; values above 50 store 50.
  static bool setUsedFileList(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, UsingTouchscreen)
  KS_OPTION_GETSET(R, TouchscreenThreshold)
  KS_OPTION_GETSET(R, ThreeWindingStarBusOption)
  KS_OPTION_GETSET(R, ThreeWindingStarBusStartNumber)
  KS_OPTION_GETSET(R, CheckUpdatesOn)
  static TUpdateCheckInterval getUpdateCheckInterval() {
    return static_cast<TUpdateCheckInterval>(R::Live.UpdateCheckInterval);
  }
  static bool setUpdateCheckInterval(TUpdateCheckInterval value);

  // ---- One-line diagrams
  KS_OPTION_GETSET(R, UseDefaultOneline)
  KS_OPTION_GET(R, DefaultOneline)
  static bool setDefaultOneline(const std::string& value, std::string& msg);
  KS_OPTION_GET(R, MainOneline)
  static bool setMainOneline(const std::string& value, std::string& msg);
  KS_OPTION_GET(R, SaveOnelinesWhenSaveCase)
  static bool setSaveOnelinesWhenSaveCase(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, PromptToSaveChangedOnelines)
  KS_OPTION_GET(R, OpenOnelineLinksBy)
  static bool setOpenOnelineLinksBy(std::int32_t value, std::string& msg);
  KS_OPTION_GETSET(R, ShowOutagedObjectsWithDashes)
  KS_OPTION_GETSET(R, HighlightOffLineGenerators)
  KS_OPTION_GETSET(R, ShowFullWhenOpeningOnelines)
  static bool getSetGenMWToMinWhenClosedFromOneline() { return R::Live.SetGenMWToMinWhenOpenedFromOneline; }
  static bool setGenMWToMinWhenClosedFromOneline(bool value);
  KS_OPTION_GETSET(R, DisplayUnlinkedObjectsInRunMode)
  KS_OPTION_GETSET(R, AutoUpdateOnelineFind)
  KS_OPTION_GETSET(R, SaveUnlinkedElements)
  KS_OPTION_GET(R, LineNavigationTime)
  static bool setLineNavigationTime(double value, std::string& msg);
  KS_OPTION_GET(R, LineNavigationPixelSize)
  static bool setLineNavigationPixelSize(double value, std::string& msg);
  KS_OPTION_GETSET(R, LineNavigationShowHints)
  KS_OPTION_GETSET(R, MaxNumberOpenOnelines)
  static std::int32_t getRotateOnelinesDelay();
  static bool setRotateOnelinesDelay(std::int32_t seconds);
  static bool getRotateOnelinesEnabled();
  static bool setRotateOnelinesEnabled(bool on);

  // ---- Outage blinking (nothing happens while the one-line layer has installed none)
  static IKsOutageBlinkingInfo* getBlinkingInfo() { return GetOutageBlinkingInfo(); }
  static bool getBlinkingInfoActive();
  static std::int32_t getBlinkingInfoColor();
  static std::int32_t getBlinkingInfoInterval();
  static void setBlinkingInfoActive(bool on);
  static void setBlinkingInfoColor(std::int32_t color);
  static void setBlinkingInfoInterval(std::int32_t milliseconds);
  static void setBlinkingInfo(bool active, std::int32_t milliseconds, std::int32_t color);
  static void setBlinkingInfo(const IKsOutageBlinkingInfo& other);
  static void setBlinkingInfoDefaults();
  static bool shouldShowOutagedObjectsBlinking();
  // The blinking settings in the case file: written by the one-line layer's object when there
  // is one; read through its loader and applied (nothing without either).
  static void storeBlinkingInfo(TKsRecordWriter& w);
  static bool loadBlinkingInfo(TKsRecordReader& r);

  // ---- Files, archiving and automatic saving
  KS_OPTION_GETSET(R, ArchiveKSBFileChecked)
  KS_OPTION_GET(R, ArchiveFileDelim)
  static bool setArchiveFileDelim(const std::string& value, std::string& msg);
  static std::uint8_t getMaxArchiveFileNum() { return R::Live.MaxArchiveFileNum; }
  static bool setMaxArchiveFileNum(std::int32_t value);
  KS_OPTION_GETSET(R, UseSpecifiedAUXFile)
  KS_OPTION_GETSET(R, SpecifiedAUXFilePathAndName)
  KS_OPTION_GETSET(R, AutoLoadDisplayAXDFile)
  KS_OPTION_GETSET(R, DisplayAXDFile)
  KS_OPTION_GETSET(R, AutoLoadDisplayAXDFileANYCase)
  KS_OPTION_GETSET(R, DisplayAXDFileANYCase)
  KS_OPTION_GETSET(R, DoNotAutoLoadAuxFile)
  KS_OPTION_GETSET(R, AuxFile)
  KS_OPTION_GETSET(R, autoSaveIntervalMinutes)
  KS_OPTION_GETSET(R, AutoSaveFileLocationPath)
  KS_OPTION_GETSET(R, AutoSaveBaseCaseOnLoad)
  KS_OPTION_GETSET(R, TranslationAUXFirstLoad)
  KS_OPTION_GETSET(R, DoTranslationAUXFirstLoad)

  // ---- HDB case export
  KS_OPTION_GET(R, HDBExport_LabelDelim)
  // Keeps the first character of the trimmed text; empty text is refused without a sentence.
  static bool setHDBExport_LabelDelim(const std::string& value);
  KS_OPTION_GETSET(R, HDBExport_NoDefaultLabels)
  KS_OPTION_GET(R, HDBExport_TranslateDCSystem)
  // Values outside 0 to 2 are ignored.
  static bool setHDBExport_TranslateDCSystem(std::int32_t value);
  static TCBTypeMappings& getCBTypeMappings();
  static std::string getCBTypeMappingsAsString();
  static bool SetCBTypeMappingsAsString(const std::string& text);
};

// ---- Display units (kilo units when UnitsForDisplay is 1)
double GetPowerUnitFactor();
double GetSystemMVABaseInPowerUnits();
// Whether element classes offer their GE EPC-file fields.
bool ShowEPCFileFields();
// Line lengths are kept in miles and shown in kilometres under the metric system.
constexpr double KilometresPerMile = 1.609344;
