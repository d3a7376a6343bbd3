// The small option sets: distribution factors (PTDF, LODF, TLR), fault analysis and
// distributed computing.
#pragma once

#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

// ---- Distribution factors. Each set also offers the transfer-capability options' linear
// calculation method as a field of its own.
struct TPTDFDefaults {
  static TPTDFDefaults Live;
  bool AutoUpdate, UseAreaZoneFilters, HighLightCounterFlows;
  std::int32_t HighlightColor;
  float ShowValues;  // percent
  std::int32_t Type;
};
inline TPTDFDefaults TPTDFDefaults::Live{};

class TPTDFOptions : public TApplicationOptions {
  KS_CLASS(TPTDFOptions, TApplicationOptions)
 public:
  using R = TPTDFDefaults;
  void resetCaseSpecificOptions() override;
  void initFieldsFromFactory() override;
  static bool getPTDFAutoUpdate() { return R::Live.AutoUpdate; }
  static void setPTDFAutoUpdate(bool v) { R::Live.AutoUpdate = v; }
  static bool getPTDFUseAreaZoneFilters() { return R::Live.UseAreaZoneFilters; }
  static void setPTDFUseAreaZoneFilters(bool v) { R::Live.UseAreaZoneFilters = v; }
  static bool getPTDFHighLightCounterFlows() { return R::Live.HighLightCounterFlows; }
  static void setPTDFHighLightCounterFlows(bool v) { R::Live.HighLightCounterFlows = v; }
  static std::int32_t getPTDFHighlightColor() { return R::Live.HighlightColor; }
  static bool setPTDFHighlightColor(std::int32_t v, std::string& msg);
  static float getPTDFShowValues() { return R::Live.ShowValues; }
  static bool setPTDFShowValues(double v, std::string& msg);
  static std::int32_t getPTDFType() { return R::Live.Type; }
  static bool setPTDFType(std::int32_t v, std::string& msg);
};

struct TLODFDefaults {
  static TLODFDefaults Live;
  bool GenFreeze;
};
inline TLODFDefaults TLODFDefaults::Live{};

class TLODFOptions : public TApplicationOptions {
  KS_CLASS(TLODFOptions, TApplicationOptions)
 public:
  void initFieldsFromFactory() override;
  static bool getLODFGenFreeze() { return TLODFDefaults::Live.GenFreeze; }
  static void setLODFGenFreeze(bool v) { TLODFDefaults::Live.GenFreeze = v; }
};

struct TTLRDefaults {
  static TTLRDefaults Live;
  bool OnlyAGCGens;
  std::uint8_t CalcOptions;  // 0 clear, 1 append
  std::uint8_t MultDevice;   // SL, SI, OL, OI, CL, CI
  bool IGOnlyOnline;
};
inline TTLRDefaults TTLRDefaults::Live{};

class TTLROptions : public TApplicationOptions {
  KS_CLASS(TTLROptions, TApplicationOptions)
 public:
  using R = TTLRDefaults;
  void initFieldsFromFactory() override;
  // The linear calculation method steps 0, 1, 2, 0 here.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  static bool getTLROnlyAGCGens() { return R::Live.OnlyAGCGens; }
  static void setTLROnlyAGCGens(bool v) { R::Live.OnlyAGCGens = v; }
  static bool getTLRIGOnlyOnline() { return R::Live.IGOnlyOnline; }
  static void setTLRIGOnlyOnline(bool v) { R::Live.IGOnlyOnline = v; }
  static std::uint8_t getTLRCalcOptions() { return R::Live.CalcOptions; }
  static bool setTLRCalcOptions(std::int32_t v, std::string& msg);
  static std::uint8_t getTLRMultDevice() { return R::Live.MultDevice; }
  static bool setTLRMultDevice(std::int32_t v, std::string& msg);
};

// ---- Fault analysis
enum TPreFaultProfileType : std::uint8_t { pfpSolved, pfpFlatIEC, pfpFlatClassic, pfpUseExisting, pfpFlat };

struct TFaultDefaults {
  static TFaultDefaults Live;
  bool FaultCurDisplayAmps;
  std::uint8_t PreFaultProfile;
  bool SetTRRatio, SetLineCharging;
  std::int16_t SetShuntElements;  // 0 normal, 1 positive and zero sequence, 2 all sequences zero
  float IECVolt, IECPowerFactor;
};
inline TFaultDefaults TFaultDefaults::Live{};

class TFaultOptions : public TApplicationOptions {
  KS_CLASS(TFaultOptions, TApplicationOptions)
 public:
  using R = TFaultDefaults;
  void initFieldsFromFactory() override;
  // The pre-fault profile steps solved, IEC, flat classic, solved; the others stay.
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;
  KS_OPTION_GETSET(R, FaultCurDisplayAmps)
  static TPreFaultProfileType getPreFaultProfile() { return static_cast<TPreFaultProfileType>(R::Live.PreFaultProfile); }
  static void setPreFaultProfile(TPreFaultProfileType v) { R::Live.PreFaultProfile = v; }
  KS_OPTION_GETSET(R, SetTRRatio)
  KS_OPTION_GETSET(R, SetLineCharging)
  KS_OPTION_GETSET(R, SetShuntElements)
  KS_OPTION_GETSET(R, IECVolt)
  KS_OPTION_GETSET(R, IECPowerFactor)
};

// ---- Distributed computing
struct TDistributedDefaults {
  static TDistributedDefaults Live;
  bool FCTGUseDistributedComputing;
  std::int32_t FCTGDistributedComputingChunk;
  bool FATCUseDistributedComputing;
  std::string FMasterPasswordHash;  // Base64 text of a hash of the master password
};
inline TDistributedDefaults TDistributedDefaults::Live{};

class TDistributedOptions : public TApplicationOptions {
  KS_CLASS(TDistributedOptions, TApplicationOptions)
 public:
  using R = TDistributedDefaults;
  // The Booleans and the chunk; the password hash is kept.
  void initFieldsFromFactory() override;
  static bool GetCTGUseDistributedComputing() { return R::Live.FCTGUseDistributedComputing; }
  static void SetCTGUseDistributedComputing(bool v) { R::Live.FCTGUseDistributedComputing = v; }
  static std::int32_t GetCTGDistributedComputingChunk() { return R::Live.FCTGDistributedComputingChunk; }
  static bool SetCTGDistributedComputingChunk(std::int32_t v, std::string& msg);
  static bool GetATCUseDistributedComputing() { return R::Live.FATCUseDistributedComputing; }
  static void SetATCUseDistributedComputing(bool v) { R::Live.FATCUseDistributedComputing = v; }
  static std::string GetMasterPasswordHash() { return R::Live.FMasterPasswordHash; }
  // Base64 text (or empty, which clears the hash).
  static bool SetMasterPasswordHash(const std::string& v, std::string& msg);
};
