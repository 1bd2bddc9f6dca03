#include "cli/output_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/interrupt.h"
#include "cli/raw_output.h"

namespace ww {
namespace {

constexpr std::size_t BlockBytes = 1 << 16;

}  // namespace

void TOutputBuffer::Commit() {
  if (text_.size() >= BlockBytes) {
    WriteAll();
  }
}

void TOutputBuffer::Fail() {
  if (!failed_) {
    error_ = errno;
  }
  failed_ = true;
}

void TOutputBuffer::Flush() {
  WriteAll();
  if (std::fflush(out_) != 0) {
    Fail();
  }
}

void TOutputBuffer::Finish() {
  WriteAll();
  if (gaveUp_) {
    return;  // the command says that it was stopped
  }
  if (std::fflush(out_) != 0 || std::ferror(out_) != 0) {
    Fail();
  }
  if (failed_) {
    throw std::runtime_error(error_ != 0 ? std::string("the output could not be written: ") +
                                               std::strerror(error_)
                                         : std::string("the output could not be written"));
  }
}

void TOutputBuffer::WriteAll() {
  if (text_.empty() || failed_ || gaveUp_) {
    text_.clear();
    return;
  }
  // Whatever went through the stream before comes first.
  if (std::fflush(out_) != 0) {
    Fail();
    text_.clear();
    return;
  }
  const int fd = fileno(out_);
  std::string_view rest = text_;
  while (!rest.empty()) {
    std::size_t piece = rest.size();
    if (InterruptRequested()) {
      // Stopped with Ctrl-C: the rest goes out while the reader takes it, in pieces that a
      // pipe with room takes without waiting; a reader who stopped reading gets no more.
      if (!WritableNow(fd)) {
        gaveUp_ = true;
        break;
      }
      piece = std::min<std::size_t>(piece, AtomicPipeBytes());
    }
    const long long written = WriteSome(fd, rest.data(), piece);
    if (written > 0) {
      rest.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      if (written == 0) {
        errno = EIO;  // a write that takes nothing would never end
      }
      Fail();
      break;
    }
    // A write that Ctrl-C cut short (EINTR, or a part written) comes round to the check above.
  }
  text_.clear();
}

}  // namespace ww
