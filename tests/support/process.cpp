/*
 * Starts programs with posix_spawnp under a small, fixed environment, either run to the end with
 * their output captured or left in the background. Both ways build that environment with
 * Environment and start through Spawn. Run then feeds input and drains both outputs in one poll
 * loop, and collects the exit status only after the pipes are done. TChild keeps just the process
 * id: once Wait has collected the child, reaped_ stops later calls from waiting for or signalling
 * that id again.
 */
#include "support/process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ww::test {
namespace {

// The pointers lead into `strings`, which must stay alive and unchanged while they are used. The
// closing null ends the list, as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (auto& s : strings) {
    result.push_back(s.data());
  }
  result.push_back(nullptr);
  return result;
}

// The test process ignores SIGPIPE so that a child which exits before reading all its input
// cannot kill it; children start with the default dispositions all the same.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env,
            posix_spawn_file_actions_t* actions) {
  // A static initializer, so the disposition is set once for the whole process, at the first
  // spawn.
  static const bool pipeSignalIgnored = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)pipeSignalIgnored;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE has to be reset for the child. SIGINT
  // is reset too, since InterruptAfter counts on it reaching the program even if this process was
  // started with it ignored.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, args[0], actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns the error number itself, so any value but 0 is a failure.
  if (rc != 0) {
    throw std::runtime_error("cannot start " + argv[0]);
  }
  return pid;
}

}  // namespace

std::vector<std::string> SanitizerSettings() {
  std::vector<std::string> settings;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      settings.push_back(std::string(name) + "=" + value);
  }
  return settings;
}

std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::map<std::string, std::string> vars;
  for (const auto& entry : SanitizerSettings()) {
    // Keyed by the text before '=', so a later entry replaces an earlier one: "A=1" followed by
    // "A=2" leaves only "A=2".
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  for (const auto& entry : extra) {
    vars[entry.substr(0, entry.find('='))] = entry;
  }
  std::vector<std::string> result;
  for (auto& [name, entry] : vars) {
    result.push_back(entry);
  }
  return result;
}

namespace {

void AddRedirection(posix_spawn_file_actions_t& actions, int target, const char* path, int flags) {
  posix_spawn_file_actions_addopen(&actions, target, path, flags, 0600);
}

}  // namespace

TRunResult Run(const std::vector<std::string>& argv, const TRunOptions& options) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps this side's pipe ends out of the child, which would never see its input
  // end if it held the write end itself. The copies dup2 makes below lose the flag and survive.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.Stdin != nullptr) {
    AddRedirection(actions, 0, options.Stdin, O_RDONLY);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  }
  if (options.Stdout != nullptr) {
    AddRedirection(actions, 1, options.Stdout, O_WRONLY | O_CREAT | O_TRUNC);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  const pid_t pid = Spawn(argv, Environment(options.Environment), &actions);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies now. If these write ends stayed open here, the reads below would
  // never meet end of file.
  close(in[0]);
  close(out[1]);
  close(err[1]);

  TRunResult result;
  std::size_t written = 0;
  bool interrupted = false;
  int inFd = in[1];
  // With nothing to feed, closing at once gives a program that reads the pipe an immediate end of
  // file.
  if (options.Input.empty() || options.Stdin != nullptr) {
    close(inFd);
    inFd = -1;
  }
  // poll skips entries with a negative descriptor, so setting -1 retires a stream without moving
  // the others.
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
  int open = 2;
  const auto deadline = std::chrono::steady_clock::now() + options.GiveUpAfter;
  bool givenUp = false;
  while (open > 0 || fds[2].fd >= 0) {
    int timeout = -1;
    if (options.GiveUpAfter.count() > 0 && !givenUp) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        kill(pid, SIGKILL);  // its pipes close as it dies
        givenUp = true;
      } else {
        // Sleep no longer than the time left: a 500 ms guard with 120 ms gone polls for 380. After
        // the kill the wait is unlimited, until the pipes close.
        timeout = static_cast<int>(left.count());
      }
    }
    if (poll(fds, 3, timeout) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // A hang-up can arrive with data still in the pipe, so it leads to a read as well; only a
      // read of 0 or an error closes the stream.
      if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[65536];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n <= 0) {
          close(fds[i].fd);
          fds[i].fd = -1;
          --open;
        } else {
          (i == 0 ? result.Out : result.Err).append(buffer, static_cast<std::size_t>(n));
        }
      }
    }
    // Counts captured standard output only, not Err, and sends the signal once. Output keeps being
    // read afterwards, so Out may grow past the limit.
    if (options.InterruptAfter > 0 && !interrupted && result.Out.size() >= options.InterruptAfter) {
      kill(pid, SIGINT);
      interrupted = true;
    }
    if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const std::string& input = options.Input;
      const ssize_t n = write(fds[2].fd, input.data() + written, input.size() - written);
      if (n > 0)
        written += static_cast<std::size_t>(n);
      // A child that stopped reading makes write fail instead of raising SIGPIPE; the rest of the
      // input is then dropped. Closing also tells the child that its input is complete.
      if (n < 0 || written == input.size()) {
        close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Without file actions the child shares this process's standard streams.
TChild::TChild(const std::vector<std::string>& argv, const std::vector<std::string>& env)
    : pid_(Spawn(argv, Environment(env), nullptr)) {}

TChild::TChild(TChild&& other) noexcept {
  *this = std::move(other);
}

// Swapping hands the old child to `other`, whose destructor kills it. In the move constructor the
// members are still at their defaults, so `other` is left with pid -1 and nothing to kill.
TChild& TChild::operator=(TChild&& other) noexcept {
  std::swap(pid_, other.pid_);
  std::swap(status_, other.status_);
  std::swap(reaped_, other.reaped_);
  return *this;
}

// SIGKILL cannot be caught, so the wait that follows ends soon and leaves no zombie.
TChild::~TChild() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

// This also collects a child that has ended; its status is kept for a later Wait.
bool TChild::Running() {
  return Wait(std::chrono::milliseconds(0)) == -2;
}

// The child is checked before the deadline, so a timeout of 0 still looks once. After the child is
// collected, each call returns the same result at once.
int TChild::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    const pid_t r = waitpid(pid_, &status_, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline)
      return -2;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

// A collected pid may already belong to another process, hence the check.
void TChild::Kill(int signal) {
  if (pid_ > 0 && !reaped_)
    kill(pid_, signal);
}

}  // namespace ww::test
