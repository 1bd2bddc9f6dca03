/*
 * Turns one explain record into text in the player's language, appended to the caller's string.
 * The password, the encryption and the letters come first, then the letters that carry the shared
 * counts, and last the letters to read again, if there are some. The wording is looked up with the
 * language given, except for the bits, whose sentences the record already holds.
 */
#include "cli/explain_words.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "json/bit_words.h"

namespace ww {
namespace {

// The counts that several letters share, in the order the text lists their letters.
constexpr std::string_view SharedCounts[] = {"BULLET", "HELD_KEYS", "CHECKSUM_A", "CHECKSUM_B"};

// Positions of a record ([2, 10]) as the text lists them: "2 10".
std::string PositionList(const TJson& positions) {
  std::string text;
  for (const TJson& p : positions) {
    // The space goes in front of a number once something is written, so an empty array gives an
    // empty string.
    text += (text.empty() ? "" : " ") + std::to_string(p.get<int>());
  }
  return text;
}

}  // namespace

void AppendExplainWords(std::string& out, const TJson& record, TLanguage language) {
  out += Word("cli.password", language);
  out += ": " + record["password"].get<std::string>() + "\n";
  // Null has to be ruled out first, because reading it as an int throws.
  out += record["encryption"].is_null()
             ? std::string(Word("cli.explain.no_encryption", language))
             : Word("cli.explain.encryption", language,
                    {{"encryption", std::to_string(record["encryption"].get<int>())}});
  out += "\n";
  for (const TJson& letter : record["letters"]) {
    const std::string glyph = letter["letter"].get<std::string>();
    out += Word(
        "cli.explain.letter", language,
        {{"position", std::to_string(letter["position"].get<int>())},
         {"letter", glyph.empty() ? std::string(Word("cli.explain.no_letter", language)) : glyph}});
    out += "\n";
    for (const TJson& bit : letter["bits"]) {
      // The sentence is copied as it stands: `language` does not reach it, so the record must have
      // been made in the same language.
      out += "  " + bit["words"].get<std::string>() + "\n";
    }
  }
  for (const std::string_view count : SharedCounts) {
    // The record is const, and nlohmann's const operator[] requires the key to exist, so "fields"
    // must hold all four names.
    out += Word("cli.explain.carriers", language,
                {{"name", CountName(count, language)},
                 {"positions", PositionList(record["fields"][std::string(count)])}});
    out += "\n";
  }
  if (!record["read_again"].empty()) {
    out += Word("cli.explain.read_again", language,
                {{"positions", PositionList(record["read_again"])}});
    out += "\n";
  }
}

}  // namespace ww
