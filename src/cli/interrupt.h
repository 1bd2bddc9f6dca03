#pragma once

namespace ww {

// Ctrl-C as a request to stop, while one lives, rather than the end of the program: SIGINT sets
// a flag that a long run asks after, and a write that waits for a reader who stopped reading
// is interrupted rather than restarted (no SA_RESTART), so that TOutputBuffer can give its
// output up at once. The disposition before it comes back with its end. One lives at a time.
class TInterruptCatcher {
 public:
  TInterruptCatcher();
  ~TInterruptCatcher();
  TInterruptCatcher(const TInterruptCatcher&) = delete;
  TInterruptCatcher& operator=(const TInterruptCatcher&) = delete;

  bool Caught() const;
};

// Ctrl-C came while a TInterruptCatcher lived.
bool InterruptRequested();

}  // namespace ww
