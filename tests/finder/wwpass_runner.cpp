/*
 * Runs wwpass as a child process with its output and errors on two pipes, and returns both texts
 * with the exit status. A single poll loop drains the two pipes together, because a child blocked
 * on a full pipe that nobody reads would never finish. The child is reaped after both pipes have
 * ended.
 */
#include "wwpass_runner.h"

#include <array>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ww::test {
namespace {

void ReadSome(int fd, std::string& into, bool& open) {
  std::array<char, 65536> buffer{};
  const ssize_t n = ::read(fd, buffer.data(), buffer.size());
  if (n <= 0) {
    open = false;
  } else {
    into.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

}  // namespace

TRun RunWwpass(const std::vector<std::string>& arguments, std::size_t interruptAfter) {
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) {
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, STDIN_FILENO);
    ::close(out[0]);
    ::close(err[0]);
    std::vector<char*> argv;
    // The strings must stay alive until execv, as argv holds bare pointers into them.
    std::string program = WWPASS_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) {
      argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  // The parent's write ends are closed before reading; while one stayed open, read would never
  // report the end.
  TRun run;
  bool outOpen = true;
  bool errOpen = true;
  bool interrupted = false;
  while (outOpen || errOpen) {
    // poll ignores a negative descriptor and leaves its revents 0, so a finished pipe is not read
    // again.
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    ::poll(fds, 2, -1);
    if (fds[0].revents != 0) {
      ReadSome(out[0], run.Out, outOpen);
    }
    if (fds[1].revents != 0) {
      ReadSome(err[0], run.Err, errOpen);
    }
    if (interruptAfter > 0 && !interrupted && run.Out.size() >= interruptAfter) {
      ::kill(child, SIGINT);
      interrupted = true;
    }
  }
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace ww::test
