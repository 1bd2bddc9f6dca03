#include "app_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ww::e2e {

namespace fs = std::filesystem;

AppFolder::AppFolder(const std::string& program, uid_t owner, gid_t group)
    : owner_(owner), group_(group) {
  std::string pattern = (fs::temp_directory_path() / "wwe2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  program_ = path_ / fs::path(program).filename();
  fs::copy_file(program, program_);
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  if (owner_ != 0) {
    if (chown(path_.c_str(), owner_, group_) != 0 || chown(program_.c_str(), owner_, group_) != 0) {
      throw std::runtime_error("chown failed");
    }
  }
}

AppFolder::~AppFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path AppFolder::Settings() const {
  auto ini = program_;
  return ini.replace_extension(".ini");
}

std::string AppFolder::Read(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void AppFolder::Write(const fs::path& file, const std::string& bytes) const {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  if (owner_ != 0 && chown(file.c_str(), owner_, group_) != 0) {
    throw std::runtime_error("chown failed");
  }
}

RuntimeFolder::RuntimeFolder() {
  std::string pattern = (fs::temp_directory_path() / "wwrun-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

RuntimeFolder::~RuntimeFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void RuntimeFolder::GiveTo(uid_t owner, gid_t group) const {
  if (chown(path_.c_str(), owner, group) != 0)
    throw std::runtime_error("chown failed");
}

}  // namespace ww::e2e
