// The PV-curve options: the transfer from a source to a sink (injection groups or
// interfaces), its step control, when a curve stops, the contingencies run and the QV curves
// launched afterwards, the files written and the look of the curves.
#pragma once

#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"
#include "objects/options/TransferShiftTypes.h"

enum TPVRampingMethod : std::uint8_t { pvrampIG, pvrampInterface };
enum TPVCQVCtgPolicy : std::uint8_t { pvcqvAllCtg, pvcqvUnsolvedCtg };

// Chart styles of plotted curves: pen styles 0 Solid to 4 Dash Dot Dot; point styles by
// the chart's numbering.
enum TPlotPointStyle : std::uint8_t {
  ppsRectangle = 0, ppsCircle = 1, ppsTriangle = 2, ppsDownTriangle = 3, ppsDiamond = 7, ppsSmallDot = 8,
  ppsLeftTriangle = 10, ppsRightTriangle = 11, ppsHexagon = 12,
};
std::string PlotLineStyleName(int style);
int ParsePlotLineStyle(const std::string& text);
std::string PlotPointStyleName(int style);
int ParsePlotPointStyle(const std::string& text);

// A plotted series as the PV options dress it (the chart layer implements it).
class IKsPlotSeries {
 public:
  virtual void SetSeriesColor(std::int32_t color) = 0;
  virtual void SetPenColor(std::int32_t color) = 0;  // the line's pen, or a point's brush
  virtual void SetPenStyle(int style) = 0;
  virtual void SetPenWidth(std::int32_t width) = 0;
  virtual void SetFastPen(bool on) = 0;
  virtual void SetPointStyle(int style) = 0;

 protected:
  ~IKsPlotSeries() = default;
};

// The live values (record member names drop the "PVC" prefix of the getters' names).
struct TPVDefaults {
  static TPVDefaults Live;
  // Transfer definition, ramping and response
  std::string SourceName, SinkName;
  std::uint8_t RampingMethod;
  std::string InterfaceX, InterfaceY, InterfaceZ;
  bool UseInterfaceY, UseInterfaceZ;
  float InterfaceZMWSetpoint;  // per unit
  float InterfaceAngle;        // radians
  bool ApplyReverseTransfer;
  float MaxReverseTransfer;  // per unit
  bool IncludeATCExtraMonitor;
  bool UseGenMeritOrderSource, UseGenMeritOrderSink;
  std::uint8_t UseEconomicMeritOrderSource, UseEconomicMeritOrderSink;
  bool EnforceAGC;
  float IslandBasedAGCTolerance;  // per unit
  bool EnforceGenLimits, EnforcePosLoad, UseConstantPF;
  float PowerFac;
  std::uint8_t UseZIPFactors;
  float pfQMult;
  float Sellerpfs, Sellerpfi, Sellerpfz, SellerpfQs, SellerpfQi, SellerpfQz;
  float Buyerpfs, Buyerpfi, Buyerpfz, BuyerpfQs, BuyerpfQi, BuyerpfQz;
  bool DoCOISplit;
  float COIPercent, COIPDCIMaxMW;
  // Step control and stopping
  float MinStep, IniStep, MaxShift;  // per unit
  float ReduceFactor;
  float MinKV, MaxKV;
  bool StopWhenExceeds;
  float CollapseCushion, LowVCushion;
  bool StopWhenInadequate, StopNegativedVdQ, DoNotConsiderRadialBuses;
  std::uint8_t InadequateVoltType, InadequateVoltTypeHigh;
  std::uint8_t InadequateVoltLimitSet, InadequateVoltLimitSetHigh;
  float InadequateVolt, InadequateVoltHigh;
  bool FlagInadequate, FlagInadequateHigh, InterpolateInadequate, InterpolateInadequateHigh;
  bool FlagLowVolt, AlwaysReportLowVolt, FlagHighVolt;
  std::uint8_t LockControls;
  // Contingencies and QV curves
  bool SkipContingencies, RunBaseCaseToCompletion;
  std::int32_t NumLimitingCases;
  bool RestoreInitialState;
  std::uint8_t CTGFileType;
  std::string CtgFileName, QVOptionsFile;
  bool AutoLaunchQV;
  std::uint8_t QVCtgPolicy;
  bool QVAccel;
  float QVMaxVInc, QVMaxVDec;
  // Files, archived states and tracked limits
  bool SaveToFile;
  std::string OutFileName;
  bool UseSingleHeaderFile, Transpose;
  std::string StoreStatesWhere, StateArchivePrefix;
  std::uint8_t ArchiveState, ArchiveStatesAs;
  std::int32_t SaveStateItr;
  bool PauseBetweenItr;
  bool TrackGenLims, TrackShuntLims, TrackLTCLims, TrackLineLims, TrackIntLims;
  std::string TrackGenLimsFilter, TrackShuntLimsFilter, TrackLTCLimsFilter, TrackLineLimsFilter, TrackIntLimsFilter;
  // Plot attributes (a value and whether it overrides the chart's default)
  bool PlotVisible;
  std::int32_t PlotColor;
  bool UsePlotColor;
  std::int32_t PlotLineThickness;
  bool UsePlotLineThickness;
  std::uint8_t PlotLineStyle;
  bool UsePlotLineStyle;
  std::uint8_t PlotPointStyle;
  bool UsePlotPointStyle;
  std::uint8_t PlotObjectID;  // TIDType
};
inline TPVDefaults TPVDefaults::Live{};

class TPVOptions : public TApplicationOptions {
  KS_CLASS(TPVOptions, TApplicationOptions)
 public:
  using R = TPVDefaults;
  static const TPVDefaults& Factory();
  // Every factory value except the source and sink names. No field is case-specific.
  void initFieldsFromFactory() override;
  // The limit set steps A, B, C, D, A.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  // ---- Setters with a check: false and the sentence when the value is refused
  static bool setMinStep(double v, std::string& msg);
  static bool setIniStep(double v, std::string& msg);
  static bool setMaxShift(double v, std::string& msg);
  static bool setMaxReverseTransfer(double v, std::string& msg);
  static bool setReduceFactor(double v, std::string& msg);
  static bool setPowerFac(double v, std::string& msg);
  static bool setMinKV(double v, std::string& msg);
  static bool setMaxKV(double v, std::string& msg);
  static bool setCollapseCushion(double v, std::string& msg);
  static bool setLowVCushion(double v, std::string& msg);
  static bool setIslandBasedAGCTolerance(double v, std::string& msg);
  static bool setInadequateVolt(double v, std::string& msg);
  static bool setInadequateVoltHigh(double v, std::string& msg);
  static bool setInadequateVoltType(std::int32_t v, std::string& msg);
  static bool setInadequateVoltTypeHigh(std::int32_t v, std::string& msg);
  static bool setInadequateVoltLimitSet(std::int32_t v, std::string& msg);
  static bool setInadequateVoltLimitSetHigh(std::int32_t v, std::string& msg);
  static bool setSaveStateItr(std::int32_t v, std::string& msg);
  static bool setCTGFileType(std::int32_t v, std::string& msg);
  static bool setLockControls(std::int32_t v, std::string& msg);
  static bool setCtgFileName(const std::string& v, std::string& msg);
  static bool setQVOptionsFile(const std::string& v, std::string& msg);
  static bool setOutFileName(const std::string& v, std::string& msg);
  static bool setStoreStatesWhere(const std::string& v, std::string& msg);
  static bool setStateArchivePrefix(const std::string& v, std::string& msg);

  // ---- Getters and unchecked setters
  static std::string getSourceName() { return R::Live.SourceName; }
  static void setSourceName(const std::string& v) { R::Live.SourceName = v; }
  static std::string getSinkName() { return R::Live.SinkName; }
  static void setSinkName(const std::string& v) { R::Live.SinkName = v; }
  KS_OPTION_GET(R, MinStep)
  KS_OPTION_GET(R, IniStep)
  KS_OPTION_GET(R, MaxShift)
  KS_OPTION_GET(R, MaxReverseTransfer)
  KS_OPTION_GET(R, ReduceFactor)
  KS_OPTION_GET(R, PowerFac)
  KS_OPTION_GET(R, MinKV)
  KS_OPTION_GET(R, MaxKV)
  KS_OPTION_GET(R, IslandBasedAGCTolerance)
  KS_OPTION_GET(R, InadequateVoltLimitSet)
  KS_OPTION_GET(R, InadequateVoltLimitSetHigh)
  KS_OPTION_GET(R, InterfaceAngle)
  KS_OPTION_GET(R, InterfaceZMWSetpoint)
  KS_OPTION_GET(R, OutFileName)
  KS_OPTION_GETSET(R, SaveToFile)
  KS_OPTION_GET(R, UseGenMeritOrderSource)
  KS_OPTION_GET(R, UseGenMeritOrderSink)
  KS_OPTION_GET(R, PlotColor)
  KS_OPTION_GET(R, UsePlotColor)
  KS_OPTION_GET(R, PlotObjectID)
  static TPVCQVCtgPolicy getQVCtgPolicy() { return static_cast<TPVCQVCtgPolicy>(R::Live.QVCtgPolicy); }
  static std::string getQVCtgPolicyAsString();
  static bool setQVCtgPolicyFromString(const std::string& text);
  static std::string getArchiveStateString();
  static void decodeSaveStateString(const std::string& text);
  static std::string getArchiveStatesAsString();
  static void decodeSaveStatesAsString(const std::string& text);

  // "_LOG.txt" beside the output file (empty without one or when results are not saved).
  static std::string getLogFileNameBasedOnOutFileName();
  // True when the output file names no folder, else whether its folder exists or was made.
  static bool VerifyExistenceOfOutputFile();
  // The plot attributes whose use flag is set, on a line series and on a point series; the
  // others stay as the chart made them.
  static void ApplySpecialAttributesForLines(IKsPlotSeries& series);
  static void ApplySpecialAttributesForPoints(IKsPlotSeries& series);
  // Keeps the per-unit quantities equal in MW when the system base changes.
  static void ChangePUValuesForNewSBase(double oldBase, double newBase);
};
