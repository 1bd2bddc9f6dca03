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

bool TLineReader::Refill() {
  if (exhausted_) {
    return false;
  }
  // read() hands over what has arrived, so a person typing at a terminal gets each line at once.
  ssize_t count = 0;
  do {
    count = ::read(fileno(in_), buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  position_ = 0;
  end_ = count > 0 ? static_cast<std::size_t>(count) : 0;
  exhausted_ = count <= 0;
  failed_ = count < 0;
  return count > 0;
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  bool sawAnything = false;
  std::size_t lineBytes = 0;  // the whole line, kept or not
  while (position_ < end_ || Refill()) {
    sawAnything = true;
    const char* start = buffer_.data() + position_;
    const std::size_t available = end_ - position_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
    const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : available;
    const std::size_t room = maxLineBytes_ - line.size();
    line.append(start, std::min(length, room));
    lineBytes += length;
    position_ += length;
    if (newline) {
      ++position_;
      // A CR LF line end loses its CR only when the line was kept whole.
      if (lineBytes == line.size() && !line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      return true;
    }
  }
  return sawAnything;
}

}  // namespace ww
