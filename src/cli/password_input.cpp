#include "cli/password_input.h"

#include <optional>
#include <unistd.h>

#include "cli/line_reader.h"
#include "entry/notebook_text.h"

namespace ww {
namespace {

// A line cut at MaxInputLineBytes may end inside a UTF-8 character; without that partial
// character it is still UTF-8, rather than some other encoding by accident.
std::string_view WithoutPartialUtf8Tail(std::string_view line) {
  // Looks back at most three bytes for a lead byte. With the tail E3 81, 81 is a continuation
  // byte, then E3 is met at back 2; its length 3 exceeds 2, so both bytes are dropped.
  std::size_t start = line.size();
  for (std::size_t back = 1; back <= 3 && back <= line.size(); ++back) {
    const auto byte = static_cast<unsigned char>(line[line.size() - back]);
    if ((byte & 0xC0) == 0xC0) {  // a lead byte: is its sequence whole?
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      start = length > back ? line.size() - back : line.size();
      break;
    }
    if ((byte & 0xC0) != 0x80) {
      break;
    }
  }
  return line.substr(0, start);
}

bool IsUtf16(TTextEncoding encoding) {
  return encoding == TTextEncoding::Utf16Le || encoding == TTextEncoding::Utf16Be;
}

// A UTF-16 line is cut between two units (the reader takes two bytes at a time), which may
// part a surrogate pair: its first half alone is no character and is dropped.
std::string_view WithoutPartedSurrogate(std::string_view line, TTextEncoding encoding) {
  if (line.size() < 2) {
    return line;
  }
  const auto a = static_cast<unsigned char>(line[line.size() - 2]);
  const auto b = static_cast<unsigned char>(line[line.size() - 1]);
  const unsigned unit = encoding == TTextEncoding::Utf16Be ? (a << 8 | b) : (b << 8 | a);
  return unit >= 0xD800 && unit <= 0xDBFF ? line.substr(0, line.size() - 2) : line;
}

// What is kept of a line that was longer than MaxInputLineBytes: cut where a character of its
// encoding ends, so that the start of the line still reads as it would whole.
std::string_view WithoutPartialTail(std::string_view line, TTextEncoding encoding) {
  if (IsUtf16(encoding)) {
    return WithoutPartedSurrogate(line, encoding);
  }
  return encoding == TTextEncoding::ShiftJis ? line : WithoutPartialUtf8Tail(line);
}

TLineReader::TUnits UnitsOf(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf16Le:
      return TLineReader::TUnits::Utf16Le;
    case TTextEncoding::Utf16Be:
      return TLineReader::TUnits::Utf16Be;
    default:
      return TLineReader::TUnits::Bytes;
  }
}

// Every line of `in`; errno when reading failed, else 0.
int ForEachStandardInputLine(std::FILE* in, TTextEncoding encoding, TOutputBuffer& out,
                             const std::function<void(const TPasswordInput&)>& each) {
  const bool interactive = ::isatty(fileno(in)) != 0;
  TLineReader reader(in, MaxInputLineBytes);
  // A mark may come split over reads (a pipe, a slow writer): the encoding is decided once the
  // bytes are more than the start of a mark, or the input has ended. A first byte that begins
  // no mark decides at once, so a person typing gets the first line answered.
  std::string_view head = reader.Peek(1);
  while (BeginsByteOrderMark(head)) {
    const std::string_view more = reader.Peek(head.size() + 1);
    if (more.size() == head.size()) {
      break;
    }
    head = more;
  }
  const TByteOrderMark mark = FindByteOrderMark(head);
  reader.Skip(mark.Length);
  if (mark.Length > 0) {
    encoding = mark.Encoding;
  }
  reader.SetUnits(UnitsOf(encoding));
  std::size_t number = 0;
  for (std::string line; reader.Next(line);) {
    ++number;
    const std::string_view bytes = reader.Cut() ? WithoutPartialTail(line, encoding) : line;
    std::optional<std::string> text = DecodeToUtf8(bytes, encoding);
    if (!text && IsUtf16(encoding)) {
      // Its bytes as they stand would be half NULs: what decodes is read, the rest is U+FFFD.
      std::fprintf(stderr,
                   "wwpass: line %zu cannot be read as %s throughout; what cannot is taken as "
                   "U+FFFD\n",
                   number, std::string(TextEncodingName(encoding)).c_str());
      text = DecodeUtf16Replacing(bytes, encoding);
    } else if (!text) {
      std::fprintf(stderr, "wwpass: line %zu cannot be read as %s; it is taken as it is\n", number,
                   encoding == TTextEncoding::Auto
                       ? "UTF-8 or Shift_JIS (see --encoding)"
                       : std::string(TextEncodingName(encoding)).c_str());
    }
    if (text && IsNotebookSkippedLine(*text)) {
      continue;
    }
    each({text ? NotebookPasswordField(*text) : std::string_view(line), number});
    if (interactive) {
      out.Flush();
    }
  }
  return reader.Failed() ? reader.Error() : 0;
}

}  // namespace

int ForEachPasswordInput(const std::vector<std::string>& arguments, std::FILE* in,
                         TTextEncoding encoding, TOutputBuffer& out,
                         const std::function<void(const TPasswordInput&)>& each) {
  if (arguments.empty()) {
    return ForEachStandardInputLine(in, encoding, out, each);
  }
  int error = 0;
  bool inputTaken = false;
  for (const std::string& argument : arguments) {
    if (argument != "-") {
      each({argument, 0});
    } else if (!inputTaken) {  // standard input has one end: a second "-" finds nothing more
      inputTaken = true;
      // A read error does not stop the loop: the arguments after "-" are still handed on, and the
      // error is returned at the end.
      error = ForEachStandardInputLine(in, encoding, out, each);
    }
  }
  return error;
}

}  // namespace ww
