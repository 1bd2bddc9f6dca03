#include "json/notebook_json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "json/notebook_rows_json.h"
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

TJson FreshEntryToJson(const TNotebookEntry& entry, TLanguage language) {
  if (!entry.PasswordAlone()) {
    return EntryToJson(entry);
  }
  return TJsonObject(4)
      .Add("password", entry.Password)
      .Add("label", TJson())
      .Add("saved_at", TJson())
      .Add("summary", NotebookSummaryToJson(entry.Password, language))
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

// The record of a file whose entries are given already as `entries`: those it holds, or those it
// adds with the count of those there already (`already`, for an import).
TJson FileRecord(const TNotebookFile& file, TJson entries, const std::size_t* already,
                 TLanguage language) {
  TJson badLines = TJson::array();
  if (file.Readable) {
    const std::size_t shown = std::min(file.BadLines.size(), NotebookBadLinesShown);
    for (std::size_t i = 0; i < shown; ++i) {
      badLines.push_back(BadLineToJson(file.BadLines[i], language));
    }
  }
  TJsonObject record(7);
  record.Add("readable", file.Readable)
      .Add("refusal", file.Readable
                          ? TJson()
                          : TJson(std::string(Word("page.notebook.not_a_notebook", language))))
      .Add("encoding", TextEncodingName(file.Encoding))
      .Add("entries", file.Readable ? std::move(entries) : TJson::array());
  if (already != nullptr) {
    record.Add("already", file.Readable ? *already : 0);
  }
  return record.Add("bad_line_count", file.Readable ? file.BadLines.size() : 0)
      .Add("bad_lines", std::move(badLines))
      .Take();
}

}  // namespace

TJson NotebookFileToJson(const TNotebookFile& file, TLanguage language) {
  TJson entries = TJson::array();
  for (const TNotebookEntry& entry : file.Entries) {
    entries.push_back(EntryToJson(entry));
  }
  return FileRecord(file, std::move(entries), nullptr, language);
}

TJson NotebookImportToJson(const TNotebookImport& plan, TLanguage language) {
  TJson entries = TJson::array();
  for (const TNotebookEntry& entry : plan.Fresh) {
    entries.push_back(FreshEntryToJson(entry, language));
  }
  return FileRecord(plan.File, std::move(entries), &plan.Already, language);
}

TJson NotebookHoldsToJson(std::string_view known, std::string_view password,
                          std::string_view label) {
  return TJsonObject(1).Add("held", NotebookHolds(known, password, label)).Take();
}

TJson NotebookLimitsToJson() {
  return TJsonObject(1).Add("label_max_chars", NotebookLabelMaxChars).Take();
}

}  // namespace ww
