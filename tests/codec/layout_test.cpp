#include "codec/layout.h"

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec_test_data.h"
#include "support/sjis_oracle.h"

namespace ww {
namespace {

using test::ToSjis;
using testing::AllFlags;
using testing::OnlyFlag;
using testing::RandomData;
using testing::Xor;

constexpr int Encryptions[] = {1, 2, 3, 4};

// Everything one encoding must satisfy.
void ExpectRoundTrip(const TPasswordData& data, int e) {
  const TEncodedPassword encoded = EncodePassword(data, e);
  for (TLetterValue v : encoded.Code) {
    ASSERT_LT(v, 32);
  }
  const TPasswordData decoded = DecodePassword(encoded.Code, e);
  EXPECT_EQ(decoded.Flags, data.Flags);
  EXPECT_EQ(decoded.BULLET, data.BULLET % 1024);
  EXPECT_EQ(decoded.ENCRYPTION, e);

  EXPECT_GE(encoded.CheckSum, 0);
  EXPECT_LE(encoded.CheckSum, 179);
  EXPECT_EQ(DataCheckSum(encoded.Code, e), encoded.CheckSum);
  const TStoredCheckSums stored = StoredCheckSums(encoded.Code, e);
  EXPECT_EQ(stored.CheckSumA, encoded.CheckSum);
  EXPECT_EQ(stored.CheckSumB, encoded.CheckSum);
  EXPECT_EQ(ContentOf(encoded.Code, e, 5), HeldKeyCount(KeyCount(data), PartyCount(data)));
}

TEST(Layout, ReferenceCodesSpellTheGamesTexts) {
  const char* texts[] = {"ツソアタイツアヤアタエツツソ", "エタアソツソアネイツアミアタ",
                         "イツアミアタエツツソウチイチ", "アソテミエタアヒツソアタイツ"};
  for (int e : Encryptions) {
    SCOPED_TRACE(e);
    EXPECT_EQ(std::string(CodeToLetters(ReferenceCode(e)).View()), ToSjis(texts[e - 1]));
    EXPECT_EQ(&ReferenceCode(e), &ReferenceCodes[e - 1]);
  }
}

TEST(Layout, ReferenceCodeReadsAsNothing) {
  for (int e : Encryptions) {
    SCOPED_TRACE(e);
    const TPasswordData decoded = DecodePassword(ReferenceCode(e), e);
    const TPasswordData nothing{.BULLET = 0, .ENCRYPTION = e};
    EXPECT_EQ(decoded, nothing);
    EXPECT_EQ(DataCheckSum(ReferenceCode(e), e), 0);
    EXPECT_EQ(StoredCheckSums(ReferenceCode(e), e).CheckSumA, 0);
    EXPECT_EQ(StoredCheckSums(ReferenceCode(e), e).CheckSumB, 0);
  }
}

TEST(Layout, EncryptionNumberOutsideOneToFourIsRefused) {
  for (int e : {0, -1, 5, 32767}) {
    SCOPED_TRACE(e);
    EXPECT_THROW(ReferenceCode(e), std::out_of_range);
    EXPECT_THROW(EncodePassword(TPasswordData{}, e), std::out_of_range);
  }
}

// Where each flag lands: its position and the weight of its bit. With no other flag set
// the content is this weight at that position and the held-key count at position 5.
TEST(Layout, EachFlagLandsInItsOwnLetterAndBit) {
  struct TCase {
    TFlag Flag;
    int Position;
    int Weight;
  };
  using enum TFlag;
  const TCase cases[] = {
      {ROCKET_PUNCH, 1, 1},
      {RIPPLE_LASER, 1, 2},
      {HOMING_MISSILE, 1, 4},
      {LASER, 1, 8},
      {RICE_BALL, 2, 1},
      {MANTLE, 2, 2},
      {ARMOR, 2, 4},
      {CAPSULE, 2, 8},
      {WEAPON_KONAMIMAN, 3, 1},
      {WEAPON_KONAMILADY, 3, 2},
      {WEAPON_GOEMON, 3, 4},
      {WEAPON_SIMON, 3, 8},
      {PARTY_KONAMIMAN, 4, 1},
      {PARTY_KONAMILADY, 4, 2},
      {PARTY_GOEMON, 4, 4},
      {PARTY_SIMON, 4, 8},
      {KEY_MIKEY, 6, 1},
      {KEY_GOEMON, 6, 2},
      {KEY_FUMA, 6, 4},
      {KEY_SIMON, 6, 8},
      {UNKNOWN, 9, 1},
      {UNKNOWN_1, 9, 2},
      {UNKNOWN_2, 9, 4},
      {UNKNOWN_3, 9, 8},
      {WEAPON_FUMA, 10, 1},
      {WEAPON_MIKEY, 10, 2},
      {WEAPON_MOAI, 10, 4},
      {WEAPON_KONG, 10, 8},
      {PARTY_FUMA, 11, 1},
      {PARTY_MIKEY, 11, 2},
      {PARTY_MOAI, 11, 4},
      {PARTY_KONG, 11, 8},
      {KEY_KONG, 13, 1},
      {KEY_MOAI, 13, 2},
      {KEY_DELETEOBJECT, 13, 4},
      {KEY_UNKNOWN, 13, 8},
  };
  ASSERT_EQ(std::size(cases), FlagCount);
  for (const TCase& c : cases) {
    const TPasswordData data = OnlyFlag(c.Flag);
    SCOPED_TRACE(FlagTable[static_cast<std::size_t>(c.Flag)].Key);
    const int held = HeldKeyCount(KeyCount(data), PartyCount(data));
    const TEncodedPassword encoded = EncodePassword(data, 3);
    for (int p = 1; p <= PasswordLength; ++p) {
      const int expected = p == c.Position ? c.Weight : p == 5 ? held : 0;
      EXPECT_EQ(ContentOf(encoded.Code, 3, p), expected) << "position " << p;
    }
    EXPECT_EQ(encoded.CheckSum, c.Weight + held);
  }
}

TEST(Layout, EachBulletBitLandsInItsOwnLetterAndBit) {
  struct TCase {
    int Bit;
    int Position;
    int Weight;
  };
  const TCase cases[] = {{0, 7, 1},  {1, 7, 2},  {2, 7, 4},  {3, 7, 8},  {4, 14, 1},
                         {5, 14, 2}, {6, 14, 4}, {7, 14, 8}, {8, 12, 4}, {9, 12, 8}};
  for (const TCase& c : cases) {
    SCOPED_TRACE("bullet bit " + std::to_string(c.Bit));
    const TPasswordData data{.BULLET = 1 << c.Bit};
    const TEncodedPassword encoded = EncodePassword(data, 2);
    const TPasswordCode difference = Xor(encoded.Code, ReferenceCode(2));
    EXPECT_EQ(difference[c.Position - 1] & 15, c.Weight);
    EXPECT_EQ(encoded.CheckSum, c.Weight + 2);
    EXPECT_EQ(DecodePassword(encoded.Code, 2).BULLET, 1 << c.Bit);
  }
}

// Whole codes worked out by hand: content XOR reference, checksum bits included.
TEST(Layout, KnownCodes) {
  struct TCase {
    const char* Name;
    TPasswordData Data;
    int Checksum;
    TPasswordCode Difference;
  };
  const TCase cases[] = {
      // Only the held-key count 2; checksum 2 sets bit 4 of letters 2 and 10.
      {"empty state", TPasswordData{}, 2, {0, 16, 0, 0, 2, 0, 0, 0, 0, 16, 0, 0, 0, 0}},
      // Checksum 179 = 1011 0011: copy A in letters 1, 2, 5, 6, 8 (bit 4); copy B in
      // letters 9, 10, 13, 14 (bit 4) and letter 8 bit 1.
      {"all flags, bullet 1023",
       AllFlags(1023),
       179,
       {31, 31, 15, 15, 18, 31, 15, 18, 31, 31, 15, 12, 31, 31}},
      // Bullet bit 6 is letter 14 bit 2; checksum 4 + 2 = 6 sets bit 4 of letters 2, 3
      // (copy A) and 10, 11 (copy B).
      {"bullet 64", TPasswordData{.BULLET = 64}, 6, {0, 16, 16, 0, 2, 0, 0, 0, 0, 16, 16, 0, 0, 4}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int e : Encryptions) {
      SCOPED_TRACE(e);
      const TEncodedPassword encoded = EncodePassword(c.Data, e);
      EXPECT_EQ(encoded.CheckSum, c.Checksum);
      EXPECT_EQ(encoded.Code, Xor(ReferenceCode(e), c.Difference));
    }
  }
}

TEST(Layout, CheckSumBitSixGoesToLetterSevenAndEight) {
  // Bullet 15 + 16 * 15 = 255 gives content 15 + 15 and held keys 2: sum 32. Add
  // ROCKET_PUNCH..LASER (15) and RICE_BALL..CAPSULE (15) and WEAPON_* of letter 3 (15):
  // sum 77 = 64 + 13.
  TPasswordData data{.BULLET = 255};
  for (TFlag f :
       {TFlag::ROCKET_PUNCH, TFlag::RIPPLE_LASER, TFlag::HOMING_MISSILE, TFlag::LASER,
        TFlag::RICE_BALL, TFlag::MANTLE, TFlag::ARMOR, TFlag::CAPSULE, TFlag::WEAPON_KONAMIMAN,
        TFlag::WEAPON_KONAMILADY, TFlag::WEAPON_GOEMON, TFlag::WEAPON_SIMON}) {
    data[f] = true;
  }
  const TEncodedPassword encoded = EncodePassword(data, 1);
  ASSERT_EQ(encoded.CheckSum, 77);
  const TPasswordCode difference = Xor(encoded.Code, ReferenceCode(1));
  EXPECT_EQ(difference[6], 15 | 16);  // letter 7: bullet bits 0-3, checksum bit 6 copy A
  EXPECT_EQ(difference[7], 1);        // letter 8: checksum bit 6 copy B
}

TEST(Layout, RoundTripsEveryEncryptionNumber) {
  std::vector<TPasswordData> states = {TPasswordData{}, AllFlags(0), AllFlags(1023)};
  for (std::size_t f = 0; f < FlagCount; ++f) {
    states.push_back(OnlyFlag(static_cast<TFlag>(f)));
  }
  for (int bullet = 0; bullet < 1024; ++bullet) {
    states.push_back(TPasswordData{.BULLET = bullet});
  }
  for (int bullet : {1024, 1025, 2047, 2048, 5000, 9999}) {
    states.push_back(AllFlags(bullet));
    states.push_back(TPasswordData{.BULLET = bullet});
  }
  std::mt19937 rng(20240601);
  for (int i = 0; i < 3000; ++i) {
    states.push_back(RandomData(rng));
  }
  for (int e : Encryptions) {
    for (std::size_t i = 0; i < states.size(); ++i) {
      SCOPED_TRACE("encryption " + std::to_string(e) + ", state " + std::to_string(i));
      ExpectRoundTrip(states[i], e);
      if (HasFailure()) {
        return;  // one broken state is enough to read
      }
    }
  }
}

TEST(Layout, BulletKeepsOnlyTenBits) {
  for (int e : Encryptions) {
    SCOPED_TRACE(e);
    const TEncodedPassword zero = EncodePassword(TPasswordData{}, e);
    EXPECT_EQ(EncodePassword(TPasswordData{.BULLET = 1024}, e).Code, zero.Code);
    EXPECT_EQ(EncodePassword(TPasswordData{.BULLET = 1023}, e).CheckSum, zero.CheckSum + 42);
    EXPECT_EQ(EncodePassword(TPasswordData{.BULLET = 1023 + 1024 * 3}, e).Code,
              EncodePassword(TPasswordData{.BULLET = 1023}, e).Code);
  }
}

TEST(Layout, BitsThatCarryNothingTakeNoPartInTheChecksum) {
  // Letter 8 carries only checksum bits, letter 12 bits 0 and 1 nothing at all.
  TPasswordCode code = ReferenceCode(4);
  code[7] ^= 0b01111;
  code[11] ^= 0b00011;
  EXPECT_EQ(DataCheckSum(code, 4), 0);
  const TPasswordData nothing{.ENCRYPTION = 4};
  EXPECT_EQ(DecodePassword(code, 4), nothing);
}

// The copies are bit extractions of (code XOR reference), so they are linear: reading a
// code under f instead of e adds the copies of (reference e XOR reference f). If both
// readings had equal copies, those added copies would be equal too. So it is enough that
// the reference differences give unequal copies for every ordered pair.
TEST(Layout, NoCodeHasAgreeingCopiesUnderTwoEncryptionNumbers) {
  for (int e : Encryptions) {
    for (int f : Encryptions) {
      if (e == f) {
        continue;
      }
      SCOPED_TRACE(std::to_string(e) + " read as " + std::to_string(f));
      const TStoredCheckSums d = StoredCheckSums(ReferenceCode(e), f);
      EXPECT_NE(d.CheckSumA, d.CheckSumB);
    }
  }

  std::mt19937 rng(7);
  int agreeingTwice = 0;
  for (int i = 0; i < 200000; ++i) {
    const TPasswordCode code = testing::RandomCode(rng);
    int agreeing = 0;
    for (int e : Encryptions) {
      const TStoredCheckSums s = StoredCheckSums(code, e);
      agreeing += s.CheckSumA == s.CheckSumB;
    }
    agreeingTwice += agreeing > 1;
  }
  EXPECT_EQ(agreeingTwice, 0);

  // Valid codes are the interesting ones: their copies agree under their own number.
  for (int i = 0; i < 20000; ++i) {
    const TPasswordData data = RandomData(rng);
    for (int e : Encryptions) {
      const TPasswordCode code = EncodePassword(data, e).Code;
      for (int f : Encryptions) {
        const TStoredCheckSums s = StoredCheckSums(code, f);
        ASSERT_EQ(s.CheckSumA == s.CheckSumB, e == f) << "made with " << e << ", read as " << f;
      }
    }
  }
}

}  // namespace
}  // namespace ww
