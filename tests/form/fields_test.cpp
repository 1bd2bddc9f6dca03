// The two fields: the bullet field's key filter, normalization and colours, and the password
// field's folding and grouping on its exit.
#include <string>

#include "entry/sjis.h"
#include "form_fixture.h"

namespace ww::test {
namespace {

using Fields = FormFixture;

TEST_F(Fields, BulletKeysLetDigitsAndControlKeysThrough) {
  struct TCase {
    char Key;
    bool Passes;
  };
  const TCase cases[] = {{'0', true},    {'9', true},     {'\b', true},   {'\x16', true},
                         {'\x7f', true}, {'a', false},    {'-', false},   {'.', false},
                         {' ', false},   {'\x82', false}, {'\xb1', false}};
  Create();
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.Key)));
    char key = c.Key;
    form.Edit_BulletKeyPress(key);
    EXPECT_EQ(key, c.Passes ? c.Key : '\0');
  }
}

// Leaving the field rewrites its text as a plain number; an emptied field gets its own colour
// back (not its label's), and entering it gives both their colour back.
TEST_F(Fields, BulletFieldIsNormalizedOnItsExit) {
  struct TCase {
    const char* Text;
    const char* Normalized;
  };
  const TCase cases[] = {{"12a", "0"},   {"-5", "-5"},  {" 7", "7"},          {"7 ", "0"},
                         {"0012", "12"}, {"0000", "0"}, {"123456", "123456"}, {"99999999999", "0"},
                         {"0x10", "0"},  {"", "0"}};
  Create();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    TypeBullet(c.Text);
    EXPECT_EQ(Shown(TFormText::Bullet), c.Normalized);
  }

  SetBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY});
  form.SetText(TFormText::Bullet, "2025");
  form.Button_FabricationClick();
  ASSERT_EQ(form.TextColour(TColourControl::BulletField), TTextColour::Error);
  form.SetText(TFormText::Bullet, "");
  form.FieldExit(TFormField::Bullet);
  EXPECT_EQ(form.TextColour(TColourControl::BulletField), TTextColour::Normal);
  EXPECT_EQ(form.TextColour(TColourControl::BulletLabel), TTextColour::Error);

  form.SetText(TFormText::Bullet, "2025");
  form.Button_FabricationClick();
  form.FieldEnter(TFormField::Bullet);
  EXPECT_EQ(form.TextColour(TColourControl::BulletField), TTextColour::Normal);
  EXPECT_EQ(form.TextColour(TColourControl::BulletLabel), TTextColour::Normal);
}

// Leaving the password field folds what was typed into FPassword and shows its first 14
// letters in groups; it changes no colour and no line.
TEST_F(Fields, PasswordFieldIsFoldedAndGroupedOnItsExit) {
  struct TCase {
    const char* Typed;
    const char* Password;  // FPassword, as UTF-8
    const char* Shown;
  };
  const TCase cases[] = {
      {"あいうえお かきくけこ さしすせ", "アイウエオカキクケコサシスセ",
       "アイウエオ　カキクケコ　サシスセ"},
      {"", "", "　　"},
      {"abc", "？？？", "？？？　　"},
      {"あいうえおかき", "アイウエオカキ", "アイウエオ　カキ　"},
      {"あいうえおかきくけこさしすせそた", "アイウエオカキクケコサシスセソタ",
       "アイウエオ　カキクケコ　サシスセ"},
  };
  Create();
  form.SetText(TFormText::Bullet, "2025");
  form.Button_FabricationClick();
  const std::vector<std::string> lines = form.WarningLines();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypePassword(c.Typed);
    EXPECT_EQ(form.Password(), Utf8ToSjis(c.Password));
    EXPECT_EQ(Shown(TFormText::Password), c.Shown);
    EXPECT_EQ(form.WarningLines(), lines);
    EXPECT_EQ(form.TextColour(TColourControl::BulletField), TTextColour::Error);
    form.FieldEnter(TFormField::Password);
    form.FieldExit(TFormField::Password);
    EXPECT_EQ(Shown(TFormText::Password), c.Shown) << "leaving again changes nothing";
  }
}

// Entering the password field gives it and its label the normal colour back.
TEST_F(Fields, EnteringThePasswordFieldTakesItsRedBack) {
  Create();
  TypePassword("");
  form.Button_AnalysisClick();
  form.Button_FabricationClick();
  SetBoxes({TFlag::WEAPON_KONG});
  form.Button_FabricationClick();
  ASSERT_EQ(form.TextColour(TColourControl::PasswordLabel), TTextColour::Error);
  form.FieldEnter(TFormField::Password);
  EXPECT_EQ(form.TextColour(TColourControl::PasswordLabel), TTextColour::Normal);
  EXPECT_EQ(form.TextColour(TColourControl::PasswordField), TTextColour::Normal);
}

}  // namespace
}  // namespace ww::test
