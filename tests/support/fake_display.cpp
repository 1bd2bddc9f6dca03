/*
 * Holds a loopback TCP port, 6000 + n, where X clients look for display n, and never accepts a
 * connection.
 */
#include "support/fake_display.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ww::test {

TFakeDisplay::TFakeDisplay(TFakeDisplayKind kind) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0)
    return;
  for (int n = 100; n < 1000 && number_ < 0; ++n) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      number_ = n;
  }
  // The kernel completes connections to a listening socket by itself; one that is bound but not
  // listening refuses them.
  if (kind == TFakeDisplayKind::Silent)
    listen(fd_, 16);
}

TFakeDisplay::~TFakeDisplay() {
  if (fd_ >= 0)
    close(fd_);
}

}  // namespace ww::test
