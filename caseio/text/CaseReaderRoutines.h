// Routines every case reader shares: the end of the case's branch chain, and adding a branch
// or updating the branch (or the multi-section line section) that a record names.
#pragma once

#include <cstdint>
#include <string>

#include "case/branches/BranchTypes.h"

class TPowerSystem;
class TTRLine;
class TBus;

// The last branch of the case's chain when wanted is true; null otherwise or without branches.
TTRLine* GetLastTRLine(TPowerSystem& ps, bool wanted);

// Adds a branch between two existing buses, or with modify updates the one the record names
// (a multi-section line's section when section > 0). The cursor is the last branch the caller
// added: a new branch goes after it (at the head when it is null) and becomes the cursor.
// Answers the branch, or null when a bus is missing (logged only for status 1). created tells
// whether a branch was made; transformerDropped whether an updated branch lost its
// transformer data.
TTRLine* AddOrModifyTRLineSection(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                  const std::string& circuit, float r, float x, float c, float tapRatio,
                                  float phase, const BranchLimitArray& limits, std::uint8_t status,
                                  TTRLine*& cursor, std::int32_t section, bool& created,
                                  bool& transformerDropped);
TTRLine* AddOrModifyTRLineWithLimitsEx(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                       const std::string& circuit, float r, float x, float c, float tapRatio,
                                       float phase, const BranchLimitArray& limits, std::uint8_t status,
                                       TTRLine*& cursor, std::int32_t section, bool& created);
TTRLine* AddOrModifyTRLineWithLimits(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                                     const std::string& circuit, float r, float x, float c, float tapRatio,
                                     float phase, const BranchLimitArray& limits, std::uint8_t status,
                                     TTRLine*& cursor, std::int32_t section);
// Limits A, B and C; the other twelve are 0.
TTRLine* AddOrModifyTRLineEx(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                             const std::string& circuit, float r, float x, float c, float tapRatio, float phase,
                             float limA, float limB, float limC, std::uint8_t status, TTRLine*& cursor,
                             std::int32_t section, bool& created);
TTRLine* AddOrModifyTRLine(TPowerSystem& ps, bool modify, std::int32_t fromNum, std::int32_t toNum,
                           const std::string& circuit, float r, float x, float c, float tapRatio, float phase,
                           float limA, float limB, float limC, std::uint8_t status, TTRLine*& cursor,
                           std::int32_t section);

// The AC branch between two buses (either direction) with that circuit, compared trimmed and
// without regard to case; null when none. Walks the near bus's connection list.
TTRLine* FindLineBetween(TBus* bus, TBus* otherBus, const std::string& circuit);

// Around a writer whose format has no line-drop compensation: every on-line generator on
// line-drop compensation with voltage regulation on regulates its own bus at the bus's
// present voltage (with treatBusVoltages, the bus's regulated voltage too); the restore puts
// every generator's setpoint and specified regulated bus (and the buses' regulated voltages)
// back. One save at a time, each followed by its restore; main thread only.
void ForceLineDropGensToLocalRegulation(TPowerSystem& ps, bool treatBusVoltages);
void RestoreLineDropGenRegulation(TPowerSystem& ps);
