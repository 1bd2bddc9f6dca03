#pragma once

#include <QObject>

class QComboBox;
class QPushButton;

namespace ww {

// Input habits of the platform the window comes from, which Qt's controls do not share:
// Enter (the main key or the keypad's) on a focused push button presses it, as Space does;
// the mouse wheel over a drop-down list changes it only while the list has the focus, so a
// field being left runs its exit first, as it does before a click on the list.
class TClassicInput final : public QObject {
 public:
  // Each filter belongs to its control and lives as long as it does.
  static void PressOnEnter(QPushButton* button);
  static void WheelOnlyWhenFocused(QComboBox* list);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class THabit { PressOnEnter, WheelOnlyWhenFocused };
  TClassicInput(QObject* control, THabit habit);

  THabit habit_;
};

}  // namespace ww
