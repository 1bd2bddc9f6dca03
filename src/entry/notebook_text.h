#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "entry/text_decoding.h"

namespace ww {

// The notebook's text format: one entry a line (password, tab, label, tab, the time it was
// saved in ISO 8601), after a first line starting with "#". The page writes and reads it, and
// `wwpass` reads its passwords. A line without a tab is a password alone, as a plain list of
// passwords holds it (the file a player keeps by hand, which `wwpass` reads as well).

// A label holds at most this many characters, counted as the form's label field counts them
// (in UTF-16 units: a character beyond U+FFFF counts two).
inline constexpr std::size_t NotebookLabelMaxChars = 100;

struct TNotebookEntry {
  std::string Password;  // the 14 letters, katakana in UTF-8
  std::string Label;     // runs of white space made one space, trimmed; empty for a password alone
  std::string SavedAt;   // UTC, as "2026-12-16T22:03:42.000Z"; empty for a password alone
  bool operator==(const TNotebookEntry&) const = default;

  // A line of a plain list: the page names it and dates it as it does a save without a name.
  bool PasswordAlone() const { return Label.empty(); }
};

// Why a line is no entry, in the order it is checked.
enum class TNotebookLineFault {
  Fields,    // not three fields separated by tabs
  Password,  // not exactly 14 of the game's letters once folded
  Label,     // empty, too long, or holding control characters
  Time,      // no real date and time with its zone
};

struct TNotebookBadLine {
  std::size_t Number = 0;  // counted from 1
  TNotebookLineFault Fault = TNotebookLineFault::Fields;
  std::string Text;  // the line as read, for the message
};

// A blank line and a comment line ("#…") are skipped without a word.
bool IsNotebookSkippedLine(std::string_view utf8Line);

// The password field of a line of the notebook's export (password, label and time apart by
// tabs); any other line is all password, its tabs keeping letters apart.
std::string_view NotebookPasswordField(std::string_view utf8Line);

// One line of the format (not a skipped one).
std::variant<TNotebookEntry, TNotebookLineFault> ReadNotebookLine(std::string_view utf8Line);

// One line of a file a player imports: a line of the format, or a password alone.
std::variant<TNotebookEntry, TNotebookLineFault> ReadImportedLine(std::string_view utf8Line);

// A notebook file as a player picks it: in any of the encodings players have. It is readable
// when its bytes are text and some line is an entry (or it holds no line but skipped ones).
struct TNotebookFile {
  bool Readable = false;
  TTextEncoding Encoding = TTextEncoding::Auto;  // what it was read as
  std::vector<TNotebookEntry> Entries;
  std::vector<TNotebookBadLine> BadLines;
};

TNotebookFile ReadNotebookFile(std::string_view bytes);

// What a file adds to a notebook that holds `known` (the notebook's own text, as it exports it:
// one entry a line). The same password under the same name is the same entry; a password alone
// is there already when any entry holds it; a line the file repeats is added once.
struct TNotebookImport {
  TNotebookFile File;
  std::vector<TNotebookEntry> Fresh;  // in the file's order
  std::size_t Already = 0;
};

TNotebookImport PlanNotebookImport(std::string_view bytes, std::string_view known);

// Whether the notebook `known` (its own text) holds `password` under `label` already.
bool NotebookHolds(std::string_view known, std::string_view password, std::string_view label);

// An entry as the page kept it in the browser's storage, checked as a line of a file is: the
// password folded as the field folds it (never holding a tab or line end; it may be short of 14
// letters, as the field was when it was saved), the label and the time cleaned. Nothing when one
// of them cannot be read, or the password is empty.
std::optional<TNotebookEntry> CheckStoredNotebookEntry(std::string_view password,
                                                       std::string_view label,
                                                       std::string_view savedAt);

// What the page says of a bad line ("3行目: …") and of a file that is no notebook.
std::string NotebookBadLineText(const TNotebookBadLine& line);
std::string_view NotebookRefusalText();

}  // namespace ww
