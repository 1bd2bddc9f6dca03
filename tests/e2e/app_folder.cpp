/*
 * Copies the program under test into a temporary folder, reads and writes files there byte for
 * byte, and hands folder and files to the user who runs the copy, throwing when chown fails.
 */
#include "e2e/app_folder.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ww::e2e {

namespace fs = std::filesystem;

// program_ is built from Path(), which reads folder_, so folder_ must stay declared before it in
// the class.
TAppFolder::TAppFolder(const std::string& program, uid_t owner, gid_t group)
    : folder_("wwe2e", test::TReach::EveryUser),
      program_(Path() / fs::path(program).filename()),
      owner_(owner),
      group_(group) {
  fs::copy_file(program, program_);
  if (owner_ != 0) {
    if (chown(Path().c_str(), owner_, group_) != 0 ||
        chown(program_.c_str(), owner_, group_) != 0) {
      throw std::runtime_error("chown failed");
    }
  }
}

fs::path TAppFolder::Settings() const {
  auto ini = program_;
  return ini.replace_extension(".ini");
}

std::string TAppFolder::Read(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TAppFolder::Write(const fs::path& file, const std::string& bytes) const {
  {
    // The inner block ends the stream first, so the bytes are written out before the file changes
    // owner.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  if (owner_ != 0 && chown(file.c_str(), owner_, group_) != 0) {
    throw std::runtime_error("chown failed");
  }
}

void TRuntimeFolder::GiveTo(uid_t owner, gid_t group) const {
  if (chown(Path().c_str(), owner, group) != 0)
    throw std::runtime_error("chown failed");
}

}  // namespace ww::e2e
