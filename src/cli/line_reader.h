#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace ww {

// Reads the lines of a stream, whatever bytes they hold. A line ends at LF (a CR before it is
// dropped); text after the last LF is a line too. Only the first `maxLineBytes` of a line are
// kept and the rest is skipped while reading, so a line without end cannot exhaust memory.
class TLineReader {
 public:
  TLineReader(std::FILE* in, std::size_t maxLineBytes);

  // False once the input is exhausted; `line` then holds nothing of use.
  bool Next(std::string& line);
  // Reading failed (as opposed to reaching the end). Reads bypass the stream's own buffer.
  bool Failed() const { return failed_; }

 private:
  bool Refill();

  std::FILE* in_;
  std::size_t maxLineBytes_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t end_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
};

}  // namespace ww
