#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

#include "support/unprivileged_user.h"

namespace ww::test {

// Runs the case in a child process; its result is the child's exit code, -1 for a crash.
int RunInChild(const std::function<int()>& check);

// Runs the case in a child process as `nobody` (root ignores file permissions, so protection
// can only be tested without it; an unprivileged test user runs it as itself). The case's
// result is the child's exit code; a crash or a failed switch of user gives -1.
int RunUnprivileged(const std::function<int()>& check);

// Hands a path to `nobody` (when running as root), with the given mode.
void GiveToNobody(const std::string& path, mode_t mode);

}  // namespace ww::test
