#include "codec/analysis.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/fabrication.h"
#include "codec/layout.h"
#include "codec_test_data.h"
#include "support/sjis_oracle.h"

namespace ww {
namespace {

using test::ToSjis;
using testing::AllFlags;
using testing::RandomData;

constexpr int Encryptions[] = {1, 2, 3, 4};

const std::string TooFewLetters = "（エラー）文字数が足りません。全部で14文字入力してください。";
const std::string SeparationFailed =
    "（エラー）文字の切り分けに失敗しました。不明なエラーです。作者にお問い合わせ下さい。";

std::string RangeLine(int position) {
  const bool odd = position % 2 != 0;
  return "（エラー）使えない文字を使っています。" + std::to_string(position) +
         (odd ? "（奇" : "（偶") + "数）文字目に使える文字は「" + (odd ? "ア～ミ" : "ソ～ン") +
         "」です。";
}

std::string TextOf(const TPasswordCode& code) {
  return std::string(CodeToLetters(code).View());
}

// A valid password under encryption number 1 with an odd, even mix of letters.
const std::string Valid = ToSjis("ツソアタイツアヤアタエツツソ");

struct TTextCase {
  std::string Name;
  std::string Text;
  std::vector<std::string> Lines;
  bool SeparationFailed;
};

std::vector<TTextCase> TextCases() {
  std::string allOutOfRange;  // ム is past ミ, ア before ソ
  std::vector<std::string> allRangeLines;
  for (int p = 1; p <= PasswordLength; ++p) {
    allOutOfRange += ToSjis(p % 2 != 0 ? "ム" : "ア");
    allRangeLines.push_back(RangeLine(p));
  }
  return {
      {"empty text", "", {TooFewLetters}, false},
      {"13 letters, ア at position 2",
       ToSjis("アア"
              "アソアソアソアソアソア"),
       {RangeLine(2), TooFewLetters},
       false},
      {"out of range everywhere", allOutOfRange, allRangeLines, false},
      {"ガ at position 1 lies inside ア～ミ",
       ToSjis("ガ") + Valid.substr(2),
       {SeparationFailed},
       true},
      {"？ at position 14 is below ソ", Valid.substr(0, 26) + ToSjis("？"), {RangeLine(14)}, false},
      {"ASCII at position 3", Valid.substr(0, 4) + "AB" + Valid.substr(6), {RangeLine(3)}, false},
      {"27 bytes: a lone lead byte at position 14", Valid.substr(0, 27), {RangeLine(14)}, false},
      {"13 letters", Valid.substr(0, 26), {TooFewLetters}, false},
      {"an odd-position letter past ミ at position 13",
       Valid.substr(0, 24) + ToSjis("ンソ"),
       {RangeLine(13)},
       false},
  };
}

TEST(CheckPasswordText, ListsEveryInputErrorInOrder) {
  for (const TTextCase& c : TextCases()) {
    SCOPED_TRACE(c.Name);
    const TTextCheck check = CheckPasswordText(c.Text);
    EXPECT_EQ(check.Lines, c.Lines);
    EXPECT_FALSE(check.Ok);
    EXPECT_EQ(check.SeparationFailed, c.SeparationFailed);
    if (!c.SeparationFailed) {
      EXPECT_EQ(check.Code, TPasswordCode{});  // left unfilled after an input error
    }
  }
}

TEST(CheckPasswordText, SeparationFailureStillConvertsTheOtherPositions) {
  const TTextCheck check = CheckPasswordText(ToSjis("ガ") + Valid.substr(2));
  TPasswordCode expected = ReferenceCode(1);
  expected[0] = NoLetter;
  EXPECT_EQ(check.Code, expected);
}

TEST(CheckPasswordText, AcceptsFourteenLettersAndIgnoresWhatFollows) {
  for (const std::string& text : {Valid, Valid + ToSjis("ガ？") + "xyz", Valid + "\x83"}) {
    SCOPED_TRACE(text.size());
    const TTextCheck check = CheckPasswordText(text);
    EXPECT_TRUE(check.Ok);
    EXPECT_FALSE(check.SeparationFailed);
    EXPECT_TRUE(check.Lines.empty());
    EXPECT_EQ(check.Code, ReferenceCode(1));
  }
}

TEST(AnalysisMessages, ConvertToTheExactShiftJisBytes) {
  // 81 69 （, 83 47 エ ... 8B F4 偶 ... 81 75 「 83 5C ソ 81 60 ～ 83 93 ン 81 76 」 ...
  const std::string rangeLine2 =
      "\x81\x69\x83\x47\x83\x89\x81\x5b\x81\x6a\x8e\x67\x82\xa6\x82\xc8\x82\xa2\x95\xb6\x8e\x9a"
      "\x82\xf0\x8e\x67\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x42"
      "2"
      "\x81\x69\x8b\xf4\x90\x94\x81\x6a\x95\xb6\x8e\x9a\x96\xda\x82\xc9\x8e\x67\x82\xa6\x82\xe9"
      "\x95\xb6\x8e\x9a\x82\xcd\x81\x75\x83\x5c\x81\x60\x83\x93\x81\x76\x82\xc5\x82\xb7\x81\x42";
  const TTextCheck check = CheckPasswordText(Valid.substr(0, 2) + ToSjis("ア") + Valid.substr(4));
  ASSERT_EQ(check.Lines.size(), 1u);
  EXPECT_EQ(ToSjis(check.Lines[0]), rangeLine2);

  EXPECT_EQ(ToSjis(OddAlphabet.RangeText), "\x83\x41\x81\x60\x83\x7e");
  EXPECT_EQ(ToSjis(EvenAlphabet.ParityWord), "\x8b\xf4");
  EXPECT_EQ(ToSjis(OddAlphabet.ParityWord), "\x8a\xef");

  TAnalysisResult reference;
  reference.Score = ScoreReference;
  EXPECT_EQ(ToSjis(CheckSumText(reference)), "0\x81\x48 0\x81\x48");
  // Every line of the analysis has a Shift_JIS form.
  for (const TTextCase& c : TextCases()) {
    for (const std::string& line : c.Lines) {
      EXPECT_NO_THROW(ToSjis(line)) << line;
    }
  }
}

TEST(CheckSumText, ShowsOneTwoOrThreeNumbers) {
  struct TCase {
    const char* Name;
    TAnalysisResult Result;
    std::string Text;
  };
  const TCase cases[] = {
      {"fits", {.Score = ScoreFits, .ComputedCheckSum = 179, .StoredCheckSum = 179}, "179"},
      {"distance", {.Score = 12, .ComputedCheckSum = 40, .StoredCheckSum = 52}, "40？ 52？"},
      {"reference", {.Score = ScoreReference}, "0？ 0？"},
      {"held keys",
       {.Score = ScoreHeldKeys, .ComputedCheckSum = 7, .StoredCheckSum = 7},
       "7？ 7？"},
      {"none",
       {.Score = ScoreNone, .NearCheckSumA = 255, .NearCheckSumB = 0, .ComputedCheckSum = 192},
       "255？ 0？ 192？"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(CheckSumText(c.Result), c.Text);
  }
}

// States the analysis meets: random contents plus the edges of the bullet count. The
// held-key count must not be clamped, or the password scores -3 by design.
std::vector<TPasswordData> UnclampedStates() {
  std::vector<TPasswordData> states = {TPasswordData{}, AllFlags(1023), AllFlags(0)};
  std::mt19937 rng(99);
  while (states.size() < 400) {
    const TPasswordData data = RandomData(rng);
    if (PartyCount(data) <= KeyCount(data) + 2) {
      states.push_back(data);
    }
  }
  return states;
}

TPasswordData Normalized(TPasswordData data, int e) {
  data.BULLET %= 1024;
  data.ENCRYPTION = e;
  return data;
}

TEST(ChooseVariant, FabricatedPasswordsFitTheirOwnNumber) {
  for (const TPasswordData& data : UnclampedStates()) {
    for (int e : Encryptions) {
      const TEncodedPassword made = EncodePassword(data, e);
      const TTextCheck check = CheckPasswordText(TextOf(made.Code));
      ASSERT_TRUE(check.Ok);
      const TAnalysisResult result = ChooseVariant(check.Code);
      ASSERT_EQ(result.Score, ScoreFits) << "made with " << e;
      ASSERT_EQ(result.Encryption, e);
      ASSERT_EQ(DecodePassword(check.Code, e), Normalized(data, e));
      ASSERT_EQ(CheckSumText(result), std::to_string(made.CheckSum));
      ASSERT_EQ(result.StoredCheckSum, made.CheckSum);
    }
  }
}

TEST(ChooseVariant, ReferenceCodesScoreMinusTwo) {
  for (int e : Encryptions) {
    SCOPED_TRACE(e);
    const TAnalysisResult result = ChooseVariant(ReferenceCode(e));
    EXPECT_EQ(result.Score, ScoreReference);
    EXPECT_EQ(result.Encryption, e);
    EXPECT_EQ(CheckSumText(result), "0？ 0？");
  }
}

TEST(ChooseVariant, ClampedHeldKeyCountScoresMinusThree) {
  // Three party members and no key: the held-key count would be -1 and is stored as 0.
  // Content 8 (LASER) + 1 + 1 + 8 (party) = checksum 18.
  TPasswordData crowded;
  crowded[TFlag::PARTY_KONAMIMAN] = crowded[TFlag::PARTY_FUMA] = crowded[TFlag::PARTY_KONG] = true;
  crowded[TFlag::LASER] = true;
  for (int e : Encryptions) {
    SCOPED_TRACE(e);
    TPasswordCode code = EncodePassword(crowded, e).Code;
    const TAnalysisResult result = ChooseVariant(code);
    EXPECT_EQ(result.Score, ScoreHeldKeys);
    EXPECT_EQ(result.Encryption, e);
    EXPECT_EQ(CheckSumText(result), "18？ 18？");
    // The held-key test comes before the checksum: a wrong checksum still scores -3.
    code[0] ^= 1;
    EXPECT_EQ(ScoreVariant(code, e).Score, ScoreHeldKeys);
  }
}

struct TBitChange {
  const char* Name;
  int Position;
  int Bit;
};

TEST(ChooseVariant, BitsThatCarryNothingChangeNothing) {
  const TBitChange changes[] = {
      {"letter 8 bit 2", 8, 2},
      {"letter 8 bit 3", 8, 3},
      {"letter 12 bit 0", 12, 0},
      {"letter 12 bit 1", 12, 1},
  };
  for (const TBitChange& change : changes) {
    SCOPED_TRACE(change.Name);
    for (const TPasswordData& data : UnclampedStates()) {
      for (int e : Encryptions) {
        TPasswordCode code = EncodePassword(data, e).Code;
        code[change.Position - 1] ^= 1 << change.Bit;
        const TAnalysisResult result = ChooseVariant(code);
        ASSERT_EQ(result.Score, ScoreFits);
        ASSERT_EQ(result.Encryption, e);
        ASSERT_EQ(DecodePassword(code, e), Normalized(data, e));
      }
    }
  }
}

TEST(ChooseVariant, LetterOneBitZeroIsOneOff) {
  for (const TPasswordData& data : UnclampedStates()) {
    for (int e : Encryptions) {
      const TEncodedPassword made = EncodePassword(data, e);
      TPasswordCode code = made.Code;
      code[0] ^= 1;  // the neighbouring letter of the alphabet
      const TAnalysisResult result = ChooseVariant(code);
      ASSERT_EQ(result.Score, 1);
      ASSERT_EQ(result.Encryption, e);
      TPasswordData expected = Normalized(data, e);
      expected[TFlag::ROCKET_PUNCH] = !expected[TFlag::ROCKET_PUNCH];
      ASSERT_EQ(DecodePassword(code, e), expected);
      const int computed = made.CheckSum + (expected[TFlag::ROCKET_PUNCH] ? 1 : -1);
      ASSERT_EQ(CheckSumText(result),
                std::to_string(computed) + "？ " + std::to_string(made.CheckSum) + "？");
    }
  }
}

TEST(ChooseVariant, LetterOneBitFourLeavesNoFitButTheNearestNumber) {
  for (const TPasswordData& data : UnclampedStates()) {
    for (int e : Encryptions) {
      const TEncodedPassword made = EncodePassword(data, e);
      TPasswordCode code = made.Code;
      code[0] ^= 16;  // checksum bit 0 of copy A
      for (int f : Encryptions) {
        ASSERT_EQ(ScoreVariant(code, f).Score, ScoreCopiesDiffer);
      }
      const TAnalysisResult result = ChooseVariant(code);
      ASSERT_EQ(result.Score, ScoreNone);
      ASSERT_EQ(result.Encryption, e);
      ASSERT_EQ(result.NearEncryption, e);
      ASSERT_EQ(result.NearDistance, 1);
      ASSERT_EQ(result.NearCheckSumA, made.CheckSum ^ 1);
      ASSERT_EQ(result.NearCheckSumB, made.CheckSum);
      ASSERT_EQ(result.ComputedCheckSum, made.CheckSum);
      ASSERT_EQ(CheckSumText(result), std::to_string(made.CheckSum ^ 1) + "？ " +
                                          std::to_string(made.CheckSum) + "？ " +
                                          std::to_string(made.CheckSum) + "？");
    }
  }
}

TEST(ChooseVariant, ScoresAnyCodeWithoutLosingTheNearestNumber) {
  // Arbitrary codes: exactly the numbers scored -1 compete for "near", and a score of
  // ScoreNone means all four did.
  std::mt19937 rng(5);
  int none = 0;
  for (int i = 0; i < 20000; ++i) {
    const TPasswordCode code = testing::RandomCode(rng);
    const TAnalysisResult result = ChooseVariant(code);
    ASSERT_NE(result.Score, ScoreCopiesDiffer);
    ASSERT_GE(result.Encryption, 1);
    ASSERT_LE(result.Encryption, 4);
    ASSERT_EQ(result.ComputedCheckSum, DataCheckSum(code, result.Encryption));
    ASSERT_EQ(result.StoredCheckSum, StoredCheckSums(code, result.Encryption).CheckSumA);
    if (result.Score == ScoreNone) {
      // Of equal distances the lower number is the nearest.
      TVariantScore nearest{};
      int nearestEncryption = NoNearEncryption;
      int nearestDistance = NoNearDistance;
      for (int e : Encryptions) {
        const TVariantScore s = ScoreVariant(code, e);
        ASSERT_EQ(s.Score, ScoreCopiesDiffer);
        if (std::abs(s.CheckSumA - s.CheckSumB) < nearestDistance) {
          nearest = s;
          nearestEncryption = e;
          nearestDistance = std::abs(s.CheckSumA - s.CheckSumB);
        }
      }
      ASSERT_EQ(result.Encryption, nearestEncryption);
      ASSERT_EQ(result.NearEncryption, nearestEncryption);
      ASSERT_EQ(result.NearDistance, nearestDistance);
      ASSERT_EQ(result.NearCheckSumA, nearest.CheckSumA);
      ASSERT_EQ(result.NearCheckSumB, nearest.CheckSumB);
      ++none;
    }
  }
  EXPECT_GT(none, 10000);  // most arbitrary codes fit no number
}

}  // namespace
}  // namespace ww
