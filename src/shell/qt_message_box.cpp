/*
 * Shows a report in a modal Qt box, adapting to whichever application object exists at that
 * moment. A running QApplication is used as it is, and a temporary one fills in when there is
 * none. With a console-only object, the text goes to qWarning instead.
 */
#include "shell/qt_message_box.h"

#include <memory>

#include <QApplication>

namespace ww {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QApplication keeps references to its arguments for its whole life.
std::unique_ptr<QApplication> MakeTemporaryApplication() {
  // Static because the application outlives this call, in the caller's hands.
  static int argc = 1;
  static char name[] = "wwanalyzer";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

}  // namespace

QMessageBox::Icon QtIconFor(int icon) {
  switch (icon) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

void TQtMessageBox::Show(std::string_view text, std::string_view caption, int icon) {
  // Declared before the box, so it is destroyed after it: a widget must not outlive its
  // QApplication.
  std::unique_ptr<QApplication> temporary;
  if (QCoreApplication::instance() == nullptr) {
    temporary = MakeTemporaryApplication();
  } else if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // A console application object cannot show widgets; the message must still get out.
    qWarning("%s\n%s",
             QByteArray(caption.data(), static_cast<qsizetype>(caption.size())).constData(),
             QByteArray(text.data(), static_cast<qsizetype>(text.size())).constData());
    return;
  }
  QMessageBox box(QtIconFor(icon), FromUtf8(caption), FromUtf8(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void InstallQtMessageBox() {
  // Its address is handed over, so the box has to outlive this call.
  static TQtMessageBox box;
  SetProgramMessageBox(&box);
}

}  // namespace ww
