/*
 * Checks the map of which letter bits carry which piece of a password against the code that really
 * reads passwords. The first test derives the map by flipping single bits and comparing decoder
 * and checksum readings; tables then pin sample checksum masks and bit names. The last test
 * encodes, damages and analyses codes, and expects the damaged letter among those to read again.
 * Position sets are bit masks throughout, with letters counted from 1.
 */
#include "codec/letter_roles.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "codec_test_data.h"

namespace ww {
namespace {

using testing::RandomData;

constexpr int Encryptions[] = {1, 2, 3, 4};

// Letter p is bit p - 1 of the mask, so Set({1, 9}) gives 0x001 | 0x100 = 0x101.
TPositionSet Set(std::initializer_list<int> positions) {
  TPositionSet set = 0;
  for (const int p : positions) {
    set = static_cast<TPositionSet>(set | (1u << (p - 1)));
  }
  return set;
}

// What the decoder and the checksums see change when one bit of one letter changes.
struct TChange {
  TPasswordData Decoded;
  TCodeReading Reading;
};

TChange Read(const TPasswordCode& code, int e) {
  return {DecodePassword(code, e), ReadCode(code, e)};
}

// The derived positions must be exactly those where the decoder and the checksums read each
// piece: flip every bit of every letter of a reference code and see what moves.
TEST(LetterRoles, EveryFieldIsCarriedWhereTheDecoderAndChecksumsReadIt) {
  for (const int e : Encryptions) {
    const TChange before = Read(ReferenceCode(e), e);
    TPositionSet bullet = 0, heldKeys = 0;
    std::array<TPositionSet, FlagCount> flags{};
    std::array<TPositionSet, CheckSumBits> copyA{}, copyB{};
    for (int p = 1; p <= PasswordLength; ++p) {
      for (int bit = 0; bit < LetterBits; ++bit) {
        // Start from the untouched code for each flip; otherwise earlier flips would add up and a
        // change could not be blamed on letter p.
        TPasswordCode code = ReferenceCode(e);
        code[static_cast<std::size_t>(p - 1)] ^= static_cast<TLetterValue>(1u << bit);
        const TChange after = Read(code, e);
        const auto mark = [p](TPositionSet& set) {
          set = static_cast<TPositionSet>(set | (1u << (p - 1)));
        };
        for (std::size_t f = 0; f < FlagCount; ++f) {
          if (after.Decoded.Flags[f] != before.Decoded.Flags[f]) {
            mark(flags[f]);
          }
        }
        if (after.Decoded.BULLET != before.Decoded.BULLET) {
          mark(bullet);
        }
        if (after.Reading.HeldKeys != before.Reading.HeldKeys) {
          mark(heldKeys);
        }
        // The XOR leaves a 1 where the sum changed: 0x05 against 0x04 gives 0x01, so only k = 0
        // marks letter p.
        for (int k = 0; k < CheckSumBits; ++k) {
          if (((after.Reading.CheckSumA ^ before.Reading.CheckSumA) >> k) & 1) {
            mark(copyA[static_cast<std::size_t>(k)]);
          }
          if (((after.Reading.CheckSumB ^ before.Reading.CheckSumB) >> k) & 1) {
            mark(copyB[static_cast<std::size_t>(k)]);
          }
        }
      }
    }
    SCOPED_TRACE(e);
    for (std::size_t f = 0; f < FlagCount; ++f) {
      // PositionsCarrying takes no encryption, so one map has to match what was observed under
      // each of the four.
      EXPECT_EQ(PositionsCarrying(static_cast<TFlag>(f)), flags[f]) << FlagTable[f].Key;
    }
    EXPECT_EQ(PositionsCarrying(TBitRole::Bullet), bullet);
    EXPECT_EQ(PositionsCarrying(TBitRole::HeldKey), heldKeys);
    for (int k = 0; k < CheckSumBits; ++k) {
      EXPECT_EQ(PositionsCarrying(TBitRole::CheckSumA, k), copyA[static_cast<std::size_t>(k)]);
      EXPECT_EQ(PositionsCarrying(TBitRole::CheckSumB, k), copyB[static_cast<std::size_t>(k)]);
    }
  }
}

TEST(LetterRoles, CheckSumBitsNameTheLettersOfBothCopies) {
  struct TCase {
    unsigned Mask;
    TPositionSet Positions;
  };
  // In the rows for bits 0, 1 and 5, bit k sits in letter k + 1 for copy A and k + 9 for copy B:
  // 0x20 is k = 5, letters 6 and 14.
  const TCase cases[] = {
      {0x00, 0},
      {0x01, Set({1, 9})},
      {0x03, Set({1, 2, 9, 10})},
      {0x20, Set({6, 14})},
      {0x40, Set({7, 8})},  // copy B keeps bit 6 in letter 8, as it keeps bit 7
      {0x80, Set({8})},     // both copies of bit 7 sit in letter 8
      {0xFF, Set({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PositionsOfCheckSumBits(c.Mask), c.Positions) << c.Mask;
  }
}

TEST(LetterRoles, NamesWhatEachBitCarries) {
  struct TCase {
    int Position;
    int Bit;
    std::string_view Name;
  };
  const TCase cases[] = {
      {1, 0, "ROCKET_PUNCH"},
      {5, 2, "HELD_KEYS"},
      {7, 3, "BULLET"},
      {8, 0, "CHECKSUM_B"},
      {8, 2, ""},
      {8, 4, "CHECKSUM_A"},
      {12, 0, ""},
      {13, 3, "KEY_UNKNOWN"},
      {14, 4, "CHECKSUM_B"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(
        CarriedName(
            BitLayout[static_cast<std::size_t>(c.Position - 1)][static_cast<std::size_t>(c.Bit)]),
        c.Name)
        << c.Position << "/" << c.Bit;
  }
}

// A misread letter that breaks the copies must be among the letters named to read again.
TEST(LetterRoles, ReadAgainNamesTheMisreadChecksumLetter) {
  std::mt19937 rng(7);
  std::vector<TPasswordData> states;
  while (states.size() < 60) {
    const TPasswordData data = RandomData(rng);
    // Keep states whose held keys, keys + 2 - party, do not fall below zero and get clamped: 3
    // keys and 5 members give 0 and pass, 0 and 3 give -1 and are drawn again.
    if (PartyCount(data) <= KeyCount(data) + 2) {
      states.push_back(data);
    }
  }
  int named = 0;
  for (const TPasswordData& data : states) {
    for (const int e : Encryptions) {
      const TPasswordCode made = EncodePassword(data, e).Code;
      EXPECT_EQ(PositionsToReadAgain(ChooseVariant(made)), 0);
      for (int p = 1; p <= PasswordLength; ++p) {
        TPasswordCode code = made;
        code[static_cast<std::size_t>(p - 1)] ^= 16;  // the checksum bit of every letter
        const TAnalysisResult result = ChooseVariant(code);
        ASSERT_EQ(result.Score, ScoreNone);
        // The analysis may settle on another encryption as the nearest, and its letters then need
        // not include p, so only matches are checked and counted.
        if (result.NearEncryption == e) {
          EXPECT_TRUE(Holds(PositionsToReadAgain(result), p)) << p;
          ++named;
        }
      }
    }
  }
  // Without this the test would pass even if no damaged code had led back to its own encryption.
  EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace ww
