#include "cli/interrupt.h"

namespace ww {
namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int /*signal*/) {
  interrupted = 1;
}

}  // namespace

TInterruptCatcher::TInterruptCatcher() {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked write returns with EINTR
  sigaction(SIGINT, &action, &previous_);
}

TInterruptCatcher::~TInterruptCatcher() {
  sigaction(SIGINT, &previous_, nullptr);
}

bool TInterruptCatcher::Caught() const {
  return interrupted != 0;
}

bool InterruptRequested() {
  return interrupted != 0;
}

}  // namespace ww
