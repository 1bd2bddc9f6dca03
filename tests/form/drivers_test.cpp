// Analysis, fabrication and the pass of checks on the form's values: what each writes, in
// which order, and the colours the findings give.
#include <string>
#include <vector>

#include "entry/sjis.h"
#include "form_fixture.h"
#include "pipeline/fabrication_pipeline.h"
#include "rules/highlight_target.h"

namespace ww::test {
namespace {

using Drivers = FormFixture;
using TCall = TRecordingView::TCall;

// The fabrication shows the findings first, then the encryption number used, the checksum and
// the password; the analysis writes the decoded state, then the checksum, then the findings.
TEST_F(Drivers, WriteTheirResultsInTheFormsOrder) {
  Create();
  SetBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_SIMON});
  form.SetEncryptionItem(0);
  view.Forget();
  form.Button_FabricationClick();
  const int lines = view.FirstAt(TCall::WarningLines);
  const int item = view.FirstAt(TCall::EncryptionItem);
  const int checkSum = view.FirstAt(TCall::Text, TFormText::CheckSum);
  const int password = view.FirstAt(TCall::Text, TFormText::Password);
  const int fabricated = view.FirstAt(TCall::Fabricated);
  EXPECT_GE(lines, 0);
  EXPECT_LT(lines, item);
  EXPECT_LT(item, checkSum);
  EXPECT_LT(checkSum, password);
  EXPECT_LT(password, fabricated);
  EXPECT_LT(view.LastAt(TCall::WarningLine), item)
      << "the pass selects its first line before the fabrication's own writes";

  const std::string made = Shown(TFormText::Password);
  SetBoxes({TFlag::LASER});
  TypePassword(made);
  view.Forget();
  form.Button_AnalysisClick();
  const int lastTick = view.LastAt(TCall::Tick);
  const int decodedCheckSum = view.FirstAt(TCall::Text, TFormText::CheckSum);
  const int findings = view.LastAt(TCall::WarningLines);
  EXPECT_LT(view.FirstAt(TCall::EncryptionItem), lastTick);
  EXPECT_LT(lastTick, decodedCheckSum);
  EXPECT_LT(decodedCheckSum, findings);
  EXPECT_EQ(view.LastAt(TCall::WarningLine), static_cast<int>(view.Shown.size()) - 1);
  EXPECT_EQ(view.Fabrications, 2) << "the creation's and the button's";
}

// What "↑捏造" made, "↓解析" reads back under every encryption number: the same boxes, the
// number chosen and the checksum; the field keeps the analysed text.
TEST_F(Drivers, FabricatedPasswordAnalysesToTheSameState) {
  const std::vector<TFlag> ticked = {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY,
                                     TFlag::PARTY_GOEMON,    TFlag::WEAPON_GOEMON,
                                     TFlag::KEY_GOEMON,      TFlag::UNKNOWN_2};
  Create();
  for (int encryption = 1; encryption <= 4; ++encryption) {
    SCOPED_TRACE(encryption);
    SetBoxes(ticked);
    form.SetText(TFormText::Bullet, "1500");
    form.SetEncryptionItem(encryption);
    form.Button_FabricationClick();
    const std::string password = Shown(TFormText::Password);
    const std::string checkSum = Shown(TFormText::CheckSum);

    SetBoxes({TFlag::LASER});
    form.SetText(TFormText::Bullet, "7");
    form.SetEncryptionItem(encryption % 4 + 1);
    TypePassword(password);
    form.Button_AnalysisClick();
    for (const TFlagInfo& flag : FlagTable) {
      EXPECT_EQ(form.Ticked(flag.Flag), IsIn(ticked, flag.Flag)) << flag.Key;
    }
    EXPECT_EQ(form.EncryptionItem(), encryption);
    EXPECT_EQ(Shown(TFormText::Bullet), std::to_string(1500 % 1024));
    EXPECT_EQ(Shown(TFormText::CheckSum), checkSum);
    EXPECT_EQ(Shown(TFormText::Password), password);
  }
}

// A random choice shows the number drawn, and the next fabrication keeps it.
TEST_F(Drivers, RandomChoiceStaysChosen) {
  Create();
  form.SetEncryptionItem(0);
  form.Button_FabricationClick();
  const int drawn = form.EncryptionItem();
  const std::string password = Shown(TFormText::Password);
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 4);
  form.Button_FabricationClick();
  EXPECT_EQ(form.EncryptionItem(), drawn);
  EXPECT_EQ(Shown(TFormText::Password), password);
}

// After a pass every colour control and box shows what the core's marks give, whatever the
// previous pass left; the list holds the report's lines with the first one shown.
TEST_F(Drivers, PassShowsTheCoresLinesAndColours) {
  struct TCase {
    const char* Name;
    std::vector<TFlag> Ticked;  // every box when empty and EveryBox
    bool EveryBox;
    const char* Bullet;
  };
  const TCase cases[] = {
      {"nothing ticked", {}, false, "0"},
      {"weapons without members",
       {TFlag::WEAPON_MOAI, TFlag::WEAPON_KONG, TFlag::LASER},
       false,
       "5"},
      {"too few keys, objects not placed",
       {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::KEY_DELETEOBJECT, TFlag::KEY_FUMA},
       false,
       "0"},
      {"too many bullets", {TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY}, false, "2025"},
      {"every box", {}, true, "9999"},
  };
  Create();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TFlag> ticked = c.Ticked;
    if (c.EveryBox) {
      for (const TFlagInfo& flag : FlagTable) {
        ticked.push_back(flag.Flag);
      }
    }
    SetBoxes(ticked);
    form.SetText(TFormText::Bullet, c.Bullet);
    form.SetEncryptionItem(1);
    form.Button_FabricationClick();

    TPasswordData state;
    for (const TFlag flag : ticked) {
      state[flag] = true;
    }
    state.BULLET = std::stoi(c.Bullet);
    state.ENCRYPTION = 1;
    const TConsistencyReport report = FabricateState(state, [] { return 0; }).Report;
    EXPECT_EQ(form.WarningLines(), report.Lines);
    EXPECT_EQ(form.WarningLine(), report.Lines.empty() ? -1 : 0);
    EXPECT_EQ(form.HasError(), report.HasError);
    const auto colourOf = [&](THighlightTarget target) {
      switch (ShownLevel(report.Marks, target)) {
        case THighlightLevel::Error:
          return TTextColour::Error;
        case THighlightLevel::Warning:
          return TTextColour::Warning;
        case THighlightLevel::None:
          break;
      }
      return TTextColour::Normal;
    };
    EXPECT_EQ(form.TextColour(TColourControl::BulletLabel), colourOf(THighlightTarget::BULLET));
    EXPECT_EQ(form.TextColour(TColourControl::BulletField), colourOf(THighlightTarget::BULLET));
    EXPECT_EQ(form.TextColour(GroupBoxOf(TFlagGroup::Key)), colourOf(THighlightTarget::KeyGroup));
    for (const TFlagInfo& flag : FlagTable) {
      const auto target = HighlightTargetOfFlag(flag.Flag);
      const TTextColour own = target ? colourOf(*target) : TTextColour::Normal;
      const TTextColour group = flag.Group == TFlagGroup::Key ? colourOf(THighlightTarget::KeyGroup)
                                                              : TTextColour::Normal;
      EXPECT_EQ(form.BoxColour(flag.Flag), own != TTextColour::Normal ? own : group) << flag.Key;
    }
    // A fabrication's password follows its own pass; its checksum is always normal.
    const TTextColour password = report.HasError ? TTextColour::Error : TTextColour::Normal;
    EXPECT_EQ(form.TextColour(TColourControl::PasswordLabel), password);
    EXPECT_EQ(form.TextColour(TColourControl::PasswordField), password);
    EXPECT_EQ(form.TextColour(TColourControl::CheckSumField), TTextColour::Normal);
  }
}

// The cases a player meets most, named: the two required members in blue; the key group's
// red, which a warning on a key box inside it does not turn blue.
TEST_F(Drivers, NamedColoursOfAPass) {
  Create();
  SetBoxes({});
  form.Button_FabricationClick();
  EXPECT_EQ(form.WarningLines().size(), 2u);
  EXPECT_FALSE(form.HasError());
  EXPECT_EQ(form.BoxColour(TFlag::PARTY_KONAMIMAN), TTextColour::Warning);
  EXPECT_EQ(form.BoxColour(TFlag::PARTY_KONAMILADY), TTextColour::Warning);
  EXPECT_EQ(form.TextColour(TColourControl::PasswordField), TTextColour::Normal);

  SetBoxes({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY, TFlag::PARTY_GOEMON,
            TFlag::PARTY_SIMON, TFlag::KEY_DELETEOBJECT});
  form.Button_FabricationClick();
  EXPECT_EQ(form.TextColour(GroupBoxOf(TFlagGroup::Key)), TTextColour::Error);
  EXPECT_FALSE(form.OwnBoxColour(TFlag::KEY_DELETEOBJECT));
  EXPECT_EQ(form.BoxColour(TFlag::KEY_DELETEOBJECT), TTextColour::Error);
  EXPECT_EQ(form.BoxColour(TFlag::PARTY_KONAMIMAN), TTextColour::Normal);
  EXPECT_EQ(form.TextColour(TColourControl::PasswordField), TTextColour::Error);
}

// Input errors are listed and mark the password field red; the state controls, the checksum
// and the field's text stay, and no pass runs.
TEST_F(Drivers, AnalysisOfBadLettersKeepsTheState) {
  Create();
  SetBoxes({TFlag::KEY_SIMON, TFlag::PARTY_MOAI});
  const std::string checkSum = Shown(TFormText::CheckSum);
  struct TCase {
    const char* Typed;
    const char* FirstLine;
  };
  const TCase cases[] = {
      {"", "（エラー）文字数が足りません。全部で14文字入力してください。"},
      {"アイウエオカキクケコサシスセ",
       "（エラー）使えない文字を使っています。2（偶数）文字目に使える文字は「ソ～ン」です。"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    TypePassword(c.Typed);
    const std::string shown = Shown(TFormText::Password);
    form.Button_AnalysisClick();
    ASSERT_FALSE(form.WarningLines().empty());
    EXPECT_EQ(form.WarningLines()[0], c.FirstLine);
    EXPECT_EQ(form.WarningLine(), 0);
    EXPECT_TRUE(form.HasError());
    EXPECT_EQ(form.TextColour(TColourControl::PasswordField), TTextColour::Error);
    EXPECT_TRUE(form.Ticked(TFlag::KEY_SIMON));
    EXPECT_TRUE(form.Ticked(TFlag::PARTY_MOAI));
    EXPECT_EQ(Shown(TFormText::CheckSum), checkSum);
    EXPECT_EQ(Shown(TFormText::Password), shown);
    EXPECT_EQ(view.Count(TCall::SeparationFailure), 0);
  }
}

}  // namespace
}  // namespace ww::test
