/*
 * Checks the ranking of whole passwords made from letter scores at each position. The helpers
 * build a made-up reading: ReadingOf spreads probability around a known code, Misread shifts it to
 * a wrong letter, and ScoresOf turns the result into the log scores that ReadingCandidates takes.
 * The tests then look for the known code in the list, while ExpectSound recomputes fit, state,
 * likelihood and order on its own. One test also compares the list with a full search through a
 * small set of letters.
 */
#include "finder/reading_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "entry/sjis.h"
#include "finder/fitting_codes.h"
#include "support/state_codes.h"

namespace ww {
namespace {

using test::CodeOf;
using test::StateWith;
using test::TextOf;
using enum TFlag;

// Per position the probability of each letter value; turned into scores at the end.
using TProbabilities = std::array<std::array<double, 32>, PasswordLength>;

// A reader that saw `code` and gives its letter `truth` at every position, the rest spread
// unevenly over the other 31 (a fixed seed, so every run sees the same scores).
TProbabilities ReadingOf(const TPasswordCode& code, double truth, std::uint32_t seed) {
  // The numbers mt19937 gives for a seed are set by the C++ standard, and a remainder, unlike a
  // library distribution, keeps them the same on every platform.
  std::mt19937 random(seed);
  TProbabilities probabilities{};
  for (int p = 0; p < PasswordLength; ++p) {
    std::array<double, 32> rest{};
    double total = 0;
    for (double& r : rest) {
      r = 1.0 + static_cast<double>(random() % 1000);
      total += r;
    }
    for (int v = 0; v < 32; ++v) {
      // The divisor changes with v, so the row adds up to about 1 and not exactly; the scaling
      // below corrects that, which leaves the true letter near truth.
      probabilities[p][v] = v == code[p] ? truth : (1.0 - truth) * rest[v] / (total - rest[v]);
    }
    double sum = 0;
    for (double q : probabilities[p]) {
      sum += q;
    }
    for (double& q : probabilities[p]) {
      q /= sum;
    }
  }
  return probabilities;
}

// Position p (1..14) read as `value` with probability `misread`, the true letter with `left`.
void Misread(TProbabilities& probabilities, const TPasswordCode& code, int position, int value,
             double misread, double left) {
  std::array<double, 32>& at = probabilities[position - 1];
  // The other 30 letters share what remains in their old proportions: with misread 0.6 and left
  // 0.3 they get 0.1 together. The value must differ from the true letter, or left would go to no
  // letter and the row would add up to 0.7.
  const double rest = 1.0 - misread - left;
  double others = 0;
  for (int v = 0; v < 32; ++v) {
    others += v == value || v == code[position - 1] ? 0 : at[v];
  }
  for (int v = 0; v < 32; ++v) {
    at[v] = v == value ? misread : v == code[position - 1] ? left : at[v] * rest / others;
  }
}

TPositionScores ScoresOf(const TProbabilities& probabilities) {
  TPositionScores scores{};
  for (int p = 0; p < PasswordLength; ++p) {
    for (int v = 0; v < 32; ++v) {
      scores[p][v] = probabilities[p][v] > 0 ? static_cast<float>(std::log(probabilities[p][v]))
                                             : -std::numeric_limits<float>::infinity();
    }
  }
  return scores;
}

// The sum of the letters' scores, each no lower than the floor below its position's best.
double LikelihoodOf(const TPositionScores& scores, const TPasswordCode& code) {
  double sum = 0;
  for (int p = 0; p < PasswordLength; ++p) {
    // Without the floor one impossible letter would pull the whole sum to minus infinity, and
    // codes with such letters could not be ranked among themselves.
    const double best = *std::max_element(scores[p].begin(), scores[p].end());
    sum += std::max<double>(scores[p][code[p]], best - ScoreFloorBelowBest);
  }
  return sum;
}

bool Fits(const TPasswordCode& code) {
  return ChooseVariant(code).Score == ScoreFits;
}

// What every list of candidates must hold: each fits under its encryption number with the state
// it decodes to, its likelihood and its changed letters are those of the scores, no password
// comes twice, and those without error lines come first, each group likeliest first.
void ExpectSound(const TPositionScores& scores, const std::vector<TReadCandidate>& candidates) {
  const TPasswordCode first = FirstChoices(scores);
  double confidence = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const TReadCandidate& c = candidates[i];
    SCOPED_TRACE(SjisToUtf8(TextOf(c.Code)));
    const TAnalysisResult fit = ChooseVariant(c.Code);
    EXPECT_EQ(fit.Score, ScoreFits);
    EXPECT_EQ(fit.Encryption, c.Encryption);
    EXPECT_EQ(c.State, DecodePassword(c.Code, c.Encryption));
    EXPECT_EQ(c.Report.HasError, CheckConsistency(c.State).HasError);
    EXPECT_NEAR(c.LogLikelihood, LikelihoodOf(scores, c.Code), 1e-4);
    for (int p = 0; p < PasswordLength; ++p) {
      EXPECT_EQ(c.Changed[p], c.Code[p] != first[p]) << "position " << p + 1;
    }
    EXPECT_TRUE(i == 0 || !c.Sure) << "only the first candidate can be sure";
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(candidates[j].Code, c.Code) << "listed twice";
    }
    confidence += c.Confidence;
  }
  // Confidences are shares of one whole, so a list cut short by the limit may add up to less than
  // 1; the slack is for rounding.
  EXPECT_LE(confidence, 1.0 + 1e-9);
  auto rank = [](const TReadCandidate& c) {
    // false sorts before true, which puts candidates without errors first, and the minus sign puts
    // the higher likelihood first.
    return std::tuple(c.Report.HasError, -c.LogLikelihood);
  };
  EXPECT_TRUE(std::is_sorted(candidates.begin(), candidates.end(),
                             [&](const auto& a, const auto& b) { return rank(a) < rank(b); }));
}

std::vector<TPasswordCode> Originals() {
  const TPasswordData start = StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, KEY_GOEMON}, 300);
  const TPasswordData late = StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, PARTY_SIMON, PARTY_FUMA,
                                        WEAPON_SIMON, KEY_FUMA, KEY_SIMON, ARMOR, UNKNOWN_2},
                                       999);
  // Each encryption number adds the start state and then the late one, so index 1 is the late
  // state under number 1, 3 the late one under 2 and 6 the start one under 4. Tests below pick
  // codes by index and rely on this order.
  std::vector<TPasswordCode> codes;
  for (int e = 1; e <= EncryptionCount; ++e) {
    codes.push_back(CodeOf(start, e));
    codes.push_back(CodeOf(late, e));
  }
  return codes;
}

TEST(ReadingCandidates, TheTruePasswordComesFirstThoughTwoLettersWereMisread) {
  struct TCase {
    int First, Second;  // misread positions
  };
  const std::vector<TCase> cases = {{1, 2}, {4, 11}, {7, 14}, {8, 12}, {5, 13}};
  std::uint32_t seed = 1;
  for (const TPasswordCode& code : Originals()) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(SjisToUtf8(TextOf(code)) + " misread at " + std::to_string(c.First) + ", " +
                   std::to_string(c.Second));
      TProbabilities probabilities = ReadingOf(code, 0.8, seed++);
      // seed has already moved on by one: at 2 the mask is 16 | 2 = 18, and a letter 5 becomes 5 ^
      // 18 = 23. A mask of 16 to 31 changes the letter and keeps it within 0 to 31.
      for (int position : {c.First, c.Second}) {
        // Bit 4 of every letter is a checksum bit, so the misreading cannot fit by chance.
        const int wrong = code[position - 1] ^ (16 | static_cast<int>(seed % 16));
        // The true letter stays the second choice. Taking it back costs ln(0.6 / 0.3) = 0.69 at a
        // position, so the true password lies about 1.39 below the first choices, which must lose
        // for not fitting.
        Misread(probabilities, code, position, wrong, 0.6, 0.3);
      }
      const TPositionScores scores = ScoresOf(probabilities);
      ASSERT_FALSE(Fits(FirstChoices(scores))) << "the misreadings should break the checksum";
      const std::vector<TReadCandidate> candidates = ReadingCandidates(scores, 5);
      ExpectSound(scores, candidates);
      ASSERT_FALSE(candidates.empty());
      EXPECT_EQ(candidates[0].Code, code);
      std::array<bool, PasswordLength> changed{};
      changed[c.First - 1] = changed[c.Second - 1] = true;
      EXPECT_EQ(candidates[0].Changed, changed);
    }
  }
}

TEST(ReadingCandidates, PasswordsWithoutErrorLinesComeFirst) {
  // A weapon whose member is not in the party: the game cannot have written it.
  const TPasswordCode broken =
      CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, WEAPON_GOEMON, KEY_GOEMON}, 300), 1);
  const TPasswordCode sound =
      CodeOf(StateWith({PARTY_KONAMIMAN, PARTY_KONAMILADY, KEY_GOEMON}, 300), 1);
  ASSERT_NE(broken, sound);
  TProbabilities probabilities = ReadingOf(broken, 0.9, 7);
  for (int p = 1; p <= PasswordLength; ++p) {
    if (broken[p - 1] != sound[p - 1]) {
      // Wherever the two codes differ the broken one keeps 0.65 against 0.3, so it is the likelier
      // password and has to be put behind for its error lines.
      Misread(probabilities, broken, p, sound[p - 1], 0.3, 0.65);
    }
  }
  const TPositionScores scores = ScoresOf(probabilities);
  // With room for three, candidates without errors fill the list and the likelier broken password
  // is left out, though it still weighs against the confidence of the first.
  const std::vector<TReadCandidate> few = ReadingCandidates(scores, 3);
  ExpectSound(scores, few);
  ASSERT_EQ(few.size(), 3U);
  EXPECT_EQ(few[0].Code, sound);
  EXPECT_FALSE(few[0].Sure) << "a likelier password takes the larger share";
  EXPECT_TRUE(std::none_of(few.begin(), few.end(),
                           [](const TReadCandidate& c) { return c.Report.HasError; }));
  // Asked for as many as are weighed, the list holds every one of them, errors last.
  const std::vector<TReadCandidate> candidates =
      ReadingCandidates(scores, MostReadCandidatesExamined);
  ExpectSound(scores, candidates);
  ASSERT_EQ(candidates.size(), MostReadCandidatesExamined);
  EXPECT_EQ(candidates[0].Code, sound);
  const auto at = std::find_if(candidates.begin(), candidates.end(),
                               [&](const TReadCandidate& c) { return c.Code == broken; });
  ASSERT_NE(at, candidates.end());
  EXPECT_TRUE(at->Report.HasError);
  // Order and confidence part here: errors decide the group, but the share follows the likelihood
  // alone.
  EXPECT_GT(at->LogLikelihood, candidates[0].LogLikelihood);
  EXPECT_GT(at->Confidence, candidates[0].Confidence);
}

// Three or four likely letters a position and the rest impossible: the fitting codes among
// them, listed by the finder's own search and weighed one by one, give the ranking and the
// shares the programme must give.
TEST(ReadingCandidates, AgreesWithEveryFittingCodeWeighedOneByOne) {
  for (const TPasswordCode& code : {Originals()[0], Originals()[3], Originals()[6]}) {
    SCOPED_TRACE(SjisToUtf8(TextOf(code)));
    std::mt19937 random(code[0] + 100U * code[1]);
    TProbabilities probabilities{};
    TLetterSets letters{};
    for (int p = 0; p < PasswordLength; ++p) {
      // The true letter goes in first, so that at least the original code is among those that fit.
      letters[p] = OnlyLetter(code[p]);
      const int size = p % 4 == 1 ? 4 : 3;
      // A draw may repeat a letter already held, so the loop goes by the size of the set and not
      // by a count of draws. Indices 1, 5, 9 and 13 get four letters and the other ten get three:
      // 4^4 * 3^10, about 15 million codes, of which the search keeps those that fit.
      while (SizeOf(letters[p]) < size) {
        letters[p] |= OnlyLetter(static_cast<int>(random() % 32));
      }
      for (int v = 0; v < 32; ++v) {
        probabilities[p][v] = Holds(letters[p], v) ? 1.0 + static_cast<double>(random() % 100) : 0;
      }
    }
    const TPositionScores scores = ScoresOf(probabilities);  // the shares need not add to 1

    struct TWeighed {
      TPasswordCode Code;
      int Encryption;
      double Likelihood;
      bool HasError;
    };
    std::vector<TWeighed> all;
    for (int e = 1; e <= EncryptionCount; ++e) {
      TFittingCodes(TSearchBox{e, letters, false}).ForEach([&](const TPasswordCode& found) {
        all.push_back({found, e, LikelihoodOf(scores, found),
                       CheckConsistency(DecodePassword(found, e)).HasError});
        return true;
      });
    }
    ASSERT_GE(all.size(), 20U) << "too few fitting codes for a comparison";
    // A code's share is exp(likelihood) over this sum, codes with errors included. The weights
    // were not scaled to 1, but a factor common to a position multiplies every term alike and
    // cancels out.
    double mass = 0;
    for (const TWeighed& w : all) {
      mass += std::exp(w.Likelihood);
    }
    std::sort(all.begin(), all.end(), [](const TWeighed& a, const TWeighed& b) {
      return std::tuple(a.HasError, -a.Likelihood) < std::tuple(b.HasError, -b.Likelihood);
    });
    // This splits the sorted list into its two groups; without any error it is end(), and the
    // second comparison below has nothing to do.
    const auto firstError =
        std::find_if(all.begin(), all.end(), [](const TWeighed& w) { return w.HasError; });

    // Every code weighed is listed: those with an impossible letter (at the floor) come after
    // the possible ones of their group.
    const std::vector<TReadCandidate> candidates =
        ReadingCandidates(scores, MostReadCandidatesExamined);
    ExpectSound(scores, candidates);
    const auto firstListedError =
        std::find_if(candidates.begin(), candidates.end(),
                     [](const TReadCandidate& c) { return c.Report.HasError; });
    // Walks the weighed codes and not the listed ones, because a group in the list may go on with
    // floored codes outside the letter sets. A failed ASSERT leaves just this lambda, before
    // listed is read past the end.
    auto expectAt = [&](auto listed, auto weighed, auto end) {
      for (; weighed != end; ++listed, ++weighed) {
        ASSERT_NE(listed, candidates.end());
        EXPECT_EQ(listed->Code, weighed->Code);
        EXPECT_EQ(listed->Encryption, weighed->Encryption);
        EXPECT_NEAR(listed->Confidence, std::exp(weighed->Likelihood) / mass, 1e-6);
      }
    };
    expectAt(candidates.begin(), all.begin(), firstError);
    expectAt(firstListedError, firstError, all.end());
    double shares = 0;
    for (const TReadCandidate& c : candidates) {
      shares += c.Confidence;
    }
    EXPECT_NEAR(shares, 1.0, 1e-6) << "the likely letters hold the whole mass";
  }
}

TEST(ReadingCandidates, SureOnlyWithAClearMargin) {
  const TPasswordCode code = Originals()[1];
  const TPasswordCode other = Originals()[0];  // the same encryption number, another state
  struct TCase {
    const char* Name;
    TProbabilities Probabilities;
    bool Sure;
  };
  std::vector<TCase> cases;
  cases.push_back({"read clearly", ReadingOf(code, 0.98, 3), true});
  {
    TProbabilities p = ReadingOf(code, 0.98, 4);
    // Adding modulo 32 keeps the letter in range and different from the true one. The gap is
    // ln(0.5 / 0.49) = 0.02, and the true password must still come out sure.
    Misread(p, code, 6, (code[5] + 3) % 32, 0.5, 0.49);
    cases.push_back({"one letter misread, the true one close behind", p, true});
  }
  {
    TProbabilities p = ReadingOf(code, 0.98, 5);
    // Going back to the true letters costs merely 3 * 0.02 = 0.06, yet the result must not be
    // sure.
    for (int position : {2, 7, 13}) {
      Misread(p, code, position, (code[position - 1] + 5) % 32, 0.5, 0.49);
    }
    cases.push_back({"three letters other than the first choice", p, false});
  }
  {
    TProbabilities p = ReadingOf(code, 0.98, 6);
    // The code is still the first choice everywhere, but the other password trails by 0.02 for
    // each differing letter, at most 14 * 0.02 = 0.28, so it is at least three quarters as likely.
    for (int position = 1; position <= PasswordLength; ++position) {
      if (code[position - 1] != other[position - 1]) {
        Misread(p, code, position, other[position - 1], 0.49, 0.5);
      }
    }
    cases.push_back({"two passwords nearly as likely", p, false});
  }
  {
    TProbabilities p{};
    for (auto& position : p) {
      position.fill(1.0 / 32);
    }
    cases.push_back({"nothing read", p, false});
  }
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPositionScores scores = ScoresOf(c.Probabilities);
    const std::vector<TReadCandidate> candidates = ReadingCandidates(scores, 3);
    ExpectSound(scores, candidates);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].Sure, c.Sure) << "confidence " << candidates[0].Confidence;
    if (c.Sure) {
      EXPECT_EQ(candidates[0].Code, code);
      EXPECT_GE(candidates[0].Confidence, SureConfidence);
    }
  }
}

TEST(ReadingCandidates, TakesAnyScoresAndKeepsToTheLimit) {
  TPositionScores broken{};
  for (auto& position : broken) {
    position.fill(std::numeric_limits<float>::quiet_NaN());
  }
  // Row 3 is all impossible, row 5 has an infinite score among NaN, and the other rows have no
  // usable number; the list must still be filled up to the limit with fitting passwords.
  broken[3].fill(-std::numeric_limits<float>::infinity());
  broken[5][7] = std::numeric_limits<float>::infinity();
  const TPositionScores scores = ScoresOf(ReadingOf(Originals()[2], 0.9, 9));
  for (const TPositionScores& s : {scores, broken}) {
    EXPECT_TRUE(ReadingCandidates(s, 0).empty());
    for (std::size_t limit : {1U, 4U, 25U}) {
      const std::vector<TReadCandidate> candidates = ReadingCandidates(s, limit);
      EXPECT_EQ(candidates.size(), limit);
      // ExpectSound cannot serve here: with the broken scores LikelihoodOf itself would give NaN,
      // which is near nothing.
      for (const TReadCandidate& c : candidates) {
        EXPECT_TRUE(Fits(c.Code));
        // A comparison with NaN is false, so this refuses a NaN confidence too.
        EXPECT_TRUE(c.Confidence >= 0 && c.Confidence <= 1);
      }
    }
  }
  EXPECT_EQ(ReadingCandidates(scores, 1)[0].Code, Originals()[2]);
}

}  // namespace
}  // namespace ww
