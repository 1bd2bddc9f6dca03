// The yardstick for wwanalyzer's start-up: the smallest Qt Widgets window program, built with
// the same compiler, flags and Qt.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle("minimal window");
  window.resize(735, 472);
  window.show();
  return application.exec();
}
