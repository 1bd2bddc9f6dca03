/*
 * Checks how a state becomes a password: ChooseEncryption settles the number, from the caller's
 * choice or one random draw, and FabricatePassword encodes the state under it and returns code,
 * text and checksum together. The random source is passed in as a function, so the tests can fix
 * its value, count its calls or forbid it. Results are compared with EncodePassword and the
 * reference codes.
 */
#include "codec/fabrication.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "codec/layout.h"
#include "codec_test_data.h"

namespace ww {
namespace {

using testing::AllFlags;

TRandom15 Fixed(int r) {
  return [r] { return r; };
}

// ADD_FAILURE does not stop the test, so a value still has to be returned. 0 is a legal draw and
// lets the remaining checks run.
const TRandom15 NoDraw = [] {
  ADD_FAILURE() << "the random source must not be asked";
  return 0;
};

TEST(ChooseEncryption, AChosenNumberIsTakenAsItIs) {
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(ChooseEncryption(e, NoDraw), e);
  }
}

TEST(ChooseEncryption, RandomDrawSplitsIntoFourEqualShares) {
  struct TCase {
    int ItemIndex;
    int R;
    int Encryption;
  };
  // The shares are 32768 / 4 = 8192 wide, and the cases sit on both sides of each border: 24575 /
  // 8192 = 2 gives number 3, 24576 gives 4. Of the stray values, 40960 keeps 40960 - 32768 = 8192
  // and gives 2, while -1 keeps 32767 and gives 4.
  const TCase cases[] = {
      {0, 0, 1},
      {0, 8191, 1},
      {0, 8192, 2},
      {-1, 16383, 2},
      {-1, 16384, 3},
      {0, 24575, 3},
      {0, 24576, 4},
      {-1, 32767, 4},
      // Outside the list of the combo box: no valid choice, so drawn like "ランダム".
      {5, 8192, 2},
      {99, 0, 1},
      // A source that strays beyond 15 bits keeps its low bits and still yields 1..4.
      {0, 32768, 1},
      {0, -1, 4},
      {0, 40960, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.ItemIndex) + ", r " + std::to_string(c.R));
    // A second draw would use up the caller's random sequence unnoticed, so the calls are counted
    // as well.
    int draws = 0;
    const TRandom15 source = [&] {
      ++draws;
      return c.R;
    };
    EXPECT_EQ(ChooseEncryption(c.ItemIndex, source), c.Encryption);
    EXPECT_EQ(draws, 1);
  }
}

TEST(RandomGenerator, YieldsFifteenBitsThatReachEveryNumber) {
  TRandomGenerator a(1);
  TRandomGenerator b(1);
  TRandomGenerator other(2);
  std::set<int> encryptions;
  int differences = 0;
  for (int i = 0; i < 1000; ++i) {
    const int r = a.Next();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
    ASSERT_EQ(b.Next(), r);  // the same seed gives the same sequence
    differences += other.Next() != r;
    encryptions.insert(ChooseEncryption(0, Fixed(r)));
  }
  // Two seeds may agree by chance now and then, so a few equal draws out of 1000 are allowed.
  EXPECT_GT(differences, 990);
  EXPECT_EQ(encryptions, (std::set<int>{1, 2, 3, 4}));
  TRandomGenerator generator(42);
  const TRandom15 source = generator.Source();
  const int first = source();
  EXPECT_NE(source(), first);
}

TEST(FabricatePassword, SameStateSamePasswordEachNumberItsOwn) {
  TPasswordData data = AllFlags(777);
  data[TFlag::KEY_FUMA] = false;
  std::set<std::string> texts;
  for (int e = 1; e <= 4; ++e) {
    SCOPED_TRACE(e);
    data.ENCRYPTION = e;
    const TFabrication first = FabricatePassword(data, NoDraw);
    const TFabrication second = FabricatePassword(data, NoDraw);
    EXPECT_EQ(first.Encryption, e);
    EXPECT_EQ(first.PasswordText, second.PasswordText);
    EXPECT_EQ(first.PasswordText, CodeToLetters(first.Code));
    EXPECT_EQ(first.Code, EncodePassword(data, e).Code);
    // Fourteen letters of two bytes make 28, and grouping adds 4 more bytes.
    EXPECT_EQ(GroupPassword(first.PasswordText.View()).size(), 32u);
    texts.emplace(first.PasswordText.View());
  }
  EXPECT_EQ(texts.size(), 4u);
}

TEST(FabricatePassword, RandomChoiceComesFromTheSource) {
  TPasswordData data;
  data.ENCRYPTION = 0;
  // 20000 / 8192 = 2, so the third share is hit.
  const TFabrication made = FabricatePassword(data, Fixed(20000));
  EXPECT_EQ(made.Encryption, 3);
  EXPECT_EQ(made.Code, EncodePassword(data, 3).Code);
}

TEST(FabricatePassword, EdgeStates) {
  struct TCase {
    const char* Name;
    TPasswordData Data;
    int Checksum;
    std::set<int> LettersUnlikeReference;  // positions 1..14
  };
  // Ten bits of the bullet count are kept, so 1024 gives the same password as 0. With everything
  // set, each letter has at least one content or checksum bit that differs from the reference.
  const TCase cases[] = {
      // Held keys 2 in letter 5, checksum 2 in bit 4 of letters 2 and 10.
      {"nothing", TPasswordData{}, 2, {2, 5, 10}},
      {"bullet 1024 is bullet 0", TPasswordData{.BULLET = 1024}, 2, {2, 5, 10}},
      {"everything", AllFlags(1023), 179, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int e = 1; e <= 4; ++e) {
      SCOPED_TRACE(e);
      TPasswordData data = c.Data;
      data.ENCRYPTION = e;
      const TFabrication made = FabricatePassword(data, NoDraw);
      EXPECT_EQ(made.CheckSumValue, c.Checksum);
      const TStoredCheckSums stored = StoredCheckSums(made.Code, e);
      EXPECT_EQ(stored.CheckSumA, c.Checksum);
      EXPECT_EQ(stored.CheckSumB, c.Checksum);
      const std::string reference(CodeToLetters(ReferenceCode(e)).View());
      std::set<int> unlike;
      for (int p = 1; p <= PasswordLength; ++p) {
        // Comparing letters with the reference of the same number cancels the encryption, so one
        // expected set serves all four numbers.
        if (UnitOf(made.PasswordText.View(), p) != UnitOf(reference, p)) {
          unlike.insert(p);
        }
      }
      EXPECT_EQ(unlike, c.LettersUnlikeReference);
    }
  }
}

}  // namespace
}  // namespace ww
