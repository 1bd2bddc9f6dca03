#include "ui/classic_input.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>

namespace ww {

TClassicInput::TClassicInput(QObject* control, THabit habit) : QObject(control), habit_(habit) {
  control->installEventFilter(this);
}

void TClassicInput::PressOnEnter(QPushButton* button) {
  new TClassicInput(button, THabit::PressOnEnter);
}

void TClassicInput::WheelOnlyWhenFocused(QComboBox* list) {
  new TClassicInput(list, THabit::WheelOnlyWhenFocused);
}

bool TClassicInput::eventFilter(QObject* watched, QEvent* event) {
  switch (habit_) {
    case THabit::PressOnEnter:
      if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
          // click() animates the press and emits `clicked` as a mouse click or Space would.
          static_cast<QPushButton*>(watched)->click();
          return true;
        }
      }
      break;
    case THabit::WheelOnlyWhenFocused:
      // There the wheel goes to the focused control, so over an unfocused list it is no
      // one's.
      if (event->type() == QEvent::Wheel && !static_cast<QComboBox*>(watched)->hasFocus()) {
        return true;
      }
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ww
