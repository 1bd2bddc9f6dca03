/*
 * Gives the service tests raw file access, a fixed clock and program folder, and child processes
 * whose limits and user can change without touching the test program. TServiceStandIns installs
 * its overrides when built and clears them when destroyed.
 */
#include "services_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/executable_path.h"
#include "services/local_clock.h"

namespace ww::test {

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TServiceStandIns::TServiceStandIns(const std::string& folder) {
  OverrideExecutablePath(folder + "/wwanalyzer");
  // The lambda keeps this and the box is passed by address, so the object must outlive both
  // registrations.
  OverrideLocalTime([this] {
    ++clockReads;
    return now;
  });
  SetMessageBox(&box);
}

TServiceStandIns::~TServiceStandIns() {
  SetMessageBox(nullptr);
  OverrideLocalTime({});
  OverrideExecutablePath(std::nullopt);
}

namespace {

int RunForked(const std::function<int()>& check, bool unprivileged) {
  const pid_t child = fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    // Groups go first: after setuid the process may no longer change them.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(NobodyGroup) != 0 || setuid(NobodyUser) != 0)) {
      _exit(255);
    }
    _exit(check());
  }
  int status = 0;
  // 255 marks a failed switch of user, so a check must not return it; -1 would arrive as 255 too,
  // since exit codes keep 8 bits.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
    return -1;
  }
  return WEXITSTATUS(status);
}

}  // namespace

int RunInChild(const std::function<int()>& check) {
  return RunForked(check, false);
}

int RunUnprivileged(const std::function<int()>& check) {
  return RunForked(check, true);
}

void GiveToNobody(const std::string& path, mode_t mode) {
  if (geteuid() == 0 && lchown(path.c_str(), NobodyUser, NobodyGroup) != 0) {
    throw std::runtime_error("cannot hand " + path + " to nobody");
  }
  if (chmod(path.c_str(), mode) != 0)
    throw std::runtime_error("cannot chmod " + path);
}

}  // namespace ww::test
