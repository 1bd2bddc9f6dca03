#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ww {

// The first two components of the program's file version: major in the high 16 bits, minor
// in the low 16 bits; 0 when reading the version failed.
struct TProgramVersion {
  std::uint32_t FileVersionMS = 0;
};

// Where the file version comes from, in the three steps of reading a version resource. Each
// step may fail; the program's own source is the version built in at compile time.
class TVersionSource {
 public:
  virtual ~TVersionSource() = default;
  // Size of the version data; 0 on failure, with the system error code in lastError.
  virtual std::size_t InfoSize(std::int32_t& lastError) = 0;
  // Copies the version data into a buffer of InfoSize() bytes; false on failure, with the
  // system error code in lastError.
  virtual bool ReadInfo(std::span<std::byte> buffer, std::int32_t& lastError) = 0;
  // The most significant half of the file version inside the data; nothing when absent.
  virtual std::optional<std::uint32_t> QueryFileVersionMS(std::span<const std::byte> buffer) = 0;
};

// The version 0.4.4.55 from the project's build description.
TVersionSource& BuiltInVersionSource();

// The program's own version: on Windows the version resource of the running executable's file,
// elsewhere, where executables carry none, the built-in version.
TVersionSource& ProgramVersionSource();

// Fills the version from the source; reports each failure itself (box and log) and leaves
// FileVersionMS at 0 then.
void LoadProgramVersion(TProgramVersion& version, TVersionSource& source);
void LoadProgramVersion(TProgramVersion& version);

// "<caption>  ver. <major>.<minor>", the minor at least two digits.
std::string FormatVersionCaption(std::string_view caption, const TProgramVersion& version);

}  // namespace ww
