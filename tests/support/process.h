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
  std::vector<std::string> Environment{};  // NAME=VALUE entries over this process's environment
  std::string Input{};                     // written to standard input, which then closes
  const char* Stdin = nullptr;             // a file to connect instead of Input
  const char* Stdout = nullptr;    // a file to connect instead of capturing; Out stays empty
  std::size_t InterruptAfter = 0;  // SIGINT once this many bytes of output have arrived
};

// Runs a program (searched along PATH) to its end and captures what it writes.
TRunResult Run(const std::vector<std::string>& argv, const TRunOptions& options = {});

// A program started in the background; killed when the handle goes out of scope.
class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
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

// The environment of this process with `extra` entries (NAME=VALUE) replacing or adding.
std::vector<std::string> Environment(const std::vector<std::string>& extra);

}  // namespace ww::test
