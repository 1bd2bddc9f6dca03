#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

#include "support/temp_folder.h"

namespace ww::e2e {

// A temporary folder holding a copy of the program, so that its settings file and error log
// land there. With `owner` set, the folder and the copy belong to that user.
class TAppFolder {
 public:
  explicit TAppFolder(const std::string& program, uid_t owner = 0, gid_t group = 0);

  std::filesystem::path Path() const { return folder_.Path(); }
  std::filesystem::path Program() const { return program_; }
  std::filesystem::path Settings() const;
  std::filesystem::path Log() const { return Path() / "error.txt"; }

  std::string Read(const std::filesystem::path& file) const;
  void Write(const std::filesystem::path& file, const std::string& bytes) const;

 private:
  test::TTempFolder folder_;
  std::filesystem::path program_;
  uid_t owner_;
  gid_t group_;
};

// A private runtime folder (mode 0700) for the programs of one test: XDG_RUNTIME_DIR and the
// instance guard's lock point here, so a copy of the program that the user runs meanwhile
// and the tests never meet.
class TRuntimeFolder {
 public:
  std::filesystem::path Path() const { return folder_.Path(); }
  std::filesystem::path Lock() const { return Path() / "wwanalyzer.lock"; }
  // Hands the folder to the user the programs run as.
  void GiveTo(uid_t owner, gid_t group) const;

 private:
  test::TTempFolder folder_{"wwrun"};
};

}  // namespace ww::e2e
