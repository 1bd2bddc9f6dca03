#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/password_data.h"
#include "rules/finding.h"
#include "rules/highlight_target.h"

namespace ww {

// The languages the texts a person reads come in. The window speaks Japanese only.
enum class TLanguage : std::uint8_t { Japanese, English };
inline constexpr std::array<TLanguage, 2> Languages = {TLanguage::Japanese, TLanguage::English};

// The rule's stable name ("too_few_keys"), ASCII; scripts and the page key on it.
std::string_view FindingRuleName(TFindingRule rule);
// How grave a finding of the rule is: Error or Warning.
THighlightLevel FindingLevel(TFindingRule rule);
// "Error" or "Warning", as records name a level for scripts and the page.
std::string_view FindingLevelName(THighlightLevel level);
// The name of a flag's box: its window caption in Japanese.
std::string_view BoxName(TFlag flag, TLanguage language);

// The one line a person reads for a finding, UTF-8. The Japanese line is the window's.
std::string FindingLine(const TFinding& finding, TLanguage language = TLanguage::Japanese);

}  // namespace ww
