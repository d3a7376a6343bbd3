// Field rows shared by the bus-group classes: the accessors of the rows that only areas and
// zones register, and a helper that puts those rows in front of a class's own rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "case/groups/BusGroup.h"
#include "objects/core/KsFieldTable.h"

namespace ks_busgroup {
// Marks the group's case as modified (a group without a case marks nothing).
void MarkModified(TBusGroup& g);
// Equivalence flag as "External"/"Study"; a text starting with E or S (either case) sets it,
// anything else is taken without a change.
std::string EquivText(const TBusGroup& g);
bool SetEquivText(TBusGroup& g, const std::string& text);
bool ReportLimits(const TBusGroup& g);
void SetReportLimits(TBusGroup& g, bool value);
// Load scales: location 0 and 2 the MW scale (writing 2 sets both), 1 the Mvar scale.
std::string LoadScaleText(const TKsObject& o, std::int32_t loc, int digits, int rod);
double LoadScaleValue(const TKsObject& o, std::int32_t loc, bool& valid);
bool PutLoadScale(TKsObject& o, std::int32_t loc, const std::string& text);
// OPF reserve enforcement flags, marginal prices and spinning share (percent).
bool OperEnforce(const TBusGroup& g);
void SetOperEnforce(TBusGroup& g, bool v);
bool RegEnforce(const TBusGroup& g);
void SetRegEnforce(TBusGroup& g, bool v);
bool CTGEnforce(const TBusGroup& g);
void SetCTGEnforce(TBusGroup& g, bool v);
bool SpinEnforce(const TBusGroup& g);
void SetSpinEnforce(TBusGroup& g, bool v);
float OperPrice(const TBusGroup& g);
float RegUpPrice(const TBusGroup& g);
float RegDownPrice(const TBusGroup& g);
float CTGPrice(const TBusGroup& g);
float SpinPrice(const TBusGroup& g);
double SpinPercent(const TBusGroup& g);
void SetSpinPercent(TBusGroup& g, double percent);

inline constexpr std::string_view kEquivChoices[] = {"External", "Study"};
inline constexpr const char* kLoadScaleNames[] = {"LoadMWScale", "LoadMvarScale", "LoadMVAScale"};

// The rows that areas and zones register and no other bus group does.
inline constexpr TKsFieldRow kAreaZoneRows[] = {
    KsField<&TBusGroup::fDisplayFilter>(ksfield::BGDisplayFilter, "Filter").Auth(10000),
    KsProperty<&EquivText, &SetEquivText>(ksfield::BGEquiv, "Equiv").Choices(kEquivChoices).Auth(1000),
    KsProperty<&ReportLimits, &SetReportLimits>(ksfield::BGReportLimits, "MonitorLimits")
        .Auth(1000)
        .BaseCase(bcfsGenericBoolean),
    KsField<&TBusGroup::fReportLimMaxKV>(ksfield::BGReportLimMaxKV, "MonitorMaxkV")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsField<&TBusGroup::fReportLimMinKV>(ksfield::BGReportLimMinKV, "MonitorMinkV")
        .Auth(1000)
        .PresentOnBadText()
        .BaseCase(bcfsGeneric),
    KsCustomField(ksfield::SchedValue, nullptr, SGFieldTypeSingle, &LoadScaleText, &LoadScaleValue, &PutLoadScale)
        .LocationNames(kLoadScaleNames)
        .Auth(1000)
        .BaseCase(bcfsGeneric),
    KsProperty<&OperEnforce, &SetOperEnforce>(ksfield::OPFBGOReserveEnforce, "OPFResOperEnforce").Auth(1000),
    KsProperty<&RegEnforce, &SetRegEnforce>(ksfield::OPFBGRReserveEnforce, "OPFResRegEnforce").Auth(1000),
    KsProperty<&CTGEnforce, &SetCTGEnforce>(ksfield::OPFBGCReserveEnforce, "OPFResCTGEnforce").Auth(1000),
    KsProperty<&SpinEnforce, &SetSpinEnforce>(ksfield::OPFBGSpinPercentEnforce, "OPFResSpinPercEnforce")
        .Auth(1000),
    KsProperty<&OperPrice>(ksfield::OPFBGOReserveMargPrice, "OPFResOperPrice").BaseCase(bcfsGeneric),
    KsProperty<&RegUpPrice>(ksfield::OPFBGRReserveMargPriceUp, "OPFResRegUpPrice").BaseCase(bcfsGeneric),
    KsProperty<&RegDownPrice>(ksfield::OPFBGRReserveMargPriceDown, "OPFResRegDownPrice").BaseCase(bcfsGeneric),
    KsProperty<&CTGPrice>(ksfield::OPFBGCReserveMargPrice, "OPFResCTGPrice").BaseCase(bcfsGeneric),
    KsProperty<&SpinPrice>(ksfield::OPFBGSpinPercentReservePrice, "OPFResSpinPrice").BaseCase(bcfsGeneric),
    KsProperty<&SpinPercent, &SetSpinPercent>(ksfield::OPFBGSpinPercentValue, "OPFResSpinPerc")
        .Auth(1000)
        .PresentOnBadText(),
};
}  // namespace ks_busgroup

// Rows of both arrays in order (an area's or zone's table: the shared rows, then its own).
template <std::size_t N, std::size_t M>
constexpr std::array<TKsFieldRow, N + M> KsJoinRows(const TKsFieldRow (&a)[N], const TKsFieldRow (&b)[M]) {
  std::array<TKsFieldRow, N + M> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
  for (std::size_t i = 0; i < M; ++i) out[N + i] = b[i];
  return out;
}
