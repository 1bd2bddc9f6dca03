#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include "services/posix/lock_places.h"
#endif

namespace ww {

// The name that keeps a second copy of the program from running.
inline constexpr std::string_view InstanceGuardName =
    "コナミワイワイワールド ルゼム アナライザ 正式版";

enum class TGuardOutcome {
  Created,      // this process holds the guard
  AlreadyHeld,  // another process of this user holds it
  Failed,       // the guard could not be made
};

// A system-wide named lock for the current user. On Windows it is a named mutex in the user's
// session. On POSIX systems it is an exclusive flock on a file in a folder that only this
// user owns. The system drops it when the process ends however it ends, so a crash or a kill
// never leaves a stale lock behind.
class TInstanceGuard {
 public:
#ifdef _WIN32
  // Creates the mutex of that name at once (not owned: only its existence counts).
  explicit TInstanceGuard(std::string_view name = InstanceGuardName);
#else
  // Takes the lock at once. Without a folder given, the lock is the file that
  // WWANALYZER_LOCK names, else it lies in the first of DefaultLockPlaces() that can hold it.
  // A folder is created (mode 0700) when missing and must be a real folder owned by us.
  explicit TInstanceGuard(std::string_view name = InstanceGuardName,
                          std::optional<std::string> lockFolder = std::nullopt);
  // Tries the places in order and takes the lock in the first that can hold it.
  TInstanceGuard(std::string_view name, const std::vector<TLockPlace>& places);
#endif
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  TGuardOutcome Outcome() const {
    return outcome_;
  }
  // The system error (errno, or GetLastError on Windows) behind Failed; 0 otherwise.
  int SystemError() const {
    return systemError_;
  }
  // Behind Failed: each place tried with the reason it could not hold the lock ("<path>:
  // <reason>", one per line), for the user to act on. Empty otherwise.
  const std::string& FailureText() const {
    return failureText_;
  }
  // The lock file's path (on Windows the mutex's name); empty when no folder was found.
  const std::string& LockPath() const {
    return lockPath_;
  }

  // Lets the lock go before the guard ends (the lock file itself stays for the next start).
  void Release();

 private:
  // Adds one place and why it failed to the failure text.
  void Fail(std::string_view path, std::string_view reason, int error);

  TGuardOutcome outcome_ = TGuardOutcome::Failed;
  int systemError_ = 0;
  std::string failureText_;
  std::string lockPath_;
#ifdef _WIN32
  void* mutex_ = nullptr;  // the mutex's HANDLE
#else
  void TakeFirst(std::string_view name, const std::vector<TLockPlace>& places);
  bool TakeAt(const std::string& lockPath);

  int fd_ = -1;
#endif
};

}  // namespace ww
