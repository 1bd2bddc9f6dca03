#include "ui/key_press_filter.h"

#include <string>
#include <utility>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include "entry/sjis.h"

namespace ww {

namespace {

// The characters of a key press as the window's code page has them. With Ctrl held, the keys
// @, A..Z, [, \, ], ^ and _ type the control characters 0..31 (Ctrl+V is 22, the paste
// shortcut), whatever text the platform attaches to the event.
std::string KeyCharacters(const QKeyEvent& event) {
  const int key = event.key();
  if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_At && key <= Qt::Key_Underscore) {
    return std::string(1, static_cast<char>(key - Qt::Key_At));
  }
  return Utf8ToSjis(event.text().toStdString());
}

}  // namespace

TKeyPressFilter::TKeyPressFilter(QWidget* control, THandler onKeyPress)
    : QObject(control), onKeyPress_(std::move(onKeyPress)) {
  control->installEventFilter(this);
}

void TKeyPressFilter::Install(QWidget* control, THandler onKeyPress) {
  new TKeyPressFilter(control, std::move(onKeyPress));
}

bool TKeyPressFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!Passes(KeyCharacters(*static_cast<QKeyEvent*>(event)))) {
        return true;
      }
      break;
    case QEvent::InputMethod:
      if (!Passes(
              Utf8ToSjis(static_cast<QInputMethodEvent*>(event)->commitString().toStdString()))) {
        return true;
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

// A key press carries whole characters; one swallowed byte swallows the whole press.
bool TKeyPressFilter::Passes(const std::string& characters) const {
  for (const char byte : characters) {
    char key = byte;
    onKeyPress_(key);
    if (key == '\0') {
      return false;
    }
  }
  return true;
}

}  // namespace ww
