/*
 * Makes a uniquely named folder, lists its direct entries and deletes the tree at the end,
 * ignoring deletion errors.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace ww::test {

namespace fs = std::filesystem;

TTempFolder::TTempFolder(std::string_view prefix, TReach reach, std::string_view parent) {
  const fs::path folder = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
  // mkdtemp replaces the six X's in place, so `pattern` holds the real path afterwards.
  std::string pattern = (folder / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder " + pattern);
  }
  path_ = pattern;
  if (reach == TReach::EveryUser && chmod(path_.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot open " + path_ + " to every user");
  }
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
  // The iterator enters a folder only on its next step, after the chmod here, so a locked folder
  // is opened before its contents are visited.
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_directory(ignored)) {
      chmod(entry.path().c_str(), 0755);
    }
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TTempFolder::Names() const {
  std::vector<std::string> names;
  // Directory order is unspecified; sorting lets a test compare the list directly.
  for (const auto& entry : fs::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ww::test
