#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// The name that keeps a second copy of the program from running.
inline constexpr std::string_view InstanceGuardName =
    "コナミワイワイワールド ルゼム アナライザ 正式版";

// A folder the lock may lie in. A parent "made and ours" is created when missing and must be
// a folder of ours (~/.cache); other parents are taken as they are (/tmp, /run/user/<uid>).
struct TLockPlace {
  std::string Folder;
  bool ParentMadeAndOurs = false;
};

enum class TGuardOutcome {
  Created,      // this process holds the guard
  AlreadyHeld,  // another process of this user holds it
  Failed,       // the guard could not be made
};

// Names the lock file outright, for copies kept apart on purpose (two portable copies, test
// runs). It is the only variable the guard reads: the lock must not move with incidental
// environment such as XDG_RUNTIME_DIR, or two starts by the same user would not meet.
inline constexpr const char* LockPathVariable = "WWANALYZER_LOCK";

// A system-wide named lock for the current user: an exclusive flock on a file in a folder that
// only this user owns. The kernel drops the lock when the process ends however it ends, so a
// crash or a kill never leaves a stale lock behind.
class TInstanceGuard {
 public:
  // Takes the lock at once. Without a folder given, the lock is the file that
  // WWANALYZER_LOCK names, else it lies in the first of DefaultLockPlaces() that can hold it.
  // A folder is created (mode 0700) when missing and must be a real folder owned by us.
  explicit TInstanceGuard(std::string_view name = InstanceGuardName,
                          std::optional<std::string> lockFolder = std::nullopt);
  // Tries the places in order and takes the lock in the first that can hold it.
  TInstanceGuard(std::string_view name, const std::vector<TLockPlace>& places);
  ~TInstanceGuard();
  TInstanceGuard(const TInstanceGuard&) = delete;
  TInstanceGuard& operator=(const TInstanceGuard&) = delete;

  TGuardOutcome Outcome() const { return outcome_; }
  // The system error (errno) behind Failed; 0 otherwise.
  int SystemError() const { return systemError_; }
  // Behind Failed: each place tried with the reason it could not hold the lock ("<path>:
  // <reason>", one per line), for the user to act on. Empty otherwise.
  const std::string& FailureText() const { return failureText_; }
  // The lock file's path; empty when no folder was found.
  const std::string& LockPath() const { return lockPath_; }

  // Lets the lock go before the guard ends (the lock file itself stays for the next start).
  void Release();

 private:
  void TakeFirst(std::string_view name, const std::vector<TLockPlace>& places);
  bool TakeAt(const std::string& lockPath);
  // Adds one place and why it failed to the failure text.
  void Fail(std::string_view path, std::string_view reason, int error);

  TGuardOutcome outcome_ = TGuardOutcome::Failed;
  int systemError_ = 0;
  std::string failureText_;
  int fd_ = -1;
  std::string lockPath_;
};

// The lock folder for an account whose home folder (from the user database) is `home`:
// "<home>/.cache/wwanalyzer" when the home is a folder of ours that no other user may write,
// since nobody else can then create or replace anything on that path. An account without such
// a home (nobody) falls back to "/tmp/wwanalyzer-<uid>".
std::string LockFolderForHome(std::string_view home);

// The lock folder of the running user, from the user database: the same for every start of
// that user, whatever the environment holds.
std::string DefaultLockFolder();

// Where the running user's lock may lie, in the order tried: DefaultLockFolder(); the
// system's runtime folder of the user, "/run/user/<uid>/wwanalyzer", when it is ours and
// private (not XDG_RUNTIME_DIR, which differs between a login shell, su and cron); and
// "/tmp/wwanalyzer-<uid>". A ~/.cache that belongs to someone else (left by a sudo run of
// another tool) or a /tmp/wwanalyzer-<uid> that another user made first then does not stop
// the start. The same for every start of a user while the folders stay as they are.
std::vector<TLockPlace> DefaultLockPlaces(std::string_view home);

// The lock file's name for a guard name: a readable stem and the name's UTF-8 bytes in hex,
// so any name gives a safe file name and different names never share one.
std::string LockFileName(std::string_view name);

}  // namespace ww
