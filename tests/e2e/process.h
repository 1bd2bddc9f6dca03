#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ww::e2e {

struct RunResult {
  int ExitCode = -1;  // -1 when the process did not exit normally
  std::string Out;
  std::string Err;
};

// Runs a program to its end, feeding `input` to its standard input. The program sees only the
// environment given (NAME=VALUE entries): nothing of the shell that runs the tests (an
// exported QT_QPA_PLATFORM, a user's XDG_RUNTIME_DIR) can change what it does. The program is
// looked up on this process's PATH.
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
              const std::string& input = {});

// A program started in the background with only the environment given; killed when the
// handle goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env);
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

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

// The sanitizers' settings of this process (ASAN_OPTIONS and the like), which a program built
// with them must see to behave as the test run asks.
std::vector<std::string> SanitizerSettings();

}  // namespace ww::e2e
