/*
 * Puts one bit of a password's layout into words: its number, what it carries and, when known, its
 * value. BitWords reads the bit from a JSON object with the members bit, carries, set and index,
 * and gets the name through CarriedName, which falls back on CountName for fields that are no
 * flag.
 */
#include "json/bit_words.h"

#include <algorithm>

#include "codec/password_data.h"

namespace ww {
namespace {

// A box as "group, box"; a count by its name.
std::string CarriedName(std::string_view field, TLanguage language) {
  const auto* flag = std::find_if(FlagTable.begin(), FlagTable.end(),
                                  [field](const TFlagInfo& info) { return info.Key == field; });
  if (flag == FlagTable.end()) {
    return CountName(field, language);
  }
  return Word("anatomy.box", language,
              {{"group", std::string(GroupName(flag->Group, language))},
               {"box", std::string(BoxName(flag->Flag, language))}});
}

}  // namespace

std::string CountName(std::string_view field, TLanguage language) {
  return std::string(WordOf("anatomy.carries." + std::string(field), language));
}

std::string BitWords(const TJson& bit, TLanguage language) {
  // The JSON counts bits from 0 and the text from 1, so bit 0 reads as 1.
  const std::string number = std::to_string(bit["bit"].get<int>() + 1);
  if (bit["carries"].is_null()) {
    return Word("anatomy.bit", language,
                {{"bit", number}, {"carries", std::string(Word("anatomy.nothing", language))}});
  }
  const std::string name = CarriedName(bit["carries"].get<std::string>(), language);
  // When set is not a boolean the value is unknown, and the text then leaves out both the ticked
  // wording and the value.
  const bool known = bit["set"].is_boolean();
  const bool set = known && bit["set"].get<bool>();
  std::string carries;
  // Without an index the bit is the whole of what it carries, so it can be called ticked or
  // unticked; one bit of a larger field gets its index instead, given as stored with no 1 added.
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

}  // namespace ww
