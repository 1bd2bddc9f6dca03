#include "app/qtbox/qt_message_box.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/executable_path.h"

namespace ww {
namespace {

TEST(QtMessageBox, IconKindsMapToQtIcons) {
  const struct {
    int flag;
    QMessageBox::Icon icon;
  } cases[] = {
      {MB_ICONERROR, QMessageBox::Critical},
      {MB_ICONWARNING, QMessageBox::Warning},
      {MB_ICONINFORMATION, QMessageBox::Information},
      {0, QMessageBox::NoIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(QtIconFor(c.flag), c.icon);
  }
}

// What the open box looked like when it was closed with its OK button.
struct SeenBox {
  bool seen = false;
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  Qt::WindowModality modality = Qt::NonModal;
  int buttons = 0;
};

// Runs on the box's thread: waits for the modal box, notes it and presses OK.
void CloseBoxWhenOpen(SeenBox& seen) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) {
    QTimer::singleShot(10, [&seen] { CloseBoxWhenOpen(seen); });
    return;
  }
  seen = {true,        box->text(),           box->windowTitle(),
          box->icon(), box->windowModality(), static_cast<int>(box->buttons().size())};
  box->button(QMessageBox::Ok)->click();
}

TEST(QtMessageBox, ShowsAModalBoxEvenBeforeTheApplicationObjectExists) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  SeenBox seen;
  // The box makes its own application object; reach it from outside once it is there.
  std::atomic<bool> done = false;
  std::thread closer([&] {
    while (!done) {
      if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [&seen] { CloseBoxWhenOpen(seen); }, Qt::QueuedConnection);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  TQtMessageBox().Show("二重起動は、禁止しております。", "エラーコード：002　　二重起動",
                       MB_ICONERROR);
  done = true;
  closer.join();

  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.text, QString::fromUtf8("二重起動は、禁止しております。"));
  EXPECT_EQ(seen.caption, QString::fromUtf8("エラーコード：002　　二重起動"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.modality, Qt::ApplicationModal);
  EXPECT_EQ(seen.buttons, 1);
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the temporary application stayed";
}

TEST(QtMessageBox, InstalledAsTheProgramsBoxWithinARunningApplication) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "app_qt_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  SeenBox seen;
  QTimer::singleShot(0, [&seen] { CloseBoxWhenOpen(seen); });

  InstallQtMessageBox();
  OverrideExecutablePath("");  // no log beside the test program
  ReportError("line 1\nline 2", "caption", MB_ICONWARNING);
  SetProgramMessageBox(nullptr);
  OverrideExecutablePath(std::nullopt);

  ASSERT_TRUE(seen.seen);
  EXPECT_EQ(seen.text, "line 1\nline 2");
  EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

TEST(QtMessageBox, ConsoleApplicationObjectGetsTheMessageWithoutAWidget) {
  int argc = 1;
  char name[] = "app_qt_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  // Would abort ("Cannot create a QWidget without QApplication") or wait for a click.
  TQtMessageBox().Show("text", "caption", MB_ICONERROR);
  SUCCEED();
}

}  // namespace
}  // namespace ww
