#pragma once

#include <QColor>

class QWidget;

namespace ww {

// The window's three text colours.
QColor NormalTextColour();  // the platform's window text colour
inline QColor ErrorTextColour() {
  return QColor(255, 0, 0);
}
inline QColor WarningTextColour() {
  return QColor(0, 0, 255);
}

// The colour a control draws its text in: its own, or the one it follows from its parent.
QColor TextColourOf(const QWidget& control);
// Gives the control its own text colour. A group box's colour reaches the boxes in it that
// have none of their own.
void SetTextColour(QWidget& control, const QColor& colour);
// Drops the control's own colours, so that it follows its parent again.
void FollowParentColour(QWidget& control);

}  // namespace ww
