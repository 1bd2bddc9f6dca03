#include "ui/text_colour.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace ww {

namespace {

// Each kind of control takes its text from a different palette role.
QPalette::ColorRole TextRoleOf(const QWidget& control) {
  if (qobject_cast<const QLineEdit*>(&control) != nullptr) {
    return QPalette::Text;
  }
  if (qobject_cast<const QComboBox*>(&control) != nullptr) {
    return QPalette::ButtonText;
  }
  return QPalette::WindowText;
}

}  // namespace

QColor NormalTextColour() {
  return QApplication::palette().color(QPalette::WindowText);
}

QColor TextColourOf(const QWidget& control) {
  return control.palette().color(TextRoleOf(control));
}

void SetTextColour(QWidget& control, const QColor& colour) {
  const QPalette::ColorRole role = TextRoleOf(control);
  QPalette palette = control.palette();
  // Setting the same colour again would still send palette change events down the tree.
  if (control.testAttribute(Qt::WA_SetPalette) && palette.isBrushSet(QPalette::Active, role) &&
      palette.color(role) == colour) {
    return;
  }
  palette.setColor(role, colour);
  control.setPalette(palette);
}

void FollowParentColour(QWidget& control) {
  if (control.testAttribute(Qt::WA_SetPalette)) {
    control.setPalette(QPalette());
  }
}

}  // namespace ww
