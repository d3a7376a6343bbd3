// Keyboard shortcut actions bound to Qt: the shortcut codes as Qt key sequences, one QAction
// per action of the list on the main window, and a QTimer that drives the one-line rotation.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

#include "ui/core/ShortCutKeys.h"

class TKsShortCutActionList;

// The Qt key combination of a code; an empty sequence for a code without a key.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);
// The code of a Qt key combination; 0 for a key the codes cannot express.
TShortCut KeyCombinationToShortCut(QKeyCombination key);

// Binds a shortcut list to a window: every action with a key becomes a QAction of the window
// whose key posts the run-shortcut message to the list's main form (or, without one, runs the
// action at once). The list's rotation ticks through a QTimer (a child of the application)
// while the binder lives; the bindings follow the list's changes.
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
