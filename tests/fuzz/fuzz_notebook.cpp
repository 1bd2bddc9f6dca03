// A notebook file as a player picks it, in any encoding: every entry it accepts holds exactly
// 14 of the game's letters, a label the form's field can hold, and a real time in the form the
// page writes; written back as a line it reads as the same entry. A file without entries but
// with bad lines is refused, and the bad lines are numbered in order. A UTF-8 file reads the
// same with a byte order mark and as UTF-16.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utf8.h>
#include <variant>

#include "codec/letters.h"
#include "entry/notebook_text.h"
#include "entry/sjis.h"
#include "entry/utf8_character.h"
#include "fuzz_require.h"

namespace {

using ww::fuzz::Require;

// Unlike the check on folded text, this does not accept the mark of an unreadable letter. It takes
// a letter of either alphabet and does not look at its position.
bool IsGameLetter(std::string_view unit) {
  for (const ww::TAlphabetLetters* alphabet : {&ww::OddLetters, &ww::EvenLetters}) {
    for (const std::string_view letter : *alphabet) {
      if (unit == letter) {
        return true;
      }
    }
  }
  return false;
}

// Goes through Shift_JIS because the alphabets are stored as two-byte units, 28 bytes for a
// password.
void CheckPassword(const std::string& utf8) {
  const std::string sjis = ww::Utf8ToSjis(utf8);
  Require(sjis.size() == ww::PasswordTextBytes, "a password is 14 two-byte letters");
  for (std::size_t at = 0; at < sjis.size(); at += 2) {
    Require(IsGameLetter(std::string_view(sjis).substr(at, 2)), "a password holds game letters");
  }
  // Catches text that converts to the right letters but is spelled with other characters, which
  // the checks above would let through.
  Require(ww::SjisToUtf8(sjis) == utf8, "a password is its letters and nothing else");
}

void CheckLabel(std::string_view label) {
  Require(!label.empty() && !label.starts_with(' ') && !label.ends_with(' ') &&
              label.find("  ") == std::string_view::npos,
          "a label is trimmed with single spaces");
  // Counts UTF-16 units, as a page's text field does: U+3042 counts 1, and U+1F600, a surrogate
  // pair, counts 2.
  std::size_t units = 0;
  for (std::size_t at = 0; at < label.size();) {
    const ww::TUtf8Character c = ww::ReadUtf8Character(label.substr(at));
    Require(c.WellFormed, "a label is well-formed UTF-8");
    // Leaves the plain space as the one space allowed here, after ruling out the control ranges
    // below 0x20 and from 0x7F to 0x9F.
    Require(c.CodePoint >= 0x20 && !(c.CodePoint >= 0x7F && c.CodePoint < 0xA0) &&
                c.CodePoint != U'\u3000' && c.CodePoint != U'\u00A0',
            "a label holds no control character and no other space");
    units += c.CodePoint > 0xFFFF ? 2 : 1;
    at += c.Length;
  }
  Require(units <= ww::NotebookLabelMaxChars, "a label within the limit");
}

// The caller must have checked that the field lies within the text, since the pointers are not
// bounded here.
int Number(std::string_view text, std::size_t at, std::size_t width) {
  int value = -1;
  const char* first = text.data() + at;
  // from_chars accepts a minus sign and stops quietly at the first non-digit. The test of the
  // first character refuses -1, and the test of the end refuses 1x.
  const auto [end, error] = std::from_chars(first, first + width, value);
  Require(error == std::errc() && end == first + width && *first >= '0' && *first <= '9',
          "a time's field is digits");
  return value;
}

// "2026-12-16T22:03:42.000Z": UTC to the millisecond, a day of the calendar.
void CheckTime(std::string_view time) {
  // A d stands for any digit and the rest for itself. The length is compared first because the
  // loop indexes both texts together.
  constexpr std::string_view Shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  Require(time.size() == Shape.size(), "a time has the page's length");
  for (std::size_t i = 0; i < Shape.size(); ++i) {
    Require(Shape[i] == 'd' ? time[i] >= '0' && time[i] <= '9' : time[i] == Shape[i],
            "a time has the page's form");
  }
  using namespace std::chrono;
  // The form alone would pass 2026-02-30. ok() knows month lengths and leap years, so 2024-02-29
  // is real and 2026-02-29 is not.
  const year_month_day date{year(Number(time, 0, 4)),
                            month(static_cast<unsigned>(Number(time, 5, 2))),
                            day(static_cast<unsigned>(Number(time, 8, 2)))};
  Require(date.ok(), "a time's date is a real day");
  // A leap second, written 60, is refused. The milliseconds need no check, as three digits always
  // make a valid value.
  Require(Number(time, 11, 2) <= 23 && Number(time, 14, 2) <= 59 && Number(time, 17, 2) <= 59,
          "a time's clock is a real one");
}

void CheckEntry(const ww::TNotebookEntry& entry) {
  CheckPassword(entry.Password);
  if (entry.PasswordAlone()) {
    // A line of a plain list: the page names and dates it when it imports it.
    Require(entry.SavedAt.empty(), "a password alone has no time either");
    const auto again = ww::ReadImportedLine(entry.Password);
    const auto* same = std::get_if<ww::TNotebookEntry>(&again);
    Require(same != nullptr && *same == entry, "a password alone written back reads the same");
    return;
  }
  CheckLabel(entry.Label);
  CheckTime(entry.SavedAt);
  const std::string line = entry.Password + "\t" + entry.Label + "\t" + entry.SavedAt;
  const auto again = ww::ReadNotebookLine(line);
  const auto* same = std::get_if<ww::TNotebookEntry>(&again);
  Require(same != nullptr && *same == entry, "an entry written back reads the same");
}

// Leaves out Encoding, which is meant to differ between the files compared. The four-iterator form
// of equal also fails when the counts of bad lines differ.
bool SameLines(const ww::TNotebookFile& a, const ww::TNotebookFile& b) {
  const auto sameBad = [](const ww::TNotebookBadLine& x, const ww::TNotebookBadLine& y) {
    return x.Number == y.Number && x.Fault == y.Fault && x.Text == y.Text;
  };
  return a.Readable == b.Readable && a.Entries == b.Entries &&
         std::equal(a.BadLines.begin(), a.BadLines.end(), b.BadLines.begin(), b.BadLines.end(),
                    sameBad);
}

// Needs well-formed UTF-8, as utf8to16 throws on anything else.
std::string Utf16WithMark(std::string_view utf8, bool bigEndian) {
  std::u16string units;
  utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(units));
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : units) {
    // U+30B3 splits into 0x30 and 0xB3, written in that order for big-endian and reversed for
    // little-endian, to match the mark.
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// The same UTF-8 notebook saved by an editor that marks its encoding, or as UTF-16, reads alike.
void CheckOtherEncodings(std::string_view utf8, const ww::TNotebookFile& file) {
  Require(SameLines(ww::ReadNotebookFile("\xEF\xBB\xBF" + std::string(utf8)), file),
          "a UTF-8 mark changes nothing");
  for (const bool bigEndian : {false, true}) {
    const ww::TNotebookFile wide = ww::ReadNotebookFile(Utf16WithMark(utf8, bigEndian));
    Require(SameLines(wide, file), "UTF-16 reads as UTF-8 does");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ww::TNotebookFile file = ww::ReadNotebookFile(bytes);
  Require(file.Entries.empty() || file.Readable, "a file with entries is read");
  // A file with neither entries nor bad lines, such as an empty one, may still count as readable.
  Require(!file.Readable || !file.Entries.empty() || file.BadLines.empty(),
          "a file of bad lines alone is refused");
  for (const ww::TNotebookEntry& entry : file.Entries) {
    CheckEntry(entry);
  }
  // Starting from 0 forces the first number to be at least 1, and the strict comparison keeps one
  // line from being listed twice.
  std::size_t lastNumber = 0;
  for (const ww::TNotebookBadLine& bad : file.BadLines) {
    Require(bad.Number > lastNumber, "bad lines in order, counted from 1");
    lastNumber = bad.Number;
    Require(!ww::NotebookBadLineText(bad).empty(), "a bad line has words");
  }
  // A file that already has a mark is left out, since a second one would put U+FEFF into the text
  // itself.
  if (file.Encoding == ww::TTextEncoding::Utf8 && !bytes.starts_with("\xEF\xBB\xBF")) {
    CheckOtherEncodings(bytes, file);
  }
  return 0;
}
