/*
 * Reads the file version from an executable's version resource. The steps build on each other:
 * InfoSize gives the number of bytes to reserve, ReadInfo fills the caller's buffer, and
 * QueryFileVersionMS finds the upper half of the version in it. The source itself holds only the
 * path.
 */
#include "services/program_version.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <windows.h>

#include "services/platform_seams.h"
#include "services/win32/version_resource.h"
#include "services/win32/wide_text.h"

namespace ww {
namespace {

class TVersionResource final : public TVersionSource {
 public:
  explicit TVersionResource(std::wstring path) : path_(std::move(path)) {}

  std::size_t InfoSize(std::int32_t& lastError) override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
    // lastError is written only on failure; otherwise it keeps the caller's value.
    if (size == 0)
      lastError = static_cast<std::int32_t>(GetLastError());
    return size;
  }

  bool ReadInfo(std::span<std::byte> buffer, std::int32_t& lastError) override {
    if (!GetFileVersionInfoW(path_.c_str(), 0, static_cast<DWORD>(buffer.size()), buffer.data())) {
      lastError = static_cast<std::int32_t>(GetLastError());
      return false;
    }
    return true;
  }

  std::optional<std::uint32_t> QueryFileVersionMS(std::span<const std::byte> buffer) override {
    void* found = nullptr;
    UINT length = 0;
    // The path "\" names the root block, a VS_FIXEDFILEINFO.
    if (!VerQueryValueW(buffer.data(), L"\\", &found, &length) || found == nullptr)
      return std::nullopt;
    // The fixed part must lie inside the data read, whatever the resource claims.
    const auto* at = static_cast<const std::byte*>(found);
    // Two DWORDs precede the field and it takes four bytes itself, so 12 bytes are needed.
    constexpr std::size_t Needed = offsetof(VS_FIXEDFILEINFO, dwFileVersionMS) + sizeof(DWORD);
    if (at < buffer.data() || at + Needed > buffer.data() + buffer.size())
      return std::nullopt;
    DWORD versionMS = 0;
    // Copying bytes assumes no alignment of the buffer. The major number is the high word: version
    // 1.2 gives 0x00010002.
    std::memcpy(&versionMS, at + offsetof(VS_FIXEDFILEINFO, dwFileVersionMS), sizeof versionMS);
    return versionMS;
  }

 private:
  std::wstring path_;
};

}  // namespace

std::unique_ptr<TVersionSource> VersionResourceOf(const std::string& path) {
  return std::make_unique<TVersionResource>(WideFromUtf8(path));
}

TVersionSource& ProgramVersionSource() {
  // The file of the running program itself, not a stand-in a test has placed elsewhere.
  static const std::unique_ptr<TVersionSource> source = VersionResourceOf(SystemExecutablePath());
  return *source;
}

}  // namespace ww
