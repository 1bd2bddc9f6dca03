/*
 * Drives the form's analysis as a user would, by typing a password and clicking, then compares
 * boxes, fields, warning lines and colours with what the password holds. The form tests first put
 * the form into a state that differs from the expected one, or that must survive, so leftovers
 * cannot pass for a result. The last test needs no form: it calls the failure report directly and
 * catches its box in a recorder.
 */
#include <vector>

#include <QLabel>

#include "codec/fabrication.h"
#include "codec/letters.h"
#include "entry/sjis.h"
#include "form_fixture.h"
#include "services/error_report.h"
#include "support/recording_box.h"
#include "ui/separation_failure.h"
#include "ui/text_colour.h"

namespace ww {
namespace {

using Analysis = FormFixture;

const QColor Red(255, 0, 0);

QColor ColourOf(const QWidget& control) {
  return TextColourOf(control);
}

// The text of a code, as a user would type it.
QString TypedForm(const TPasswordCode& code) {
  return QString::fromStdString(SjisToUtf8(CodeToLetters(code).View()));
}

// The boxes ticked beforehand must stay as they are: a password of the wrong length changes no
// state.
TEST_F(Analysis, EmptyPasswordListsOnlyTheLetterCount) {
  SetStateBoxes({TFlag::KEY_SIMON, TFlag::PARTY_MOAI});
  TypePassword("");
  ClickAnalysis();
  EXPECT_EQ(WarningLines(),
            QStringList{Utf8("（エラー）文字数が足りません。全部で14文字入力してください。")});
  EXPECT_EQ(Warnings().currentIndex(), 0);
  EXPECT_EQ(ColourOf(PasswordField()), Red);
  EXPECT_TRUE(Box("CheckBox_KeySimon").isChecked());
  EXPECT_TRUE(Box("CheckBox_PartyMoai").isChecked());
  EXPECT_FALSE(Box("CheckBox_KeyGoemon").isChecked());
}

// What "↑捏造" made, "↓解析" reads back: the same state, encryption and checksum.
TEST_F(Analysis, FabricatedPasswordAnalysesToTheSameState) {
  const std::vector<TFlag> ticked = {
      TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON, TFlag::WEAPON_GOEMON,
      TFlag::KEY_GOEMON,      TFlag::KEY_UNKNOWN,      TFlag::RICE_BALL,    TFlag::UNKNOWN_2};
  // Index 0 is the random choice, so the loop names the four fixed numbers.
  for (const int encryption : {1, 2, 3, 4}) {
    SCOPED_TRACE(encryption);
    SetStateBoxes(ticked);
    BulletField().setText("1500");
    Encryption().setCurrentIndex(encryption);
    ClickFabrication();
    const QString password = PasswordField().text();
    const QString checkSum = CheckSumField().text();

    // Overwrite the state before analysing, with a box that is not in `ticked`, so the analysis
    // has to clear boxes as well as tick them.
    SetStateBoxes({TFlag::LASER});
    BulletField().setText("7");
    // Picks a number other than the one under test: 1 gives 2, and 4 wraps round to 1.
    Encryption().setCurrentIndex(encryption % 4 + 1);
    ClickAnalysis();

    // Goes through the whole table, so a box ticked by mistake fails as well as one left out.
    for (const TStateBoxRow& row : StateBoxes) {
      EXPECT_EQ(Box(row.Name).isChecked(), IsTicked(ticked, row.Flag)) << row.Name;
    }
    EXPECT_EQ(Encryption().currentIndex(), encryption);
    EXPECT_EQ(BulletField().text(), "476");  // 1500 modulo 1024
    EXPECT_EQ(CheckSumField().text(), checkSum);
    EXPECT_EQ(PasswordField().text(), password);
    EXPECT_TRUE(WarningLines().isEmpty()) << WarningLines().join('\n').toStdString();
    EXPECT_NE(ColourOf(CheckSumField()), Red);
  }
}

TEST_F(Analysis, ReferencePasswordIsNamedAndRed) {
  for (const char* reference : {"ツソアタイツアヤアタエツツソ", "エタアソツソアネイツアミアタ",
                                "イツアミアタエツツソウチイチ", "アソテミエタアヒツソアタイツ"}) {
    SCOPED_TRACE(reference);
    TypePassword(Utf8(reference));
    ClickAnalysis();
    // value(0) gives an empty string for an empty list, so a missing warning fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(WarningLines().value(0), Utf8("（エラー）それは基準パスワードです。"));
    EXPECT_EQ(CheckSumField().text(), Utf8("0？ 0？"));
    for (const char* name :
         {"Label_Password", "Edit_Password", "Label_CheckSum", "Edit_CheckSum"}) {
      EXPECT_EQ(ColourOf(Get<QWidget>(name)), Red) << name;
    }
  }
}

// Bit 4 of letter 1 flipped: the copies disagree under every number; the nearest one decodes.
TEST_F(Analysis, BrokenChecksumPairIsListedAndDecodedWithTheNearestNumber) {
  // Built with the codec and a fixed random source, so the same code comes out on each run and its
  // letters can be damaged before they are typed.
  TPasswordData data;
  data[TFlag::PARTY_KONAMIMAN] = true;
  data[TFlag::PARTY_KONAMILADY] = true;
  data.ENCRYPTION = 1;
  TPasswordCode code = FabricatePassword(data, FixedRandom(0)).Code;
  // 16 is bit 4 counted from 0; the exclusive or flips that bit alone, so a letter value of 3
  // would become 19.
  code[0] ^= 16;

  // Neither these boxes nor number 4 belong to `data`, so a match below can only come from the
  // decoding.
  SetStateBoxes({TFlag::KEY_MOAI, TFlag::ARMOR});
  Encryption().setCurrentIndex(4);
  TypePassword(TypedForm(code));
  ClickAnalysis();

  // The whole list is compared: one flipped bit must give exactly one line, naming both letters of
  // the pair.
  EXPECT_EQ(WarningLines(), QStringList{Utf8("（エラー）１文字目４ビット目と９文字目４ビット目の"
                                             "チェックサムの値が一致しません。")});
  EXPECT_EQ(CheckSumField().text(), Utf8("2？ 3？ 3？"));
  EXPECT_EQ(Encryption().currentIndex(), 1);
  for (const TStateBoxRow& row : StateBoxes) {
    EXPECT_EQ(Box(row.Name).isChecked(), data[row.Flag]) << row.Name;
  }
  for (const char* name : {"Label_Password", "Edit_Password", "Label_CheckSum", "Edit_CheckSum"}) {
    EXPECT_EQ(ColourOf(Get<QWidget>(name)), Red) << name;
  }
}

// The analysis' safety net, which no typed text reaches (the pipeline's tests give it a text
// that fails the separation): one information box with the line the list shows.
TEST(SeparationFailure, IsReportedInAnInformationBox) {
  test::TRecordingBox box;
  SetMessageBox(&box);
  ReportSeparationFailure();
  // Withdraw the pointer to the local box before the assertions, since a failing ASSERT_EQ leaves
  // the test at once and would skip this call.
  SetMessageBox(nullptr);

  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Text,
            "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。");
  EXPECT_EQ(box.Shown[0].Caption, "エラーコード：003　　文字の切り分け失敗");
  EXPECT_EQ(box.Shown[0].Icon, MB_ICONINFORMATION);
}

}  // namespace
}  // namespace ww
