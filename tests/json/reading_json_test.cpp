/*
 * Checks the records made from reading a password out of a picture. A reading is built by hand
 * from a known code: a table of log probabilities per letter, a frame and cells, and the
 * candidates computed from that table. ReadingToJson turns it into a record that is checked member
 * by member against the reading. Further tests cover records with no password, the verdict
 * sentences, the katakana conversion and the text interface that the page calls with raw pixels.
 */
#include "json/reading_json.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/layout.h"
#include "entry/sjis.h"
#include "finder/reading_candidates.h"
#include "json/analysis_json.h"
#include "json/page_reading_json.h"
#include "json/reading_parts_json.h"
#include "pipeline/analysis_pipeline.h"

namespace ww {
namespace {

using enum TFlag;

// A reading of a password whose letter 4 was read as another, all but certainly elsewhere.
TPasswordReading ReadingOf(const TPasswordCode& code) {
  TPasswordReading reading;
  reading.Found = true;
  for (int p = 0; p < PasswordLength; ++p) {
    for (int v = 0; v < 32; ++v) {
      // The right letter gets 0.97 and the other 31 share about 0.03, weighted by 0.5, 1 or 1.5
      // according to v % 3, so each row sums to nearly 1. Scores are natural logarithms of these.
      const double probability = v == code[p] ? 0.97 : 0.03 / 31 * (1 + (v % 3)) / 2;
      reading.Scores[p][v] = static_cast<float>(std::log(probability));
    }
  }
  // Letter 4 is index 3. The wrong letter gets 0.55 against 0.4 for the right one, so taking the
  // best score at each position would misread the password. XOR with 16 flips one bit and keeps
  // the value within 0 to 31.
  auto& misread = reading.Scores[3];
  misread[code[3]] = std::log(0.4F);
  misread[code[3] ^ 16] = std::log(0.55F);
  reading.Frame = {TPoint{10, 20}, TPoint{110, 20}, TPoint{110, 40}, TPoint{10, 40}};
  for (int p = 0; p < PasswordLength; ++p) {
    // Cells are 6 wide at a step of 7, so the last one ends at 107, inside the frame's right edge
    // at 110.
    const float x = 10 + 7.0F * p;
    reading.Cells[p] = {TPoint{x, 20}, TPoint{x + 6, 20}, TPoint{x + 6, 40}, TPoint{x, 40}};
  }
  // This must come after the scores are complete, since the candidates are worked out from them.
  reading.Candidates = ReadingCandidates(reading.Scores, 3);
  return reading;
}

TPasswordCode Original() {
  TPasswordData state;
  state[PARTY_KONAMIMAN] = state[PARTY_KONAMILADY] = state[KEY_GOEMON] = true;
  state.BULLET = 300;
  return EncodePassword(state, 1).Code;
}

TEST(ReadingJson, ARecordOfAFoundPassword) {
  const TPasswordCode code = Original();
  const TPasswordReading reading = ReadingOf(code);
  ASSERT_EQ(reading.Candidates.size(), 3U);
  // The checks below rely on this: the right code ranks first although letter 4 scored worse, so
  // that candidate has exactly one changed position.
  ASSERT_EQ(reading.Candidates[0].Code, code);
  const TJson record = ReadingToJson("shot.png", reading, 2, TLanguage::English);

  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"image", "error", "found", "sure", "letters",
                                            "candidates", "frame", "cells", "lines"}));
  EXPECT_EQ(record["image"], "shot.png");
  EXPECT_TRUE(record["error"].is_null());
  EXPECT_TRUE(record["found"]);
  EXPECT_EQ(record["sure"], reading.Candidates[0].Sure);
  EXPECT_EQ(record["lines"], TJson::array({ReadingVerdict(reading, TLanguage::English)}));

  ASSERT_EQ(record["letters"].size(), static_cast<std::size_t>(PasswordLength));
  for (int p = 1; p <= PasswordLength; ++p) {
    SCOPED_TRACE("position " + std::to_string(p));
    const TJson& letter = record["letters"][p - 1];
    EXPECT_EQ(letter["position"], p);
    EXPECT_EQ(letter["sure"], p != 4) << "letter 4 was read unsure and changed";
    ASSERT_EQ(letter["choices"].size(), ReadLetterChoices);
    // The letters show what was seen, not what was corrected, so position 4 leads with the misread
    // letter. The correction appears only in the candidates.
    const int first = p == 4 ? code[3] ^ 16 : code[p - 1];
    EXPECT_EQ(letter["choices"][0]["letter"], SjisToUtf8(AlphabetOf(p).Letters[first]));
    // The expected value is taken from the stored float, because 0.55 itself differs from it by
    // more than 1e-12.
    EXPECT_NEAR(letter["choices"][0]["probability"].get<double>(),
                std::exp(static_cast<double>(reading.Scores[p - 1][first])), 1e-12);
    for (std::size_t i = 1; i < ReadLetterChoices; ++i) {
      // Equal neighbours are allowed, since the score table gives many letters the same
      // probability.
      EXPECT_LE(letter["choices"][i]["probability"], letter["choices"][i - 1]["probability"]);
    }
  }

  ASSERT_EQ(record["candidates"].size(), 3U);
  for (std::size_t i = 0; i < 3; ++i) {
    const TReadCandidate& c = reading.Candidates[i];
    const std::string password(CodeToLetters(c.Code).View());
    // The password is held in Shift_JIS, which the analysis takes, and is converted to UTF-8 only
    // for the record's input.
    TJson expected =
        AnalysisToJson(SjisToUtf8(password), AnalyzePassword(password), 0, TLanguage::English);
    expected["sure"] = c.Sure;
    expected["confidence"] = c.Confidence;
    expected["changed"] = ChangedPositionsToJson(c);
    expected["log_likelihood"] = c.LogLikelihood;
    EXPECT_EQ(record["candidates"][i], expected) << "the analysis record, and the reading's part";
  }
  // Positions count from 1, so index 3 is reported as 4.
  EXPECT_EQ(record["candidates"][0]["changed"], TJson::array({4}));

  // Points in the file's pixels: the picture read was half the file's size.
  EXPECT_EQ(record["frame"], TJson::parse("[[20,40],[220,40],[220,80],[20,80]]"));
  ASSERT_EQ(record["cells"].size(), static_cast<std::size_t>(PasswordLength));
  // Cell 1 starts at 10 + 7 = 17 and ends at 23, which the scale of 2 turns into 34 and 46.
  EXPECT_EQ(record["cells"][1], TJson::parse("[[34,40],[46,40],[46,80],[34,80]]"));
}

TEST(ReadingJson, RecordsOfNoPassword) {
  // Both records keep the nine members of a found one, with empty arrays and a null frame, so
  // readers need no special case.
  const TJson none = ReadingToJson("-", TPasswordReading{}, 1, TLanguage::Japanese);
  EXPECT_EQ(none, TJson::parse(R"({"image":"-","error":null,"found":false,"sure":false,
      "letters":[],"candidates":[],"frame":null,"cells":[],
      "lines":["パスワードが見つかりませんでした。"]})"));
  const TJson unread = UnreadPictureToJson("x.gif", "not_an_image", "not an image");
  EXPECT_EQ(unread, TJson::parse(R"({"image":"x.gif",
      "error":{"reason":"not_an_image","line":"not an image"},"found":false,"sure":false,
      "letters":[],"candidates":[],"frame":null,"cells":[],"lines":["not an image"]})"));
}

TEST(ReadingJson, VerdictsInBothLanguages) {
  TPasswordReading reading = ReadingOf(Original());
  // The flag is set by hand, so the wording is tested apart from how certainty is computed.
  reading.Candidates[0].Sure = true;
  EXPECT_EQ(ReadingVerdict(reading, TLanguage::Japanese), "パスワードを確実に読めました。");
  EXPECT_EQ(ReadingVerdict(reading, TLanguage::English), "The password was read with certainty.");
  reading.Candidates[0].Sure = false;
  EXPECT_EQ(ReadingVerdict(reading, TLanguage::English),
            "The password was not read with certainty: compare the candidates with the screen.");
  // The candidates are still in the reading here, and Found alone decides the sentence.
  reading.Found = false;
  EXPECT_EQ(ReadingVerdict(reading, TLanguage::English), "No password found.");
}

// The arithmetic the page's reader converts letters with, against the code page itself.
TEST(ReadingJson, KatakanaOfEveryLetter) {
  for (const TAlphabetLetters* letters : {&OddLetters, &EvenLetters}) {
    for (std::string_view letter : *letters) {
      EXPECT_EQ(KatakanaText(letter), SjisToUtf8(letter));
    }
  }
  // A whole password must convert as well, not only single letters.
  EXPECT_EQ(KatakanaText(CodeToLetters(Original()).View()),
            SjisToUtf8(CodeToLetters(Original()).View()));
}

TEST(ReadingJson, ThePagesReadingRefusesPixelsThatDoNotMatch) {
  // 24 bytes are 6 pixels of 4 bytes, which fit 3 by 2 but not 3 by 3, where 36 are needed.
  const std::string rgba(4 * 6, '\0');
  EXPECT_EQ(PageReadingText(rgba, 3, 3, "", ""),
            R"({"error":"the pixels do not match the picture's size"})");
  const TJson blank = TJson::parse(PageReadingText(rgba, 3, 2, "", ""));
  EXPECT_FALSE(blank["found"]);
  EXPECT_EQ(blank["templates"], "none");
  // Unusable templates do not end the reading with an error; the record only tells that they were
  // refused.
  EXPECT_EQ(TJson::parse(PageReadingText(rgba, 3, 2, "", "not base64!"))["templates"], "refused");
  // A frame is four corners of x and y, so three numbers are an error.
  EXPECT_EQ(TJson::parse(PageReadingText(rgba, 3, 2, "1 2 3", ""))["error"],
            "the frame is not 8 whole numbers");
  EXPECT_EQ(TemplatesCheckText("garbage"), R"({"usable":false,"letters":0})");
}

}  // namespace
}  // namespace ww
