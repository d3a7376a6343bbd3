// Keyboard shortcut actions bound to Qt: the shortcut codes as Qt key sequences, one QAction
// per action of the list on the main window, and a QTimer that drives the one-line rotation.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

#include "ui/core/KsShortCuts.h"

// The Qt key combination of a code; an empty sequence for a code without a key.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The code of a Qt key combination; 0 for a key the codes cannot express.
TShortCut KeyCombinationToShortCut(QKeyCombination key);

// The rotation timer as a QTimer. The QTimer is a child of the application, so it goes with
// it even when the list outlives the application.
class TQtRotationTimer final : public IKsRotationTimer {
 public:
  explicit TQtRotationTimer(std::function<void()> onTick);
  ~TQtRotationTimer() override;
  int Interval() const override;
  void SetInterval(int milliseconds) override;
  bool Enabled() const override;
  void SetEnabled(bool value) override;
  QTimer* Timer() const { return timer_; }

 private:
  QPointer<QTimer> timer_;
  int interval_ = 1000;
};

// Binds a shortcut list to a window: every action with a key becomes a QAction of the window
// whose key posts the run-shortcut message to the list's main form (or, without one, runs the
// action at once). The list's rotation ticks through a QTimer while the binder lives; the
// bindings follow the list's changes.
class TKsShortCutBinder : public QObject {
  Q_OBJECT
 public:
  TKsShortCutBinder(TKsShortCutActionList& list, QWidget* window);
  ~TKsShortCutBinder() override;

  // Builds the QActions again from the list.
  void Rebind();
  const std::vector<QPointer<QAction>>& Actions() const { return actions_; }

 private:
  void Triggered(TShortCut code);

  TKsShortCutActionList& list_;
  QPointer<QWidget> window_;
  std::vector<QPointer<QAction>> actions_;
};
