#pragma once

#include <string>
#include <string_view>

#include "json/json.h"
#include "reader/read_password.h"
#include "rules/catalogue.h"

namespace ww {

// The record of one picture of `wwpass read --json`: "image" (its name as given), "error" (null,
// or {"reason", "line"} for a file that gave no picture), "found", "sure" (the first candidate
// is sure), "letters" (as ReadLettersToJson; [] when not found), "candidates" (likeliest first,
// each the analysis record of its password followed by "sure", "confidence", "changed" and
// "log_likelihood"), "frame" and "cells" (the reading's corners times `scale`, in the file's
// pixels; null and [] when not found) and "lines" (what the reading comes to, in `language`).
TJson ReadingToJson(std::string_view image, const TPasswordReading& reading, double scale,
                    TLanguage language = TLanguage::Japanese);

// The same record for a file that gave no picture: `reason` names why for scripts
// ("not_an_image", "too_large", ...), `line` says it to a person.
TJson UnreadPictureToJson(std::string_view image, std::string_view reason, const std::string& line);

// What a reading comes to, in one line: read with certainty, read without, or no password found.
std::string ReadingVerdict(const TPasswordReading& reading, TLanguage language);

}  // namespace ww
