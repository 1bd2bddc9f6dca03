/*
 * Reads the command line's texts for a state: flag settings such as "FIELD=0", and the bullet
 * count. What cannot be read ends in a TUsageError whose message quotes the user's text. Flags are
 * looked up by key, while the count goes through the bullet field's own normalization, with a
 * check added for text that it turned into 0.
 */
#include "cli/field_argument.h"

#include <string>

#include "cli/usage_error.h"
#include "json/ascii_case.h"
#include "rules/bullet_text.h"

namespace ww {
namespace {

// The blanks the bullet field's conversion skips before a number.
constexpr std::string_view Blanks = " \t";

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// BULLET and ENCRYPTION are settings keys too, but they take numbers through their options.
bool IsNumberField(std::string_view name) {
  return EqualsIgnoringAsciiCase(name, "BULLET") || EqualsIgnoringAsciiCase(name, "ENCRYPTION");
}

// Blanks, an optional sign, then zeros only: the texts that really mean 0.
bool SpellsZero(std::string_view text) {
  // "  -00" passes: the blanks and the sign go, and "00" holds nothing but zeros. A lone "-"
  // leaves nothing and fails, as do blanks alone.
  const std::size_t start = text.find_first_not_of(Blanks);
  if (start == std::string_view::npos) {
    return false;
  }
  std::string_view rest = text.substr(start);
  if (rest.front() == '+' || rest.front() == '-') {
    rest.remove_prefix(1);
  }
  return !rest.empty() && rest.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

TFieldSetting ParseFieldArgument(std::string_view argument) {
  const std::size_t equals = argument.find('=');
  // Without an equals sign `equals` is npos, and substr then yields the whole argument as the
  // name.
  const std::string_view name = argument.substr(0, equals);
  TFieldSetting setting;
  if (!FlagFromKey(name, setting.Flag)) {
    // Asked after the flag lookup has failed, so that these two names get a hint at their options
    // instead of "unknown field".
    if (IsNumberField(name)) {
      throw TUsageError("field " + Quoted(name) + " is set with --bullet or --encryption");
    }
    throw TUsageError("unknown field " + Quoted(name) +
                      "; fields are the settings keys of the 36 flags, such as PARTY_FUMA "
                      "(see wwpass fabricate --help)");
  }
  if (equals == std::string_view::npos) {
    return setting;
  }
  // The split is at the first equals sign, so "FIELD=1=0" has the value "1=0" and is refused, as
  // is the empty value of "FIELD=".
  const std::string_view value = argument.substr(equals + 1);
  if (value != "0" && value != "1") {
    throw TUsageError("field " + Quoted(argument) + ": a field takes the value 0 or 1");
  }
  setting.Value = value == "1";
  return setting;
}

std::int32_t BulletFromArgument(std::string_view text) {
  const TBulletNormalization normalized = NormalizeBulletText(text);
  // A "0" is accepted when the text was empty or spells zero; otherwise it stands for text that
  // was no number.
  if (normalized.Text == "0" && !normalized.WasEmpty && !SpellsZero(text)) {
    throw TUsageError("--bullet " + Quoted(text) +
                      " is no number: give a decimal count such as 100");
  }
  return BulletValue(normalized.Text);
}

}  // namespace ww
