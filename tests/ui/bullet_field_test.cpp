#include <QInputMethodEvent>

#include "form_fixture.h"
#include "ui/text_colour.h"

namespace ww {
namespace {

class BulletFieldTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    Enter(BulletField());
  }
  void Key(char key) { QTest::keyClick(&BulletField(), key); }
};

// Only digits and control keys reach the field; four characters at most.
TEST_F(BulletFieldTest, KeysOtherThanDigitsAreSwallowed) {
  struct TCase {
    const char* Name;
    std::function<void(QWidget&)> Press;
    const char* Expected;  // from "12" with the cursor at the end
  };
  const auto key = [](char k) { return [k](QWidget& w) { QTest::keyClick(&w, k); }; };
  const auto typed = [](const char* text) {
    return [text](QWidget& w) { TypeText(w, Utf8(text)); };
  };
  const TCase cases[] = {
      {"digit", key('3'), "123"},
      {"letter", key('a'), "12"},
      {"minus", key('-'), "12"},
      {"full stop", key('.'), "12"},
      {"blank", key(' '), "12"},
      {"full-width digit", typed("１"), "12"},
      {"half-width katakana", typed("ｱ"), "12"},
      {"Backspace", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Backspace); }, "1"},
      {"two more digits", typed("34"), "1234"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    BulletField().setText("12");
    c.Press(BulletField());
    EXPECT_EQ(BulletField().text(), c.Expected);
  }

  BulletField().setText("1234");
  Key('5');
  EXPECT_EQ(BulletField().text(), "1234");
}

TEST_F(BulletFieldTest, InputMethodTextStaysOut) {
  EXPECT_FALSE(BulletField().testAttribute(Qt::WA_InputMethodEnabled));
  BulletField().setText("12");
  QInputMethodEvent commit;
  commit.setCommitString(Utf8("３"));
  QApplication::sendEvent(&BulletField(), &commit);
  EXPECT_EQ(BulletField().text(), "12");
}

// Text the program writes is kept whole; the user may shorten it but not lengthen it.
TEST_F(BulletFieldTest, ProgramWrittenLongTextIsKept) {
  BulletField().setText("123456");
  EXPECT_EQ(BulletField().text(), "123456");
  Key('7');
  EXPECT_EQ(BulletField().text(), "123456");
  QTest::keyClick(&BulletField(), Qt::Key_Backspace);
  Key('9');
  EXPECT_EQ(BulletField().text(), "12345");
  Leave();
  EXPECT_EQ(BulletField().text(), "12345");
}

// A paste is not typed: it skips the key filter, keeps what fits and is normalized on exit.
TEST_F(BulletFieldTest, PastedTextIsCutToFourAndNormalizedOnExit) {
  struct TCase {
    const char* Clipboard;
    const char* Pasted;
    const char* Normalized;
  };
  const TCase cases[] = {
      {"12a", "12a", "0"}, {"56789", "5678", "5678"}, {"-5", "-5", "-5"},    {" 7", " 7", "7"},
      {"7 ", "7 ", "0"},   {"0012", "0012", "12"},    {"0000", "0000", "0"}, {"１２", "１２", "0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Clipboard);
    Enter(BulletField());
    BulletField().clear();
    QApplication::clipboard()->setText(Utf8(c.Clipboard));
    QTest::keyClick(&BulletField(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BulletField().text(), Utf8(c.Pasted));
    Leave();
    EXPECT_EQ(BulletField().text(), Utf8(c.Normalized));
  }
}

// An emptied field becomes "0" and its own colour (not the label's) goes back to normal. The
// fabrication runs while the field keeps the focus, so the field is left without being entered
// again (entering gives both their colour back).
TEST_F(BulletFieldTest, EmptyFieldBecomesZeroInTheNormalColour) {
  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  BulletField().setText("2025");
  Get<QPushButton>("Button_Fabrication").click();
  ASSERT_TRUE(BulletField().hasFocus());
  ASSERT_EQ(TextColourOf(BulletField()), QColor(255, 0, 0));
  BulletField().clear();
  Leave();
  EXPECT_EQ(BulletField().text(), "0");
  EXPECT_EQ(TextColourOf(BulletField()), NormalTextColour());
  EXPECT_EQ(TextColourOf(Get<QWidget>("Label_Bullet")), QColor(255, 0, 0));
}

}  // namespace
}  // namespace ww
