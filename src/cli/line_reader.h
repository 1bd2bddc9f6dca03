#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// Reads the lines of a stream, whatever bytes they hold. A line ends at LF (a CR before it is
// dropped); text after the last LF is a line too. Only the first `maxLineBytes` of a line are
// kept and the rest is skipped while reading, so a line without end cannot exhaust memory.
class TLineReader {
 public:
  TLineReader(std::FILE* in, std::size_t maxLineBytes);

  // How a line ends: at the byte LF, or at the UTF-16 unit LF of either byte order (whose
  // bytes may stand inside other units, so the units are read two bytes at a time).
  enum class TUnits { Bytes, Utf16Le, Utf16Be };
  void SetUnits(TUnits units) { units_ = units; }

  // The first bytes of the input, without taking them: at least `atLeast` of them unless the
  // input ends first, and whatever more has arrived with them; then drops the first `skip` of
  // them (a byte order mark).
  std::string_view Peek(std::size_t atLeast);
  void Skip(std::size_t skip);

  // False once the input is exhausted; `line` then holds nothing of use.
  bool Next(std::string& line);
  // The line last read was longer than `maxLineBytes` and lost its end.
  bool Cut() const { return cut_; }
  // Reading failed (as opposed to reaching the end). Reads bypass the stream's own buffer.
  bool Failed() const { return failed_; }
  // errno of the failed read.
  int Error() const { return error_; }

 private:
  bool Refill();
  bool NextBytesLine(std::string& line);
  bool NextUtf16Line(std::string& line);
  bool NextByte(char& byte);

  std::FILE* in_;
  std::size_t maxLineBytes_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
  bool cut_ = false;
  int error_ = 0;
  TUnits units_ = TUnits::Bytes;
};

}  // namespace ww
