#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ww::test {

struct TRunResult {
  int Status = -1;  // the exit status, or -1 when the program did not exit by itself
  std::string Out;
  std::string Err;
};

struct TRunOptions {
  std::vector<std::string> Environment{};  // NAME=VALUE entries: see Environment()
  std::string Input{};                     // written to standard input, which then closes
  const char* Stdin = nullptr;             // a file to connect instead of Input
  const char* Stdout = nullptr;    // a file to connect instead of capturing; Out stays empty
  std::size_t InterruptAfter = 0;  // SIGINT once this many bytes of output have arrived
  // A guard against a program that would never end: SIGKILL after this long (0: no guard);
  // Status is then -1.
  std::chrono::milliseconds GiveUpAfter{0};
};

// Runs a program (searched along PATH) to its end and captures what it writes.
TRunResult Run(const std::vector<std::string>& argv, const TRunOptions& options = {});

// A program started in the background with Environment(environment); killed when the handle
// goes out of scope.
class TChild {
 public:
  TChild() = default;
  TChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  TChild(TChild&& other) noexcept;
  TChild& operator=(TChild&& other) noexcept;
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  ~TChild();

  pid_t Pid() const { return pid_; }
  bool Running();
  // The exit code, or -1 for a signal; waits at most `timeout` and then returns -2.
  int Wait(std::chrono::milliseconds timeout);
  void Kill(int signal);

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// The whole environment of a program the tests start: the `extra` entries (NAME=VALUE) over
// the sanitizers' settings of this process, and nothing else, so that nothing the shell
// running the tests exported (QT_QPA_PLATFORM=offscreen, a user's XDG_RUNTIME_DIR) changes
// what the program does. Programs are still looked up along this process's PATH.
std::vector<std::string> Environment(const std::vector<std::string>& extra);

// ASAN_OPTIONS and the like of this process, which a program built with the sanitizers must
// see to behave as the test run asks.
std::vector<std::string> SanitizerSettings();

}  // namespace ww::test
