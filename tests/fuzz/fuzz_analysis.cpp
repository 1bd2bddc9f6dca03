// The analysis as the window runs it, from arbitrary bytes taken as Shift_JIS text:
// fold, check the letters, score, decode, count and run the consistency checks. The same
// bytes also feed the bullet-field normalization and, read as a raw state, the rules.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codec/analysis.h"
#include "codec/layout.h"
#include "codec/password_data.h"
#include "entry/normalize_password.h"
#include "rules/bullet_text.h"
#include "rules/catalogue.h"
#include "rules/consistency.h"

namespace {

// Read back from the finished lines, so that CheckReport can compare the wording with the level
// each finding carries.
constexpr std::string_view ErrorPrefix = "（エラー）";
constexpr std::string_view WarningPrefix = "（警告）";

// Aborting makes the fuzzer record the input as a crash. Unlike assert, the check stays in builds
// that define NDEBUG.
void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool IsError(const std::string& line) {
  return line.starts_with(ErrorPrefix);
}

// Holds for any score, since CheckRawState passes values that the analysis itself would not give.
void CheckReport(const ww::TConsistencyReport& report, int score) {
  // Comes first because the loop below uses one index for both lists.
  Require(report.Findings.size() == report.Lines.size(), "one finding for each line");
  for (std::size_t i = 0; i < report.Findings.size(); ++i) {
    Require(ww::FindingLine(report.Findings[i]) == report.Lines[i], "a line is its finding's");
    Require((report.Findings[i].Level == ww::THighlightLevel::Error) == IsError(report.Lines[i]),
            "a line's prefix is its finding's level");
  }
  for (const std::string& line : report.Lines) {
    Require(IsError(line) || line.starts_with(WarningPrefix), "a line is an error or a warning");
  }
  Require(std::is_partitioned(report.Lines.begin(), report.Lines.end(), IsError),
          "all errors before all warnings");
  // The score ScoreNone must set HasError even when no line is an error, so the lines alone do not
  // decide it.
  const bool errorLine = std::any_of(report.Lines.begin(), report.Lines.end(), IsError);
  const bool errorMark = std::find(report.Marks.begin(), report.Marks.end(),
                                   ww::THighlightLevel::Error) != report.Marks.end();
  Require(report.HasError == (errorLine || score == ww::ScoreNone), "HasError follows the lines");
  Require(report.HasError == errorMark, "an error marks something red");
  // Checked in one direction: these scores must colour the password, but for others nothing is
  // required of its mark.
  const bool scoreReports = score > 0 || score == ww::ScoreReference || score == ww::ScoreHeldKeys;
  if (scoreReports) {
    Require(report.Mark(ww::THighlightTarget::Password) == ww::THighlightLevel::Error,
            "a bad score colours the password red");
  }
}

bool IsAnalysisScore(int score) {
  return score == ww::ScoreFits || score == ww::ScoreReference || score == ww::ScoreHeldKeys ||
         score == ww::ScoreNone || (score >= 1 && score <= 255);
}

// Follows the order fold, check, choose, decode, judge. The code is used only once the text check
// has passed, so text with faults ends after its faults are looked at.
void Analyse(std::string_view sjis) {
  const std::string folded = ww::NormalizePassword(sjis);
  const ww::TTextCheck check = ww::CheckPasswordText(folded);
  Require(check.Ok == check.Faults.empty(), "a text passes exactly when it has no fault");
  Require(!check.SeparationFailed, "folded text never fails the separation");
  for (const ww::TInputFault& fault : check.Faults) {
    Require(IsError(ww::FindingLine(ww::InputFinding(fault))), "input faults are errors");
  }
  if (!check.Ok) {
    return;
  }
  const ww::TAnalysisResult result = ww::ChooseVariant(check.Code);
  Require(IsAnalysisScore(result.Score), "score range");
  Require(result.Encryption >= 1 && result.Encryption <= 4, "encryption 1..4");
  const ww::TPasswordData content = ww::DecodePassword(check.Code, result.Encryption);
  // 1023 is the largest ten-bit number.
  Require(content.BULLET >= 0 && content.BULLET <= 1023, "decoded bullet 0..1023");
  Require(content.ENCRYPTION == result.Encryption, "decoded encryption");
  Require(!ww::CheckSumText(result).empty(), "checksum text");
  const int keys = ww::KeyCount(content);
  const int party = ww::PartyCount(content);
  Require(keys >= 0 && keys <= 8 && party >= 0 && party <= 8, "counts 0..8");
  CheckReport(
      ww::CheckConsistency(content, result.Score, result.NearCheckSumA, result.NearCheckSumB),
      result.Score);
}

// States what a normalized text must look like whatever was typed, without repeating how it is
// made.
void NormalizeBullet(std::string_view text) {
  const ww::TBulletNormalization result = ww::NormalizeBulletText(text);
  Require(result.WasEmpty == text.empty(), "WasEmpty only for empty text");
  const std::string& normal = result.Text;
  // The longest case is -2147483648, a sign and ten digits, which makes 11.
  Require(!normal.empty() && normal.size() <= 11, "a 32-bit decimal");
  // Drops a leading minus: -42 leaves 42, while a lone minus leaves nothing and fails the next
  // check.
  const std::string_view digits = std::string_view(normal).substr(normal.front() == '-' ? 1 : 0);
  Require(!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos,
          "digits only");
  // Refuses -0 as well as 007, because only the exact text 0 may begin with a zero digit.
  Require(normal == "0" || digits.front() != '0', "no leading zeros");
  Require(ww::NormalizeBulletText(normal).Text == normal, "normalizing twice changes nothing");
  // A text too large for the value's type could not come back unchanged, so this also shows that
  // the text is in range.
  Require(std::to_string(ww::BulletValue(normal)) == normal, "the value writes back the text");
}

// Bytes read as any state and score the rules may be given.
void CheckRawState(const std::uint8_t* data, std::size_t size) {
  // The layout is 15 bytes: flags in 0 to 4, the bullet in 5 to 8, the score in 9 and 10, then two
  // slots at 11 and 13 of which the first byte is read. Five flag bytes hold 40 flags; more would
  // run into the bullet's bytes.
  constexpr std::size_t Needed = 5 + 4 + 2 + 2 + 2;
  if (size < Needed) {
    return;
  }
  ww::TPasswordData content;
  for (std::size_t flag = 0; flag < ww::FlagCount; ++flag) {
    // Flag 10, for example, is bit 2 of byte 1.
    content.Flags[flag] = (data[flag / 8] >> (flag % 8)) & 1;
  }
  // Copied rather than cast, since the offset need not be aligned. All 32 bits are used, so the
  // rules also meet negative bullets and ones above 1023, which decoding never gives.
  std::memcpy(&content.BULLET, data + 5, 4);
  std::int16_t score = 0;
  std::memcpy(&score, data + 9, 2);
  CheckReport(ww::CheckConsistency(content, score, data[11], data[13]), score);
}

}  // namespace

// The three checks do not depend on each other, so bytes that fail as a password still exercise
// the bullet text and the rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Analyse(bytes);
  NormalizeBullet(bytes);
  CheckRawState(data, size);
  return 0;
}
