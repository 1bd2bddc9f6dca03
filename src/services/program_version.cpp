/*
 * Reads the file version through a source in three steps, size, data and query, and formats it for
 * a caption. LoadProgramVersion stops at the first step that fails and reports it with a caption
 * of its own. The built-in source answers the same steps from two compile-time words, so the
 * loading code needs no special case for it.
 */
#include "services/program_version.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "services/error_log.h"
#include "services/error_report.h"
#include "ww_version.h"

namespace ww {
namespace {

constexpr std::string_view VersionFailureText =
    "バージョン情報の取得に失敗しました。\n大きな問題はありません。";
constexpr std::string_view SizeFailureCaption =
    "エラーコード：BCB-002　　GetFileVersionInfoSize 失敗";
constexpr std::string_view ReadFailureCaption =
    "エラーコード：BCB-003　　GetFileVersionInfo 異常終了";
constexpr std::string_view QueryFailureCaption = "エラーコード：BCB-004　　VerQueryValue 戻り値０";

// The built-in version data: the four components as 16-bit words, like the fixed part of a
// version resource (most significant half first).
class TBuiltInSource final : public TVersionSource {
 public:
  std::size_t InfoSize(std::int32_t&) override { return sizeof(Words); }

  bool ReadInfo(std::span<std::byte> buffer, std::int32_t&) override {
    if (buffer.size() < sizeof(Words))
      return false;
    std::memcpy(buffer.data(), Words.data(), sizeof(Words));
    return true;
  }

  std::optional<std::uint32_t> QueryFileVersionMS(std::span<const std::byte> buffer) override {
    if (buffer.size() < sizeof(Words))
      return std::nullopt;
    // Copied out rather than read through a cast pointer, because a byte buffer promises no
    // alignment for 32-bit words.
    std::array<std::uint32_t, 2> words;
    std::memcpy(words.data(), buffer.data(), sizeof(words));
    return words[0];
  }

 private:
  static constexpr std::array<std::uint32_t, 2> Words = {
      (build::VersionMajor << 16) | build::VersionMinor,
      (build::VersionPatch << 16) | build::VersionTweak};
};

}  // namespace

TVersionSource& BuiltInVersionSource() {
  static TBuiltInSource source;
  return source;
}

void LoadProgramVersion(TProgramVersion& version, TVersionSource& source) {
  // Cleared before any step, so that an early return cannot leave the number of a previous load.
  version.FileVersionMS = 0;
  std::int32_t lastError = 0;
  const std::size_t size = source.InfoSize(lastError);
  if (size == 0) {
    ReportError(VersionFailureText, SizeFailureCaption, MB_ICONWARNING);
    LogLastError(lastError);
    return;
  }
  std::vector<std::byte> buffer(size);
  if (!source.ReadInfo(buffer, lastError)) {
    ReportError(VersionFailureText, ReadFailureCaption, MB_ICONWARNING);
    LogLastError(lastError);
    return;
  }
  const std::optional<std::uint32_t> fileVersionMS = source.QueryFileVersionMS(buffer);
  // The query hands back no system error code, so only the box is reported here, without
  // LogLastError.
  if (!fileVersionMS) {
    ReportError(VersionFailureText, QueryFailureCaption, MB_ICONWARNING);
    return;
  }
  version.FileVersionMS = *fileVersionMS;
}

void LoadProgramVersion(TProgramVersion& version) {
  LoadProgramVersion(version, ProgramVersionSource());
}

std::string FormatVersionCaption(std::string_view caption, const TProgramVersion& version) {
  const unsigned minor = version.FileVersionMS & 0xFFFFu;
  const unsigned major = version.FileVersionMS >> 16;
  // A value of 4 splits into major 0 and minor 4 and gives "  ver. 0.04"; a failed load shows as "
  // ver. 0.00". Both halves are at most 65535, so the longest suffix has 18 characters and fits
  // the array.
  const char* format = minor < 100 ? "  ver. %u.%02u" : "  ver. %u.%u";
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, format, major, minor);
  return std::string(caption) + suffix;
}

}  // namespace ww
