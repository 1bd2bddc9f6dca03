#include "cli/explain_words.h"

#include <algorithm>
#include <string_view>

#include "codec/password_data.h"

namespace ww {
namespace {

// The counts that several letters share, in the order the text lists their letters.
constexpr std::string_view SharedCounts[] = {"BULLET", "HELD_KEYS", "CHECKSUM_A", "CHECKSUM_B"};

std::string CountName(std::string_view field, TLanguage language) {
  return std::string(WordOf("anatomy.carries." + std::string(field), language));
}

// A box as "group, box"; a count by its name.
std::string CarriedName(std::string_view field, TLanguage language) {
  const auto* flag = std::ranges::find(FlagTable, field, &TFlagInfo::Key);
  if (flag == FlagTable.end()) {
    return CountName(field, language);
  }
  return Word("anatomy.box", language,
              {{"group", std::string(GroupName(flag->Group, language))},
               {"box", std::string(BoxName(flag->Flag, language))}});
}

std::string BitWords(const TJson& bit, TLanguage language) {
  const std::string number = std::to_string(bit["bit"].get<int>() + 1);
  if (bit["carries"].is_null()) {
    return Word("anatomy.bit", language,
                {{"bit", number}, {"carries", std::string(Word("anatomy.nothing", language))}});
  }
  const std::string name = CarriedName(bit["carries"].get<std::string>(), language);
  const bool known = bit["set"].is_boolean();
  const bool set = known && bit["set"].get<bool>();
  std::string carries;
  if (bit["index"].is_null()) {
    carries = name;
    if (known) {
      carries += set ? Word("anatomy.ticked", language) : Word("anatomy.unticked", language);
    }
  } else {
    carries = Word("anatomy.part", language,
                   {{"name", name}, {"index", std::to_string(bit["index"].get<int>())}});
  }
  if (known) {
    carries += Word("anatomy.value", language, {{"value", set ? "1" : "0"}});
  }
  return Word("anatomy.bit", language, {{"bit", number}, {"carries", carries}});
}

std::string PositionList(const TJson& positions) {
  std::string text;
  for (const TJson& p : positions) {
    text += (text.empty() ? "" : " ") + std::to_string(p.get<int>());
  }
  return text;
}

}  // namespace

void AppendExplainWords(std::string& out, const TJson& record, TLanguage language) {
  out += Word("cli.password", language);
  out += ": " + record["password"].get<std::string>() + "\n";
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
      out += "  " + BitWords(bit, language) + "\n";
    }
  }
  for (const std::string_view count : SharedCounts) {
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
