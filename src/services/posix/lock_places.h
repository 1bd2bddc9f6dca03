#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww {

// A folder the lock may lie in. A parent "made and ours" is created when missing and must be
// a folder of ours (~/.cache); other parents are taken as they are (/tmp, /run/user/<uid>).
struct TLockPlace {
  std::string Folder;
  bool ParentMadeAndOurs = false;
};

// Names the lock file outright, for copies kept apart on purpose (two portable copies, test
// runs). It is the only variable the guard reads: the lock must not move with incidental
// environment such as XDG_RUNTIME_DIR, or two starts by the same user would not meet.
inline constexpr const char* LockPathVariable = "WWANALYZER_LOCK";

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
