/*
 * Reads a password out of a picture's pixels and writes the answer as JSON text, piece by piece
 * into one string. Both entry points that take pixels decode the stored templates and then go
 * through Read, which checks the pixels and the frame and either returns a reading or leaves a
 * finished error record in the caller's string. Learning repeats the reading to get its cells and
 * teaches them to a copy of the stored templates. The Append helpers share no state and write at
 * the end of the string they get, so the order of calls is the order of the output.
 */
#include "json/page_reading_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>

#include "codec/letters.h"
#include "finder/reading_candidates.h"
#include "reader/letter_classes.h"
#include "reader/picture.h"
#include "reader/read_password.h"
#include "reader/screen_templates.h"

namespace ww {
namespace {

// The letters of a position the record lists: those a player would pick among.
constexpr std::size_t ChoicesListed = 5;
// The largest picture taken: the page sends at most 1400 pixels a side.
constexpr long long MostPixels = 100'000'000;

// A letter's index is its six-bit value, which serves both directions: writing indexes the text,
// reading searches it. '=' is not among the letters, so a misplaced one fails the search.
constexpr std::string_view Base64Letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four letters; a short last group is filled
// with zero bits. The single byte 0x41 makes the group 0x410000, whose first two six-bit values
// are both 16, hence "QQ==".
void AppendBase64(std::string& out, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      group = (group << 8U) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0U);
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // A group of `count` bytes needs count + 1 letters to hold its bits, so the comparison is <=
      // and not <.
      out += i <= count ? Base64Letters[(group >> (18 - 6 * i)) & 63U] : '=';
    }
  }
}

// Strict decoding: line breaks, spaces and a length that is no multiple of four are refused. An
// empty text is valid and gives an empty string, not nullopt.
std::optional<std::string> FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    std::uint32_t group = 0;
    int padding = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char c = text[at + i];
      std::size_t value = 0;
      // '=' counts as padding only in the last two places of the last group. Its value stays 0, so
      // the group still shifts by six bits and the bytes keep their places. After one '=' a letter
      // is refused, as in "QQ=A".
      if (c == '=' && at + 4 == text.size() && i >= 2) {
        ++padding;
      } else if (padding > 0 || (value = Base64Letters.find(c)) == std::string_view::npos) {
        return std::nullopt;
      }
      group = (group << 6U) | static_cast<std::uint32_t>(value);
    }
    // Each '=' takes one byte off the group: "QQ==" has two, so only the top byte, 0x41, is
    // written.
    for (int i = 0; i < 3 - padding; ++i) {
      out += static_cast<char>((group >> (16 - 8 * i)) & 0xFFU);
    }
  }
  return out;
}

// The letters are all katakana, which Shift_JIS keeps in order at 83 40..83 96 (but 83 7F):
// converted by hand, so that the reader's module carries no code page.
void AppendKatakana(std::string& out, std::string_view sjis) {
  // Only the trail byte of each pair is looked at, so the caller must pass two-byte letters whose
  // lead byte is 83. A lone last byte is dropped.
  for (std::size_t at = 0; at + 1 < sjis.size(); at += 2) {
    const auto trail = static_cast<unsigned char>(sjis[at + 1]);
    // Trail 0x40 gives U+30A1; trail 0x80 gives 0x30A1 + 0x40 - 1 = U+30E0, the one taken off
    // making up for the gap at 7F. Every code in this range takes three bytes in UTF-8, which the
    // next lines write.
    const unsigned code = 0x30A1U + trail - 0x40U - (trail > 0x7FU ? 1U : 0U);
    out += static_cast<char>(0xE0U | (code >> 12U));
    out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
    out += static_cast<char>(0x80U | (code & 0x3FU));
  }
}

// The code of 14 katakana (UTF-8); nullopt for anything else.
std::optional<TPasswordCode> CodeOfKatakana(std::string_view utf8) {
  std::string sjis;
  for (std::size_t at = 0; at < utf8.size(); at += 3) {
    // All the katakana accepted below start with E3 and take three bytes. The length test comes
    // first and also keeps the reads of the two following bytes inside the text.
    if (at + 3 > utf8.size() || static_cast<unsigned char>(utf8[at]) != 0xE3U) {
      return std::nullopt;
    }
    const unsigned code = ((static_cast<unsigned char>(utf8[at]) & 0x0FU) << 12U) |
                          ((static_cast<unsigned char>(utf8[at + 1]) & 0x3FU) << 6U) |
                          (static_cast<unsigned char>(utf8[at + 2]) & 0x3FU);
    if (code < 0x30A1U || code > 0x30F6U) {
      return std::nullopt;
    }
    const unsigned offset = code - 0x30A1U;
    sjis += '\x83';
    // The inverse of AppendKatakana's arithmetic: offset 0x3E gives trail 0x7E, and offset 0x3F
    // skips 7F and gives 0x80.
    sjis += static_cast<char>(0x40U + offset + (offset >= 0x3FU ? 1U : 0U));
  }
  TPasswordCode code{};
  // The length is tested first, so LettersToCode sees only a text of full length. An empty
  // password skips the loop and is refused here too.
  if (sjis.size() != PasswordTextBytes || !LettersToCode(sjis, code)) {
    return std::nullopt;
  }
  return code;
}

// The longest long long takes 20 characters with its sign, so the buffer cannot run short and the
// error of to_chars needs no test.
void AppendNumber(std::string& out, long long number) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
  out.append(digits.data(), end);
}

// A share 0..1 as a whole percent: the page shows no finer, and whole numbers keep the module
// free of the writing of fractions.
int Percent(double share) {
  // The clamp keeps a share that rounding pushed slightly past 1 from showing as more than 100. A
  // share of 0.996 also gives 100, so the percent alone does not tell whether a letter is sure.
  return static_cast<int>(std::lround(100 * std::clamp(share, 0.0, 1.0)));
}

// "x y x y x y x y" as four corners; nullopt for anything else.
std::optional<TQuad> FrameOf(std::string_view text) {
  TQuad quad;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  // Even turns fill X and odd turns Y: "10 20 110 20 110 60 10 60" puts (10, 20) in the first
  // corner and (110, 60) in the third.
  for (std::size_t i = 0; i < 8; ++i) {
    // std::from_chars does not skip leading spaces itself. It takes a minus sign but no plus sign,
    // so corners outside the picture can be given.
    while (at < end && *at == ' ') {
      ++at;
    }
    int value = 0;
    // Fails when the text has run out, when no digit follows, or when the number does not fit an
    // int. "1.5" stops at the point, and the next turn fails there.
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc()) {
      return std::nullopt;
    }
    at = next;
    (i % 2 == 0 ? quad[i / 2].X : quad[i / 2].Y) = static_cast<float>(value);
  }
  while (at < end && *at == ' ') {
    ++at;
  }
  // Trailing spaces pass, but a ninth number or a fraction on the eighth is refused.
  if (at != end) {
    return std::nullopt;
  }
  return quad;
}

// Writes the form FrameOf reads, so the page can send a reading's frame back as it stands. Corners
// are rounded to whole pixels, so the returned frame can differ from the one read by up to half a
// pixel per coordinate.
void AppendQuad(std::string& out, const TQuad& quad) {
  out += '"';
  for (std::size_t i = 0; i < quad.size(); ++i) {
    out += i == 0 ? "" : " ";
    AppendNumber(out, std::lround(quad[i].X));
    out += ' ';
    AppendNumber(out, std::lround(quad[i].Y));
  }
  out += '"';
}

// The picture of RGBA bytes, or nullopt when they do not match their size.
std::optional<TPicture> PictureOf(std::string_view rgba, int width, int height) {
  // The sides must be tested as positive before the casts, where a negative one would become huge.
  // The product is taken in 64 bits because two ints can overflow an int; once it is within
  // MostPixels, four bytes a pixel come to at most 400,000,000, which fits a 32-bit size_t as
  // well.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > MostPixels ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return std::nullopt;
  }
  return PictureFromRgba(reinterpret_cast<const std::uint8_t*>(rgba.data()), width, height);
}

// The words are ASCII and need no escaping.
std::string Refusal(std::string_view why) {
  std::string out = R"({"error":")";
  out += why;
  out += R"("})";
  return out;
}

// The stored templates of a request, and what became of them.
struct TStoredTemplates {
  std::optional<TScreenTemplates> Templates;
  // Views string literals only, so copying the struct leaves nothing dangling.
  std::string_view Status = "none";
};

// A text that cannot be used is not an error: the reading goes on without templates and only the
// status tells. Bad base64 and bytes that FromBytes does not take both end as "refused".
TStoredTemplates TemplatesOf(std::string_view stored) {
  TStoredTemplates out;
  if (stored.empty()) {
    return out;
  }
  const std::optional<std::string> bytes = FromBase64(stored);
  out.Templates = bytes ? TScreenTemplates::FromBytes(*bytes) : std::nullopt;
  out.Status = out.Templates ? "used" : "refused";
  return out;
}

// Counts the classes that have a patch, not the patches: a class with three of them adds one.
int LettersWithTemplates(const TScreenTemplates& templates) {
  int count = 0;
  for (int letterClass = 0; letterClass < LetterClassCount; ++letterClass) {
    count += templates.PatchCount(letterClass) > 0 ? 1 : 0;
  }
  return count;
}

// The scores are natural logarithms of probabilities, so they are compared as they are and go
// through exp only where a probability is needed.
void AppendLetters(std::string& out, const TPasswordReading& reading) {
  const TReadCandidate* first = reading.Candidates.empty() ? nullptr : &reading.Candidates.front();
  out += '[';
  for (int position = 1; position <= PasswordLength; ++position) {
    const auto& scores = reading.Scores[static_cast<std::size_t>(position - 1)];
    std::array<TLetterValue, 32> order{};
    std::iota(order.begin(), order.end(), TLetterValue{0});
    // Only the first ChoicesListed places are read afterwards, so the rest may stay unsorted.
    // Equal scores are ordered by letter value, since partial_sort is not stable and the output
    // would otherwise depend on the library.
    std::partial_sort(order.begin(), order.begin() + ChoicesListed, order.end(),
                      [&scores](TLetterValue a, TLetterValue b) {
                        return scores[a] > scores[b] || (scores[a] == scores[b] && a < b);
                      });
    // With no candidates nothing contradicts the likeliest letter, so the threshold alone decides.
    // If the first candidate put another letter here, the position is not sure, however high the
    // score.
    const bool held = first == nullptr || !first->Changed[static_cast<std::size_t>(position - 1)];
    const double best = std::exp(static_cast<double>(scores[order[0]]));
    out += position == 1 ? R"({"sure":)" : R"(,{"sure":)";
    out += held && best >= SureLetterProbability ? "true" : "false";
    out += R"(,"choices":[)";
    for (std::size_t i = 0; i < ChoicesListed; ++i) {
      out += i == 0 ? R"({"letter":")" : R"(,{"letter":")";
      // A letter value gets its meaning from the alphabet of its position, so the same value must
      // not be looked up with another position.
      AppendKatakana(out, AlphabetOf(position).Letters[order[i]]);
      out += R"(","percent":)";
      AppendNumber(out, Percent(std::exp(static_cast<double>(scores[order[i]]))));
      out += '}';
    }
    out += "]}";
  }
  out += ']';
}

void AppendCandidate(std::string& out, const TReadCandidate& candidate) {
  out += R"({"password":")";
  AppendKatakana(out, CodeToLetters(candidate.Code).View());
  out += R"(","sure":)";
  out += candidate.Sure ? "true" : "false";
  out += R"(,"percent":)";
  AppendNumber(out, Percent(candidate.Confidence));
  out += R"(,"changed":[)";
  // The first changed position can be any of them, so the comma depends on what has been written
  // and not on the position: changes at 3 and 9 give [3,9].
  bool any = false;
  for (int position = 1; position <= PasswordLength; ++position) {
    if (candidate.Changed[static_cast<std::size_t>(position - 1)]) {
      out += any ? "," : "";
      AppendNumber(out, position);
      any = true;
    }
  }
  out += R"(],"encryption":)";
  AppendNumber(out, candidate.Encryption);
  out += R"(,"has_error":)";
  out += candidate.Report.HasError ? "true" : "false";
  out += '}';
}

void AppendStrip(std::string& out, const TPicture& strip) {
  out += R"({"width":)";
  AppendNumber(out, strip.Width);
  out += R"(,"height":)";
  AppendNumber(out, strip.Height);
  out += R"(,"gray":")";
  // The bytes go out as base64 because its letters need no escaping inside a JSON string.
  AppendBase64(out, {reinterpret_cast<const char*>(strip.Gray.data()), strip.Gray.size()});
  out += R"("})";
}

// The reading of a picture as the page asked for it: nullopt when the request is refused,
// with `why` said.
std::optional<TPasswordReading> Read(std::string_view rgba, int width, int height,
                                     std::string_view frame, const TStoredTemplates& stored,
                                     std::string& why) {
  const std::optional<TPicture> picture = PictureOf(rgba, width, height);
  if (!picture) {
    why = Refusal("the pixels do not match the picture's size");
    return std::nullopt;
  }
  TReadOptions options;
  if (!frame.empty()) {
    // An empty frame never gets here and leaves the option at its default. A malformed one is
    // refused, so it cannot pass for a request without a frame.
    options.Frame = FrameOf(frame);
    if (!options.Frame) {
      why = Refusal("the frame is not 8 whole numbers");
      return std::nullopt;
    }
  }
  // Points into the caller's `stored`, which must live until ReadPassword returns; null when there
  // are no usable templates.
  options.Templates = stored.Templates ? &*stored.Templates : nullptr;
  return ReadPassword(*picture, options);
}

}  // namespace

std::string PageReadingText(std::string_view rgba, int width, int height, std::string_view frame,
                            std::string_view templates) {
  const TStoredTemplates stored = TemplatesOf(templates);
  std::string out;
  // `out` receives the error record if Read refuses; otherwise it is still empty and is filled
  // below.
  const std::optional<TPasswordReading> reading = Read(rgba, width, height, frame, stored, out);
  if (!reading) {
    return out;
  }
  out = R"({"found":)";
  out += reading->Found ? "true" : "false";
  out += R"(,"letters":)";
  if (reading->Found) {
    AppendLetters(out, *reading);
  } else {
    out += "[]";
  }
  out += R"(,"candidates":[)";
  // Found is part of the condition, so a reading that found nothing lists no candidates even if it
  // holds some, in step with the empty letters and the null frame and strip.
  for (std::size_t i = 0; reading->Found && i < reading->Candidates.size(); ++i) {
    out += i == 0 ? "" : ",";
    AppendCandidate(out, reading->Candidates[i]);
  }
  out += R"(],"frame":)";
  if (reading->Found) {
    AppendQuad(out, reading->Frame);
  } else {
    out += "null";
  }
  out += R"(,"strip":)";
  if (reading->Found && reading->Strip.Width > 0 && reading->Strip.Height > 0) {
    AppendStrip(out, reading->Strip);
  } else {
    out += "null";
  }
  out += R"(,"templates":")";
  out += stored.Status;
  out += R"("})";
  return out;
}

std::string LearnedTemplatesText(std::string_view rgba, int width, int height,
                                 std::string_view frame, std::string_view templates,
                                 std::string_view password) {
  // Tested before the picture is read, so a wrong password costs no reading.
  const std::optional<TPasswordCode> code = CodeOfKatakana(password);
  if (!code) {
    return Refusal("the password is not 14 letters of the game");
  }
  TStoredTemplates stored = TemplatesOf(templates);
  std::string out;
  const std::optional<TPasswordReading> reading = Read(rgba, width, height, frame, stored, out);
  if (!reading) {
    return out;
  }
  if (!reading->Found) {
    return Refusal("no letters were found there");
  }
  // Starts from a copy of the stored templates, or from an empty set when there were none or they
  // were refused; in that case the new text holds this lesson alone.
  TScreenTemplates learnt = stored.Templates.value_or(TScreenTemplates{});
  // The picture cannot be nullopt here, since Read has already accepted the same pixels and size.
  learnt.Learn(*PictureOf(rgba, width, height), reading->Cells, *code);
  out = R"({"templates":")";
  AppendBase64(out, learnt.ToBytes());
  out += R"(","letters":)";
  AppendNumber(out, LettersWithTemplates(learnt));
  out += '}';
  return out;
}

// An empty text and a damaged one give the same answer, false and 0, as the status is not written.
std::string TemplatesCheckText(std::string_view stored) {
  const TStoredTemplates read = TemplatesOf(stored);
  std::string out = R"({"usable":)";
  out += read.Templates ? "true" : "false";
  out += R"(,"letters":)";
  AppendNumber(out, read.Templates ? LettersWithTemplates(*read.Templates) : 0);
  out += '}';
  return out;
}

}  // namespace ww
