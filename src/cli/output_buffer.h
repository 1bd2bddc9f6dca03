#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace ww {

// Collects output and writes it in large blocks, so that many short records cost few writes.
// The blocks go straight to the descriptor: stdio would retry a write that Ctrl-C cut short
// and wait on for a reader who stopped reading.
class TOutputBuffer {
 public:
  explicit TOutputBuffer(std::FILE* out) : out_(out) {}
  TOutputBuffer(const TOutputBuffer&) = delete;
  TOutputBuffer& operator=(const TOutputBuffer&) = delete;

  // Records are appended here directly; Commit writes them once enough has gathered.
  std::string& Text() { return text_; }
  void Commit();
  // Writes everything now, for a person waiting at a terminal.
  void Flush();
  // Writes the rest and flushes; throws std::runtime_error naming the system's reason when the
  // output could not be written.
  void Finish();
  // A write has failed already: a long producer stops here rather than run on for nothing.
  bool Failed() const { return failed_; }
  // Ctrl-C (under a TInterruptCatcher) interrupted a write that waited for the reader: the rest
  // of the output is given up, and Finish writes nothing more and reports nothing.
  bool GaveUp() const { return gaveUp_; }

 private:
  void WriteAll();
  void Fail();

  std::FILE* out_;
  std::string text_;
  bool failed_ = false;
  bool gaveUp_ = false;
  int error_ = 0;  // errno of the first failed write, for the message
};

}  // namespace ww
