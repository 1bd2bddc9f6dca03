#include <map>
#include <string>
#include <vector>

#include "entry/sjis.h"
#include "form_fixture.h"
#include "ui/text_colour.h"

namespace ww {
namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);

using Fabrication = FormFixture;

// Known answers: the passwords of a few states under a given encryption number, as the game
// takes them.
const std::string LadiesUnder1 = Utf8ToSjis("イマアチイツアヤチミエツツソ");
const std::string LadiesAndKongKeyUnder3 = Utf8ToSjis("ツツチムイタエツイソテチアチ");
const std::string NothingUnder2 = Utf8ToSjis("エミアソトソアネイメアミアタ");
const std::string GoemonUnder2 = Utf8ToSjis("トタチテチソアネツツチミアタ");

TEST_F(Fabrication, ShowsTheCoresPasswordGroupedAndItsChecksum) {
  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  Encryption().setCurrentIndex(1);
  ClickFabrication();
  EXPECT_EQ(Password(), LadiesUnder1);
  EXPECT_EQ(PasswordField().text(), QString::fromStdString(SjisToUtf8(GroupPassword(Password()))));
  EXPECT_EQ(PasswordField().text().size(), 16);  // 14 letters and two full-width spaces
  EXPECT_EQ(CheckSumField().text(), "3");
  EXPECT_TRUE(WarningLines().isEmpty());
}

// "ランダム" draws a number, and the list then shows it, so the next fabrication keeps it.
TEST_F(Fabrication, RandomChoiceStaysChosen) {
  int drawn = 16384;  // encryption number 3
  Open([&drawn] { return drawn; });
  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::KEY_KONG});
  Encryption().setCurrentIndex(0);
  ClickFabrication();
  EXPECT_EQ(Encryption().currentText(), "3");
  const std::string first = Password();
  EXPECT_EQ(first, LadiesAndKongKeyUnder3);

  drawn = 0;  // a new draw would give 1
  ClickFabrication();
  EXPECT_EQ(Password(), first);
  EXPECT_EQ(Encryption().currentText(), "3");
}

// Each pass colours what it marks: errors red, warnings blue; a warning never turns a red
// control blue, and the key boxes show the key group's colour.
TEST_F(Fabrication, PassColoursTheMarkedControls) {
  struct TCase {
    const char* Name;
    std::vector<TFlag> Ticked;
    const char* Bullet;
    std::size_t Lines;
    bool Error;
    std::map<std::string, QColor> colours;  // everything not listed shows the normal colour
  };
  const TCase cases[] = {
      {"nothing ticked",
       {},
       "0",
       2,
       false,
       {{"CheckBox_PartyKonamiMan", Blue}, {"CheckBox_PartyKonamiLady", Blue}}},
      {"weapon without its member, key without the member",
       {TFlag::KEY_FUMA, TFlag::WEAPON_FUMA},
       "0",
       4,
       true,
       {{"CheckBox_PartyKonamiMan", Blue},
        {"CheckBox_PartyKonamiLady", Blue},
        {"CheckBox_PartyFuma", Red},
        {"CheckBox_WeaponFuma", Red},
        {"CheckBox_KeyFuma", Blue},
        {"Label_Password", Red},
        {"Edit_Password", Red}}},
      {"too few keys and the fixed objects removed",
       {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON, TFlag::PARTY_SIMON,
        TFlag::KEY_DELETEOBJECT},
       "0",
       2,
       true,
       {{"GroupBox_Key", Red},
        {"CheckBox_KeyGoemon", Red},
        {"CheckBox_KeySimon", Red},
        {"CheckBox_KeyFuma", Red},
        {"CheckBox_KeyMikey", Red},
        {"CheckBox_KeyMoai", Red},
        {"CheckBox_KeyKong", Red},
        {"CheckBox_KeyUnknown", Red},
        {"CheckBox_KeyDeleteObject", Red},
        {"Label_Password", Red},
        {"Edit_Password", Red}}},
      {"bullet count 2025",
       {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY},
       "2025",
       2,
       true,
       {{"Label_Bullet", Red},
        {"Edit_Bullet", Red},
        {"Label_Password", Red},
        {"Edit_Password", Red}}},
      {"bullet count 1024",
       {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY},
       "1024",
       1,
       false,
       {{"Label_Bullet", Blue}, {"Edit_Bullet", Blue}}},
  };
  std::vector<std::string> coloured = {"Label_Password", "Edit_Password",  "Label_Bullet",
                                       "Edit_Bullet",    "Label_CheckSum", "Edit_CheckSum",
                                       "GroupBox_Key",   "GroupBox_Party"};
  for (const TStateBoxRow& row : StateBoxes) {
    coloured.push_back(row.Name);
  }

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetStateBoxes(c.Ticked);
    BulletField().setText(c.Bullet);
    ClickFabrication();
    EXPECT_EQ(static_cast<std::size_t>(Warnings().count()), c.Lines)
        << WarningLines().join('\n').toStdString();
    EXPECT_EQ(TextColourOf(PasswordField()) == Red, c.Error) << "the password shows an error";
    for (const std::string& name : coloured) {
      const auto expected = c.colours.find(name);
      EXPECT_EQ(TextColourOf(Get<QWidget>(name.c_str())),
                expected == c.colours.end() ? NormalTextColour() : expected->second)
          << name;
    }
  }
}

// A key box coloured through its group follows the group: it has no colour of its own.
TEST_F(Fabrication, KeyBoxesTakeTheGroupsColour) {
  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
                 TFlag::PARTY_SIMON, TFlag::KEY_DELETEOBJECT});
  ClickFabrication();
  EXPECT_FALSE(Box("CheckBox_KeyDeleteObject").testAttribute(Qt::WA_SetPalette));
  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  ClickFabrication();
  EXPECT_EQ(TextColourOf(Box("CheckBox_KeyDeleteObject")), NormalTextColour());
}

// A fabrication after an analysis that left the checksum red sets it back; the entry handlers
// take the colours of their field and label back at once.
TEST_F(Fabrication, ColoursComeBackToNormal) {
  TypePassword(Utf8("ツソアタイツアヤアタエツツソ"));
  ClickAnalysis();
  ASSERT_EQ(TextColourOf(CheckSumField()), Red);
  ASSERT_EQ(TextColourOf(PasswordField()), Red);

  Enter(PasswordField());
  EXPECT_EQ(TextColourOf(PasswordField()), NormalTextColour());
  EXPECT_EQ(TextColourOf(Get<QWidget>("Label_Password")), NormalTextColour());
  const QStringList lines = WarningLines();
  Leave();
  EXPECT_EQ(TextColourOf(PasswordField()), NormalTextColour());
  EXPECT_EQ(WarningLines(), lines);

  SetStateBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  BulletField().setText("2025");
  ClickFabrication();
  EXPECT_EQ(TextColourOf(CheckSumField()), NormalTextColour());
  EXPECT_EQ(TextColourOf(Get<QWidget>("Label_CheckSum")), NormalTextColour());
  ASSERT_EQ(TextColourOf(BulletField()), Red);

  Enter(BulletField());
  EXPECT_EQ(TextColourOf(BulletField()), NormalTextColour());
  EXPECT_EQ(TextColourOf(Get<QWidget>("Label_Bullet")), NormalTextColour());
}

// With "リアルタイム捏造" ticked each state change by the user fabricates exactly once; the
// program's own changes, analyses and the password field never do.
TEST_F(Fabrication, RealTimeFabricationRunsOncePerUserChange) {
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    int Fabrications;
  };
  const std::vector<TStep> steps = {
      {"tick real time", [&] { Click("CheckBox_RT_Fabrication"); }, 1},
      {"click a box", [&] { Click("CheckBox_PartyKonamiMan"); }, 1},
      {"space on a box", [&] { QTest::keyClick(&Box("CheckBox_PartyKonamiLady"), Qt::Key_Space); },
       1},
      {"pick an encryption number", [&] { QTest::keyClick(&Encryption(), Qt::Key_Down); }, 1},
      {"leave the bullet field",
       [&] {
         Enter(BulletField());
         QTest::keyClick(&BulletField(), Qt::Key_End);
         QTest::keyClick(&BulletField(), '5');
         Leave();
       },
       1},
      {"analyse", [&] { ClickAnalysis(); }, 0},
      {"leave the password field", [&] { TypePassword(Utf8("あいう")); }, 0},
      {"untick real time", [&] { Click("CheckBox_RT_Fabrication"); }, 0},
      {"click a box unticked", [&] { Click("CheckBox_Armor"); }, 0},
      {"pick a number unticked", [&] { QTest::keyClick(&Encryption(), Qt::Key_Down); }, 0},
      {"leave the bullet field unticked",
       [&] {
         Enter(BulletField());
         QTest::keyClick(&BulletField(), '1');
         Leave();
       },
       0},
  };
  Encryption().setCurrentIndex(1);
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    const int before = Fabrications();
    step.Act();
    EXPECT_EQ(Fabrications() - before, step.Fabrications);
  }
}

// The fabrication a pick starts uses the number picked; an analysis that rewrites many boxes
// with "リアルタイム捏造" ticked keeps the analysed password.
TEST_F(Fabrication, RealTimeFabricationUsesTheNewState) {
  Click("CheckBox_RT_Fabrication");
  Encryption().setCurrentIndex(1);
  QTest::keyClick(&Encryption(), Qt::Key_Down);
  EXPECT_EQ(Encryption().currentIndex(), 2);
  EXPECT_EQ(Password(), NothingUnder2);

  Click("CheckBox_PartyGoemon");
  EXPECT_EQ(Password(), GoemonUnder2);

  TypePassword(Utf8("ツソアタイツアヤアタエツツソ"));
  ClickAnalysis();
  EXPECT_EQ(Password(), Utf8ToSjis("ツソアタイツアヤアタエツツソ"));
  EXPECT_EQ(PasswordField().text(), Utf8("ツソアタイ　ツアヤアタ　エツツソ"));
}

}  // namespace
}  // namespace ww
