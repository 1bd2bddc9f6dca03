#include <csignal>

#include "cli/interrupt.h"

// Windows has no interrupted write: Ctrl-C only sets the flag that a long run asks after, and
// a reader who stopped reading ends the output when its pipe breaks.
namespace ww {
namespace {

volatile std::sig_atomic_t interrupted = 0;
void (*previous)(int) = SIG_DFL;

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
  // The C runtime resets the handler before it calls it.
  std::signal(SIGINT, OnInterrupt);
}

}  // namespace

TInterruptCatcher::TInterruptCatcher() {
  interrupted = 0;
  previous = std::signal(SIGINT, OnInterrupt);
}

TInterruptCatcher::~TInterruptCatcher() {
  std::signal(SIGINT, previous == SIG_ERR ? SIG_DFL : previous);
}

bool TInterruptCatcher::Caught() const {
  return interrupted != 0;
}

bool InterruptRequested() {
  return interrupted != 0;
}

}  // namespace ww
