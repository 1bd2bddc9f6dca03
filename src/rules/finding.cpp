/*
 * Turns an input fault into a finding and supplies the value builders and the lookup by name.
 * InputFinding picks the rule and its named values by the fault's kind, then derives the level
 * from that rule.
 */
#include "rules/finding.h"

#include <algorithm>

#include "codec/letters.h"
#include "rules/catalogue.h"

namespace ww {

const TFindingValue* TFinding::Value(std::string_view name) const {
  const auto found = std::find_if(Values.begin(), Values.end(), [name](const TFindingValue& value) {
    return value.Name == name;
  });
  // Points into Values, so it is good only while that vector is unchanged; of equal names the
  // first wins.
  return found == Values.end() ? nullptr : &*found;
}

TFindingValue NumberValue(std::string_view name, int number) {
  return {name, TFindingValueKind::Number, number, {}};
}

TFindingValue FlagValue(std::string_view name, TFlag flag) {
  return {name, TFindingValueKind::Flag, static_cast<int>(flag), {}};
}

TFinding InputFinding(const TInputFault& fault) {
  TFinding finding;
  switch (fault.Kind) {
    case TInputFaultKind::TooFewLetters:
      finding.Rule = TFindingRule::TooFewLetters;
      finding.Values = {NumberValue("length", PasswordLength)};
      break;
    case TInputFaultKind::OutOfRange: {
      const TAlphabet& alphabet = AlphabetOf(fault.Position);
      finding.Rule = TFindingRule::LetterOutOfRange;
      // Position 7, for example, gives parity 1 and the range of that position's own alphabet.
      finding.Values = {
          NumberValue("position", fault.Position),
          {"parity", TFindingValueKind::Parity, fault.Position % 2, {}},
          {"letters", TFindingValueKind::Letters, 0, alphabet.RangeText},
      };
      break;
    }
    case TInputFaultKind::SeparationFailed:
      finding.Rule = TFindingRule::LettersNotSeparable;
      break;
  }
  // Must follow the switch, or the level would be that of the default rule.
  finding.Level = FindingLevel(finding.Rule);
  finding.Marks = {THighlightTarget::Password};
  return finding;
}

}  // namespace ww
