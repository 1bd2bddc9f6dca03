#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace ww::e2e {

// A temporary folder holding a copy of the program, so that its settings file and error log
// land there. With `owner` set, the folder and the copy belong to that user.
class AppFolder {
 public:
  explicit AppFolder(const std::string& program, uid_t owner = 0, gid_t group = 0);
  ~AppFolder();
  AppFolder(const AppFolder&) = delete;
  AppFolder& operator=(const AppFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Program() const { return program_; }
  std::filesystem::path Settings() const;
  std::filesystem::path Log() const { return path_ / "error.txt"; }

  std::string Read(const std::filesystem::path& file) const;
  void Write(const std::filesystem::path& file, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path program_;
  uid_t owner_;
  gid_t group_;
};

// A private runtime folder (mode 0700) for the programs of one test: XDG_RUNTIME_DIR and the
// instance guard's lock point here, so a copy of the program that the user runs meanwhile
// and the tests never meet.
class RuntimeFolder {
 public:
  RuntimeFolder();
  ~RuntimeFolder();
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Lock() const { return path_ / "wwanalyzer.lock"; }
  // Hands the folder to the user the programs run as.
  void GiveTo(uid_t owner, gid_t group) const;

 private:
  std::filesystem::path path_;
};

}  // namespace ww::e2e
