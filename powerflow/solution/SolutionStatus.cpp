#include "powerflow/solution/SolutionStatus.h"

#include <array>
#include <utility>

std::string PowerFlowStatusText(std::int32_t code) {
  static constexpr std::array<std::pair<std::int32_t, const char*>, 7> kTexts{{
      {pfstatus::NegativeVoltage, "Negative voltage magnitude"},
      {pfstatus::MaxIterations, "NR PowerFlow - Exceeded maximum number of iterations"},
      {pfstatus::OptimalMultiplierTooSmall, "NR PowerFlow - Power flow unable to converge"},
      {pfstatus::SingleIteration, "NR PowerFlow - Single iteration complete"},
      {pfstatus::MaxControlLoops, "NR PowerFlow - Exceeded maximum iterations for external limit checking"},
      {pfstatus::Interrupted, "NR PowerFlow - Solution interrupted by user"},
      {pfstatus::NoSolutionPossible, "Dynamics - Power flow did not converge - simulation paused"},
  }};
  for (const auto& [c, text] : kTexts)
    if (c == code) return text;
  return std::string();
}
