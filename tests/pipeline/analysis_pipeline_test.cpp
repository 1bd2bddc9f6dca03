#include "pipeline/analysis_pipeline.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/layout.h"
#include "codec/letters.h"
#include "entry/password_field.h"
#include "entry/sjis.h"
#include "pipeline/fabrication_pipeline.h"

namespace ww {
namespace {

TRandom15 NeverDrawn() {
  return [] {
    ADD_FAILURE() << "a fixed encryption number must not draw";
    return 0;
  };
}

TPasswordData StateOf(std::initializer_list<TFlag> flags, int bullet, int encryption) {
  TPasswordData state;
  for (const TFlag flag : flags) {
    state[flag] = true;
  }
  state.BULLET = bullet;
  state.ENCRYPTION = encryption;
  return state;
}

THighlightLevel MarkOf(const TPasswordAnalysis& analysis, THighlightTarget target) {
  return analysis.Report.Marks[static_cast<std::size_t>(target)];
}

TEST(AnalyzePassword, FabricationAnalysesBackWithTheSameChecks) {
  struct TCase {
    const char* Name;
    TPasswordData State;
  };
  const TCase cases[] = {
      {"nothing", StateOf({}, 0, 1)},
      {"heroes and bullets", StateOf({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY}, 999, 2)},
      {"Fuma's key and weapon", StateOf({TFlag::KEY_FUMA, TFlag::WEAPON_FUMA}, 1001, 3)},
      {"ship weapons too early", StateOf({TFlag::LASER, TFlag::KEY_DELETEOBJECT}, 4, 4)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TStateFabrication made = FabricateState(c.State, NeverDrawn());
    const TPasswordAnalysis found =
        AnalyzePassword(std::string(made.Fabrication.PasswordText.View()));
    ASSERT_TRUE(found.Ok);
    ASSERT_TRUE(found.Decoded);
    EXPECT_EQ(found.Decoded->Result.Score, ScoreFits);
    EXPECT_EQ(found.Decoded->State, made.State);
    EXPECT_EQ(found.Decoded->CheckSumText, std::to_string(made.Fabrication.CheckSumValue));
    EXPECT_EQ(found.Report.Lines, made.Report.Lines);
    EXPECT_EQ(found.Report.HasError, made.Report.HasError);
    EXPECT_EQ(found.Report.Marks, made.Report.Marks);
  }
}

TEST(AnalyzePassword, InputErrorsStopBeforeDecodingAndMarkThePassword) {
  for (const char* typed : {"", "アイウ", "ツソアタイツアヤアタエツツＡ"}) {
    SCOPED_TRACE(typed);
    const TPasswordAnalysis found = AnalyzePassword(FoldPasswordInput(typed));
    EXPECT_FALSE(found.Ok);
    EXPECT_FALSE(found.Decoded);
    EXPECT_TRUE(found.Report.HasError);
    ASSERT_FALSE(found.Report.Lines.empty());
    EXPECT_EQ(found.Report.Lines.front().rfind("（エラー）", 0), 0u);
    EXPECT_EQ(MarkOf(found, THighlightTarget::Password), THighlightLevel::Error);
    EXPECT_EQ(MarkOf(found, THighlightTarget::CheckSum), THighlightLevel::None);
  }
}

// Folding never yields "ガ", so only a text from elsewhere reaches the safety net: the window
// then lists the line, shows its box and decodes nothing.
TEST(AnalyzePassword, FailedSeparationIsAnInputErrorWithTheLettersFound) {
  const std::string text = Utf8ToSjis("ガソアソアソアソアソアソアソ");
  const TPasswordAnalysis found = AnalyzePassword(text);
  EXPECT_FALSE(found.Ok);
  EXPECT_TRUE(found.SeparationFailed);
  EXPECT_FALSE(found.Decoded);
  EXPECT_TRUE(found.Report.HasError);
  EXPECT_EQ(found.Report.Lines,
            std::vector<std::string>{"（エラー）文字の切り分けに失敗しました。不明なエラーです。"
                                     "作者にお問い合わせ下さい。"});
  EXPECT_EQ(MarkOf(found, THighlightTarget::Password), THighlightLevel::Error);
}

// The password field keeps every folded letter; the analysis reads the first fourteen.
TEST(AnalyzePassword, ReadsTheFirstFourteenLettersOfALongerText) {
  const std::string sixteen = FoldPasswordInput("つそあたいつあやあたえつつそあア");
  ASSERT_EQ(sixteen.size(), 32u);
  const TPasswordAnalysis found = AnalyzePassword(sixteen);
  ASSERT_TRUE(found.Ok);
  ASSERT_FALSE(found.Report.Lines.empty());
  EXPECT_EQ(found.Report.Lines[0], "（エラー）それは基準パスワードです。");
}

// The nearest copies must reach the checks, or the pair lines would name the wrong letters.
TEST(AnalyzePassword, ChangedChecksumBitReportsItsLetterPair) {
  const TStateFabrication made = FabricateState(
      StateOf({TFlag::PARTY_KONAMIMAN, TFlag::PARTY_KONAMILADY}, 0, 2), NeverDrawn());
  TPasswordCode code = made.Fabrication.Code;
  code[0] ^= 16;  // bit 4 of letter 1: checksum bit 0, copy A
  const TPasswordAnalysis found = AnalyzePassword(std::string(CodeToLetters(code).View()));
  ASSERT_TRUE(found.Decoded);
  EXPECT_EQ(found.Decoded->Result.Score, ScoreNone);
  EXPECT_EQ(found.Decoded->Result.Encryption, 2);
  ASSERT_EQ(found.Report.Lines.size(), 1u);
  EXPECT_EQ(found.Report.Lines[0],
            "（エラー）１文字目４ビット目と９文字目４ビット目のチェックサムの値が一致しません。");
  EXPECT_EQ(MarkOf(found, THighlightTarget::CheckSum), THighlightLevel::Error);
}

TEST(FoldPasswordInput, FoldsLikeThePasswordField) {
  struct TCase {
    const char* Typed;
    const char* Folded;
  };
  const TCase cases[] = {
      {"あいうえお　かきくけこ　さしすせ", "アイウエオカキクケコサシスセ"},
      {"ｶﾞｯﾂ ﾎﾟ", "カツツホ"},
      {"123", "？？？"},
      {"chiro miwo", "チロミヲ"},          // romaji
      {"xq!", "？？？"},                   // Latin letters that spell no kana
      {"\xff\xfe", "？？"},                // bytes that are no UTF-8
      {"ア\xf0\x9f\x98\x80イ", "ア？イ"},  // a character without a Shift_JIS form
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(SjisToUtf8(FoldPasswordInput(c.Typed)), c.Folded);
  }
}

TEST(FoldPasswordInput, KeepsOnlyWhatTheFieldHolds) {
  std::string many;
  for (int i = 0; i < 40; ++i) {
    many += "か";
  }
  EXPECT_EQ(FoldPasswordInput(many).size(), 64u);  // 32 letters of 2 bytes

  // 63 one-byte characters leave no room for a two-byte one.
  EXPECT_EQ(FoldPasswordInput(std::string(63, '1') + "か").size(), 2u * 63u);
  EXPECT_EQ(FoldPasswordInput(std::string(62, '1') + "か").size(), 2u * 63u);
  // Romaji counts as the kana it reads as.
  EXPECT_EQ(FoldPasswordInput(std::string(40, 'a')).size(), 64u);
}

TEST(PasswordFieldContent, CutsOnlyBetweenCharacters) {
  EXPECT_EQ(PasswordFieldContent("\x83\x41\x83"), "\x83\x41");  // a lone lead byte at the end
  EXPECT_EQ(PasswordFieldContent(std::string(63, 'a') + "\x83\x41"), std::string(63, 'a'));
  EXPECT_EQ(PasswordFieldContent(std::string(70, 'a')), std::string(64, 'a'));
}

}  // namespace
}  // namespace ww
