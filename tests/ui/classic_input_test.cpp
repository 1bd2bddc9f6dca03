// Keyboard and wheel habits of the platform the window comes from.
#include <QSignalSpy>
#include <QWheelEvent>

#include "form_fixture.h"

namespace ww {
namespace {

using ClassicInput = FormFixture;

void Wheel(QWidget& control, int notches) {
  const QPointF middle(control.width() / 2.0, control.height() / 2.0);
  QWheelEvent wheel(middle, control.mapToGlobal(middle), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&control, &wheel);
}

// Enter on a focused button presses it, as Space does; with Ctrl, Shift or Alt held it is
// another key.
TEST_F(ClassicInput, EnterPressesTheFocusedButton) {
  const struct {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    int Clicks;
  } cases[] = {
      {"Return", Qt::Key_Return, Qt::NoModifier, 1},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
      {"Space", Qt::Key_Space, Qt::NoModifier, 1},
      {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, 0},
      {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, 0},
  };
  for (const char* button : {"Button_Analysis", "Button_Fabrication", "Button_Exit"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(button) + " " + c.Name);
      auto& control = Get<QPushButton>(button);
      QSignalSpy clicked(&control, &QPushButton::clicked);
      Enter(control);
      QTest::keyClick(&control, c.Key, c.Modifiers);
      EXPECT_EQ(clicked.count(), c.Clicks);
    }
  }
}

// A player who tabs to "↓解析" and presses Enter gets the analysis.
TEST_F(ClassicInput, EnterOnAnalysisAnalysesThePassword) {
  SetStateBoxes({TFlag::KEY_SIMON});
  TypePassword("");
  Enter(Get<QPushButton>("Button_Analysis"));
  QTest::keyClick(&Get<QPushButton>("Button_Analysis"), Qt::Key_Return);
  EXPECT_EQ(WarningLines(),
            QStringList{Utf8("（エラー）文字数が足りません。全部で14文字入力してください。")});
}

// The wheel over the encryption list changes it only while the list has the focus: with the
// bullet field focused the wheel is nobody's, so no fabrication can run before that field's
// exit has normalized it.
TEST_F(ClassicInput, WheelChangesTheEncryptionListOnlyWhenItHasTheFocus) {
  Box("CheckBox_RT_Fabrication").setChecked(true);
  Encryption().setCurrentIndex(2);
  Enter(BulletField());
  BulletField().setText("0007");
  const auto before = Fabrications();

  Wheel(Encryption(), -1);
  EXPECT_EQ(Encryption().currentIndex(), 2);
  EXPECT_EQ(Fabrications(), before);
  EXPECT_EQ(BulletField().text(), "0007") << "the field has not been left";

  Enter(Encryption());
  EXPECT_EQ(BulletField().text(), "7") << "leaving the field ran its exit";
  const auto afterExit = Fabrications();
  Wheel(Encryption(), -1);
  EXPECT_EQ(Encryption().currentIndex(), 3);
  EXPECT_EQ(Fabrications(), afterExit + 1) << "the user's change fabricates in real time";
}

}  // namespace
}  // namespace ww
