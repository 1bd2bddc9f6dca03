/*
 * Tells focus moves between controls from other focus changes by the reason Qt attaches to the
 * event, and runs the matching handler.
 */
#include "ui/focus_events.h"

#include <utility>

#include <QFocusEvent>
#include <QWidget>

namespace ww {

namespace {

bool IsMoveBetweenControls(const QFocusEvent& event) {
  return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

}  // namespace

TFocusEvents::TFocusEvents(QWidget* control, THandler onEnter, THandler onExit)
    : QObject(control), onEnter_(std::move(onEnter)), onExit_(std::move(onExit)) {
  control->installEventFilter(this);
}

void TFocusEvents::Watch(QWidget* control, THandler onEnter, THandler onExit) {
  new TFocusEvents(control, std::move(onEnter), std::move(onExit));
}

bool TFocusEvents::eventFilter(QObject* watched, QEvent* event) {
  const bool focusIn = event->type() == QEvent::FocusIn;
  const bool focusOut = event->type() == QEvent::FocusOut;
  if ((focusIn || focusOut) && IsMoveBetweenControls(*static_cast<QFocusEvent*>(event))) {
    const THandler& handler = focusIn ? onEnter_ : onExit_;
    // Either handler may be empty, for a control that needs just one direction.
    if (handler) {
      handler();
    }
  }
  // The event is passed on, not consumed, so the control still does its own focus handling, after
  // the handler has run.
  return QObject::eventFilter(watched, event);
}

}  // namespace ww
