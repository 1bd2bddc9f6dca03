/*
 * Checks the way from a typed password to its verdict: CheckPasswordText turns Shift-JIS bytes
 * into a code or a list of faults, ChooseVariant scores the code under the four encryption numbers
 * and picks one, and CheckSumText words the result. Codes made by EncodePassword serve as known
 * good input; flipping single bits in them then leads to each kind of score. The random tests use
 * fixed seeds, so a failure can be repeated.
 */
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

const TInputFault TooFewLetters{TInputFaultKind::TooFewLetters};
const TInputFault SeparationFailed{TInputFaultKind::SeparationFailed};

TInputFault RangeFault(int position) {
  return {TInputFaultKind::OutOfRange, position};
}

std::string TextOf(const TPasswordCode& code) {
  return std::string(CodeToLetters(code).View());
}

// A valid password under encryption number 1 with an odd, even mix of letters.
const std::string Valid = ToSjis("ツソアタイツアヤアタエツツソ");

// One bad input and the outcome it must give. SeparationFailed is kept apart from Faults because
// the code is still filled in when it is true, and left unfilled after the other faults.
struct TTextCase {
  std::string Name;
  std::string Text;
  std::vector<TInputFault> Faults;
  bool SeparationFailed;
};

std::vector<TTextCase> TextCases() {
  std::string allOutOfRange;  // ム is past ミ, ア before ソ
  std::vector<TInputFault> allRangeFaults;
  // Odd and even positions have different alphabets, so each parity gets a letter outside its own
  // range. All fourteen positions must be reported, not just the first.
  for (int p = 1; p <= PasswordLength; ++p) {
    allOutOfRange += ToSjis(p % 2 != 0 ? "ム" : "ア");
    allRangeFaults.push_back(RangeFault(p));
  }
  // A letter takes two bytes, so position p starts at byte 2 * (p - 1): substr(0, 26) keeps
  // thirteen letters, and substr(6) resumes at position 4. A lone 27th byte is reported as a
  // letter out of range, not as a missing one.
  return {
      {"empty text", "", {TooFewLetters}, false},
      {"13 letters, ア at position 2",
       ToSjis("アア"
              "アソアソアソアソアソア"),
       {RangeFault(2), TooFewLetters},
       false},
      {"out of range everywhere", allOutOfRange, allRangeFaults, false},
      {"ガ at position 1 lies inside ア～ミ",
       ToSjis("ガ") + Valid.substr(2),
       {SeparationFailed},
       true},
      {"？ at position 14 is below ソ",
       Valid.substr(0, 26) + ToSjis("？"),
       {RangeFault(14)},
       false},
      {"ASCII at position 3", Valid.substr(0, 4) + "AB" + Valid.substr(6), {RangeFault(3)}, false},
      {"27 bytes: a lone lead byte at position 14", Valid.substr(0, 27), {RangeFault(14)}, false},
      {"13 letters", Valid.substr(0, 26), {TooFewLetters}, false},
      {"an odd-position letter past ミ at position 13",
       Valid.substr(0, 24) + ToSjis("ンソ"),
       {RangeFault(13)},
       false},
  };
}

TEST(CheckPasswordText, ListsEveryInputErrorInOrder) {
  for (const TTextCase& c : TextCases()) {
    SCOPED_TRACE(c.Name);
    const TTextCheck check = CheckPasswordText(c.Text);
    EXPECT_EQ(check.Faults, c.Faults);
    EXPECT_FALSE(check.Ok);
    EXPECT_EQ(check.SeparationFailed, c.SeparationFailed);
    if (!c.SeparationFailed) {
      EXPECT_EQ(check.Code, TPasswordCode{});  // left unfilled after an input error
    }
  }
}

TEST(CheckPasswordText, SeparationFailureStillConvertsTheOtherPositions) {
  const TTextCheck check = CheckPasswordText(ToSjis("ガ") + Valid.substr(2));
  // Valid spells the reference code of number 1, so the thirteen untouched positions can be
  // compared with it directly.
  TPasswordCode expected = ReferenceCode(1);
  expected[0] = NoLetter;
  EXPECT_EQ(check.Code, expected);
}

TEST(CheckPasswordText, AcceptsFourteenLettersAndIgnoresWhatFollows) {
  // The tails are letters that would be faults within the first fourteen, ASCII, and a lone lead
  // byte. The sizes 28, 35 and 29 tell the cases apart in the trace.
  for (const std::string& text : {Valid, Valid + ToSjis("ガ？") + "xyz", Valid + "\x83"}) {
    SCOPED_TRACE(text.size());
    const TTextCheck check = CheckPasswordText(text);
    EXPECT_TRUE(check.Ok);
    EXPECT_FALSE(check.SeparationFailed);
    EXPECT_TRUE(check.Faults.empty());
    EXPECT_EQ(check.Code, ReferenceCode(1));
  }
}

// The texts are written in the source encoding and converted for output. Spelling out the bytes
// here pins the conversion of the wave dash and the full-width question mark independently of the
// literals.
TEST(AnalysisMessages, ConvertToTheExactShiftJisBytes) {
  EXPECT_EQ(ToSjis(OddAlphabet.RangeText), "\x83\x41\x81\x60\x83\x7e");
  EXPECT_EQ(ToSjis(EvenAlphabet.ParityWord), "\x8b\xf4");
  EXPECT_EQ(ToSjis(OddAlphabet.ParityWord), "\x8a\xef");

  TAnalysisResult reference;
  reference.Score = ScoreReference;
  EXPECT_EQ(ToSjis(CheckSumText(reference)), "0\x81\x48 0\x81\x48");
}

TEST(CheckSumText, ShowsOneTwoOrThreeNumbers) {
  struct TCase {
    const char* Name;
    TAnalysisResult Result;
    std::string Text;
  };
  // A fit shows one number without a question mark. ScoreNone shows both differing copies and then
  // the computed checksum; the other scores show computed, then stored. Fields not named keep
  // their defaults, which is why the reference case prints zeros.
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
  // Draws until enough states qualify, so the number of random draws is not fixed, but the seed
  // makes the list the same on each call.
  while (states.size() < 400) {
    const TPasswordData data = RandomData(rng);
    if (PartyCount(data) <= KeyCount(data) + 2) {
      states.push_back(data);
    }
  }
  return states;
}

// The state a decoder can give back: the password holds ten bullet bits, so 5000 returns as 5000 -
// 4 * 1024 = 904, and the encryption number is the one used for encoding.
TPasswordData Normalized(TPasswordData data, int e) {
  data.BULLET %= 1024;
  data.ENCRYPTION = e;
  return data;
}

// Goes through the text rather than handing the code straight over, so letter conversion, scoring,
// decoding and checksum display are tested as one round trip.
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

// A reference code has content 0 and both checksum copies 0. It would otherwise look like a
// perfect fit with checksum 0, so it needs a score of its own.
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
  // The held-key count is keys + 2 - party members, here 0 + 2 - 3 = -1.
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
    // The flipped bit is ROCKET_PUNCH, which raises the computed checksum from 18 to 19 while both
    // stored copies stay 18.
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
        // Position counts from 1 and the array from 0: letter 8 bit 3 means code[7] ^= 8.
        code[change.Position - 1] ^= 1 << change.Bit;
        const TAnalysisResult result = ChooseVariant(code);
        ASSERT_EQ(result.Score, ScoreFits);
        ASSERT_EQ(result.Encryption, e);
        ASSERT_EQ(DecodePassword(code, e), Normalized(data, e));
      }
    }
  }
}

// Bit 0 of letter 1 carries ROCKET_PUNCH with weight 1. Flipping it moves the computed checksum by
// one and leaves the two stored copies equal, so the score is the distance 1. For the empty state
// the stored checksum is 2 and the computed one 3, shown as "3？ 2？".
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
      // The flag is read after the flip: if it is now set, the sum went up by one, otherwise down.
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
      // With the empty state copy A turns from 2 into 3 while copy B stays 2, so the text is "3？
      // 2？ 2？". Bit 4 is no content bit, so the computed checksum does not change.
      code[0] ^= 16;  // checksum bit 0 of copy A
      for (int f : Encryptions) {
        ASSERT_EQ(ScoreVariant(code, f).Score, ScoreCopiesDiffer);
      }
      // With no usable score, the number whose copies lie closest together is chosen, and the Near
      // fields record it.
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
    // ScoreCopiesDiffer is the verdict on a single number. When all four get it, the overall
    // result is ScoreNone instead.
    ASSERT_NE(result.Score, ScoreCopiesDiffer);
    ASSERT_GE(result.Encryption, 1);
    ASSERT_LE(result.Encryption, 4);
    // These two must belong to the chosen number even when nothing fits; the stored checksum is
    // then copy A.
    ASSERT_EQ(result.ComputedCheckSum, DataCheckSum(code, result.Encryption));
    ASSERT_EQ(result.StoredCheckSum, StoredCheckSums(code, result.Encryption).CheckSumA);
    if (result.Score == ScoreNone) {
      // Of equal distances the lower number is the nearest.
      TVariantScore nearest{};
      int nearestEncryption = NoNearEncryption;
      // The start distance has to exceed every real one, or no number would be picked.
      int nearestDistance = NoNearDistance;
      for (int e : Encryptions) {
        const TVariantScore s = ScoreVariant(code, e);
        ASSERT_EQ(s.Score, ScoreCopiesDiffer);
        // The strict comparison keeps the earlier number on a tie.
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
  // Makes sure the branch above really ran, since its checks prove nothing if ScoreNone never
  // turns up.
  EXPECT_GT(none, 10000);  // most arbitrary codes fit no number
}

}  // namespace
}  // namespace ww
