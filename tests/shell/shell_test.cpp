// The application object's standard error box: an error escaping a handler is shown, not fatal.
#include <stdexcept>
#include <string>
#include <vector>

#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

#include "services/application_title.h"
#include "services/error_report.h"
#include "shell/standard_error_box.h"
#include "shell/window_application.h"
#include "support/recording_box.h"

namespace ww {
namespace {

class TThrowingObject final : public QObject {
 public:
  bool event(QEvent*) override { throw std::runtime_error("設定ファイルを読めません"); }
};

class StandardErrorBox : public testing::Test {
 protected:
  void SetUp() override {
    SetMessageBox(&box);
    SetApplicationTitle("コナミワイワイワールド ルゼム アナライザ");
  }
  // The box is a member of the fixture and is installed by address, so it is uninstalled here
  // before it is destroyed.
  void TearDown() override { SetMessageBox(nullptr); }
  test::TRecordingBox box;
};

// A full stop is added when the last character sorts above '.', 0x2E: '/' is 0x2F and gets one,
// '-' is 0x2D and does not. The last byte of ん in UTF-8 is 0x93, negative as a signed char, so a
// signed comparison of bytes would leave that text without its stop.
TEST(StandardErrorText, AddsAFullStopAfterACharacterThatSortsAboveIt) {
  const struct {
    std::string Message, Shown;
  } cases[] = {
      {"Cannot open file", "Cannot open file."},
      {"Cannot open file.", "Cannot open file."},
      {"Out of memory!", "Out of memory!"},  // '!' sorts below '.'
      {"range 1-", "range 1-"},
      {"path /", "path /."},
      {"読めません", "読めません."},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    EXPECT_EQ(StandardErrorText(c.Message), c.Shown);
  }
}

TEST_F(StandardErrorBox, ErrorEscapingAnEventHandlerIsShownAndTheProgramGoesOn) {
  TThrowingObject object;
  QEvent event(QEvent::User);
  // The throw leaves event() without a result, so this false is the application object's own
  // answer.
  EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Text, "設定ファイルを読めません.");
  EXPECT_EQ(box.Shown[0].Caption, "コナミワイワイワールド ルゼム アナライザ");
  EXPECT_EQ(box.Shown[0].Icon, MB_ICONERROR);

  QEvent again(QEvent::User);
  QCoreApplication::sendEvent(&object, &again);
  EXPECT_EQ(box.Shown.size(), 2u) << "the application object still dispatches";
}

TEST_F(StandardErrorBox, StepCutShortByAnErrorIsReported) {
  int stepsRun = 0;
  EXPECT_TRUE(RunShowingErrors([&] { ++stepsRun; }));
  EXPECT_FALSE(RunShowingErrors([&] {
    ++stepsRun;
    throw std::runtime_error("boom");
    ++stepsRun;
  }));
  EXPECT_EQ(stepsRun, 2);
  // The step that ran to its end showed nothing; the one box is the error's.
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Text, "boom.");
}

}  // namespace
}  // namespace ww

int main(int argc, char** argv) {
  // Qt reads the platform name while the application object is built, and sendEvent goes through
  // that object, so both precede the tests.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ww::TWindowApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
