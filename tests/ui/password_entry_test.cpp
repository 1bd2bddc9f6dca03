#include "entry/sjis.h"
#include "form_fixture.h"

namespace ww {
namespace {

using PasswordEntry = FormFixture;

// Leaving the field folds what was typed and shows the first 14 letters in groups of 5, 5
// and 4.
TEST_F(PasswordEntry, LeavingTheFieldFoldsAndGroups) {
  struct TCase {
    const char* Typed;
    const char* Password;  // the letters Shown, UTF-8 for readability
    const char* Shown;
  };
  const TCase cases[] = {
      {"あいうえお かきくけこ さしすせ", "アイウエオカキクケコサシスセ",
       "アイウエオ　カキクケコ　サシスセ"},
      // katakana of both widths, small and voiced kana, half-width voicing marks
      {"ｱｨｳﾞｪオガぱっゃゐゑをんヴ", "アイウエオカハツヤイエヲンウ",
       "アイウエオ　カハツヤイ　エヲンウ"},
      {"abc", "？？？", "？？？　　"},
      {"", "", "　　"},
      {"アイウエオカキ", "アイウエオカキ", "アイウエオ　カキ　"},
      {"アイウエオ", "アイウエオ", "アイウエオ　　"},
      {"アイウエオカキクケコ", "アイウエオカキクケコ", "アイウエオ　カキクケコ　"},
      // more than 14 letters: the field shows the first 14 (the analysis reads no more)
      {"アイウエオカキクケコサシスセソタ", "アイウエオカキクケコサシスセ",
       "アイウエオ　カキクケコ　サシスセ"},
      // a character without a Shift_JIS form folds like any other non-letter
      {"ア😀イ", "ア？イ", "ア？イ　　"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypePassword(Utf8(c.Typed));
    EXPECT_EQ(Password(), Utf8ToSjis(c.Password));
    EXPECT_EQ(PasswordField().text(), Utf8(c.Shown));
  }
}

TEST_F(PasswordEntry, LeavingAgainWithoutEditingChangesNothing) {
  for (const char* typed : {"", "あいう", "アイウエオカキクケコサシスセ"}) {
    SCOPED_TRACE(typed);
    TypePassword(Utf8(typed));
    const std::string password = Password();
    const QString shown = PasswordField().text();
    Enter(PasswordField());
    Leave();
    EXPECT_EQ(Password(), password);
    EXPECT_EQ(PasswordField().text(), shown);
  }
}

// Of sixteen letters the analysis reads the 14 shown.
TEST_F(PasswordEntry, AnalysisOfSixteenLettersReadsTheFirstFourteen) {
  TypePassword(Utf8("つそあたいつあやあたえつつそあア"));
  EXPECT_EQ(Password(), Utf8ToSjis("ツソアタイツアヤアタエツツソ"));
  ClickAnalysis();
  EXPECT_EQ(WarningLines().value(0), Utf8("（エラー）それは基準パスワードです。"));
}

// The field holds at most 64 bytes of Shift_JIS: a kana counts two, a Latin letter one.
TEST_F(PasswordEntry, TypingAndPastingStopAtSixtyFourBytes) {
  struct TCase {
    const char* Name;
    QString Typed;
    QString Kept;
  };
  const QString kana32 = QString(32, QChar(u'ア'));
  const QString latin63 = QString(63, QChar(u'a'));
  const TCase cases[] = {
      {"33 kana", kana32 + u'イ', kana32},
      {"63 bytes then a kana", latin63 + u'ア', latin63},
      {"63 bytes then a letter", latin63 + u'b' + u'c', latin63 + u'b'},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Enter(PasswordField());
    PasswordField().clear();
    TypeText(PasswordField(), c.Typed);
    EXPECT_EQ(PasswordField().text(), c.Kept);
  }

  // A paste keeps the part that fits, at the cursor.
  PasswordField().setText(latin63.left(60));
  PasswordField().setCursorPosition(0);
  QApplication::clipboard()->setText(Utf8("アイウ"));
  QTest::keyClick(&PasswordField(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(PasswordField().text(), Utf8("アイ") + latin63.left(60));
}

// The exit of the field runs before the click of the button that takes the focus: a click
// on "↓解析" analyses the text just typed.
TEST_F(PasswordEntry, ExitRunsBeforeTheAnalysisClick) {
  Enter(PasswordField());
  PasswordField().clear();
  TypeText(PasswordField(), Utf8("つそあたいつあやあたえつつそ"));
  ASSERT_TRUE(PasswordField().hasFocus());
  ClickAnalysis();
  EXPECT_EQ(Password(), Utf8ToSjis("ツソアタイツアヤアタエツツソ"));
  EXPECT_EQ(WarningLines().value(0), Utf8("（エラー）それは基準パスワードです。"));
}

// Window deactivation and reactivation are no exit and no enter.
TEST_F(PasswordEntry, WindowActivationIsNoExit) {
  Enter(PasswordField());
  PasswordField().setText(Utf8("あいう"));
  QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(&PasswordField(), &out);
  QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(&PasswordField(), &popup);
  EXPECT_EQ(PasswordField().text(), Utf8("あいう"));
  Leave();
  EXPECT_EQ(PasswordField().text(), Utf8("アイウ　　"));
}

}  // namespace
}  // namespace ww
