/*
 * Passes bytes straight to write, which may take fewer than asked, and polls with a zero timeout
 * so that asking never waits.
 */
#include <climits>
#include <poll.h>
#include <unistd.h>

#include "cli/raw_output.h"

namespace ww {

long long WriteSome(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

bool WritableNow(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  // An error or hang-up counts as writable, so the caller goes on to a write that reports it.
  return poll(&ready, 1, 0) > 0 && (ready.revents & (POLLOUT | POLLERR | POLLHUP)) != 0;
}

std::size_t AtomicPipeBytes() {
  return PIPE_BUF;
}

}  // namespace ww
