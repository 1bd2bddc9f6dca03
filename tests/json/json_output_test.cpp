/*
 * Checks the JSON writers against each other and against nlohmann's serializer. A password state
 * is run through the consistency rules or the whole analysis, and the resulting findings, marks or
 * record are compared with JSON literals. A second group of tests feeds the same value to a tree
 * and to a direct text writer and demands equal bytes, for fixed cases and for seeded random
 * strings. Member order is part of what is compared wherever text or key lists are.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/fabrication.h"
#include "codec/password_data.h"
#include "entry/password_field.h"
#include "json/analysis_json.h"
#include "json/findings_json.h"
#include "json/json.h"
#include "json/json_text.h"
#include "json/marks_json.h"
#include "pipeline/analysis_pipeline.h"
#include "rules/consistency.h"

namespace ww {
namespace {

TEST(AppendJsonLine, InvalidUtf8BecomesReplacementCharacters) {
  std::string out;
  // The explicit length 6 keeps the embedded NUL and the b after it, which a plain literal
  // conversion would drop. \xff can start no sequence, and \xc3 wants a continuation byte but
  // meets "(", so each becomes one U+FFFD while "(" itself survives.
  AppendJsonLine(out, TJson{{"input", std::string("a\xff\xc3(\0b", 6)}});
  EXPECT_EQ(out, "{\"input\":\"a\xEF\xBF\xBD\xEF\xBF\xBD(\\u0000b\"}\n");
  EXPECT_TRUE(TJson::accept(out));
}

// A finding's values as scripts read them: numbers, a flag by its key, a parity as a word and
// the letters as katakana, beside the rule's name and level.
TEST(FindingsToJson, NamesEachValueAsTheSchemaDoes) {
  TPasswordData state;
  // The key and the weapon are set without PARTY_FUMA, so the weapon is an error and the two
  // absent required members are warnings. The parsed array also fixes the order of the findings.
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  EXPECT_EQ(FindingsToJson(CheckConsistency(state).Findings), TJson::parse(R"([
      {"rule": "weapon_without_member", "level": "Error",
       "values": {"member": "PARTY_FUMA", "weapon": "WEAPON_FUMA"}},
      {"rule": "required_member_missing", "level": "Warning",
       "values": {"member": "PARTY_KONAMIMAN"}},
      {"rule": "required_member_missing", "level": "Warning",
       "values": {"member": "PARTY_KONAMILADY"}},
      {"rule": "ryukotsuki_without_fuma", "level": "Warning", "values": {}}])"));

  // Two letters give two findings: ア is accepted at position 1, but position 2 is even and takes
  // only ソ～ン. The length in the second finding is the 14 letters wanted, not the 2 given.
  const TPasswordAnalysis misread = AnalyzePassword(FoldPasswordInput("アア"));
  EXPECT_EQ(FindingsToJson(misread.Report.Findings), TJson::parse(R"([
      {"rule": "letter_out_of_range", "level": "Error",
       "values": {"position": 2, "parity": "even", "letters": "ソ～ン"}},
      {"rule": "too_few_letters", "level": "Error", "values": {"length": 14}}])"));
}

TEST(MarksToJson, OnlyMarkedTargetsByName) {
  TPasswordData state;
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  // One rule may mark several targets: the weapon error marks both the missing member and the
  // weapon itself. Targets without a mark are absent from the object rather than written with a
  // neutral level.
  const TConsistencyReport report = CheckConsistency(state);
  const TJson expected = TJson::parse(R"({
      "PARTY_KONAMIMAN": "Warning", "PARTY_KONAMILADY": "Warning", "PARTY_FUMA": "Error",
      "WEAPON_FUMA": "Error", "KEY_FUMA": "Warning"})");
  EXPECT_EQ(MarksToJson(report.Marks), expected);

  THighlightMarks marks{};
  marks[static_cast<std::size_t>(THighlightTarget::Password)] = THighlightLevel::Error;
  marks[static_cast<std::size_t>(THighlightTarget::KeyGroup)] = THighlightLevel::Error;
  marks[static_cast<std::size_t>(THighlightTarget::BULLET)] = THighlightLevel::Warning;
  // Comparing the dumped text pins the member order too. Password, KeyGroup, BULLET is not
  // alphabetical, so this fails if TJson ever becomes a type that sorts its keys.
  EXPECT_EQ(MarksToJson(marks).dump(),
            R"({"Password":"Error","KeyGroup":"Error","BULLET":"Warning"})");
  EXPECT_EQ(MarksToJson(THighlightMarks{}).dump(), "{}");
}

TEST(MarksFromJson, ReadsBackWhatMarksToJsonWritesAndIgnoresTheRest) {
  TPasswordData state;
  state[TFlag::KEY_FUMA] = true;
  state[TFlag::WEAPON_FUMA] = true;
  const THighlightMarks marks = CheckConsistency(state).Marks;
  EXPECT_EQ(MarksFromJson(MarksToJson(marks)), marks);

  // Only BULLET pairs a known target with a known level. "Red" is no level word, 2 is no word at
  // all and "Nobody" is no target, and each is skipped without spoiling the valid member.
  const TJson odd =
      TJson::parse(R"({"BULLET": "Error", "KeyGroup": "Red", "LASER": 2, "Nobody": "Warning"})");
  THighlightMarks expected{};
  expected[static_cast<std::size_t>(THighlightTarget::BULLET)] = THighlightLevel::Error;
  EXPECT_EQ(MarksFromJson(odd), expected);
  // A value that is not an object reads as no marks instead of throwing.
  EXPECT_EQ(MarksFromJson(TJson::array()), THighlightMarks{});
}

// The text writer must write what the tree serializer writes, or a stream of records would
// differ from a single one: strings of every kind, including what needs escaping or repair.
TEST(TJsonText, StringsAreWrittenAsJsonTextWritesThem) {
  // After the ordinary escapes come the ways UTF-8 can be malformed: an encoded surrogate, an
  // overlong form, a code point above U+10FFFF, a sequence cut short and a stray continuation
  // byte. How many replacement characters each yields must agree between the writers.
  std::vector<std::string> texts = {"",
                                    "plain",
                                    "カタカナ",
                                    "quote \" and \\ back",
                                    "tab\tnew\nline\r",
                                    "\b\f\x01\x1f\x7f",
                                    std::string("nul\0in", 6),
                                    "a\xff\xc3(",
                                    "\xed\xa0\x80 surrogate",
                                    "\xc0\xaf overlong",
                                    "\xf4\x90\x80\x80 too high",
                                    "\xe3\x81 cut",
                                    "ｱ\x80ｲ"};
  // The seed is fixed, so a failing string comes back on the next run.
  std::mt19937 random(20261217);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 12, '\0');
    for (char& byte : bytes) {
      // A quarter of the bytes are control characters 0x00 to 0x1f and the rest run from 0x7f to
      // 0xff. Quotes, backslashes and plain letters therefore come only from the list above.
      byte = static_cast<char>(random() % 4 == 0 ? random() % 0x20 : 0x7f + random() % 0x81);
    }
    texts.push_back(bytes);
  }
  for (const std::string& text : texts) {
    std::string written;
    TJsonText(written).String(text);
    // The failure message escapes everything beyond ASCII and replaces bad bytes, because a
    // default dump would throw on the very strings under test.
    ASSERT_EQ(written, JsonText(TJson(text)))
        << TJson(text).dump(-1, ' ', true, TJson::error_handler_t::replace);
  }
}

// JsonText writes trees itself, so that the page's module carries no second writer: it must
// give what nlohmann's serializer gives, for every kind of value and every kind of string.
TEST(JsonText, WritesWhatNlohmannsSerializerWrites) {
  TJson nested = TJson::object();
  nested["b"] = TJson::array({1, -2, TJson::array(), TJson::object(), nullptr, true, false});
  // The key needs an escape and a repair at once, so keys must take the same path as values. The
  // value ends in the middle of a three-byte sequence.
  nested["a\n\xff"] = "x\x01\x7f\xe3\x81";
  // This maximum does not fit a signed 64-bit integer, so a writer that casts to int64 would print
  // -1.
  nested["u"] = std::numeric_limits<std::uint64_t>::max();
  nested["i"] = std::numeric_limits<std::int64_t>::min();
  // JSON has no form for some of these, and nlohmann's choice is the rule: infinity and NaN become
  // null, and binary becomes an object with its bytes and subtype. -0.0 and 1.0 must keep their
  // sign and their fraction.
  const std::vector<TJson> trees = {
      TJson(),
      TJson::object(),
      TJson::array(),
      TJson(0),
      TJson(-0.0),
      TJson(1.0),
      TJson(0.1),
      TJson(1e300),
      TJson(-2.5e-7),
      TJson(std::numeric_limits<double>::infinity()),
      TJson(std::nan("")),
      TJson::binary({1, 2, 255}),
      TJson::binary({}, 7),
      TJson(TJson::value_t::discarded),
      nested,
      TJson::array({nested, nested}),
  };
  std::mt19937 random(20270104);
  std::vector<TJson> all = trees;
  for (int i = 0; i < 500; ++i) {
    std::string bytes(random() % 10, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() % 3 == 0 ? random() % 0x80 : 0x80 + random() % 0x80);
    }
    // The same bytes serve as key and value, so one tree tests both places.
    all.push_back(TJson::object({{bytes, bytes}}));
  }
  for (const TJson& tree : all) {
    const std::string expected = tree.dump(-1, ' ', false, TJson::error_handler_t::replace);
    ASSERT_EQ(JsonText(tree), expected);
    // The line starts with "x" to show that AppendJsonLine adds to its buffer and does not clear
    // it.
    std::string line = "x";
    AppendJsonLine(line, tree);
    ASSERT_EQ(line, "x" + expected + "\n");
  }
}

TEST(AppendAnalysisJsonLine, WritesTheRecordOfAnalysisToJsonInEachLanguage) {
  TPasswordData messy;
  messy[TFlag::WEAPON_KONG] = true;
  messy[TFlag::LASER] = true;
  messy[TFlag::KEY_DELETEOBJECT] = true;
  messy.ENCRYPTION = 2;
  // The callable returns 0 on each call, so no randomness enters the password through it.
  const std::string messyPassword(FabricatePassword(messy, [] { return 0; }).PasswordText.View());
  const TPasswordAnalysis analyses[] = {
      AnalyzePassword(messyPassword),
      AnalyzePassword(FoldPasswordInput("あいう")),
      AnalyzePassword(FoldPasswordInput("")),
  };
  for (const TLanguage language : Languages) {
    for (std::size_t i = 0; i < std::size(analyses); ++i) {
      SCOPED_TRACE(i);
      std::string line;
      // The input holds an invalid byte, so the direct writer has to repair it just as the tree
      // writer does.
      AppendAnalysisJsonLine(line, "in\xff", analyses[i], i, language);
      std::string expected;
      AppendJsonLine(expected, AnalysisToJson("in\xff", analyses[i], i, language));
      EXPECT_EQ(line, expected);
    }
  }
  // Only the lines follow the language; they word the findings beside them.
  const TJson english = AnalysisToJson("", analyses[0], 0, TLanguage::English);
  // The arguments left out must mean the same as index 0, or the comparison of the whole records
  // below would fail.
  const TJson japanese = AnalysisToJson("", analyses[0]);
  // Without this, an analysis with no findings would let the loop below pass without checking a
  // line.
  ASSERT_FALSE(japanese["lines"].empty());
  EXPECT_EQ(japanese["lines"], TJson(analyses[0].Report.Lines));
  for (std::size_t i = 0; i < analyses[0].Report.Findings.size(); ++i) {
    EXPECT_EQ(english["lines"][i], FindingLine(analyses[0].Report.Findings[i], TLanguage::English));
  }
  // With the Japanese lines put in, the records must be equal, which shows that no other member
  // depends on the language.
  TJson rest = english;
  rest["lines"] = japanese["lines"];
  EXPECT_EQ(rest, japanese);

  // Every member, in the order every record shows them.
  const TJson fresh = AnalysisToJson("", analyses[1]);
  std::vector<std::string> names;
  // items() walks the members in stored order, so the vector catches a moved member as well as a
  // missing one. A password of only three letters must still carry them all.
  for (const auto& member : fresh.items()) {
    names.push_back(member.key());
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "input", "password", "display", "ok", "separation_failed", "score",
                       "encryption", "checksum_text", "state", "lines", "findings", "has_error",
                       "marks", "fits", "checksum", "left_over", "line"}));
}

}  // namespace
}  // namespace ww
