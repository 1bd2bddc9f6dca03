#pragma once

#include <string_view>
#include <utility>
#include <windows.h>

namespace ww {

// Owns a handle of an open file (or INVALID_HANDLE_VALUE) and closes it at the end of its scope.
class TFileHandle {
 public:
  TFileHandle() = default;
  explicit TFileHandle(HANDLE handle) : handle_(handle) {}
  ~TFileHandle() { Close(); }
  TFileHandle(TFileHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
  TFileHandle& operator=(TFileHandle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;

  HANDLE get() const { return handle_; }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  // False when the system reports that closing failed (the last writes may be lost).
  bool Close() {
    return !IsOpen() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// Writes all the bytes; false with the system's error when a write fails.
bool WriteAll(HANDLE file, std::string_view bytes);

}  // namespace ww
