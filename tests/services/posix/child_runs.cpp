/*
 * Runs a check in a forked child, optionally after dropping root, and turns the child's end into a
 * number for the parent.
 */
#include "posix/child_runs.h"

#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ww::test {

namespace {

int RunForked(const std::function<int()>& check, bool unprivileged) {
  const pid_t child = fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    // Groups go first: once setuid has given up root, the process may no longer change them.
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(NobodyGroup) != 0 || setuid(NobodyUser) != 0)) {
      _exit(255);
    }
    // _exit skips the exit handlers and stdio buffers inherited from the parent. A check must
    // return 0 to 254, since 255 is read as failure.
    _exit(check());
  }
  int status = 0;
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
