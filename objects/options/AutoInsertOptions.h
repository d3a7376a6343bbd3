// The settings of generating contingencies and injection groups automatically, and of
// scaling and network equivalencing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "objects/options/ApplicationOptions.h"

// ---- Contingency auto-insert
enum TCtgAutoInsertElementType : std::uint8_t {
  caietSLine, caietSXF, caietSLineOrSXF, caietSGen, caietSBus, caietCombination, caietSShunt, caietS3WXF,
  caietSubstation, caietBusGrouping, caietSLineShunt,
};

struct TCtgAutoInsertDefaults {
  static TCtgAutoInsertDefaults Live;
  std::uint8_t ElementType;
  std::array<std::int32_t, 4> CombinationValues;
  std::array<std::string, 8> Prefixes;
  std::int32_t BusIdentifiers;
  bool IncludeNominalVoltages, DeleteExistingCtgs, UseAreaZoneFilters;
  std::array<bool, 7> UseElementFilter;
  std::array<std::string, 7> ElementFilterName;
  bool OnlyIncludeElementsWithin;
  float OnlyIncludeElementsWithinNumber;
  std::int32_t OnlyIncludeElementsWithinBus;
  std::uint8_t OnlyIncludeElementsWithinMeasType;
  bool OpenBreakers;
  std::uint8_t ParallelCommon;
  bool UseAllVoltages;
  float MinVoltage, MaxVoltage;
  std::uint8_t BranchVoltageTreatment;
  std::int32_t Include3WXfifFoundWithXf;
  float EventStartTime, EventDuration, FaultLocation;
};
inline TCtgAutoInsertDefaults TCtgAutoInsertDefaults::Live{};

class TCtgAutoInsertOptions : public TApplicationOptions {
  KS_CLASS(TCtgAutoInsertOptions, TApplicationOptions)
 public:
  using R = TCtgAutoInsertDefaults;
  void initFieldsFromFactory() override;
  // The element kind steps through 0 to 8 (from 10 to 2).
  void ToggleToNext(TSGFieldType field, std::int32_t location) override;

  KS_OPTION_GET(R, ElementType)
  static std::int32_t getCombinationValues(int index);
  static bool setCombinationValues(int index, std::int32_t value, std::string& msg);
  static std::string getPrefix(int index);
  static bool setPrefix(int index, const std::string& value, std::string& msg);
  static bool getUseElementFilter(int index);
  static bool setUseElementFilter(int index, bool value, std::string& msg);
  static std::string getElementFilterName(int index);
  static bool setElementFilterName(int index, const std::string& value, std::string& msg);
  static bool setOnlyIncludeElementsWithinNumber(double value, std::string& msg);
  static bool setParallelCommon(std::int32_t value, std::string& msg);
  static std::uint8_t getBranchVoltageTreatment() { return R::Live.BranchVoltageTreatment > 1 ? 1 : R::Live.BranchVoltageTreatment; }
  KS_OPTION_GET(R, EventDuration)
  KS_OPTION_GET(R, FaultLocation)
  static void setEventDuration(double v) { R::Live.EventDuration = static_cast<float>(v < 0 ? 0 : v); }
  static void setFaultLocation(double v) { R::Live.FaultLocation = static_cast<float>(v < 0 ? 0 : v > 100 ? 100 : v); }
};

// ---- Participation-point auto-insert (values only; no fields of its own)
struct TPPointsAutoInsertDefaults {
  static TPPointsAutoInsertDefaults Live;
  std::int32_t GroupBy;
  bool OnlySelected;
  float useThePF;
  std::int16_t useTheByCF, useThePFCF;
  std::uint8_t ElemType;  // TPartPointType
  std::int32_t tmpPFType;
  bool UseFixedPF;
  std::string Prefix;
  std::int32_t StartAt, IdentifyBy;
  bool DeleteExisting, UsePrefixAsName;
  std::string FieldOrModelExpressionName;
};
inline TPPointsAutoInsertDefaults TPPointsAutoInsertDefaults::Live{};

class TPPointsAutoInsertOptions : public TApplicationOptions {
  KS_CLASS(TPPointsAutoInsertOptions, TApplicationOptions)
 public:
  using R = TPPointsAutoInsertDefaults;
  void initFieldsFromFactory() override;
  KS_OPTION_GETSET(R, GroupBy)
  KS_OPTION_GETSET(R, OnlySelected)
  KS_OPTION_GETSET(R, useThePF)
  KS_OPTION_GETSET(R, useTheByCF)
  KS_OPTION_GETSET(R, useThePFCF)
  KS_OPTION_GETSET(R, ElemType)
  KS_OPTION_GETSET(R, tmpPFType)
  KS_OPTION_GETSET(R, UseFixedPF)
  KS_OPTION_GETSET(R, Prefix)
  KS_OPTION_GETSET(R, StartAt)
  KS_OPTION_GETSET(R, IdentifyBy)
  KS_OPTION_GETSET(R, DeleteExisting)
  KS_OPTION_GETSET(R, UsePrefixAsName)
  KS_OPTION_GETSET(R, FieldOrModelExpressionName)
};

// ---- Scaling
struct TScaleDefaults {
  static TScaleDefaults Live;
  bool VaryLoadConstantPF, EnforceGenMWLimits, EnforceACE, IncludeOutOfServiceLoads, OnlyAGCableGeneration, MeritOrder;
  std::uint8_t EconomicMeritOrder, InjectionGroupScaleStartingPoint;
  bool InjectionGroupLoadModeledMW, InjectionGroupUseAGCFlagForScaleOnly;
};
inline TScaleDefaults TScaleDefaults::Live{};

class TScaleOptions : public TApplicationOptions {
 public:
  struct TClass : TApplicationOptions::TClass {
    using TApplicationOptions::TClass::TClass;
    std::string sgGetFieldDescription(TSGFieldType field, std::int32_t location) const override;
  };
  KS_CLASS(TScaleOptions, TApplicationOptions)
 public:
  using R = TScaleDefaults;
  void initFieldsFromFactory() override;
  KS_OPTION_GETSET(R, VaryLoadConstantPF)
  KS_OPTION_GETSET(R, EnforceGenMWLimits)
  KS_OPTION_GETSET(R, EnforceACE)
  KS_OPTION_GETSET(R, IncludeOutOfServiceLoads)
  KS_OPTION_GETSET(R, OnlyAGCableGeneration)
  KS_OPTION_GETSET(R, MeritOrder)
  KS_OPTION_GETSET(R, EconomicMeritOrder)
  KS_OPTION_GETSET(R, InjectionGroupScaleStartingPoint)
  KS_OPTION_GETSET(R, InjectionGroupLoadModeledMW)
  KS_OPTION_GETSET(R, InjectionGroupUseAGCFlagForScaleOnly)
};

// ---- Equivalencing
struct TEquivDefaults {
  static TEquivDefaults Live;
  float RetainGenMW;
  bool DeleteAllExtGen, ConvertShunts, RetainRemotelyRegulatedBuses;
  float LineThreshold;
  bool RetainTransformerTerminals, RetainZeroImpedanceTies, RetainAreaTieLines, RetainZoneTieLines,
      RemoveRadialSystems;
  std::string EquivLineID;
  bool DeleteEmptyBGs, AdjustAreaUnspecifiedInterchange, CreateDynamicEqv;
  std::string EquivGenID;
  float GenMinPUH;
};
inline TEquivDefaults TEquivDefaults::Live{};

class TEquivOptions : public TApplicationOptions {
  KS_CLASS(TEquivOptions, TApplicationOptions)
 public:
  using R = TEquivDefaults;
  void initFieldsFromFactory() override;
  static bool setRetainGenMW(double v, std::string& msg);
  static bool setLineThreshold(double v, std::string& msg);
  static bool setGenMinPUH(double v, std::string& msg);
  // The first two characters, at least one of them not a blank.
  static bool setEquivLineID(const std::string& v, std::string& msg);
  static bool setEquivGenID(const std::string& v, std::string& msg);
  KS_OPTION_GET(R, RetainGenMW)
  KS_OPTION_GET(R, LineThreshold)
  KS_OPTION_GET(R, GenMinPUH)
  KS_OPTION_GET(R, EquivLineID)
  KS_OPTION_GET(R, EquivGenID)
  KS_OPTION_GETSET(R, DeleteAllExtGen)
  KS_OPTION_GETSET(R, RetainZoneTieLines)
};
