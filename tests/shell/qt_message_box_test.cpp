#include "shell/qt_message_box.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "services/executable_path.h"

namespace ww {
namespace {

TEST(QtMessageBox, IconKindsMapToQtIcons) {
  const struct {
    int Flag;
    QMessageBox::Icon Icon;
  } cases[] = {
      {MB_ICONERROR, QMessageBox::Critical},
      {MB_ICONWARNING, QMessageBox::Warning},
      {MB_ICONINFORMATION, QMessageBox::Information},
      {0, QMessageBox::NoIcon},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Flag);
    EXPECT_EQ(QtIconFor(c.Flag), c.Icon);
  }
}

// What the open box looked like when it was closed with its OK button.
struct TSeenBox {
  bool Seen = false;
  QString Text, Caption;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  Qt::WindowModality Modality = Qt::NonModal;
  int Buttons = 0;
};

constexpr auto BoxDeadline = std::chrono::seconds(20);

// Runs on the box's thread: waits for the modal box, notes it and presses OK. Should no modal
// box come up in time, every open dialog is rejected so that the test fails instead of hanging.
void CloseBoxWhenOpen(TSeenBox& seen, std::chrono::steady_clock::time_point deadline) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box != nullptr) {
    seen = {true,        box->text(),           box->windowTitle(),
            box->icon(), box->windowModality(), static_cast<int>(box->buttons().size())};
    box->button(QMessageBox::Ok)->click();
    return;
  }
  if (std::chrono::steady_clock::now() >= deadline) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();
      }
    }
    return;
  }
  QTimer::singleShot(10, [&seen, deadline] { CloseBoxWhenOpen(seen, deadline); });
}

// Set while a test waits for the application object that the box makes for itself.
TSeenBox* boxAwaitingApplication = nullptr;

// Qt calls this on the constructing thread whenever an application object is made.
void WatchForTheBox() {
  if (boxAwaitingApplication != nullptr) {
    TSeenBox& seen = *boxAwaitingApplication;
    const auto deadline = std::chrono::steady_clock::now() + BoxDeadline;
    QTimer::singleShot(0, [&seen, deadline] { CloseBoxWhenOpen(seen, deadline); });
  }
}

TEST(QtMessageBox, ShowsAModalBoxEvenBeforeTheApplicationObjectExists) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  TSeenBox seen;
  boxAwaitingApplication = &seen;
  qAddPreRoutine(WatchForTheBox);

  TQtMessageBox().Show("二重起動は、禁止しております。", "エラーコード：002　　二重起動",
                       MB_ICONERROR);
  boxAwaitingApplication = nullptr;

  ASSERT_TRUE(seen.Seen) << "no modal box appeared";
  EXPECT_EQ(seen.Text, QString::fromUtf8("二重起動は、禁止しております。"));
  EXPECT_EQ(seen.Caption, QString::fromUtf8("エラーコード：002　　二重起動"));
  EXPECT_EQ(seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(seen.Modality, Qt::ApplicationModal);
  EXPECT_EQ(seen.Buttons, 1);
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the temporary application stayed";
}

TEST(QtMessageBox, InstalledAsTheProgramsBoxWithinARunningApplication) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "app_qt_tests";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  TSeenBox seen;
  const auto deadline = std::chrono::steady_clock::now() + BoxDeadline;
  QTimer::singleShot(0, [&seen, deadline] { CloseBoxWhenOpen(seen, deadline); });

  InstallQtMessageBox();
  OverrideExecutablePath("");  // no log beside the test program
  ReportError("line 1\nline 2", "caption", MB_ICONWARNING);
  SetProgramMessageBox(nullptr);
  OverrideExecutablePath(std::nullopt);

  ASSERT_TRUE(seen.Seen) << "no modal box appeared";
  EXPECT_EQ(seen.Text, "line 1\nline 2");
  EXPECT_EQ(seen.Icon, QMessageBox::Warning);
}

// What Qt's message handler received while a test listened.
struct THeardMessage {
  QtMsgType Type;
  QString Text;
};
std::vector<THeardMessage> heard;

void Listen(QtMsgType type, const QMessageLogContext&, const QString& text) {
  heard.push_back({type, text});
}

TEST(QtMessageBox, ConsoleApplicationObjectGetsTheMessageWithoutAWidget) {
  int argc = 1;
  char name[] = "app_qt_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  heard.clear();
  const QtMessageHandler previous = qInstallMessageHandler(Listen);
  // Would abort ("Cannot create a QWidget without QApplication") or wait for a click.
  TQtMessageBox().Show("二重起動は、禁止しております。", "エラーコード：002　　二重起動",
                       MB_ICONERROR);
  qInstallMessageHandler(previous);

  ASSERT_EQ(heard.size(), 1u) << "the message did not get out";
  EXPECT_EQ(heard[0].Type, QtWarningMsg);
  EXPECT_EQ(heard[0].Text,
            QString::fromUtf8("エラーコード：002　　二重起動\n二重起動は、禁止しております。"));
}

}  // namespace
}  // namespace ww
