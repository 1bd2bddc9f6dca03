/*
 * Turns a parsed notebook file into the JSON record the page shows, worded in the language asked
 * for. NotebookFileToJson walks the entries and the first few bad lines and hands each to a small
 * converter; BadLineText builds a bad line's sentence from two catalogue lookups, one for the
 * fault and one for the sentence around it. The record has the same six members whether or not the
 * file was readable; only their values differ.
 */
#include "json/notebook_json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "json/word_text.h"

namespace ww {
namespace {

struct TFaultName {
  TNotebookLineFault Fault;
  std::string_view Name;
};

// The names serve both as the record's "fault" value and as the tail of a catalogue key, so a name
// changed here needs its catalogue key changed too.
constexpr std::array FaultNames{
    TFaultName{TNotebookLineFault::Fields, "fields"},
    TFaultName{TNotebookLineFault::Password, "password"},
    TFaultName{TNotebookLineFault::Label, "label"},
    TFaultName{TNotebookLineFault::Time, "time"},
};

std::string_view FaultName(TNotebookLineFault fault) {
  const auto* found = std::find_if(FaultNames.begin(), FaultNames.end(),
                                   [&](const TFaultName& row) { return row.Fault == fault; });
  // A fault without a row in the table passes as "fields", so a new enumerator needs a row of its
  // own.
  return found == FaultNames.end() ? "fields" : found->Name;
}

TJson EntryToJson(const TNotebookEntry& entry) {
  return TJsonObject(3)
      .Add("password", entry.Password)
      .Add("label", entry.Label)
      .Add("saved_at", entry.SavedAt)
      .Take();
}

// The line's number and its fault in the catalogue's words: "page.notebook.fault." and the
// fault's name.
std::string BadLineText(const TNotebookBadLine& line, TLanguage language) {
  const std::string fault = "page.notebook.fault." + std::string(FaultName(line.Fault));
  return Word(
      "page.notebook.bad_line", language,
      {{"number", std::to_string(line.Number)}, {"fault", std::string(WordOf(fault, language))}});
}

TJson BadLineToJson(const TNotebookBadLine& line, TLanguage language) {
  return TJsonObject(3)
      .Add("number", line.Number)
      .Add("fault", FaultName(line.Fault))
      .Add("text", BadLineText(line, language))
      .Take();
}

}  // namespace

TJson NotebookFileToJson(const TNotebookFile& file, TLanguage language) {
  TJson entries = TJson::array();
  TJson badLines = TJson::array();
  if (file.Readable) {
    for (const TNotebookEntry& entry : file.Entries) {
      entries.push_back(EntryToJson(entry));
    }
    // Of 12 bad lines the first 5 are spelled out, of 2 both are; bad_line_count is taken from the
    // whole list and still says 12.
    const std::size_t shown = std::min(file.BadLines.size(), NotebookBadLinesShown);
    for (std::size_t i = 0; i < shown; ++i) {
      badLines.push_back(BadLineToJson(file.BadLines[i], language));
    }
  }
  // An unreadable file yields a refusal text, empty lists and a count of 0, whatever its BadLines
  // hold; a readable one yields a null refusal.
  return TJsonObject(6)
      .Add("readable", file.Readable)
      .Add("refusal", file.Readable
                          ? TJson()
                          : TJson(std::string(Word("page.notebook.not_a_notebook", language))))
      .Add("encoding", TextEncodingName(file.Encoding))
      .Add("entries", std::move(entries))
      .Add("bad_line_count", file.Readable ? file.BadLines.size() : 0)
      .Add("bad_lines", std::move(badLines))
      .Take();
}

TJson NotebookLimitsToJson() {
  return TJsonObject(1).Add("label_max_chars", NotebookLabelMaxChars).Take();
}

}  // namespace ww
