// The QV-curve options: the voltage range and step of each curve, where results are written,
// contingencies, the limits tracked while tracing, the buses picked automatically, what is
// plotted as Q, make-up power, and power-flow solution options of QV runs.
#pragma once

#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

enum TQVPlotType : std::uint8_t { qvplotQSync, qvplotQTotal, qvplotQTotalReserve, qvplotQSyncReserve };
enum TQVMakeUpPowerType : std::uint8_t { qvmupSlack, qvmupCTG };

struct TQVDefaults {
  static TQVDefaults Live;
  float qvDefaultStepSize;
  float qvDefaultMinVolt;
  float qvDefaultMaxVolt;
  bool qvDefaultSaveToFile;
  bool qvDefaultDrawCurves;
  std::string qvDefaultDirectory;
  std::string qvDefaultPrefix;
  std::string qvDefaultExtension;
  std::string qvDefaultOutputFileName;
  bool qvDefaultDoCtgs;
  bool qvDefaultSkipBaseCase;
  bool qvMakeCTGSolvable;
  bool qvDefaultUseInitialVAsVMax;
  std::uint8_t qvDefaultPlotQAsQSync;  // TQVPlotType
  std::uint8_t qvMakeUpPower;          // TQVMakeUpPowerType
  std::int32_t qvDefaultIDByBusV;
  std::int32_t qvDefaultIDByBusDVDQ;
  std::string qvDefaultIDLimitGroup;
  bool qvTrackGenLims, qvTrackShuntLims, qvTrackLTCLims, qvTrackLineLims, qvTrackIntLims;
  std::string qvTrackGenLimsFilter, qvTrackShuntLimsFilter, qvTrackLTCLimsFilter, qvTrackLineLimsFilter,
      qvTrackIntLimsFilter;
  std::string qvDefaultSolutionOptionFields;
  std::string qvDefaultSolutionOptionValues;
};
inline TQVDefaults TQVDefaults::Live{};

class TQVOptions : public TApplicationOptions {
 public:
  // The power-flow solution options of QV runs are a SUBDATA block, as the contingency
  // options write theirs.
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::vector<TKsObjectClass> SubObjectClasses() const override;
    TSubObjectClassKind SubObjectClassKind(TKsObjectClass cls) const override;
  };
  KS_CLASS(TQVOptions, TApplicationOptions)
 public:
  using R = TQVDefaults;
  static const TQVDefaults& Factory();

  // Every factory value, and the output directory becomes the present working directory. No
  // field is case-specific.
  void initFieldsFromFactory() override;
  // False when the minimum voltage is not below the maximum.
  bool validate(std::string& errMsg) override;

  static float getStepSize() { return R::Live.qvDefaultStepSize; }
  static bool setStepSize(double value, std::string& msg);
  static float getMinVolt() { return R::Live.qvDefaultMinVolt; }
  static bool setMinVolt(double value, std::string& msg);
  static float getMaxVolt() { return R::Live.qvDefaultMaxVolt; }
  static bool setMaxVolt(double value, std::string& msg);
  static bool getSaveToFile() { return R::Live.qvDefaultSaveToFile; }
  static bool getDrawCurves() { return R::Live.qvDefaultDrawCurves; }
  static std::string getFileDirectory() { return R::Live.qvDefaultDirectory; }
  static bool setFileDirectory(const std::string& value, std::string& msg);
  static std::string getFilePrefix() { return R::Live.qvDefaultPrefix; }
  static bool setFilePrefix(const std::string& value, std::string& msg);
  static std::string getFileExt() { return R::Live.qvDefaultExtension; }
  static bool setFileExt(const std::string& value, std::string& msg);
  static std::string getOutputFileName() { return R::Live.qvDefaultOutputFileName; }
  static bool setOutputFileName(const std::string& value, std::string& msg);
  static bool getDoCtgs() { return R::Live.qvDefaultDoCtgs; }
  static bool getSkipBaseCase() { return R::Live.qvDefaultSkipBaseCase; }
  static bool getMakeCTGSolvable() { return R::Live.qvMakeCTGSolvable; }
  static bool getUseInitialVAsVMax() { return R::Live.qvDefaultUseInitialVAsVMax; }
  static TQVPlotType getPlotQAsQSync() { return static_cast<TQVPlotType>(R::Live.qvDefaultPlotQAsQSync); }
  static TQVMakeUpPowerType getMakeUpPower() { return static_cast<TQVMakeUpPowerType>(R::Live.qvMakeUpPower); }
  static std::int32_t getAutoIdentifyByBusV() { return R::Live.qvDefaultIDByBusV; }
  static bool setAutoIdentifyByBusV(std::int32_t value);  // negative stores 0
  static std::int32_t getAutoIdentifyByBusDVDQ() { return R::Live.qvDefaultIDByBusDVDQ; }
  static bool setAutoIdentifyByBusDVDQ(std::int32_t value);
  static std::string getAutoIdentifyLimitGroup() { return R::Live.qvDefaultIDLimitGroup; }
  static bool getTrackGenLims() { return R::Live.qvTrackGenLims; }
  static bool getTrackShuntLims() { return R::Live.qvTrackShuntLims; }
  static bool getTrackLTCLims() { return R::Live.qvTrackLTCLims; }
  static bool getTrackLineLims() { return R::Live.qvTrackLineLims; }
  static bool getTrackIntLims() { return R::Live.qvTrackIntLims; }
  static bool shouldAutoIdentifyBuses();
  static std::string getSolutionOptionFields() { return R::Live.qvDefaultSolutionOptionFields; }
  static std::string getSolutionOptionValues() { return R::Live.qvDefaultSolutionOptionValues; }
  static bool setSolutionOptionFields(const std::string& value, std::string& msg);
  static bool setSolutionOptionValues(const std::string& value, std::string& msg);

  bool ReadSubObjects(IKsAuxLineReader& reader, char32_t delimiter, TKsObjectClass subClass) override;
  void WriteSubObjects(IKsAuxLineWriter& writer, char32_t delimiter, TKsObjectClass subClass,
                       int indent) const override;
  std::string LastSubDataWarning;
};
