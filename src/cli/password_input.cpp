/*
 * Turns arguments and lines of standard input into a sequence of passwords handed to a callback. A
 * line is read up to a byte limit, decoded to UTF-8, passed over when it holds no password, and
 * reduced to its password field. The encoding settled at the start of the stream decides both how
 * lines are split and how they are decoded.
 */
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
  // The mark must be found and skipped before the units are set, because it overrides the encoding
  // that chooses them.
  const TByteOrderMark mark = FindByteOrderMark(reader.Peek());
  reader.Skip(mark.Length);
  if (mark.Length > 0) {
    encoding = mark.Encoding;
  }
  reader.SetUnits(UnitsOf(encoding));
  std::size_t number = 0;
  for (std::string line; reader.Next(line);) {
    // Skipped lines count too, so the number matches the line in the input.
    ++number;
    const std::string_view bytes =
        reader.Cut() && encoding != TTextEncoding::ShiftJis ? WithoutPartialUtf8Tail(line) : line;
    const std::optional<std::string> text = DecodeToUtf8(bytes, encoding);
    if (!text) {
      std::fprintf(stderr, "wwpass: line %zu cannot be read as %s; it is taken as it is\n", number,
                   encoding == TTextEncoding::Auto
                       ? "UTF-8 or Shift_JIS (see --encoding)"
                       : std::string(TextEncodingName(encoding)).c_str());
    } else if (IsNotebookSkippedLine(*text)) {
      continue;
    }
    // The text is a view into buffers that the next line replaces; the callback must copy what it
    // wants to keep.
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
