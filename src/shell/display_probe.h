#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace ww {

// Whether the window has a display to open on, answered before the instance guard is taken,
// in one line instead of Qt's abort with its plugin diagnostics.
//
// For X (Qt's platform unless another is chosen or a usable Wayland display is named) the
// probe connects and keeps that connection open until Release(): an X server that resets when
// its last client leaves (Xvfb's default) would otherwise reset between the probe and Qt's own
// connection and refuse Qt. The application object is made first, then the probe released.
class TDisplayProbe {
 public:
  // How long a display may take to answer: a stale forwarding accepts and never answers.
  static constexpr std::chrono::seconds AnswerTime{3};

  TDisplayProbe();
  ~TDisplayProbe();
  TDisplayProbe(const TDisplayProbe&) = delete;
  TDisplayProbe& operator=(const TDisplayProbe&) = delete;

  // The line to print when there is no display to open the window on ("wwanalyzer: ..."),
  // or nothing.
  const std::optional<std::string>& Problem() const { return problem_; }
  // Closes the probe's own connection, once Qt holds its own.
  void Release();

 private:
  struct TAttempt;
  std::shared_ptr<TAttempt> attempt_;
  std::optional<std::string> problem_;
};

}  // namespace ww
