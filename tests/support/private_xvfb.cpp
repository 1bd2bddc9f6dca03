#include "support/private_xvfb.h"

#include <stdexcept>
#include <unistd.h>

namespace ww::test {

TPrivateXvfb StartPrivateXvfb(const std::vector<std::string>& options) {
  int fds[2];
  if (pipe(fds) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fds[1])};
  argv.insert(argv.end(), options.begin(), options.end());
  TPrivateXvfb xvfb;
  xvfb.Server = TChild(argv, {});
  close(fds[1]);
  // The server writes its number once it accepts connections; an empty read means it died.
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty())
    throw std::runtime_error("Xvfb did not start");
  xvfb.Display = std::stoi(number);
  return xvfb;
}

}  // namespace ww::test
