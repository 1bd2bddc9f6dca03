#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/error_report.h"
#include "support/recording_box.h"
#include "support/temp_folder.h"

namespace ww::test {

// The app tests' folders: every user may reach them, since many cases run as nobody.
inline constexpr std::string_view ServicesFolderPrefix = "wwservices";

// A path the services hold (UTF-8) as the standard library takes it, on Windows too, where a
// narrow path would be read in the user's code page.
std::filesystem::path Utf8Path(std::string_view path);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second);

// Puts "the executable" into a folder (as <folder>/wwanalyzer), the clock at a fixed time and
// a recording box in place for its lifetime.
class TServiceStandIns {
 public:
  explicit TServiceStandIns(const std::string& folder);
  ~TServiceStandIns();
  TServiceStandIns(const TServiceStandIns&) = delete;
  TServiceStandIns& operator=(const TServiceStandIns&) = delete;

  TRecordingBox box;
  std::tm now = MakeTime(2024, 3, 5, 9, 7, 3);
  int clockReads = 0;
};

}  // namespace ww::test
