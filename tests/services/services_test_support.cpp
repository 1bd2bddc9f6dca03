/*
 * Gives the service tests exact file bytes, fixed times and replaceable surroundings. A
 * TServiceStandIns redirects process-wide hooks when built and resets them when destroyed, so two
 * must not overlap.
 */
#include "services_test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "services/executable_path.h"
#include "services/local_clock.h"

namespace ww::test {

// The char8_t string makes the path constructor read the bytes as UTF-8 on every platform.
std::filesystem::path Utf8Path(std::string_view path) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path);
}

std::tm MakeTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  // tm counts years from 1900 and months from 0: 2024 and 3 become 124 and 2.
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TServiceStandIns::TServiceStandIns(const std::string& folder) {
  OverrideExecutablePath(folder + "/wwanalyzer");
  // The clock holds `this`, so the object must stay where it is until the destructor takes the
  // clock out.
  OverrideLocalTime([this] {
    ++clockReads;
    return now;
  });
  SetMessageBox(&box);
}

TServiceStandIns::~TServiceStandIns() {
  SetMessageBox(nullptr);
  OverrideLocalTime({});
  OverrideExecutablePath(std::nullopt);
}

}  // namespace ww::test
