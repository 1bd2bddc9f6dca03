/*
 * Reads notebook text, one entry per line with password, name and time between tabs, and works out
 * which entries a notebook does not hold yet. ReadNotebookFile decodes the bytes, splits them into
 * lines and passes each one that is not skipped to ReadImportedLine, which takes either the three
 * fields or a password alone. Each field goes through its own cleaning function, which returns one
 * canonical form or nothing, so entries can later be compared as plain strings. PlanNotebookImport
 * then runs the entries past those of the known text. The splitting functions return views into
 * their argument, which must outlive them.
 */
#include "entry/notebook_text.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>

#include "entry/password_field.h"
#include "entry/sjis.h"
#include "entry/utf8_character.h"

namespace ww {
namespace {

constexpr std::size_t PasswordLetters = 14;
constexpr std::string_view Question = "\x81\x48";  // ？ in Shift_JIS

// What each fault says after the line's number; the time's text goes into its line.
struct TFaultWording {
  TNotebookLineFault Fault;
  std::string_view Text;
};

// Rows are found by their Fault and not by index, so their order is free; a fault without a row
// would show only its line number.
constexpr std::array<TFaultWording, 4> FaultWordings = {{
    {TNotebookLineFault::Fields, "パスワード、名前、日時の3つがタブで区切られていません。"},
    {TNotebookLineFault::Password, "パスワードが、かなにして14文字になりません。"},
    {TNotebookLineFault::Label, "名前が空か、長すぎるか、制御文字を含んでいます。"},
    {TNotebookLineFault::Time, "日時（例: 2026-12-16T22:03:42.000Z）が読めません。"},
}};

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives three. Even an empty line
// gives one empty field, which is why callers may read fields[0] unchecked.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) {
      return fields;
    }
    start = tab + 1;
  }
}

bool IsWhiteSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0' || c == U'\r' || c == U'\n' ||
         c == U'\f' || c == U'\v';
}

// Covers 00 to 1F, 7F and 80 to 9F. CleanLabel asks IsWhiteSpace first, so a tab or line end
// becomes a space there instead of refusing the label.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The label with each run of white space made one space and none at either end; nothing when
// it is empty, too long or holds a control character.
std::optional<std::string> CleanLabel(std::string_view text) {
  std::string label;
  std::size_t units = 0;
  bool pendingSpace = false;
  for (std::size_t at = 0; at < text.size();) {
    const TUtf8Character c = ReadUtf8Character(text.substr(at));
    if (!c.WellFormed) {
      return std::nullopt;
    }
    if (IsWhiteSpace(c.CodePoint)) {
      // The space is only remembered here and written when another visible character follows, so
      // none is left at the end; an empty label means the run is at the start and is dropped. "  a
      // b " becomes "a b", 3 units.
      pendingSpace = !label.empty();
    } else if (IsControl(c.CodePoint)) {
      return std::nullopt;
    } else {
      if (pendingSpace) {
        label += ' ';
        ++units;
        pendingSpace = false;
      }
      label += text.substr(at, c.Length);
      // Counts UTF-16 code units: a character above FFFF is a surrogate pair there and costs two
      // of NotebookLabelMaxChars.
      units += c.CodePoint > 0xFFFF ? 2 : 1;
    }
    at += c.Length;
  }
  if (label.empty() || units > NotebookLabelMaxChars) {
    return std::nullopt;
  }
  return label;
}

// A password of exactly the game's 14 letters once folded as the password field folds it.
std::optional<std::string> CleanPassword(std::string_view text) {
  const std::string folded = FoldPasswordInput(text);
  // The folded text is Shift_JIS with two bytes per letter, so 14 letters are 28 bytes. Whether a
  // letter belongs to the alphabet of its position is not checked here.
  if (folded.size() != PasswordLetters * 2) {
    return std::nullopt;
  }
  for (std::size_t at = 0; at < folded.size(); at += 2) {
    if (folded.substr(at, 2) == Question) {
      return std::nullopt;
    }
  }
  return SjisToUtf8(folded);
}

// Reads digits at a fixed width from `text` at `at`, moving on.
class TTimeReader {
 public:
  explicit TTimeReader(std::string_view text) : text_(text) {}

  // On failure the reading position stays where it was. The widths used are at most 4, so the
  // value cannot overflow an int.
  std::optional<int> Digits(std::size_t width) {
    if (at_ + width > text_.size()) {
      return std::nullopt;
    }
    int value = 0;
    const char* first = text_.data() + at_;
    const auto [end, error] = std::from_chars(first, first + width, value);
    // from_chars stops early at a non-digit, which the end test catches ("7:" at width 2), and it
    // accepts a minus sign, which would let "-5" pass as two digits without the sign test.
    if (error != std::errc() || end != first + width || *first == '+' || *first == '-') {
      return std::nullopt;
    }
    at_ += width;
    return value;
  }

  // Moves on only when the character matches, so alternatives can be tried one after another at
  // the same place.
  bool Skip(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  std::optional<char> Peek() const {
    return at_ < text_.size() ? std::optional<char>(text_[at_]) : std::nullopt;
  }

  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// The milliseconds of a fraction of a second (any number of digits, at least one).
std::optional<int> Milliseconds(TTimeReader& reader) {
  int milliseconds = 0;
  int digits = 0;
  while (reader.Peek() && *reader.Peek() >= '0' && *reader.Peek() <= '9') {
    const int digit = *reader.Digits(1);
    if (digits < 3) {
      milliseconds = milliseconds * 10 + digit;
    }
    ++digits;
  }
  if (digits == 0) {
    return std::nullopt;
  }
  for (; digits < 3; ++digits) {
    milliseconds *= 10;
  }
  return milliseconds;
}

// The offset of the zone in minutes east of UTC: "Z", "+09:00", "-0530".
std::optional<int> ZoneMinutes(TTimeReader& reader) {
  if (reader.Skip('Z') || reader.Skip('z')) {
    return 0;
  }
  const int sign = reader.Skip('+') ? 1 : reader.Skip('-') ? -1 : 0;
  const std::optional<int> hours = sign != 0 ? reader.Digits(2) : std::nullopt;
  if (!hours) {
    return std::nullopt;
  }
  reader.Skip(':');
  const std::optional<int> minutes = reader.Digits(2);
  if (!minutes || *hours > 23 || *minutes > 59) {
    return std::nullopt;
  }
  return sign * (*hours * 60 + *minutes);
}

// An ISO 8601 date and time with its zone ("2026-12-16T22:03:42.123Z", "2026-12-16 07:03+09:00")
// as UTC with milliseconds, the form the page writes.
std::optional<std::string> CleanTime(std::string_view text) {
  using namespace std::chrono;
  TTimeReader reader(text);
  const std::optional<int> y = reader.Digits(4);
  // Each part is read only if the one before it was, so an empty minute stands for a failure
  // anywhere up to there, and the test of `mi` alone makes y, mo, d and h usable below.
  const std::optional<int> mo = y && reader.Skip('-') ? reader.Digits(2) : std::nullopt;
  const std::optional<int> d = mo && reader.Skip('-') ? reader.Digits(2) : std::nullopt;
  const std::optional<int> h = d && (reader.Skip('T') || reader.Skip('t') || reader.Skip(' '))
                                   ? reader.Digits(2)
                                   : std::nullopt;
  const std::optional<int> mi = h && reader.Skip(':') ? reader.Digits(2) : std::nullopt;
  if (!mi) {
    return std::nullopt;
  }
  std::optional<int> s = 0;
  std::optional<int> ms = 0;
  // Seconds may be left out and count as 0, but once the colon is there two digits must follow;
  // otherwise `s` is empty, the zone is not read and the time is refused.
  if (reader.Skip(':')) {
    s = reader.Digits(2);
    if (s && reader.Skip('.')) {
      ms = Milliseconds(reader);
    }
  }
  const std::optional<int> zone = s && ms ? ZoneMinutes(reader) : std::nullopt;
  // The date may be impossible at this point, such as February 30; ok() below must turn it down
  // before it is converted to sys_days.
  const year_month_day date{year(*y), month(static_cast<unsigned>(*mo)),
                            day(static_cast<unsigned>(*d))};
  if (!zone || !reader.AtEnd() || !date.ok() || *h > 23 || *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  // A zone is whole minutes under a day, so it moves the minute of the day and at most one day;
  // the seconds stay as they are.
  constexpr int MinutesPerDay = 24 * 60;
  // Local time minus the offset is UTC. "2026-12-16 07:03+09:00" gives 423 - 540 = -117, so the
  // day moves by -1 and the minute becomes 1323, which is 22:03 on December 15.
  const int minute = *h * 60 + *mi - *zone;
  const int dayMoved = minute < 0 ? -1 : minute >= MinutesPerDay ? 1 : 0;
  const int utcMinute = minute - dayMoved * MinutesPerDay;
  // Going through sys_days carries the moved day over the ends of months and years.
  const year_month_day utcDate(sys_days(date) + days(dayMoved));
  const int utcYear = static_cast<int>(utcDate.year());
  // Moving the day can leave the four-digit years: the first hours of year 0 in an eastern zone
  // fall in year -1, the last of 9999 in a western one in 10000.
  if (utcYear < 0 || utcYear > 9999) {
    return std::nullopt;
  }
  std::string shown;
  // Writes exactly `width` digits from the highest place down, with leading zeros: 7 at width 2
  // gives "07".
  const auto digits = [&shown](int value, int width, char after) {
    for (int place = width; place-- > 0;) {
      int tens = 1;
      for (int i = 0; i < place; ++i) {
        tens *= 10;
      }
      shown += static_cast<char>('0' + value / tens % 10);
    }
    if (after != 0) {
      shown += after;
    }
  };
  digits(utcYear, 4, '-');
  digits(static_cast<int>(static_cast<unsigned>(utcDate.month())), 2, '-');
  digits(static_cast<int>(static_cast<unsigned>(utcDate.day())), 2, 'T');
  digits(utcMinute / 60, 2, ':');
  digits(utcMinute % 60, 2, ':');
  digits(*s, 2, '.');
  digits(*ms, 3, 'Z');
  return shown;
}

// Bytes that no text holds: control characters other than tab and line ends.
bool IsText(std::string_view utf8) {
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7F) {
      return false;
    }
  }
  return true;
}

// Blank lines are kept so that an index plus one is the line's number in the file; a line end at
// the very end adds no empty line. One CR before the LF is removed.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The entries a notebook's own text holds, as the page's duplicates are told apart: by password
// and name, and by password alone.
struct TKnownEntries {
  std::set<std::string> Named;
  std::set<std::string> Passwords;

  // A label holds no tab, since it was split at tabs or had its white space turned into spaces, so
  // the last tab marks where the password ends.
  static std::string Key(std::string_view password, std::string_view label) {
    std::string key(password);
    key += '\t';
    key += label;
    return key;
  }

  // Whether `entry` is there already; else it is from now on.
  bool Take(const TNotebookEntry& entry) {
    // A password alone matches any entry with that password, whatever its name; a named entry
    // needs both to be equal. Order therefore matters: a named entry followed by its bare password
    // leaves one, the other way round leaves both.
    const bool there = entry.PasswordAlone() ? Passwords.contains(entry.Password)
                                             : Named.contains(Key(entry.Password, entry.Label));
    if (!there) {
      Named.insert(Key(entry.Password, entry.Label));
      Passwords.insert(entry.Password);
    }
    return there;
  }
};

// Fields are taken as written, without folding or cleaning, so an entry is recognised only if the
// known text holds the same canonical form. A line without a tab counts as having an empty name.
TKnownEntries ReadKnownEntries(std::string_view known) {
  TKnownEntries entries;
  for (const std::string_view line : SplitLines(known)) {
    if (IsNotebookSkippedLine(line)) {
      continue;
    }
    const std::vector<std::string_view> fields = SplitTabs(line);
    const std::string_view label = fields.size() > 1 ? fields[1] : std::string_view();
    entries.Named.insert(TKnownEntries::Key(fields[0], label));
    entries.Passwords.insert(std::string(fields[0]));
  }
  return entries;
}

}  // namespace

// "#" counts only in the first column, while a line of nothing but spaces, tabs and CR is blank
// and is no fault.
bool IsNotebookSkippedLine(std::string_view utf8Line) {
  const std::size_t first = utf8Line.find_first_not_of(" \t\r");
  return first == std::string_view::npos || utf8Line.starts_with('#');
}

std::string_view NotebookPasswordField(std::string_view utf8Line) {
  // A tab elsewhere is a separator in a pasted password, not the end of its field.
  const std::vector<std::string_view> fields = SplitTabs(utf8Line);
  return fields.size() == 3 && CleanTime(fields[2]) ? fields[0] : utf8Line;
}

// Fields are checked from left to right and only the first fault is reported.
std::variant<TNotebookEntry, TNotebookLineFault> ReadNotebookLine(std::string_view utf8Line) {
  const std::vector<std::string_view> fields = SplitTabs(utf8Line);
  if (fields.size() != 3) {
    return TNotebookLineFault::Fields;
  }
  std::optional<std::string> password = CleanPassword(fields[0]);
  if (!password) {
    return TNotebookLineFault::Password;
  }
  std::optional<std::string> label = CleanLabel(fields[1]);
  if (!label) {
    return TNotebookLineFault::Label;
  }
  std::optional<std::string> time = CleanTime(fields[2]);
  if (!time) {
    return TNotebookLineFault::Time;
  }
  return TNotebookEntry{std::move(*password), std::move(*label), std::move(*time)};
}

std::variant<TNotebookEntry, TNotebookLineFault> ReadImportedLine(std::string_view utf8Line) {
  // A single tab commits the line to the three-field form, so a password pasted with tabs inside
  // it is a Fields fault here.
  if (utf8Line.find('\t') != std::string_view::npos) {
    return ReadNotebookLine(utf8Line);
  }
  std::optional<std::string> password = CleanPassword(utf8Line);
  if (!password) {
    return TNotebookLineFault::Password;
  }
  return TNotebookEntry{std::move(*password), {}, {}};
}

TNotebookFile ReadNotebookFile(std::string_view bytes) {
  TNotebookFile file;
  const TByteOrderMark mark = FindByteOrderMark(bytes);
  bytes.remove_prefix(mark.Length);
  file.Encoding = mark.Encoding;
  std::optional<std::string> text = DecodeToUtf8(bytes, mark.Encoding);
  // Decoding that changed nothing means the bytes were UTF-8 already; plain ASCII counts as UTF-8
  // too. The mark has to be removed before this comparison.
  if (text && file.Encoding == TTextEncoding::Auto) {
    file.Encoding = *text == bytes ? TTextEncoding::Utf8 : TTextEncoding::ShiftJis;
  }
  if (!text || !IsText(*text)) {
    return file;
  }
  const std::vector<std::string_view> lines = SplitLines(*text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsNotebookSkippedLine(lines[i])) {
      continue;
    }
    auto read = ReadImportedLine(lines[i]);
    if (auto* entry = std::get_if<TNotebookEntry>(&read)) {
      file.Entries.push_back(std::move(*entry));
    } else {
      // The line is copied because the views point into `text`, which ends with this function.
      file.BadLines.push_back({i + 1, std::get<TNotebookLineFault>(read), std::string(lines[i])});
    }
  }
  // One good line is enough, and so is a file with no entries and no faults; if every line that
  // was read failed, the file is not taken for a notebook.
  file.Readable = !file.Entries.empty() || file.BadLines.empty();
  return file;
}

TNotebookImport PlanNotebookImport(std::string_view bytes, std::string_view known) {
  TNotebookImport plan{.File = ReadNotebookFile(bytes), .Fresh = {}, .Already = 0};
  TKnownEntries entries = ReadKnownEntries(known);
  for (TNotebookEntry& entry : plan.File.Entries) {
    // Take also records the entry, so a repeat within the imported file counts as already there.
    if (entries.Take(entry)) {
      ++plan.Already;
    } else {
      // Copied, not moved, because File.Entries stays part of the plan.
      plan.Fresh.push_back(entry);
    }
  }
  return plan;
}

// Compares the fields exactly as they stand. A line without a tab never matches, even for an empty
// label.
bool NotebookHolds(std::string_view known, std::string_view password, std::string_view label) {
  for (const std::string_view line : SplitLines(known)) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (!IsNotebookSkippedLine(line) && fields.size() > 1 && fields[0] == password &&
        fields[1] == label) {
      return true;
    }
  }
  return false;
}

std::optional<TNotebookEntry> CheckStoredNotebookEntry(std::string_view password,
                                                       std::string_view label,
                                                       std::string_view savedAt) {
  // A line end is no letter and no typing: the field never held one, so it is dropped rather
  // than read as an unknown letter.
  std::string oneLine;
  for (const char c : password) {
    if (c != '\r' && c != '\n') {
      oneLine += c;
    }
  }
  const std::string folded = FoldPasswordInput(oneLine);
  std::optional<std::string> cleanLabel = CleanLabel(label);
  std::optional<std::string> time = CleanTime(savedAt);
  // Looser than an import: the password need not have 14 letters and may hold "？", as long as
  // something is left after folding. Name and time must still be valid.
  if (folded.empty() || !cleanLabel || !time) {
    return std::nullopt;
  }
  return TNotebookEntry{SjisToUtf8(folded), std::move(*cleanLabel), std::move(*time)};
}

std::string NotebookBadLineText(const TNotebookBadLine& line) {
  std::string text = std::to_string(line.Number) + "行目: ";
  for (const TFaultWording& row : FaultWordings) {
    if (row.Fault == line.Fault) {
      text += row.Text;
    }
  }
  return text;
}

std::string_view NotebookRefusalText() {
  return "このファイルはパスワード帳ではありません。何も取り込んでいません。";
}

}  // namespace ww
