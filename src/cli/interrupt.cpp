/*
 * The SIGINT handler only sets a flag, which Caught and InterruptRequested read. The flag outlives
 * the catcher: just the next constructor clears it.
 */
#include "cli/interrupt.h"

#include <csignal>

namespace ww {
namespace {

volatile std::sig_atomic_t interrupted = 0;
struct sigaction previous {};

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
}

}  // namespace

TInterruptCatcher::TInterruptCatcher() {
  // Cleared before the handler is installed, so a signal arriving right afterwards is not lost.
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns with EINTR
  sigaction(SIGINT, &action, &previous);
}

TInterruptCatcher::~TInterruptCatcher() {
  sigaction(SIGINT, &previous, nullptr);
}

bool TInterruptCatcher::Caught() const {
  return interrupted != 0;
}

bool InterruptRequested() {
  return interrupted != 0;
}

}  // namespace ww
