// Enumerations and small records shared by branches, transformers, islands, multi-section
// lines and voltage-control groups.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "case/base/CaseTypes.h"

// The fifteen ratings A to O of a branch, per unit of the system MVA base.
constexpr int kBranchLimitCount = 15;
using BranchLimitArray = std::array<float, kBranchLimitCount>;

// Why a breaker may or may not decide the derived status of the devices around it.
enum TValidBreakerForDerivedStatusType : std::uint8_t {
  vbtValid, vbtSwitchedShunt, vbtParallel, vbtNonBreakerInSeriesWithShuntDevice,
};

// Who moves a transformer's tap: nobody, the power flow, or the OPF (phase shifters only).
enum TXFormerLocalControlMode : std::uint8_t { xflcmNone, xflcmYesPowerFlow, xflcmOPF };
// What the power flow aims at when the regulated value leaves the range.
enum TXFormerRegRangeTargetType : std::uint8_t { xfttMiddleOfRegRange, xfttMaxMinOfRegRange };
// Core construction of a transformer (used by GIC).
enum TXFCoreType : std::uint8_t {
  xfctUnknown, xfct1ph, xfct3phshell, xfct3ph3leg, xfct3ph5leg, xfct3ph7leg, xfct3phCore,
};

// Transformer control types held in TTRLine::btype.
constexpr std::int16_t kXFTypeFixed = 0;
constexpr std::int16_t kXFTypeLTC = 2;
constexpr std::int16_t kXFTypeMvar = 3;
constexpr std::int16_t kXFTypePhase = 4;

// The control or state variable a flow derivative is taken by (the OPF adds its own kinds).
enum OPFType : std::uint8_t { opfBusVolt, opfBusAngle, OPFXFTap, OPFXFPhase };

// The status of a voltage-control group of switched shunts.
enum TVoltageControlGroupStatus : std::uint8_t { vcgsOn, vcgsOff, vcgsForceOn };

// The largest mismatches of an iteration and the Y-bus positions where they occur.
struct mismtch {
  double pval = 0, qval = 0, pvval = 0, max = 0;
  std::int32_t ploc = 0, qloc = 0, pvloc = 0;
  void ZeroOut() { *this = mismtch{}; }
};

// A circuit or ID of at most two one-byte characters (the files keep a length byte and two
// bytes); longer texts keep their first two characters.
inline std::string KsString2(std::string_view text) { return std::string(text.substr(0, 2)); }

// The system MVA base of the case; the option sets hold it once they exist, 100 MVA until then.
double CaseSystemMVABase();
