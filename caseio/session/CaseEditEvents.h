// Applying one case-edit event to the case: the gate on the application mode, then the
// action of the event's device type and field. What lies outside the case (window messages
// to the main form, one-line windows, solving, the beep) goes through a host; the default
// host does nothing and solves nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "case/groups/CaseEvents.h"

class TPowerSystem;

// The values an insert (bus, generator, branch), a branch join or a generator move carries
// besides the event's own.
struct TCaseEditInsertValues {
  // Bus
  std::string Name;
  float NomKV = 0;
  std::int16_t AreaNum = 0, ZoneNum = 0;
  float Volt = 1, Angle = 0;
  // Generator (MW and Mvar in MW and Mvar)
  float MW = 0, MaxMW = 0, MinMW = 0, VoltSet = 1, MaxMvar = 0, MinMvar = 0, Mvar = 0, RMPCT = 100;
  std::int32_t RegBusNum = 0;
  bool AVR = true;
  std::string SecondID;  // the generator's identifier after a move or join (empty: its own)
  // Branch (per unit); a join names the other branch
  float R = 0, X = 0, C = 0, LimA = 0, LimB = 0, LimC = 0, Tap = 1, Phase = 0;
  std::int32_t JoinFrom = 0, JoinTo = 0;
  std::string JoinCircuit;
};

// An event with four parameters and the insert values.
class TCaseEditEvent : public TEvent4 {
 public:
  TCaseEditInsertValues Insert;
};

// What applying events needs outside the case.
class ICaseEditEventHost {
 public:
  virtual ~ICaseEditEventHost() = default;
  // A window message to the main form (1194 continue, 1195 pause, 1197 reset, 1198 and 1201
  // asking for edit and run mode).
  virtual void SendMainFormMessage(std::uint32_t /*message*/) {}
  virtual void Beep() {}
  // Every one-line removes its links to the bus of that number before the bus goes.
  virtual void RemoveOnelineLinksToBus(std::int32_t /*busNumber*/) {}
  // Solves the power flow by method (0 Newton, 3 fast decoupled).
  virtual void SolvePowerFlow(TPowerSystem& /*ps*/, int /*method*/) {}
  // The flat start after a fault is cleared.
  virtual void SetFlatStart(TPowerSystem& /*ps*/) {}
  // Applies the one-line display mode to every open one-line.
  virtual void ApplyOnelineDisplayMode(std::uint16_t /*mode*/) {}
  // A window event; the result is whether the event is done with.
  virtual bool ApplyWindowEvent(TFormEvent& /*event*/, TPowerSystem& /*ps*/) { return true; }
  // Deletes the case's recorded events.
  virtual void DeleteCaseEvents(TPowerSystem& /*ps*/) {}
};
// Installs the host (not owned; null restores the default).
void SetCaseEditEventHost(ICaseEditEventHost* host);

// Process-wide values the events set.
struct TCaseEditEventSettings {
  std::uint16_t OnelineDisplayMode = 0;
  double PauseEndTime = 0;
  std::int32_t UnexpectedEvents = 0;
  std::int16_t DefaultAnimatedFlowShow = 0;
  std::int32_t DefaultDisplayDetail = 0;
  double LastDispatchClock = 0;
};
TCaseEditEventSettings& CaseEditEventSettings();

// Applies the event; false when it was refused or could not be applied. deleteEvent tells
// whether the caller is done with the event.
bool KsDoEvent(TEvent& event, TPowerSystem& ps, bool& deleteEvent);

// Hands an event from a one-line or dialog to the main form: applied only when the main form
// applies events (SetMainFormAppliesEvents; the server's main form does not), then message
// 1130 when sendRefresh is set; the event is freed in every case.
void DispatchCaseEditEvent(std::unique_ptr<TEvent> event, TPowerSystem& ps, bool sendRefresh);
void SetMainFormAppliesEvents(bool on);
