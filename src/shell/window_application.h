#pragma once

#include <QApplication>

namespace ww {

// The application object. An error that escapes an event handler is shown in the standard
// error box and the message loop goes on, instead of ending the process.
class TWindowApplication final : public QApplication {
 public:
  TWindowApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ww
