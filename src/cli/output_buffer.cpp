#include "cli/output_buffer.h"

#include <stdexcept>

namespace ww {
namespace {

constexpr std::size_t BlockBytes = 1 << 16;

}  // namespace

void TOutputBuffer::Commit() {
  if (text_.size() >= BlockBytes) {
    WriteAll();
  }
}

void TOutputBuffer::Flush() {
  WriteAll();
  if (std::fflush(out_) != 0) {
    failed_ = true;
  }
}

void TOutputBuffer::Finish() {
  WriteAll();
  if (std::fflush(out_) != 0 || std::ferror(out_) != 0) {
    failed_ = true;
  }
  if (failed_) {
    throw std::runtime_error("the output could not be written");
  }
}

void TOutputBuffer::WriteAll() {
  if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) {
    failed_ = true;
  }
  text_.clear();
}

}  // namespace ww
