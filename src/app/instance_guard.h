#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ww {

// The name that keeps a second copy of the program from running.
inline constexpr std::string_view InstanceGuardName =
    "コナミワイワイワールド ルゼム アナライザ 正式版";

enum class TGuardOutcome {
  Created,      // this process holds the guard
  AlreadyHeld,  // another process of this user holds it
  Failed,       // the guard could not be made
};

// A system-wide named lock for the current user: an exclusive flock on a file in the user's
// private runtime folder. The kernel drops the lock when the process ends however it ends, so
// a crash or a kill never leaves a stale lock behind.
class TInstanceGuard {
 public:
  // Takes the lock at once. The folder defaults to $XDG_RUNTIME_DIR when that is a private
  // folder of ours, else /tmp/wwanalyzer-<uid>; it is created (mode 0700) when missing and
  // must be a real folder owned by us.
  explicit TInstanceGuard(std::string_view name = InstanceGuardName,
                          std::optional<std::string> lockFolder = std::nullopt);
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  TGuardOutcome Outcome() const { return outcome_; }
  // The system error (errno) behind Failed; 0 otherwise.
  int SystemError() const { return systemError_; }
  // The lock file's path; empty when no folder was found.
  const std::string& LockPath() const { return lockPath_; }

  // Lets the lock go before the guard ends (the lock file itself stays for the next start).
  void Release();

 private:
  TGuardOutcome outcome_ = TGuardOutcome::Failed;
  int systemError_ = 0;
  int fd_ = -1;
  std::string lockPath_;
};

// The lock file's name for a guard name: a readable stem and the name's UTF-8 bytes in hex,
// so any name gives a safe file name and different names never share one.
std::string LockFileName(std::string_view name);

}  // namespace ww
