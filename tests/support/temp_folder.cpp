#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <sys/stat.h>

namespace ww::test {

namespace fs = std::filesystem;

TTempFolder::TTempFolder(std::string_view prefix, TReach reach, std::string_view parent) {
  const fs::path folder = parent.empty() ? fs::temp_directory_path() : fs::path(parent);
#ifdef _WIN32
  // Windows has no mkdtemp: a name no other run has taken, made only when it is not there.
  // Its folders take their access rules from the user's temporary folder, whatever the reach.
  (void)reach;
  std::random_device random;
  for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
    const fs::path candidate = folder / (std::string(prefix) + "-" + std::to_string(random()));
    if (fs::create_directory(candidate))
      path_ = candidate.string();
  }
  if (path_.empty())
    throw std::runtime_error("cannot make a temporary folder in " + folder.string());
#else
  std::string pattern = (folder / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary folder " + pattern);
  }
  path_ = pattern;
  if (reach == TReach::EveryUser && chmod(path_.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot open " + path_ + " to every user");
  }
#endif
}

TTempFolder::~TTempFolder() {
  std::error_code ignored;
#ifndef _WIN32
  for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_directory(ignored)) {
      chmod(entry.path().c_str(), 0755);
    }
  }
#endif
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
