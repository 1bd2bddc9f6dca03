/*
 * Gathers text in memory and hands it to a stdio stream in blocks, keeping the first failure in
 * mind until Finish, which has to be called last, turns it into an exception.
 */
#include "cli/output_buffer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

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
  if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) {
    Fail();
  }
  // Emptied even after a failed write, so that a broken output does not make the text pile up.
  text_.clear();
}

}  // namespace ww
