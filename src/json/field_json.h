#pragma once

#include <string>
#include <string_view>

#include "json/json.h"
#include "rules/catalogue.h"

namespace ww {

// What a page shows of the text in its password field, from one analysis of it, so that the
// verdict can follow every keystroke: "analysis" (the record of AnalysisToJson), "shown_marks"
// (the colour each of its marks shows, a key box without one showing its group's), "explain" (the
// anatomy as a strip of the letters shows it: WriteStrip), "summary" (the short state
// summary, null when nothing was decoded), "letters" (how many letters the fold gave), "missing"
// (how many of the 14 are still to come) and "misplaced" (each letter so far that its position
// cannot hold, with the line that says which letters the position takes) and "romaji" (the Hepburn
// reading of the letters read, grouped as the field shows them, in a language whose reader gets
// one, else null). The lines are in `language`. Written as text, without a tree of the analysis: a
// page's first reading would otherwise spend most of its time parsing the record it had just
// written.
std::string FieldReadingText(std::string_view input, TLanguage language = TLanguage::Japanese);

// The same reading as a tree.
TJson FieldReadingToJson(std::string_view input, TLanguage language = TLanguage::Japanese);

// The letters each position can hold, UTF-8: "odd" for positions 1, 3, ..., 13 and "even" for
// 2, 4, ..., 14, each with its "letters" in the order of the alphabet and their "range".
TJson AlphabetsToJson();

}  // namespace ww
