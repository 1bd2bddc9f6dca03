/*
 * Runs the built program as a child process and hands back its exit status and what it wrote.
 * RunWwpass writes the input to a scratch file, spawns the child with its standard streams opened
 * on such files or on the redirected ones, and polls until it ends. Within that loop it may send
 * an interrupt or a kill. The output files are read only after the loop, when the child can no
 * longer add to them, and are then deleted.
 */
#include "wwpass_process.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

extern char** environ;

namespace ww::test {
namespace {

// Files rather than pipes: the child can never block on a full pipe the test is not reading.
std::string ScratchPath(std::string_view role) {
  // The counter keeps calls within one test process apart, and the process id keeps test processes
  // running side by side apart.
  static std::atomic<int> counter{0};
  return testing::TempDir() + "wwpass_" + std::to_string(::getpid()) + "_" +
         std::to_string(counter++) + "_" + std::string(role);
}

void WriteFile(const std::string& path, std::string_view content) {
  // The temporary stream closes at the end of this statement, so the content is on disk before the
  // child opens the file.
  std::ofstream(path, std::ios::binary).write(content.data(), content.size());
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

TWwpassRun RunWwpass(const std::vector<std::string>& arguments, std::string_view input,
                     TRedirection redirection) {
  const std::string inPath = ScratchPath("in");
  const std::string outPath = ScratchPath("out");
  const std::string errPath = ScratchPath("err");
  WriteFile(inPath, input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(
      &actions, STDIN_FILENO, redirection.Stdin ? redirection.Stdin : inPath.c_str(), O_RDONLY, 0);
  // With Stdout redirected, outPath is never created and ReadFile returns an empty string for it.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO,
                                   redirection.Stdout ? redirection.Stdout : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<std::string> argvStrings = {WWPASS_PATH};
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // By reference, since argv must point into argvStrings itself; those strings must stay unchanged
  // until the spawn.
  for (std::string& argument : argvStrings) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError = posix_spawn(&pid, WWPASS_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    throw std::runtime_error("cannot start " WWPASS_PATH);
  }
  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto waited = [&] { return std::chrono::steady_clock::now() - start; };
  bool interrupted = false;
  while (true) {
    // WNOHANG returns 0 while the child runs, which leaves room for the checks below between
    // polls.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid)
      break;
    if (done < 0 && errno != EINTR)
      break;
    // Watches the size of the captured file, so this works only when Stdout is not redirected. The
    // flag limits it to one signal.
    if (redirection.InterruptOnceWritten && !interrupted) {
      struct stat info;
      if (::stat(outPath.c_str(), &info) == 0 && info.st_size > 0) {
        ::kill(pid, SIGINT);
        interrupted = true;
      }
    }
    // The loop goes on after the kill, so that a later waitpid collects the child.
    if (redirection.GiveUpAfterSeconds > 0 &&
        waited() > std::chrono::seconds(redirection.GiveUpAfterSeconds)) {
      ::kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  TWwpassRun run;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFile(outPath);
  run.Err = ReadFile(errPath);
  for (const std::string& path : {inPath, outPath, errPath}) {
    ::unlink(path.c_str());
  }
  return run;
}

}  // namespace ww::test
