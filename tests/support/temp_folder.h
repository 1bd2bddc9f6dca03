#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ww::test {

// Who may reach a temporary folder: its owner alone (mode 0700, as mkdtemp makes it), or every
// user (0755), for a case that runs as another user and must get to what the test prepares.
enum class TReach { Owner, EveryUser };

// A folder of the test's own under the system's temporary folder, removed with everything in
// it at the end. Folders inside that a case made read-only are opened again first, so that
// nothing is left behind.
class TTempFolder {
 public:
  // `prefix` names the folder, so that a folder left by a crashed run shows whose it was.
  // `parent` is the system's temporary folder unless given (such as /dev/shm, for a case
  // whose many syncs need no disk).
  explicit TTempFolder(std::string_view prefix = "wwtest", TReach reach = TReach::Owner,
                       std::string_view parent = {});
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

}  // namespace ww::test
