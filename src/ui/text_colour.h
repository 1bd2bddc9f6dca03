#pragma once

#include <QColor>

#include "form/form_controls.h"

class QWidget;

namespace ww {

// The window's three text colours.
QColor NormalTextColour();  // the platform's window text colour
inline QColor ErrorTextColour() {
  return QColor(ErrorRgb.Red, ErrorRgb.Green, ErrorRgb.Blue);
}
inline QColor WarningTextColour() {
  return QColor(WarningRgb.Red, WarningRgb.Green, WarningRgb.Blue);
}

// The colour a control draws its text in: its own, or the one it follows from its parent.
QColor TextColourOf(const QWidget& control);
// Gives the control its own text colour. A group box's colour reaches the boxes in it that
// have none of their own.
void SetTextColour(QWidget& control, const QColor& colour);
// Drops the control's own colours, so that it follows its parent again.
void FollowParentColour(QWidget& control);

}  // namespace ww
