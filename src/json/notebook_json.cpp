#include "json/notebook_json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace ww {
namespace {

struct TFaultName {
  TNotebookLineFault Fault;
  std::string_view Name;
};

constexpr std::array FaultNames{
    TFaultName{TNotebookLineFault::Fields, "fields"},
    TFaultName{TNotebookLineFault::Password, "password"},
    TFaultName{TNotebookLineFault::Label, "label"},
    TFaultName{TNotebookLineFault::Time, "time"},
};

std::string_view FaultName(TNotebookLineFault fault) {
  const auto* found = std::find_if(FaultNames.begin(), FaultNames.end(),
                                   [&](const TFaultName& row) { return row.Fault == fault; });
  return found == FaultNames.end() ? "fields" : found->Name;
}

TJson EntryToJson(const TNotebookEntry& entry) {
  return TJsonObject(3)
      .Add("password", entry.Password)
      .Add("label", entry.Label)
      .Add("saved_at", entry.SavedAt)
      .Take();
}

TJson BadLineToJson(const TNotebookBadLine& line) {
  return TJsonObject(3)
      .Add("number", line.Number)
      .Add("fault", FaultName(line.Fault))
      .Add("text", NotebookBadLineText(line))
      .Take();
}

}  // namespace

TJson NotebookFileToJson(const TNotebookFile& file) {
  TJson entries = TJson::array();
  TJson badLines = TJson::array();
  if (file.Readable) {
    for (const TNotebookEntry& entry : file.Entries) {
      entries.push_back(EntryToJson(entry));
    }
    const std::size_t shown = std::min(file.BadLines.size(), NotebookBadLinesShown);
    for (std::size_t i = 0; i < shown; ++i) {
      badLines.push_back(BadLineToJson(file.BadLines[i]));
    }
  }
  return TJsonObject(6)
      .Add("readable", file.Readable)
      .Add("refusal", file.Readable ? TJson() : TJson(std::string(NotebookRefusalText())))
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
