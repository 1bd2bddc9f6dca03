/*
 * Looks up the effective user's entry with getpwuid_r, which keeps the entry's strings in a buffer
 * of ours; the result is copied out before that buffer goes.
 */
#include "services/posix/user_home.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace ww {

std::string HomeFromUserDatabase() {
  const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  // ERANGE means the buffer was too small; any other failure leaves found null and ends in the
  // empty string.
  while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
    buffer.resize(buffer.size() * 2);
  return found != nullptr && found->pw_dir != nullptr ? std::string(found->pw_dir) : "";
}

}  // namespace ww
