#pragma once

#include <string>
#include <string_view>

#include "finder/reading_candidates.h"
#include "json/json.h"
#include "reader/picture.h"
#include "reader/read_password.h"

namespace ww {

// The parts of a reading's record that wwpass read and the page's reader share, written
// without the catalogue or the analysis, so that the page's reader module carries neither.

// Katakana of a Shift_JIS text of letters, UTF-8, converted by arithmetic (every letter is a
// katakana, which Shift_JIS keeps in order at 83 40..83 96): no code page is needed.
std::string KatakanaText(std::string_view sjisLetters);

// [[x, y], ...] of the four corners, each coordinate times `scale`.
TJson QuadToJson(const TQuad& quad, double scale = 1);

// Per position 1..14: {"position", "sure", "choices": its ReadLetterChoices likeliest letters,
// each {"letter", "probability"}}. A position is sure when its likeliest letter has at least
// SureLetterProbability and the first candidate keeps it.
inline constexpr std::size_t ReadLetterChoices = 5;
TJson ReadLettersToJson(const TPasswordReading& reading);

// {"password" (katakana), "sure", "confidence", "changed" (positions 1..14 not holding the
// reader's likeliest letter), "encryption", "has_error"}.
TJson ReadCandidateToJson(const TReadCandidate& candidate);

// The positions 1..14 a candidate changed.
TJson ChangedPositionsToJson(const TReadCandidate& candidate);

}  // namespace ww
