#include "cli/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ww {
namespace {

constexpr std::size_t ReadBlockBytes = 1 << 16;

}  // namespace

TLineReader::TLineReader(std::FILE* in, std::size_t maxLineBytes)
    : in_(in), maxLineBytes_(maxLineBytes), buffer_(ReadBlockBytes) {}

// Reads what has arrived after the bytes not yet taken, which stay.
bool TLineReader::Refill() {
  if (exhausted_) {
    return false;
  }
  if (position_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
    end_ -= position_;
    position_ = 0;
  }
  if (end_ == buffer_.size()) {
    buffer_.resize(buffer_.size() * 2);
  }
  // read() hands over what has arrived, so a person typing at a terminal gets each line at once.
  ssize_t count = 0;
  do {
    count = ::read(fileno(in_), buffer_.data() + end_, buffer_.size() - end_);
  } while (count < 0 && errno == EINTR);
  end_ += count > 0 ? static_cast<std::size_t>(count) : 0;
  exhausted_ = count <= 0;
  failed_ = count < 0;
  error_ = failed_ ? errno : 0;
  return count > 0;
}

std::string_view TLineReader::Peek(std::size_t atLeast) {
  while (end_ - position_ < atLeast && Refill()) {
  }
  return {buffer_.data() + position_, end_ - position_};
}

void TLineReader::Skip(std::size_t skip) {
  position_ += std::min(skip, end_ - position_);
}

bool TLineReader::Next(std::string& line) {
  cut_ = false;
  return units_ == TUnits::Bytes ? NextBytesLine(line) : NextUtf16Line(line);
}

// Fetching single bytes lets a UTF-16 unit lie across two blocks.
bool TLineReader::NextByte(char& byte) {
  if (position_ == end_ && !Refill()) {
    return false;
  }
  byte = buffer_[position_++];
  return true;
}

bool TLineReader::NextUtf16Line(std::string& line) {
  line.clear();
  const bool bigEndian = units_ == TUnits::Utf16Be;
  const auto unitOf = [bigEndian](char first, char second) {
    const auto a = static_cast<unsigned char>(first);
    const auto b = static_cast<unsigned char>(second);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  bool sawAnything = false;
  for (char first = 0; NextByte(first);) {
    sawAnything = true;
    char second = 0;
    if (!NextByte(second)) {
      line += first;  // an odd byte at the end: the line then does not decode, and says so
      break;
    }
    // The whole unit is compared: U+010A has a byte 0A in either order, but its value 266 is not
    // 10, so it does not end the line.
    if (unitOf(first, second) == '\n') {
      // After a cut the last unit kept is not the one before the LF, so a CR there belongs to the
      // text.
      if (!cut_ && line.size() >= 2 &&
          unitOf(line[line.size() - 2], line[line.size() - 1]) == '\r') {
        line.resize(line.size() - 2);
      }
      return true;
    }
    // Units are kept whole: with a limit of 5 bytes the line stops at 4.
    if (line.size() + 2 <= maxLineBytes_) {
      line += first;
      line += second;
    } else {
      cut_ = true;
    }
  }
  return sawAnything;
}

bool TLineReader::NextBytesLine(std::string& line) {
  line.clear();
  bool sawAnything = false;
  std::size_t lineBytes = 0;  // the whole line, kept or not
  // A line may run over several blocks, so the loop goes on until an LF or the end of the input.
  while (position_ < end_ || Refill()) {
    sawAnything = true;
    const char* start = buffer_.data() + position_;
    const std::size_t available = end_ - position_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : available;
    // This cannot wrap around, since no more than `room` is ever appended.
    const std::size_t room = maxLineBytes_ - line.size();
    line.append(start, std::min(length, room));
    lineBytes += length;
    // The full length is passed over even if less was kept. With a limit of 4, "abcdef" leaves
    // "abcd", lineBytes is 6 and the line counts as cut.
    position_ += length;
    cut_ = lineBytes > line.size();
    if (newline) {
      ++position_;
      // A CR LF line end loses its CR only when the line was kept whole.
      if (lineBytes == line.size() && !line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      return true;
    }
  }
  // True for a last line without an LF, false when there was no byte left to read.
  return sawAnything;
}

}  // namespace ww
