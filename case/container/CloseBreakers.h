// What the close-breakers window shows and does, without the window: one row per proposed
// breaker of each terminal bus of a de-energized device, the close marks, whether the marked
// breakers would energize the device, and closing them. The window (a grid per terminal)
// only shows the rows and forwards the buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPowerSystem;
class TTRLine;
class TBus;
class TCloseBreakerObject;

struct TCloseBreakerUserRow {
  TTRLine* TheBreaker = nullptr;
  TBus* EnergizedBus = nullptr;  // the energized bus closing this breaker reaches
  bool CloseMe = false;
  // The close column's text ("YES" or "NO "), and a typed text (true when it starts with
  // 1, C, T or Y in any case).
  std::string CloseText() const { return CloseMe ? "YES" : "NO "; }
  void PutCloseText(const std::string& text);
};

class TCloseBreakersPresenter {
 public:
  // Takes the breaker-finding object (freed with the presenter).
  TCloseBreakersPresenter(TPowerSystem& ps, std::unique_ptr<TCloseBreakerObject> plan);
  ~TCloseBreakersPresenter();

  std::vector<TCloseBreakerUserRow> FromRows, ToRows;
  bool HasFromRows() const { return hasFrom_; }
  bool HasToRows() const { return hasTo_; }
  std::string FromTabCaption() const;
  static constexpr const char* kToTabCaption = "Breakers for To Terminal Bus";
  static constexpr const char* kCaption = "Select Breakers to Close";
  std::string DeviceText() const;
  std::string DeviceStatusText() const;
  // Closes the marked breakers for a moment (no topology update) and looks for an energized
  // bus from each terminal; the marked breakers are open again afterwards.
  bool CanBeEnergized();
  std::string CanBeEnergizedText() { return CanBeEnergized() ? "YES" : "NO"; }
  // Closes the marked breakers (Y-bus kept in step), puts an out-of-service device in
  // service and tells the main window (message 1130).
  void CloseBreakers();

 private:
  TPowerSystem& ps_;
  std::unique_ptr<TCloseBreakerObject> plan_;
  bool hasFrom_ = false, hasTo_ = false;
};
