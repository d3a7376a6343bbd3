// Test helper of the widget tests: acts on the next modal dialog once it is shown, as a user
// at the screen would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// A dialog the action leaves open is dismissed, so a failing test cannot hang in its loop.
class TDialogDriver {
 public:
  explicit TDialogDriver(std::function<void(QDialog*)> act) : act_(std::move(act)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  bool Acted() const { return acted_; }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer_.stop();
    acted_ = true;
    act_(dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->done(QDialog::Rejected);
    }
  }
  std::function<void(QDialog*)> act_;
  QTimer timer_;
  bool acted_ = false;
};

