/*
 * Keeps an INI file as one byte buffer plus a list of sections, whose names and entry lines are
 * offset and length pairs into that buffer. SetText fills the buffer and splits it into lines; the
 * Read and Write methods find a section, then the entry in it; Text joins the pieces again. A
 * write appends its new line to the buffer and points the entry at it, so replaced bytes stay
 * there, unreferenced, until the next SetText. Offsets survive the buffer's growth, views into it
 * do not.
 */
#include "services/settings_document.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "entry/sjis.h"
#include "services/settings_integer.h"

namespace ww {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// Changes A to Z only and ignores the locale, so bytes from 0x80 up compare as they are.
unsigned char AsciiLower(unsigned char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Names match without regard to ASCII letter case. The second byte of a two-byte Shift_JIS
// character may look like an ASCII letter ("ア" is 83 41) and must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    // A lead byte takes its second byte along, compared exactly: 83 41 and 83 61 are different
    // characters although 41 and 61 are "A" and "a". A lead byte at the very end has no partner;
    // the increment then just ends the loop.
    if (IsSjisLeadByte(x)) {
      if (x != y)
        return false;
      if (++i < a.size() && a[i] != b[i])
        return false;
    } else if (AsciiLower(x) != AsciiLower(y)) {
      return false;
    }
  }
  return true;
}

// The size check keeps a lone "[" or "]" out and lets SetText subtract two from the length. "[]"
// is a header with an empty name; "[A] " with a trailing blank is none.
bool IsHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

bool IsDropped(std::string_view line) {
  return line.empty() || line.front() == ';';
}

// The key of an entry line: the text before its first "="; lines without "=" have none.
bool HasKey(std::string_view line, std::string_view key) {
  // Blanks before the "=" belong to the key: "Top =1" has the key "Top " and is not found as
  // "Top".
  const auto equals = line.find('=');
  return equals != std::string_view::npos && SameName(line.substr(0, equals), key);
}

// Where the next line starts after a line that ends at `end`: CR LF, CR and LF each end one.
std::size_t NextLineStart(std::string_view text, std::size_t end) {
  if (end >= text.size())
    return text.size();
  // In "a\r\nb" the line ends at 1 and the next one starts at 3; without the pair check the LF
  // would end a second, empty line.
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
    return end + 2;
  return end + 1;
}

// Finds line ends with memchr, remembering the next CR and the next LF, so that a huge file
// is scanned at memory speed and each byte is looked at about twice.
class TLineEnds {
 public:
  explicit TLineEnds(std::string_view text)
      : text_(text), nextCr_(Find('\r', 0)), nextLf_(Find('\n', 0)) {}

  // Calls must come with rising starts, since a remembered position is searched again only once it
  // lies behind the start. A byte that no longer occurs is remembered as the text's size, so a
  // file with LF alone is searched for CR just once.
  std::size_t After(std::size_t start) {
    if (nextCr_ < start)
      nextCr_ = Find('\r', start);
    if (nextLf_ < start)
      nextLf_ = Find('\n', start);
    return std::min(nextCr_, nextLf_);
  }

 private:
  std::size_t Find(char c, std::size_t start) const {
    const void* found = std::memchr(text_.data() + start, c, text_.size() - start);
    return found == nullptr
               ? text_.size()
               : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  }

  std::string_view text_;
  std::size_t nextCr_;
  std::size_t nextLf_;
};

}  // namespace

TSettingsDocument::TSettingsDocument(std::string fileName) : fileName_(std::move(fileName)) {}

// The view points into storage_ and is good only until the next Store or SetText, which may move
// the bytes.
std::string_view TSettingsDocument::View(TSpan span) const {
  return std::string_view(storage_).substr(span.Offset, span.Length);
}

TSettingsDocument::TSpan TSettingsDocument::Store(std::string_view text) {
  // Offsets and lengths are 32 bits wide; this check is what makes the narrowing casts here and in
  // SetText lossless. It throws before anything is appended.
  if (storage_.size() + text.size() > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("settings document too large");
  }
  const TSpan span{static_cast<std::uint32_t>(storage_.size()),
                   static_cast<std::uint32_t>(text.size())};
  storage_ += text;
  return span;
}

void TSettingsDocument::SetText(std::string_view text) {
  // With the buffer emptied first, Store puts the text at offset 0, so a position in the text is
  // also its offset in storage_.
  storage_.clear();
  sections_.clear();
  // A stray NUL (a crash of the editor, a bad copy) costs that byte only: ending the text
  // there would let the next save write defaults over every value after it.
  if (text.find('\0') == std::string_view::npos) {
    Store(text);
  } else {
    std::string kept(text);
    std::erase(kept, '\0');
    Store(kept);
  }
  const std::string_view all = storage_;
  TSection* current = nullptr;
  TLineEnds lineEnds(all);
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = lineEnds.After(start);
    const std::string_view line = all.substr(start, end - start);
    const TSpan span{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(line.size())};
    if (IsDropped(line)) {
      // comments and blank lines do not survive a save
    } else if (IsHeader(line)) {
      // The span leaves out the brackets: "[Main]" at offset 10 becomes offset 11, length 4. The
      // pointer is taken anew with each section, so a reallocation of sections_ cannot leave it
      // dangling.
      current = &sections_.emplace_back(TSection{TSpan{span.Offset + 1, span.Length - 2}, {}});
    } else if (current != nullptr) {
      // Lines before the first header belong to no section and are dropped. Lines without "=" are
      // kept, so they come back on saving.
      current->Entries.push_back(span);
    }
    start = NextLineStart(all, end);
  }
}

std::string TSettingsDocument::Text() const {
  std::size_t size = 0;
  for (const TSection& section : sections_) {
    // An upper bound for the reservation; the text's real length comes from the appends below.
    size += section.Name.Length + 4 + 2 * LineEnd.size();
    for (const TSpan entry : section.Entries)
      size += entry.Length + LineEnd.size();
  }
  std::string text;
  text.reserve(size);
  for (const TSection& section : sections_) {
    text += '[';
    text += View(section.Name);
    text += ']';
    text += LineEnd;
    for (const TSpan entry : section.Entries) {
      text += View(entry);
      text += LineEnd;
    }
    text += LineEnd;
  }
  return text;
}

// Returns the first match, so a later section of the same name is never read or changed, yet Text
// still writes it. The pointer holds until sections_ grows.
const TSettingsDocument::TSection* TSettingsDocument::FindSection(std::string_view name) const {
  for (const TSection& section : sections_) {
    if (SameName(View(section.Name), name))
      return &section;
  }
  return nullptr;
}

TSettingsDocument::TSection* TSettingsDocument::FindSection(std::string_view name) {
  // The cast is sound because this overload runs on a non-const document.
  return const_cast<TSection*>(std::as_const(*this).FindSection(name));
}

const TSettingsDocument::TSpan* TSettingsDocument::FindEntry(const TSection& section,
                                                             std::string_view key) const {
  for (const TSpan& entry : section.Entries) {
    if (HasKey(View(entry), key))
      return &entry;
  }
  return nullptr;
}

const TSettingsDocument::TSpan* TSettingsDocument::FindValue(std::string_view section,
                                                             std::string_view key) const {
  const TSection* found = FindSection(section);
  return found != nullptr ? FindEntry(*found, key) : nullptr;
}

std::string TSettingsDocument::ReadString(std::string_view section, std::string_view key,
                                          std::string_view defaultValue) const {
  const TSpan* entry = FindValue(section, key);
  if (entry == nullptr)
    return std::string(defaultValue);
  // A found entry has an "=", as HasKey requires one, and the value is all that follows the first:
  // "a=b=c" gives "b=c". "a=" gives an empty string, not the default.
  const std::string_view line = View(*entry);
  return std::string(line.substr(line.find('=') + 1));
}

std::int32_t TSettingsDocument::ReadInteger(std::string_view section, std::string_view key,
                                            std::int32_t defaultValue) const {
  const TSpan* entry = FindValue(section, key);
  if (entry == nullptr)
    return defaultValue;
  const std::string_view line = View(*entry);
  // An entry whose text does not convert counts like a missing one: "a=" and "a=12 " both give the
  // default.
  return ParseSettingsInteger(line.substr(line.find('=') + 1)).value_or(defaultValue);
}

bool TSettingsDocument::ReadBool(std::string_view section, std::string_view key,
                                 bool defaultValue) const {
  // Any nonzero number is true, so "2" and "-1" are. Words such as "true" do not convert and give
  // the default.
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TSettingsDocument::WriteString(std::string_view section, std::string_view key,
                                    std::string_view value) {
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  // Stored before the sections are touched: if the buffer is full, the exception leaves every
  // entry as it was.
  const TSpan stored = Store(line);
  TSection* target = FindSection(section);
  if (target == nullptr) {
    target = &sections_.emplace_back(TSection{Store(section), {}});
  }
  for (TSpan& entry : target->Entries) {
    // The new line takes the old one's place, so the order of entries is kept, while the key gets
    // the caller's spelling. Of two like-named entries the first is replaced, the one FindEntry
    // also reads.
    if (HasKey(View(entry), key)) {
      entry = stored;
      return;
    }
  }
  target->Entries.push_back(stored);
}

void TSettingsDocument::WriteInteger(std::string_view section, std::string_view key,
                                     std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void TSettingsDocument::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

}  // namespace ww
