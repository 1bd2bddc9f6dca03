#pragma once

#include <QMessageBox>

#include "services/error_report.h"

namespace ww {

// The Qt message box kind for a report's icon flag.
QMessageBox::Icon QtIconFor(int icon);

// The program's own report box: a modal Qt message box with one OK button. It works before
// the main window exists, and even before the application object does (it then makes a
// temporary one for the time the box is open).
class TQtMessageBox final : public TMessageBox {
 public:
  void Show(std::string_view text, std::string_view caption, int icon) override;
};

// Makes a TQtMessageBox the program's own box (SetProgramMessageBox).
void InstallQtMessageBox();

}  // namespace ww
