#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codec/analysis.h"
#include "codec/password_data.h"
#include "rules/highlight_target.h"

namespace ww {

// Every rule a finding can come from. The stable names that scripts and the page read are in
// the catalogue (FindingRuleName); a new rule is added at the end.
enum class TFindingRule : std::uint8_t {
  TooFewLetters,
  LetterOutOfRange,
  LettersNotSeparable,
  CheckSumCopiesDiffer,
  ReferencePassword,
  HeldKeysMismatch,
  CheckSumMismatch,
  TooFewKeys,
  TooManyBullets,
  WeaponWithoutMember,
  ShipWeaponWithoutParty,
  RequiredMemberMissing,
  FumaBeforeRyukotsuki,
  RyukotsukiWithoutFuma,
  ObjectsNotPlaced,
  BulletsWrapped,
};
inline constexpr std::size_t FindingRuleCount = 16;

// How a value reads: a number as it is, a flag by its box's name, a parity as the word for
// odd or even, letters as they are in every language.
enum class TFindingValueKind : std::uint8_t { Number, Flag, Parity, Letters };

struct TFindingValue {
  std::string_view Name;  // stable, ASCII
  TFindingValueKind Kind = TFindingValueKind::Number;
  int Number = 0;         // the number, the flag (TFlag) or the parity (1 odd, 0 even)
  std::string_view Text;  // the letters, UTF-8

  bool operator==(const TFindingValue&) const = default;
};

// One finding about a password or a state: which rule, how grave, what it found and which
// controls it marks. Its line for a person is rendered from it (FindingLine).
struct TFinding {
  TFindingRule Rule = TFindingRule::TooFewLetters;
  THighlightLevel Level = THighlightLevel::Error;
  std::vector<TFindingValue> Values;
  std::array<std::optional<THighlightTarget>, 2> Marks{};

  // The value named `name`, if the finding has it.
  const TFindingValue* Value(std::string_view name) const;
};

TFindingValue NumberValue(std::string_view name, int number);
TFindingValue FlagValue(std::string_view name, TFlag flag);

// The finding of an input fault, which marks the password.
TFinding InputFinding(const TInputFault& fault);

}  // namespace ww
